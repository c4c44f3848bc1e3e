// Definition of the label slots and their reset, and the GENDER entry of a person.
#include "output/labels.h"

#include "base/langtables.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/rptdefs.h"
#include "platform/text.h"
#include "store/fambuffers.h"

namespace kv {

std::vector<std::string> LabelTexts(1);
std::vector<int> LabelWidths(1, 0);

namespace {
const bool registered = (registerStateReset([] {
                             LabelTexts.assign(1, "");
                             LabelWidths.assign(1, 0);
                         }),
                         true);
} // namespace

void loadFieldLabels(const std::vector<const char*>& codes) {
    LabelTexts.assign(codes.size() + 1, "");
    LabelWidths.assign(codes.size() + 1, 0);
    for (size_t i = 1; i <= codes.size(); ++i) {
        int slot = 0;
        FindRptField(codes[i - 1], slot);
        if (Found != -1 || slot <= 0) continue;
        LabelWidths[i] = FieldEntries[static_cast<size_t>(slot)].Width;
        LabelTexts[i] = fieldPart(slot, 'A');
    }
}

std::string labelText(int n) {
    return n >= 0 && n < static_cast<int>(LabelTexts.size()) ? LabelTexts[n] : "";
}

std::string genderEntry() {
    int k = 3;
    if (GenderCodes.size() > 1 && PersonBuf.Sex == padTo(GenderCodes[1], 1))
        k = 1;
    else if (GenderCodes.size() > 2 && PersonBuf.Sex == padTo(GenderCodes[2], 1))
        k = 2;
    return k < static_cast<int>(GenderNames.size()) ? GenderNames[static_cast<size_t>(k)] : "";
}

} // namespace kv
