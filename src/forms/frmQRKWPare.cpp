// The parents form's design and handlers.
#include "forms/frmQRKWPare.h"

#include "base/formbits.h"
#include "base/state.h"
#include "forms/frmQRKWChld.h"
#include "forms/frmQRKWUPDT.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/texthelp.h"

namespace kv {

FormRef<forms::frmQRKWPare> frmQRKWPare;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmPARE";
const char* const BoxFont = "MS LineDraw";

int byteOf(const std::string& s) {
    return s.empty() ? 0 : static_cast<unsigned char>(s[0]);
}

} // namespace

frmQRKWPare::frmQRKWPare() : Form("frmQRKWPare") {
    setCaption("QRKWPARE - Parent Information");
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setClientSize(5400, 3600);

    PARENTFrame.Move(60, 0, 5280, 2900);
    PARENTFrame.setEnabled(false);
    const char* fatherLabels[] = {"FID=", "FATHER:", "", "AGE", "Born:", "in", "Died:", "in"};
    const char* motherLabels[] = {"MID=", "MOTHER:", "", "AGE", "Born:", "in", "Died:", "in"};
    // Left, top offset, width of each box in a block, and where its label stands.
    struct Cell {
        int labelLeft, left, row, width;
    };
    const Cell cells[] = {{120, 600, 0, 800},  {1500, 2280, 0, 2900}, {0, 2280, 1, 2900},
                          {120, 600, 1, 600},  {120, 600, 2, 1200},   {1900, 2100, 2, 3100},
                          {120, 600, 3, 1200}, {1900, 2100, 3, 3100}};
    auto lay = [&](ControlArray<TextBox>& block, ControlArray<Label>& labels, const char** texts,
                   int top) {
        for (int i = 0; i <= 7; ++i) {
            const Cell& c = cells[i];
            TextBox& t = block[i];
            t.setContainer(&PARENTFrame);
            t.Move(c.left, top + c.row * 300, c.width, 285);
            t.setBorderStyle(0);
            if (i == 1 || i == 2 || i == 5 || i == 7) {
                t.setFontName(BoxFont);
                t.setFontSize(8.25);
            }
            if (labels.has(i)) {
                Label& l = labels[i];
                l.setContainer(&PARENTFrame);
                l.setCaption(texts[i]);
                l.Move(c.labelLeft, top + c.row * 300, c.left - c.labelLeft - 40, 255);
            }
        }
    };
    lay(FIData, lblFather, fatherLabels, 120);
    linParents.setContainer(&PARENTFrame);
    linParents.Move(120, 1400, 5040, 15);
    lay(MIData, lblMother, motherLabels, 1500);

    CMDFrame.Move(60, 2950, 5280, 600);
    const char* captions[] = {"", "Select Father", "Select Mother", "Children", "Return"};
    for (int i = 1; i <= 4; ++i) {
        CommandButton& b = CMDButton[i];
        b.setContainer(&CMDFrame);
        b.Move(120 + (i - 1) * 1290, 150, 1200, 330);
        b.setCaption(captions[i]);
    }
    CMDButton[4].setCancel(true);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    CMDButton.onClick = [this](int i) { CMDButton_Click(i); };
}

void frmQRKWPare::Form_Load() {
    Form* u = kv::frmQRKWUPDT.get();
    if (u) u->setEnabled(false);
    setFormBit("frmQRKWPare", true);
    int top = 1440, left = 1440;
    if (GetSettingInt(App, Section, "TOP", 0) == 0 && u) {
        top = u->Top();
        left = u->Left() - Width();
        if (left < 0) {
            top = u->Top() + 2715;
            left = static_cast<int>(roundHalfEven(u->Left() - Width() / 2.0));
        }
    }
    setTop(static_cast<int>(GetSettingInt(App, Section, "Top", top)));
    setLeft(static_cast<int>(GetSettingInt(App, Section, "Left", left)));
}

void frmQRKWPare::Form_Unload(int& Cancel) {
    setFormBit("frmQRKWPare", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    if (Form* u = kv::frmQRKWUPDT.get()) {
        u->setEnabled(true);
        if (u->Visible()) u->SetFocus();
    }
}

void frmQRKWPare::GetPLACES() {
    BirthPlaceText.clear();
    DeathPlaceText.clear();
    int n = PersonBuf.PlaceChain;
    // A chain never holds more records than the dataset; a longer walk is a loop.
    for (int32_t steps = 0; n != 0 && steps <= 65535; ++steps) {
        GetMiscRec(n);
        if (RetCode != -1) return;
        if (asc(MiscRecId.Kind) != KindLongPlace) {
            BirthPlaceText = rtrim(PlacePairBuf.Place1);
            DeathPlaceText = rtrim(PlacePairBuf.Place2);
            return;
        }
        int sort = byteOf(LongPlaceBuf.Sort);
        if (sort == 1) BirthPlaceText = rtrim(LongPlaceBuf.Place);
        if (sort == 2) DeathPlaceText = rtrim(LongPlaceBuf.Place);
        n = LongPlaceBuf.Next;
    }
}

void frmQRKWPare::fillBlock(ControlArray<TextBox>& block) {
    const NameREC& p = PersonBuf;
    block[0].setText(" " + numText(p.Id));
    block[1].setText(rtrim(p.Given));
    block[2].setText(rtrim(p.Surname));
    block[3].setText(AgeText(p.BirthMD, p.BirthYear, p.DeathMD, p.DeathYear));
    block[4].setText(DateFieldText(p.BirthMD, p.BirthYear));
    GetPLACES();
    block[5].setText(BirthPlaceText);
    block[6].setText(DateFieldText(p.DeathMD, p.DeathYear));
    block[7].setText(DeathPlaceText);
}

void frmQRKWPare::ViewPARENTS(int& xFID, int& xMID, int& xAGL) {
    fatherId_ = xFID;
    motherId_ = xMID;
    level_ = xAGL - 1;
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    FIData.forEach([](TextBox& t) { t.setText(""); });
    MIData.forEach([](TextBox& t) { t.setText(""); });

    // An absent parent counts as having children, so the one present decides "Children".
    auto block = [this](int id, ControlArray<TextBox>& boxes, CommandButton& select) {
        select.setFontBold(false);
        select.setEnabled(true);
        if (id == 0) {
            select.setEnabled(false);
            return 1;
        }
        select.setFontBold(true);
        GetNameRec(id);
        if (RetCode != -1) return 0;
        int firstChild = PersonBuf.FirstChild;
        fillBlock(boxes);
        return firstChild;
    };
    const int fatherChild = block(fatherId_, FIData, CMDButton[1]);
    const int motherChild = block(motherId_, MIData, CMDButton[2]);
    CMDButton[3].setFontBold(fatherChild != 0 && motherChild != 0);
    Show();
}

void frmQRKWPare::CMDButton_Click(int Index) {
    switch (Index) {
    case 1:
    case 2: {
        int id = Index == 1 ? fatherId_ : motherId_, gl = level_;
        kv::frmQRKWUPDT->NRDisplay(id, gl);
        kv::frmQRKWPare.Unload();
        break;
    }
    case 3: {
        setEnabled(false);
        int f = fatherId_, m = motherId_, gl = level_;
        kv::frmQRKWChld->ShowCHILDREN(f, m, gl);
        break;
    }
    case 4:
        kv::frmQRKWPare.Unload();
        break;
    default:
        break;
    }
}

} // namespace forms
} // namespace kv
