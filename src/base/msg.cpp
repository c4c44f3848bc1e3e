// ShowMsg and its helpers: message lookup with the XXXXM000 fallback, variable
// substitution, run-time error texts and the number formatters.
#include "base/msg.h"

#include "base/msghost.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/screen.h"
#include "platform/text.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace kv {

namespace {

constexpr size_t TextWidth = 255;

std::string clockTime() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
    return buf;
}

// Value of one variable name; false for a name that is no variable.
bool varValue(const std::string& name, std::string& value) {
    auto& src = substSources();
    if (name == "MVAR")
        value = rtrim(MsgValues.Mvar);
    else if (name == "NVAR1")
        value = numText(MsgValues.Nvar1);
    else if (name == "NVAR2")
        value = numText(MsgValues.Nvar2);
    else if (name == "NVAR3")
        value = numText(MsgValues.Nvar3);
    else if (name == "PAGE")
        value = numText(src.pageNo ? src.pageNo() : 0);
    else if (name == "LINE")
        value = numText(src.lineNo ? src.lineNo() : 0);
    else if (name == "TIME")
        value = timeOfDayText();
    else if (name == "FAMFILE")
        value = rtrim(left(src.famFile ? src.famFile() : "", 8));
    else if (name == "FILENAME")
        value = rtrim(MsgValues.FileName);
    else if (name == "PGMNAME")
        value = rtrim(MsgValues.PgmName);
    else if (name == "RPTNAME")
        value = rtrim(src.reportTitle ? src.reportTitle() : "");
    else if (name == "TABNAME")
        value = rtrim(MsgValues.TabName);
    else if (name == "CHARTID")
        value = rtrim(MsgValues.ChartId);
    else if (name == "SUBJECT")
        value = rtrim(MsgValues.Subject);
    else if (name == "DATE")
        value = padTo(MsgValues.Date, 11);
    else if (name == "PSFX")
        value = padTo(SysState.ProgSuffix, 4);
    else if (name == "EMSG")
        value = ErrText;
    else
        return false;
    return true;
}

} // namespace

std::string timeOfDayText() {
    if (substSources().timeOfDay) return substSources().timeOfDay();
    return clockTime();
}

SubstSources& substSources() {
    static SubstSources s;
    return s;
}

void SubstVars(std::string& text) {
    std::string cur = padTo(text, TextWidth);
    for (int pass = 0; pass < 5; ++pass) {
        std::string out;
        const size_t a = rtrim(cur).size();
        size_t pos = 0; // 0-based current position
        int replaced = 0;
        while (pos < a) {
            size_t open = cur.find('[', pos);
            if (open == std::string::npos || open >= a) break;
            size_t close = cur.find(']', open);
            if (close == std::string::npos || close >= a) break;
            out += cur.substr(pos, open - pos);
            std::string name = cur.substr(open + 1, close - open - 1);
            std::string value;
            if (varValue(name, value)) {
                out += value;
                ++replaced;
            } else {
                out += "[" + name + "]";
            }
            pos = close + 1;
            if (out.size() >= TextWidth) break;
        }
        if (pos < a) out += cur.substr(pos, a - pos);
        cur = padTo(out, TextWidth);
        if (replaced == 0) break;
    }
    text = cur;
}

void MsgPause(int) {}

std::function<void()>& beforeMessage() {
    static std::function<void()> hook;
    return hook;
}

void RefreshForms() {
    messageHost().refreshForms();
}

int ClearMsg() {
    auto& host = messageHost();
    if (host.isOpen()) host.close();
    RefreshForms();
    return 0;
}

void ShowMsg(const std::string& msg) {
    auto& host = messageHost();
    if (msg.empty()) {
        if (host.isOpen()) host.close();
        return;
    }
    std::string code, text;
    bool wantReply = true;
    std::string defaultReply = chr(13);
    int pause = 0;
    bool substitute = true;
    if (msg.size() == 8) {
        code = msg;
        int slot = FindMsg(msg);
        if (Found == 0) {
            slot = FindMsg("XXXXM000");
            if (Found != 0) MsgValues.Mvar = padTo(msg, 50);
        }
        if (Found != 0) {
            const std::string& m = MsgTexts[static_cast<size_t>(slot)];
            std::string flag = mid(m, 5, 1);
            wantReply = !flag.empty() && flag != " ";
            defaultReply = mid(m, 6, 1);
            if (defaultReply.empty()) defaultReply = " ";
            std::string p = mid(m, 7, 1);
            pause = (!p.empty() && p[0] >= '0' && p[0] <= '9') ? p[0] - '0' : 0;
            text = mid(m, 8);
        } else {
            text = "Message " + rtrim(msg) + " Not Found";
            substitute = false;
        }
    } else {
        text = msg;
    }
    if (substitute) SubstVars(text);
    if (auto& hook = beforeMessage()) hook();

    if (host.isOpen()) {
        host.hideRepaint();
        if (wantReply) ClearMsg();
    }
    if (!host.isOpen()) host.open();
    host.showMessage(code, rtrim(text), wantReply);
    if (pause != 0) MsgPause(pause);

    if (wantReply) {
        if (LastReply.size() == 1) LastReply[0] = ucaseChar(LastReply[0]);
        if (LastReply == " " || LastReply == chr(13)) {
            LastReply = defaultReply;
            ReplyKey = asc(defaultReply);
        }
        return;
    }
    LastReply = chr(0);
    ReplyKey = 0;
}

void ShowErrMsg(const std::string& code, int errNumber, int step) {
    int last = std::min(ErrCount, static_cast<int>(ErrMsgs.size()) - 1);
    int slot = last;
    for (; slot >= 1; --slot) {
        const std::string& e = ErrMsgs[static_cast<size_t>(slot)];
        if (!e.empty() && static_cast<long long>(val(left(e, 3))) == errNumber) break;
    }
    if (slot < 0) slot = 0;
    ErrText = slot < static_cast<int>(ErrMsgs.size()) ? mid(ErrMsgs[static_cast<size_t>(slot)], 4)
                                                      : std::string();
    MsgValues.Nvar1 = errNumber;
    MsgValues.Nvar2 = step;
    ShowMsg(code);
}

std::string FormatInt(int value) {
    return numText(value);
}
std::string FormatLong(int32_t value) {
    return numText(value);
}
std::string AbsText(int value) {
    return numText(std::llabs(static_cast<long long>(value)));
}

namespace {
std::chrono::steady_clock::time_point lastKeyRead{};
const bool keyReadReset = (registerStateReset([] { lastKeyRead = {}; }), true);
} // namespace

void ReadEscapeKey() {
    constexpr auto Every = std::chrono::milliseconds(20);
    const auto now = std::chrono::steady_clock::now();
    if (ReplyKey == 27 || now - lastKeyRead < Every) return;
    // A job run from a form made for use while it runs reads its keys through that form.
    if (const Form* f = Screen.ActiveForm(); f && f->TakesInputWhileBusy()) return;
    lastKeyRead = now;
    formsys::InputHold hold;
    DoEvents();
    if (hold.escaped()) {
        ReplyKey = 27;
        LastReply = std::string(1, '\x1B');
    }
}

} // namespace kv
