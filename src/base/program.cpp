// SetProgram and the program-id to message-group rule.
#include "base/program.h"

#include "base/msg.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kv {

namespace {
struct GroupException {
    const char* programId;
    const char* group;
};
// The GEDCOM module's id does not end in its group's letters.
const GroupException Exceptions[] = {
    {"REDORID", "GDCM"},
};
} // namespace

std::string programGroup(const std::string& programId) {
    std::string id = rtrim(programId);
    for (const auto& e : Exceptions)
        if (id == e.programId) return e.group;
    return padTo(mid(programId, 4, 4), 4);
}

void SetProgram(const std::string& programId) {
    RetCode = 0;
    MsgValues.PgmName = fixed(programId, 8);
    const std::string oldGroup = programGroup(SysState.Program);
    const std::string newGroup = programGroup(programId);
    if (findGroup(newGroup) == 0) {
        MsgValues.Mvar = fixed(newGroup, 50);
        ShowMsg("XXXXM025");
        RetCode = 0;
        return;
    }
    int slot = 0;
    LoadMsgs(newGroup, slot);
    const bool loaded = RetCode == -1;
    if (rtrim(oldGroup) != "" && loaded && oldGroup != newGroup && LoadAll != -1)
        FreeMsgs(oldGroup);
    if (loaded) {
        SysState.PrevProgram = SysState.Program;
        SysState.Program = fixed(programId, 8);
        RetCode = -1;
    }
    closeAll();
}

} // namespace kv
