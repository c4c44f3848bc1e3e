// The about box's design, its place over the main window and its closing.
#include "main/frmQRKWINFO.h"

#include "base/formbits.h"
#include "main/mnuQRKWMain.h"
#include "platform/text.h"

namespace kv {

FormRef<forms::frmQRKWINFO> frmQRKWINFO;

namespace forms {

namespace {

constexpr int BelowMainTop = 1075;

} // namespace

frmQRKWINFO::frmQRKWINFO() : Form("frmQRKWINFO") {
    setCaption("QRKWINFO - About the Kinvault");
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setClientSize(4680, 2280);

    fraINFO.Move(120, 60, 4440, 2100);
    struct Line {
        Label& label;
        const char* text;
        int top, height;
        double size;
        bool bold;
    };
    const Line lines[] = {
        {lblProduct, "Kinvault", 180, 720, 30, true},
        {lblPlatform, "for Windows", 900, 315, 12, false},
        {lblRelease, "Release 1.0", 1320, 255, 8.25, false},
        {lblNotice, "Kept for families and their history. Click to close.", 1680, 255, 8.25, false},
    };
    for (const Line& l : lines) {
        l.label.setContainer(&fraINFO);
        l.label.Move(120, l.top, 4200, l.height);
        l.label.setAlignment(vbCenter);
        l.label.setBackStyle(0);
        l.label.setFontName("Times New Roman");
        l.label.setFontSize(l.size);
        l.label.setFontBold(l.bold);
        l.label.setCaption(l.text);
        // The labels cover most of the frame: a click on them is a click on the frame.
        l.label.onClick = [this] { fraINFO_Click(); };
    }

    onLoad = [this] { Form_Load(); };
    onLostFocus = [this] { Form_LostFocus(); };
    fraINFO.onClick = [this] { fraINFO_Click(); };
}

void frmQRKWINFO::Form_Load() {
    if (Form* main = mainWindow()) {
        setTop(main->Top() + BelowMainTop);
        setLeft(main->Left() + static_cast<int>(roundHalfEven((main->Width() - Width()) / 2.0)));
    }
    Show();
}

void frmQRKWINFO::Form_LostFocus() {
    kv::frmQRKWINFO.Unload();
}

void frmQRKWINFO::fraINFO_Click() {
    kv::frmQRKWINFO.Unload();
}

} // namespace forms
} // namespace kv
