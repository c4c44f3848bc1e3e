// Message display: ShowMsg by code or literal text, variable substitution, run-time error
// messages, and the small number formatters shared by the report programs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kv {

// Shows a message by code (exactly 8 characters) or a literal text (any other length);
// an empty text closes the message window. Sets LastReply and ReplyKey; leaves RetCode.
void ShowMsg(const std::string& text);
// Puts the ERRMSGS text of the error number into [EMSG], the number into [NVAR1] and the
// step into [NVAR2], and shows the message code.
void ShowErrMsg(const std::string& code, int errNumber, int step);
// Replaces the message variables of a text (held as 255 characters) in place.
void SubstVars(std::string& text);
// Closes the message window when it is open and repaints the open forms. Returns 0.
int ClearMsg();
void MsgPause(int digit);
void RefreshForms();
// Run before every message box opens, so that a display updated only now and then (a run's
// counters) shows its current values behind the box; empty for none.
std::function<void()>& beforeMessage();

// Reads the keyboard while a long job runs (a report between its lines): the forms take no
// input meanwhile, and an Esc pressed on any of them sets ReplyKey 27 and LastReply, which
// the job reads as the cancel. Looks at most every few milliseconds, and leaves a job run
// from a form that takes input while busy (the utility form) to read its keys itself.
void ReadEscapeKey();

std::string FormatInt(int value);
std::string FormatLong(int32_t value);
std::string AbsText(int value);

// Values of [FAMFILE], [RPTNAME], [PAGE] and [LINE] live in the family store and the report
// engine; those subsystems fill these readers in (unset readers give blank and 0).
struct SubstSources {
    std::function<std::string()> famFile;     // current setup's name
    std::function<std::string()> reportTitle; // CurReport.Title
    std::function<long()> pageNo;             // CurPage.PageNo
    std::function<long()> lineNo;             // CurPage.LineNo
    std::function<std::string()> timeOfDay;   // "hh:mm:ss"; the clock when unset
};
SubstSources& substSources();
// The time of day as hh:mm:ss, from the substitution sources' clock when one is set.
std::string timeOfDayText();

} // namespace kv
