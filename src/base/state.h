// Shared run state that every subsystem reads: the return code and reply of the last
// operation, the run state record, the configuration, the message variables, the file-name
// table of section FILES and the form bits. Fixed texts are held blank-padded to their width.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv {

// -1 done, 0 failed (16-bit in the design; int here).
extern int RetCode;
// -1 when the last lookup found its item, else 0.
extern int Found;
// The upper-cased one-character answer to the last message and its character code.
extern std::string LastReply;
extern int ReplyKey;

struct RunState {
    int RefAllowed = 0;
    int FileSlots = 0;
    std::string PrevProgram = std::string(8, ' ');
    std::string Program = std::string(8, ' ');
    std::string ProgSuffix = std::string(4, ' ');
    int IndexOptions = 0;
    int SortStats = 0;
    int HusbandSurname = 0;
    int LoadAllAtStart = 0;
    int RelStyleBits = 0;
    int FamilyOpen = 0;
    int LongPlaces = 0;
    std::string PrevFilesName = std::string(8, ' ');
    int SetupIndex = 0;
    std::string PrevPrintName = std::string(8, ' ');
    int PrinterIndex = 0;
    int ReportIndex = 0;
    int OptTableIndex = 0;
    std::string TdfPrefix = std::string(3, ' ');
    std::string MdfPrefix = std::string(3, ' ');
    std::string RdfPrefix = std::string(3, ' ');
    std::string Title = std::string(72, ' ');
};
extern RunState SysState;

// The configuration file's record (69 bytes on disk).
struct ConfigRec {
    std::string Name = std::string(8, ' ');
    int Version = 0;
    std::string OptionChar = " ";
    std::string DateDigit = " ";
    std::string FilesName = std::string(8, ' ');
    std::string PrintName = std::string(8, ' ');
    std::string TdfPrefix = std::string(3, ' ');
    std::string MdfPrefix = std::string(3, ' ');
    std::string SparePrefix = std::string(3, ' ');
    std::string RdfPrefix = std::string(3, ' ');
    std::string Colours = std::string(12, '\0');
    int ParamA = 0;
    int ParamB = 0;
    std::string EditWord = std::string(8, ' ');
    std::string SpareFlags = std::string(5, ' ');
};
extern ConfigRec Config;
// The user's name and address: slots 1 to 5 (slot 0 stays empty).
extern std::vector<std::string> OwnerLines;

// Values of the message variables.
struct MsgVars {
    std::string PgmName = std::string(8, ' ');
    std::string TabName = std::string(8, ' ');
    std::string FileName = std::string(100, ' ');
    std::string SetupName = std::string(8, ' ');
    std::string Mvar = std::string(50, ' ');
    int32_t Nvar1 = 0, Nvar2 = 0, Nvar3 = 0;
    int32_t Nvar4 = 0, Nvar5 = 0, Nvar6 = 0;
    std::string ChartId = std::string(35, ' ');
    std::string Subject = std::string(52, ' ');
    std::string Date = std::string(11, ' ');
};
extern MsgVars MsgValues;
// Text of the last run-time error, the value of [EMSG].
extern std::string ErrText;

// The start folder, with a trailing backslash: the folder of the message, table, report and
// printer definition files.
extern std::string BaseDir;
extern int DefaultWorkKind;
extern std::string LineBuf, TempText, WidthSample, HeightSample;

// File-name table of section FILES, slots 0 to 15 (see the slot roles in initfile.h).
extern std::array<std::string, 16> FileKeys;  // 8 characters each
extern std::array<std::string, 16> FileKinds; // 1 character each
extern std::array<std::string, 16> FileNames; // 12 characters each

// The four-letter codes the main menu sets before it calls a program module.
extern std::string ProgramCode, ReportCode, UtilityCode;

// Shared with the report-definition loader: -1 while the last loader asked for everything.
extern int LoadAll;

// One bit per loaded form; words 1, 2, 3 and 9 are used.
extern std::array<int, 10> FormBits;

// Helpers for fixed texts.
std::string fixed(const std::string& s, size_t width);

// Every subsystem that keeps module-level state registers a reset here; tests call
// resetSharedState() before each case.
void registerStateReset(std::function<void()> reset);
void resetSharedState();

} // namespace kv
