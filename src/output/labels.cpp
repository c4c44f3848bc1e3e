// Definition of the label slots and their reset.
#include "output/labels.h"

#include "base/state.h"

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

std::string labelText(int n) {
    return n >= 0 && n < static_cast<int>(LabelTexts.size()) ? LabelTexts[n] : "";
}

} // namespace kv
