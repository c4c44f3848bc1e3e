// The headless backend and the driver that tests use.
#include "platform/headless/headless.h"

#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/input.h"
#include "platform/forms/listcontrols.h"
#include "platform/forms/menu.h"
#include "platform/forms/runtime.h"
#include "platform/forms/screen.h"

#include <deque>

namespace kv {

namespace {

struct ModalScript {
    std::string form;
    std::function<void(Form&)> run;
};

struct HeadlessState {
    std::deque<ModalScript> scripts;
    std::deque<int> answers;
    std::vector<headless::ShownBox> boxes;
    std::deque<std::function<void()>> doEvents;
    int doEventsCalls = 0;
    std::vector<std::string> failures;
    int width = 1024 * TwipsPerPixel, height = 768 * TwipsPerPixel;
};

HeadlessState& hs() {
    static HeadlessState s;
    return s;
}

[[noreturn]] void fail(const std::string& what) {
    hs().failures.push_back(what);
    throw headless::HeadlessError(what);
}

class HeadlessBackend : public FormsBackend {
  public:
    const char* name() const override { return "headless"; }

    void runModal(Form& f) override {
        if (!f.modalShowing()) return;
        auto& q = hs().scripts;
        if (q.empty() || q.front().form != f.Name()) {
            std::string what = "form " + f.Name() + " was shown modally but ";
            what += q.empty() ? "no script expected a modal form"
                              : "the next script is for " + q.front().form;
            f.Hide();
            fail(what);
        }
        ModalScript s = std::move(q.front());
        q.pop_front();
        s.run(f);
        if (f.Loaded() && f.modalShowing()) {
            f.Hide();
            fail("the script for " + f.Name() + " left the form open");
        }
    }

    int msgBox(const std::string& prompt, int buttons, const std::string& title) override {
        hs().boxes.push_back({prompt, title, buttons});
        auto& a = hs().answers;
        if (!a.empty()) {
            int r = a.front();
            a.pop_front();
            return r;
        }
        if ((buttons & 7) == vbOKOnly) return vbOK;
        fail("a message box asked \"" + prompt + "\" and no answer was queued");
    }

    void doEvents() override {
        ++hs().doEventsCalls;
        auto& q = hs().doEvents;
        if (q.empty()) return;
        auto action = std::move(q.front());
        q.pop_front();
        action();
    }

