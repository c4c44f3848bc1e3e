// Storage of the language tables.
#include "output/langtables.h"

#include "shell/state.h"

namespace kv {

std::vector<std::string> MonthNames(1), GenderNames(1), RelationNames(1), RefKindNames(1);

static const bool registered = [] {
    registerStateReset([] {
        MonthNames.assign(1, "");
        GenderNames.assign(1, "");
        RelationNames.assign(1, "");
        RefKindNames.assign(1, "");
    });
    return true;
}();

} // namespace kv
