// Definitions of the shared run state and the reset registry.
#include "base/state.h"

#include "platform/text.h"

namespace kv {

int RetCode = 0;
int Found = 0;
std::string LastReply;
int ReplyKey = 0;
RunState SysState;
ConfigRec Config;
std::vector<std::string> OwnerLines(6);
MsgVars MsgValues;
std::string ErrText;
std::string BaseDir;
int DefaultWorkKind = 0;
std::string LineBuf, TempText, WidthSample, HeightSample;
std::array<std::string, 16> FileKeys, FileKinds, FileNames;
std::string ProgramCode = "    ", ReportCode = "    ", UtilityCode = "    ";
int LoadAll = 0;
std::array<int, 10> FormBits{};

std::string fixed(const std::string& s, size_t width) {
    return padTo(s, width);
}

static std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}

void registerStateReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

static void resetOwnState() {
    RetCode = 0;
    Found = 0;
    LastReply.clear();
    ReplyKey = 0;
    SysState = RunState{};
    Config = ConfigRec{};
    OwnerLines.assign(6, "");
    MsgValues = MsgVars{};
    ErrText.clear();
    BaseDir.clear();
    DefaultWorkKind = 0;
    LineBuf.clear();
    TempText.clear();
    WidthSample.clear();
    HeightSample.clear();
    for (int i = 0; i < 16; ++i) {
        FileKeys[i] = std::string(8, ' ');
        FileKinds[i] = " ";
        FileNames[i] = std::string(12, ' ');
    }
    ProgramCode = ReportCode = UtilityCode = "    ";
    LoadAll = 0;
    FormBits.fill(0);
}

void resetSharedState() {
    resetOwnState();
    for (auto& r : resets())
        r();
}

} // namespace kv