    int screenWidth() const override { return hs().width; }
    int screenHeight() const override { return hs().height; }
};

void requireInput(const Form& f, const std::string& what) {
    if (!f.Loaded()) fail(what + ": its form is not loaded");
    if (!f.Visible()) fail(what + ": its form " + f.Name() + " is not shown");
    if (!f.Enabled()) fail(what + ": its form " + f.Name() + " is disabled");
    const auto& m = formsys::modalStack();
    if (!m.empty() && m.back() != &f)
        fail(what + ": " + f.Name() + " is behind the modal form " + m.back()->Name());
}

void requireControl(const Control& c, const std::string& action) {
    std::string what = "cannot " + action + " " + c.path();
    requireInput(c.form(), what);
    if (c.kind() == ControlKind::Form) return;
    if (!c.effectiveVisible()) fail(what + ": it is hidden");
    if (!c.effectiveEnabled()) fail(what + ": it is disabled");
}

// The key that types a character on a US keyboard: virtual-key code and shift state.
struct KeyStroke {
    int code = 0, shift = 0;
};

const char* const shiftedDigits = ")!@#$%^&*(";
struct OemKey {
    int code;
    char plain, shifted;
};
const OemKey oemKeys[] = {
    {vbKeyOemSemicolon, ';', ':'},  {vbKeyOemPlus, '=', '+'},
    {vbKeyOemComma, ',', '<'},      {vbKeyOemMinus, '-', '_'},
    {vbKeyOemPeriod, '.', '>'},     {vbKeyOemSlash, '/', '?'},
    {vbKeyOemTilde, '`', '~'},      {vbKeyOemOpenBracket, '[', '{'},
    {vbKeyOemBackslash, '\\', '|'}, {vbKeyOemCloseBracket, ']', '}'},
    {vbKeyOemQuote, '\'', '"'},
};

KeyStroke strokeOf(unsigned char ch) {
    if (ch >= 'a' && ch <= 'z') return {ch - 32, 0};
    if (ch >= 'A' && ch <= 'Z') return {ch, vbShiftMask};
    if (ch >= '0' && ch <= '9') return {ch, 0};
    switch (ch) {
    case ' ':
        return {vbKeySpace, 0};
    case '\r':
    case '\n':
        return {vbKeyReturn, 0};
    case '\t':
        return {vbKeyTab, 0};
    case '\b':
        return {vbKeyBack, 0};
    case 27:
        return {vbKeyEscape, 0};
    default:
        break;
    }
    for (int d = 0; d < 10; ++d)
        if (shiftedDigits[d] == ch) return {vbKey0 + d, vbShiftMask};
    for (const OemKey& k : oemKeys) {
        if (k.plain == ch) return {k.code, 0};
        if (k.shifted == ch) return {k.code, vbShiftMask};
    }
    return {0, 0}; // no key types it directly (accented letters): only its character
}

} // namespace

FormsBackend& headlessFormsBackend() {
    static HeadlessBackend b;
    return b;
}

void useHeadlessBackend() {
    setFormsBackend(&headlessFormsBackend());
}

namespace headless {

const std::vector<std::string>& failures() {
    return hs().failures;
}

void expectModal(const std::string& formName, std::function<void(Form&)> script) {
    hs().scripts.push_back({formName, std::move(script)});
}

int pendingModals() {
    return static_cast<int>(hs().scripts.size());
}

void answerMsgBox(int answer) {
    hs().answers.push_back(answer);
}
const std::vector<ShownBox>& msgBoxes() {
    return hs().boxes;
}

void atDoEvents(std::function<void()> action) {
    hs().doEvents.push_back(std::move(action));
}
int doEventsCalls() {
    return hs().doEventsCalls;
}

void setScreenSize(int widthTwips, int heightTwips) {
    hs().width = widthTwips;
    hs().height = heightTwips;
}

void reset() {
    resetForms();
    HeadlessState& s = hs();
    s = HeadlessState{};
}

int charOfKey(int code, int shift) {
    if (shift & vbAltMask) return -1;
    const bool shifted = (shift & vbShiftMask) != 0, ctrl = (shift & vbCtrlMask) != 0;
    if (code >= vbKeyA && code <= vbKeyA + 25) return ctrl ? code - 64 : shifted ? code : code + 32;
    if (ctrl) return -1;
    if (code >= vbKey0 && code <= vbKey0 + 9)
        return shifted ? static_cast<unsigned char>(shiftedDigits[code - vbKey0]) : code;
    if (code >= vbKeyNumpad0 && code <= vbKeyNumpad0 + 9) return '0' + code - vbKeyNumpad0;
    switch (code) {
    case vbKeyMultiply:
        return '*';
    case vbKeyAdd:
        return '+';
    case vbKeySubtract:
        return '-';
    case vbKeyDecimal:
        return '.';
    case vbKeyDivide:
        return '/';
    case vbKeySpace:
    case vbKeyReturn:
    case vbKeyEscape:
    case vbKeyBack:
    case vbKeyTab:
        return code;
    default:
        break;
    }
    for (const OemKey& k : oemKeys)
        if (k.code == code) return static_cast<unsigned char>(shifted ? k.shifted : k.plain);
    return -1;
}

Form& activeForm() {
    Form* f = Screen.ActiveForm();
    if (!f) fail("no form is active");
    return *f;
}

void click(Control& c) {
    if (c.kind() == ControlKind::Menu) fail("use chooseMenu for the menu " + c.path());
    if (c.kind() == ControlKind::ListBox || c.kind() == ControlKind::ComboBox)
        fail("use pick for the list " + c.path());
    requireControl(c, "click");
    formsys::DispatchScope scope;
    int w = c.Width(), h = c.Height();
    if (c.kind() == ControlKind::Form) {
        w = static_cast<Form&>(c).ScaleWidth();
        h = static_cast<Form&>(c).ScaleHeight();
    }
    input::mouseDown(c, vbLeftButton, 0, w / 2, h / 2);
    input::mouseUp(c, vbLeftButton, 0, w / 2, h / 2);
}

void dblClick(Control& c) {
    requireControl(c, "double-click");
    formsys::DispatchScope scope;
    Form& f = c.form();
    if (c.kind() != ControlKind::ListBox && c.kind() != ControlKind::ComboBox) click(c);
    if (f.Loaded()) input::dblClick(c);
}

void pressKey(int keyCode, int shift) {
    Form& f = activeForm();
    requireInput(f, "cannot press a key");
    formsys::DispatchScope scope;
    input::keyDown(f, keyCode, shift);
    int ch = charOfKey(keyCode, shift);
    if (ch >= 0 && f.Loaded()) input::keyPress(f, ch);
    if (f.Loaded()) input::keyUp(f, keyCode, shift);
}

void pressKey(Control& c, int keyCode, int shift) {
    focus(c);
    pressKey(keyCode, shift);
}

void type(const std::string& text) {
    formsys::DispatchScope scope;
    for (unsigned char ch : text) {
        Form& f = activeForm();
        requireInput(f, "cannot type");
        KeyStroke k = strokeOf(ch);
        if (k.code) input::keyDown(f, k.code, k.shift);
        if (f.Loaded()) input::keyPress(f, ch);
        if (k.code && f.Loaded()) input::keyUp(f, k.code, k.shift);
    }
}

void type(Control& c, const std::string& text) {
    focus(c);
    type(text);
}

void pick(ListControl& list, int index) {
    requireControl(list, "pick in");
    if (index < 0 || index >= list.ListCount())
        fail("cannot pick entry " + std::to_string(index) + " of " + list.path() + ": it has " +
             std::to_string(list.ListCount()));
    input::pick(list, index);
}

void pick(ListControl& list, const std::string& text) {
    int i = list.findExact(text);
    if (i < 0) fail("cannot pick \"" + text + "\" in " + list.path() + ": no such entry");
    pick(list, i);
}

void chooseMenu(Menu& item) {
    requireInput(item.form(), "cannot choose " + item.path());
    if (!item.available()) fail("cannot choose " + item.path() + ": it is disabled or hidden");
    if (!item.items().empty()) fail("cannot choose " + item.path() + ": it opens a sub-menu");
    formsys::DispatchScope scope;
    std::vector<Menu*> chain;
    for (Menu* m = item.parentMenu(); m; m = m->parentMenu())
        chain.insert(chain.begin(), m);
    for (Menu* m : chain) {
        input::menuOpened(*m);
        if (!item.form().Loaded()) return;
    }
    if (!item.available()) fail("cannot choose " + item.path() + ": its menu disabled it");
    input::menuChosen(item);
}

void focus(Control& c) {
    requireControl(c, "focus");
    if (!c.focusable()) fail("cannot focus " + c.path() + ": it can not take the focus");
    input::focus(c);
}

void mouseDown(Control& c, int button, int shift, int x, int y) {
    requireInput(c.form(), "cannot use the mouse on " + c.path());
    if (!c.effectiveVisible()) fail("cannot use the mouse on " + c.path() + ": it is hidden");
    input::mouseDown(c, button, shift, x, y);
}

void mouseMove(Control& c, int button, int shift, int x, int y) {
    requireInput(c.form(), "cannot use the mouse on " + c.path());
    input::mouseMove(c, button, shift, x, y);
}

void mouseUp(Control& c, int button, int shift, int x, int y) {
    requireInput(c.form(), "cannot use the mouse on " + c.path());
    input::mouseUp(c, button, shift, x, y);
}

void closeBox(Form& f) {
    requireInput(f, "cannot close " + f.Name());
    if (!f.ControlBox()) fail("cannot close " + f.Name() + ": it has no close box");
    input::closeBox(f);
}

namespace {
// The middle of a grid cell in twips relative to the grid.
void cellMiddle(Grid& g, int row, int col, int& x, int& y) {
    if (row < 0 || row >= g.Rows() || col < 0 || col >= g.Cols())
        fail("cannot click cell " + std::to_string(row) + "," + std::to_string(col) + " of " +
             g.path() + ": it has " + std::to_string(g.Rows()) + " rows and " +
             std::to_string(g.Cols()) + " columns");
    if (!g.RowIsVisible(row) || !g.ColIsVisible(col))
        fail("cannot click cell " + std::to_string(row) + "," + std::to_string(col) + " of " +
             g.path() + ": it is not shown");
    x = g.ColPos(col) + g.ColWidth(col) / 2;
    y = g.RowPos(row) + g.RowHeight(row) / 2;
}
} // namespace

void clickCell(Grid& g, int row, int col, int shift) {
    requireControl(g, "click");
    int x, y;
    cellMiddle(g, row, col, x, y);
    formsys::DispatchScope scope;
    input::mouseDown(g, vbLeftButton, shift, x, y);
    input::mouseUp(g, vbLeftButton, shift, x, y);
}

void dblClickCell(Grid& g, int row, int col) {
    formsys::DispatchScope scope;
    Form& f = g.form();
    clickCell(g, row, col);
    if (f.Loaded()) input::dblClick(g);
}

void resize(Form& f, int width, int height) {
    requireInput(f, "cannot resize " + f.Name());
    input::resized(f, width, height);
}

} // namespace headless
} // namespace kv
