// Init file: the section directory and the section readers.
#include "base/initfile.h"

#include "base/msg.h"
#include "base/msghost.h"
#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kv {

const char* const InitFileName = "QRKWINIT.DAT";

int SectionCount = 0;
std::vector<std::string> SectionNames(1);
std::vector<int> SectionPos(1);

namespace {
int g_initFn = 0;

struct ResetInit {
    ResetInit() {
        registerStateReset([] {
            SectionCount = 0;
            SectionNames.assign(1, "");
            SectionPos.assign(1, 0);
            g_initFn = 0;
        });
    }
} resetInit;

void initFileError() {
    closeAll();
    messageHost().plainBox("Error Processing File QRKWINIT.DAT...");
    RetCode = 0;
}
} // namespace

int initFileNo() {
    return g_initFn;
}

std::string initField() {
    return inputField(g_initFn);
}

int initInt() {
    double v = val(initField());
    if (v < -32768.5 || v > 32767.5) throw RunError(ErrOverflow);
    return static_cast<int>(roundHalfEven(v));
}

std::string initLine() {
    return lineInput(g_initFn);
}

void FindInitSection(const std::string& name) {
    closeAll();
    RetCode = 0;
    try {
        g_initFn = freeFile();
        openFile(InitFileName, OpenMode::Input, g_initFn, Access::Read);
        if (name == "INIT") {
            int count = initInt();
            // Each directory line takes at least four bytes: a bad count is no directory.
            if (count < 0 || count > lof(g_initFn) / 4) throw RunError(ErrBadRecordNumber);
            std::vector<std::string> names(static_cast<size_t>(count) + 1);
            std::vector<int> pos(static_cast<size_t>(count) + 1, 0);
            for (int i = 1; i <= count; ++i) {
                names[i] = rtrim(initField());
                double p = val(initField());
                if (p < 0.5 || p > 32767.5) throw RunError(ErrOverflow);
                pos[i] = static_cast<int>(roundHalfEven(p));
            }
            closeFile(g_initFn);
            SectionCount = count;
            SectionNames = std::move(names);
            SectionPos = std::move(pos);
            RetCode = -1;
            return;
        }
        for (int i = std::min(SectionCount, static_cast<int>(SectionPos.size()) - 1); i >= 1; --i) {
            if (SectionNames[i] == name) {
                seekTo(g_initFn, SectionPos[i]);
                RetCode = -1;
                return;
            }
        }
        MsgValues.Mvar = fixed(name, 50);
        ShowMsg("Unable to Locate DATA for [MVAR]...");
        RetCode = 0;
    } catch (const RunError&) {
        initFileError();
    }
}

void ReadFileNames() {
    FindInitSection("FILES");
    SysState.FileSlots = 14;
    for (int slot = 0; slot <= 14; ++slot) {
        initField(); // the slot number on the line is not used
        FileKeys[slot] = fixed(initField(), 8);
        FileKinds[slot] = fixed(initField(), 1);
        FileNames[slot] = fixed(initField(), 12);
    }
    FileKeys[15] = std::string(8, ' ');
    FileKinds[15] = " ";
    FileNames[15] = std::string(12, ' ');
    closeFile(g_initFn);
}

std::vector<std::string> readCodeSection(const std::string& name) {
    FindInitSection(name);
    int count = static_cast<int>(roundHalfEven(val(initLine())));
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back(fixed(initLine(), 4));
    closeFile(g_initFn);
    return codes;
}

} // namespace kv
