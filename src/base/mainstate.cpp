// The main window's state of the run, reset with the shared state.
#include "base/mainstate.h"

#include "base/state.h"

namespace kv {

int FamilyValid = 0;
int FamilyReadOnly = 0;
int Updating = 0;
int RelStyleChoice = 0;
std::vector<int> RelCodes(1, 0);
int RelCodesReady = 0;
int NameListStale = 0;
std::string SelName;
std::string BaseName;
int RelKind = 0;
int HBoxKind = 0;
std::string CustomizeKind;

namespace {

const bool registered = (registerStateReset([] {
                             FamilyValid = FamilyReadOnly = Updating = RelStyleChoice = 0;
                             RelCodes.assign(1, 0);
                             RelCodesReady = NameListStale = 0;
                             SelName.clear();
                             BaseName.clear();
                             RelKind = HBoxKind = 0;
                             CustomizeKind.clear();
                         }),
                         true);

} // namespace

void markNameListStale() {
    NameListStale = -1;
}

void applyMenuRelStyle() {
    if (RelStyleChoice >= 1 && RelStyleChoice <= 3)
        SysState.RelStyleBits = (SysState.RelStyleBits & ~3) | (RelStyleChoice - 1);
}

} // namespace kv
