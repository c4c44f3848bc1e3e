// Storage of the language tables.
#include "base/langtables.h"

#include "base/state.h"

namespace kv {

std::vector<std::string> MonthNames(1), GenderNames(1), RelationNames(1), RefKindNames(1),
    EventNames(1);

void ensureMonthNames() {
    if (MonthNames.size() >= 15) return;
    static const char* names[14] = {"",        "January",  "February", "March",  "April",
                                    "May",     "June",     "July",     "August", "September",
                                    "October", "November", "December", "Yes"};
    MonthNames.assign(15, "");
    MonthNames[0] = "14";
    for (int m = 0; m < 14; ++m) {
        std::string seq = std::to_string(m);
        if (seq.size() < 2) seq = "0" + seq;
        MonthNames[m + 1] = seq + names[m];
    }
}

static const bool registered = [] {
    registerStateReset([] {
        MonthNames.assign(1, "");
        GenderNames.assign(1, "");
        RelationNames.assign(1, "");
        RefKindNames.assign(1, "");
        EventNames.assign(1, "");
    });
    return true;
}();

} // namespace kv
