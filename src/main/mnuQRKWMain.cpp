// The main menu window's design, its setup box and counts, the enabling table, the menu tree
// with the commands built so far, the jobs done in the menu itself (the person set, the base
// person and its relationship codes, the relationship style, long place names) and the
// closing of the other forms by their bits.
#include "main/mnuQRKWMain.h"

#include "base/formbits.h"
#include "base/helppages.h"
#include "base/initfile.h"
#include "base/msg.h"
#include "base/program.h"
#include "base/programentry.h"
#include "base/state.h"
#include "dialogs/frmQRKWCUST.h"
#include "dialogs/frmQRKWDCLC.h"
#include "dialogs/frmQRKWList.h"
#include "dialogs/frmQRKWMSGS.h"
#include "dialogs/frmQRKWTABL.h"
#include "forms/frmQRKWFFDF.h"
#include "forms/frmQRKWINDX.h"
#include "forms/frmQRKWRCLC.h"
#include "forms/frmQRKWRelW.h"
#include "forms/frmQRKWSlct.h"
#include "forms/frmQRKWUPDT.h"
#include "forms/selection.h"
#include "main/frmQRKWINFO.h"
#include "output/frmQRKWPrinter.h"
#include "output/frmQRKWRPIX.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/familylock.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdint>

namespace kv {

FormRef<forms::mnuQRKWMain> mnuQRKWMain;

namespace {

const char* const App = "QRKWIN";
const char* const Section = "mnuMAIN";
const char* const DefaultPrinterFont = "MS LineDraw";

const char* const CommentsForm = "frmQRKWNote";
const char* const NameListForm = "frmQRKWList";

struct HelpItem {
    int index;
    const char* document;
};
constexpr HelpItem HelpPages[] = {
    {10, "QRKWIN-Help\\QRKManuals.html"},
    {15, "QRKWIN-Help\\Startup.html"},
    {20, "QRKWIN-HELP\\QRKWForms.html"},
    {25, "QRKWIN-HELP\\QRKWRepts.html"},
};

} // namespace

std::string selKindName(int kind) {
    switch (kind) {
    case 0:
        return "Full File";
    case 1:
        return "Ancestors";
    case 2:
        return "Descendants";
    case 3:
        return "Relatives";
    case 4:
        return rtrim(FileNames[SlotSelectFile]);
    case 5:
        return "Search";
    case 6:
        return "PtrErrs";
    case 7:
        return "DataErrs";
    default:
        return "";
    }
}

namespace forms {

mnuQRKWMain::mnuQRKWMain() : Form("mnuQRKWMain") {
    setCaption("   QRKWIN - Kinvault  for  Windows");
    setBorderStyle(vbFixedSingle);
    setMaxButton(false);
    layOut();
    setCaptions();
    wireCommands();

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onDeactivate = [this] { Form_Deactivate(); };
    onResize = [this] { Form_Resize(); };
    onQueryUnload = [this](int& c, int m) { Form_QueryUnload(c, m); };
    onUnload = [this](int& c) { Form_Unload(c); };
    MFSetup.onClick = [this] { MFSetup_Click(); };
    MFSetup.onLostFocus = [this] { MFSetup_LostFocus(); };
    cmdLIST.onClick = [this] { cmdLIST_Click(); };
    cmdLIST.onLostFocus = [this] { cmdLIST_LostFocus(); };
    for (MenuArray* a :
         {&mnuQRKWMainO,   &mnuQRKWMainF,   &mnuQRKWMainRel, &mnuQRKWMainRelS, &mnuQRKWMAINS,
          &mnuQRKWMainS10, &mnuQRKWMainR,   &mnuQRKWMainR10, &mnuQRKWMainR20,  &mnuQRKWMainR25,
          &mnuQRKWMainR40, &mnuQRKWMainR41, &mnuQRKWMainR50, &mnuQRKWMainR51,  &mnuQRKWMainR52,
          &mnuQRKWMainU,   &mnuQRKWMainU10, &mnuQRKWMainU40, &mnuQRKWMainU42,  &mnuQRKWMainU50,
          &mnuQRKWMainU55, &mnuQRKWMainU60, &mnuQRKWMainA,   &mnuQRKWMainA20})
        a->onClick = [this, a](int i) { runCommand((*a)[i]); };
}

void mnuQRKWMain::layOut() {
    setClientSize(7320, 1860);
    const int labelW = 1200, rowH = 315;
    MFLabel[0].setCaption("Family File");
    MFLabel[0].Move(120, 165, labelW, 255);
    MFSetup.Move(1380, 120, 1500, rowH);
    MFSetup.setStyle(vbComboDropDownList);
    MFSetup.setSorted(true);
    MFSetup.setFontName("Courier New");
    MFSetup.setFontBold(true);
    MFSetup.setTabIndex(0);
    cmdLIST.setCaption("<");
    cmdLIST.Move(2940, 120, 375, rowH);
    cmdLIST.setTabIndex(1);
    MFDesc.Move(3420, 120, 3780, rowH);

    // Left column: index file, selection and base person; right column: the counts.
    const struct {
        int label, box, row;
        const char* caption;
    } rows[] = {{3, 3, 0, "Index File"}, {1, 1, 1, "Selections"}, {2, 2, 2, "Relation to"}};
    for (auto& r : rows) {
        const int top = 600 + r.row * 400;
        MFLabel[r.label].setCaption(r.caption);
        MFLabel[r.label].Move(120, top + 45, labelW, 255);
        MFName[r.box].Move(1380, top, 3100, rowH);
    }
    const struct {
        int label, box, row;
        const char* caption;
    } counts[] = {{4, 0, 0, "Names:"}, {5, 1, 1, "Selected:"}, {6, 2, 2, "Relatives:"}};
    for (auto& c : counts) {
        const int top = 600 + c.row * 400;
        MFLabel[c.label].setCaption(c.caption);
        MFLabel[c.label].setAlignment(vbRightJustify);
        MFLabel[c.label].Move(4620, top + 45, 1140, 255);
        MFCount[c.box].Move(5880, top, 1320, rowH);
        MFCount[c.box].setAlignment(vbRightJustify);
    }
    auto readOnly = [](TextBox& t) {
        t.setLocked(true);
        t.setTabStop(false);
    };
    readOnly(MFDesc);
    MFName.forEach(readOnly);
    MFCount.forEach(readOnly);
}

void mnuQRKWMain::setCaptions() {
    auto set = [](MenuArray& m, std::initializer_list<std::pair<int, const char*>> items) {
        for (auto& [i, c] : items)
            m[i].setCaption(c);
    };
    set(mnuQRKWMainO, {{10, "File"},
                       {15, "Relationships"},
                       {20, "Select Records"},
                       {30, "Reports/Charts"},
                       {40, "Utilities"}});
    set(mnuQRKWMainF, {{10, "Update Family Information"},
                       {30, "Family File Setup"},
                       {40, "Printer/Page Setup"},
                       {50, "Exit"}});
    set(mnuQRKWMainRel, {{10, "Select Base"}, {20, "Relationship Style"}, {30, "Calculator"}});
    set(mnuQRKWMainRelS, {{10, "Common"}, {20, "Civil"}, {30, "Latin"}, {40, "None"}});
    set(mnuQRKWMAINS,
        {{5, "All Records"}, {10, "by Relationship"}, {15, "by Select File"}, {20, "by Search"}});
    set(mnuQRKWMainS10, {{10, "Ancestors"}, {20, "Descendants"}, {30, "Relatives"}});
    set(mnuQRKWMainR, {{10, "Relationship"},
                       {20, "Family Group"},
                       {25, "Register "},
                       {30, "Lists"},
                       {40, "Summary"},
                       {50, "Charts"},
                       {60, "Report Index"}});
    set(mnuQRKWMainR10, {{10, "Ancestor"}, {20, "Descendant"}, {30, "Relative"}});
    set(mnuQRKWMainR20, {{10, "Blank Forms"}, {20, "Fixed Format"}, {30, "Free Format"}});
    set(mnuQRKWMainR25, {{10, "Ancestor"}, {20, "Descendant"}, {30, "Relative"}});
    set(mnuQRKWMainR40,
        {{10, "Family File Summary"}, {20, "Relationships"}, {30, "Generations"}, {40, "Indexed"}});
    set(mnuQRKWMainR41, {{10, "Ancestor Generations"},
                         {20, "Descendant Generations"},
                         {30, "Relative Generations"},
                         {40, "Decades"}});
    set(mnuQRKWMainR50,
        {{10, "Ancestor"}, {20, "Descendant"}, {30, "Relationship Table"}, {40, "Family Path"}});
    set(mnuQRKWMainR51,
        {{10, "4Gen/5Gen"}, {15, "Map"}, {20, "Vertical Box"}, {30, "Horizontal Box"}});
    set(mnuQRKWMainR52, {{10, "Vertical Box"}, {20, "Horizontal Box"}});
    set(mnuQRKWMainU, {{10, "Customization"},
                       {40, "Export/Import"},
                       {50, "Family File Validation"},
                       {55, "Conversion"},
                       {60, "Calculator"},
                       {70, "Index File"},
                       {80, "Tiny Tafel"}});
    set(mnuQRKWMainU10,
        {{10, "Parameters"}, {20, "System Tables"}, {30, "Messages"}, {40, "Reports"}});
    set(mnuQRKWMainU40, {{10, "GEDCOM"}, {20, "MailMerge"}});
    set(mnuQRKWMainU42, {{10, "Import"}, {20, "Export"}});
    set(mnuQRKWMainU50, {{10, "Pointers"}, {20, "Family Data"}, {30, "Duplicate Data"}});
    set(mnuQRKWMainU55, {{10, "to Long Address Format"}, {20, "to Long Place Name Support"}});
    set(mnuQRKWMainU60, {{10, "Date"}, {20, "Relationship"}});
    mnuQRKWMainAbout.setCaption("About");
    set(mnuQRKWMainA, {{10, "Version"}, {15, "WWW"}, {20, "Help"}});
    set(mnuQRKWMainA20, {{10, "Manuals"}, {15, "GETStarted"}, {20, "FORMS"}, {25, "REPORTS"}});
}

// Every command of the window. An item whose command is nullptr is not built yet: it stays
// in the menu, disabled, until its command is given here.
void mnuQRKWMain::wireCommands() {
    command(cmdLIST, [] { ShowNames(0); }); // the name list in browse mode

    command(mnuQRKWMainF[10], [] { // the person update form, which shows itself
        Updating = -1;
        kv::frmQRKWUPDT.Load();
    });
    command(mnuQRKWMainF[30], [] { kv::frmQRKWFFDF.Show(); });    // modeless
    command(mnuQRKWMainF[40], [] { kv::frmQRKWPrinter.Show(); }); // modeless
    command(mnuQRKWMainF[50], [this] { Exit(); });

    command(mnuQRKWMainRel[10], [this] { SelectBase(); });
    for (int i : {10, 20, 30, 40})
        command(mnuQRKWMainRelS[i], [this, i] { setRelStyle(i); });
    command(mnuQRKWMainRel[30], [] { RelCALC(0); });

    command(mnuQRKWMAINS[5], [this] { SetSelKind(0); });
    for (int i : {10, 20, 30})
        command(mnuQRKWMainS10[i], [this, i] {
            RelKind = i / 10;
            SetSelKind(RelKind);
        });
    command(mnuQRKWMAINS[15], [this] { SetSelKind(4); });
    command(mnuQRKWMAINS[20], [this] { SetSelKind(5); });

    // The report and chart programs.
    for (MenuArray* m : {&mnuQRKWMainR10, &mnuQRKWMainR20, &mnuQRKWMainR25, &mnuQRKWMainR41,
                         &mnuQRKWMainR51, &mnuQRKWMainR52})
        m->forEach([this](Menu& item) { command(item, nullptr); });
    for (int i : {10, 20, 30})
        command(mnuQRKWMainR10[i], [this, i] { // Relationship > Ancestor, Descendant, Relative
            ProgramCode = "RELR";
            ReportCode = i == 10 ? "ARPT" : i == 20 ? "DRPT" : "RRPT";
            RelKind = i / 10;
            callProgramEntry("RELR", "INIT");
        });
    for (int i : {10, 20, 30})
        command(mnuQRKWMainR20[i], [i] { // Family Group > Blank Forms, Fixed, Free Format
            ProgramCode = "GRPR";
            ReportCode = i == 10 ? "BLGR" : i == 20 ? "FXGR" : "FFGR";
            callProgramEntry("GRPR", "INIT");
        });
    for (int i : {10, 20, 30})
        command(mnuQRKWMainR25[i], [i] { // Register > Ancestor, Descendant, Relative
            ProgramCode = "REGR";
            ReportCode = "REGR";
            RelKind = i / 10;
            callProgramEntry("REGR", "INIT");
        });
    for (int i : {10, 40})
        command(mnuQRKWMainR40[i], [i] { // Summary > Family File Summary, Indexed
            ProgramCode = "LIST";
            ReportCode = i == 10 ? "FSUM" : "ISUM";
            callProgramEntry("LIST", "INIT");
        });
    for (Menu* m : {&mnuQRKWMainR40[20], &mnuQRKWMainR50[30]})
        command(*m, [] { // Summary > Relationships, Charts > Relationship Table
            ProgramCode = "RELR";
            ReportCode = "RELS";
            RelKind = 3;
            callProgramEntry("RELR", "INIT");
        });
    for (int i : {10, 20, 30})
        command(mnuQRKWMainR41[i], [i] { // Summary > Generations > Ancestor ... Relative
            ProgramCode = "RELR";
            ReportCode = i == 10 ? "ASUM" : i == 20 ? "DSUM" : "RSUM";
            RelKind = i / 10;
            callProgramEntry("RELR", "INIT");
        });
    command(mnuQRKWMainR41[40], [] { // Summary > Generations > Decades: a work file of any kind
        ProgramCode = "LIST";
        ReportCode = "YSUM";
        RelKind = 4;
        callProgramEntry("LIST", "INIT");
    });
    for (int kind : {1, 2})
        command(kind == 1 ? mnuQRKWMainR51[20] : mnuQRKWMainR52[10], [kind] {
            // Charts > Ancestor, Descendant > Vertical Box
            ProgramCode = "VBOX";
            ReportCode = kind == 1 ? "AVBX" : "DVBX";
            RelKind = kind;
            callProgramEntry("VBOX", "INIT");
        });
    for (int kind : {1, 2, 3})
        command(kind == 1   ? mnuQRKWMainR51[30]
                : kind == 2 ? mnuQRKWMainR52[20]
                            : mnuQRKWMainR50[40],
                [kind] { // Charts > Ancestor, Descendant > Horizontal Box; Family Path
                    HBoxKind = kind;
                    ProgramCode = "HBOX";
                    ReportCode = kind == 1 ? "AHBX" : kind == 2 ? "DHBX" : "FPTH";
                    callProgramEntry("HBOX", "INIT");
                });
    for (int i : {10, 15})
        command(mnuQRKWMainR51[i], [i] { // Charts > Ancestor > 4Gen/5Gen, Map
            ProgramCode = "ACHT";
            ReportCode = i == 10 ? "ACHT" : "AMAP";
            RelKind = 1;
            callProgramEntry("ACHT", "INIT");
        });
    command(mnuQRKWMainR[30], [] { // Lists
        ProgramCode = "LIST";
        ReportCode = "LIST";
        callProgramEntry("LIST", "INIT");
    });
    command(mnuQRKWMainR[60], [] { // Report Index: the preparation form, modeless
        ProgramCode = "RPIX";
        ReportCode = "NDXR";
        kv::frmQRKWRPIX.Show();
    });

    // Utilities: customization forms, exchange, validation, conversions, calculators,
    // the index file form and Tiny Tafel. Customization > "Reports" is never enabled.
    for (MenuArray* m : {&mnuQRKWMainU10, &mnuQRKWMainU42, &mnuQRKWMainU50, &mnuQRKWMainU60})
        m->forEach([this](Menu& item) { command(item, nullptr); });
    const std::pair<const char*, FormRefBase*> customize[] = {
        {"PARMS", &kv::frmQRKWCUST}, {"TABLS", &kv::frmQRKWTABL}, {"MSGS", &kv::frmQRKWMSGS}};
    for (int i : {10, 20, 30})
        command(mnuQRKWMainU10[i], [c = customize[i / 10 - 1]] { // Customization
            CustomizeKind = c.first;
            c.second->Show();
        });
    command(mnuQRKWMainU60[10], [] { kv::frmQRKWDCLC.Show(); }); // Calculator > Date
    command(mnuQRKWMainU42[10], [] { // GEDCOM > Import, with the file listing beside it
        UtilityCode = "GDCM";
        ReportCode = "GDIM";
        callProgramEntry("GDCM", "INIT");
    });
    command(mnuQRKWMainU42[20], [] { // GEDCOM > Export
        UtilityCode = "GDCM";
        ReportCode = "GDEX";
        callProgramEntry("GDCM", "INIT");
    });
    command(mnuQRKWMainU60[20], [] { RelCALC(0); });
    command(mnuQRKWMainU55[10], [] { callProgramEntry("LADR", "INIT"); }); // to long addresses
    command(mnuQRKWMainU55[20], [this] { LongPlaceNames(); });
    command(mnuQRKWMainU40[20], [] { // MailMerge
        UtilityCode = "MLMG";
        ReportCode = "MMEX";
        callProgramEntry("MLMG", "INIT");
    });
    const std::pair<int, const char*> validations[] = {{10, "PVLD"}, {20, "DVLD"}, {30, "MDAT"}};
    for (const auto& [i, setup] : validations)
        command(mnuQRKWMainU50[i], [setup = setup] { // Family File Validation
            UtilityCode = "VLDT";
            ReportCode = setup;
            callProgramEntry("VLDT", "INIT");
        });
    command(mnuQRKWMainU[70], [] { kv::frmQRKWINDX.Show(); }); // Utilities > Index File
    command(mnuQRKWMainU[80], [] {                             // Tiny Tafel
        UtilityCode = "TTFL";
        callProgramEntry("TTFL", "INIT");
    });

    command(mnuQRKWMainA[10], [] { kv::frmQRKWINFO.Load(); });
    command(mnuQRKWMainA[15], [] { openDocument(ProductPage); });
    for (const HelpItem& h : HelpPages) {
        const std::string doc = h.document;
        command(mnuQRKWMainA20[h.index], [doc] { openDocument(doc); });
    }

    // What is not built is disabled from the start.
    for (Control* c : controls())
        if ((c->kind() == ControlKind::Menu || c == &cmdLIST) && !built(*c)) c->setEnabled(false);
}

void mnuQRKWMain::command(Control& item, std::function<void()> fn) {
    commands_[&item] = std::move(fn);
}

bool mnuQRKWMain::built(const Control& item) const {
    if (item.kind() == ControlKind::Menu && !static_cast<const Menu&>(item).items().empty())
        return true; // a submenu: its items decide
    auto it = commands_.find(&item);
    return it != commands_.end() && it->second != nullptr;
}

void mnuQRKWMain::runCommand(Control& item) {
    auto it = commands_.find(&item);
    if (it != commands_.end() && it->second) it->second();
}

void mnuQRKWMain::enable(Control& item, bool on) {
    item.setEnabled(on && built(item));
}

void mnuQRKWMain::Form_Load() {
    designHeight_ = Height();
    designWidth_ = Width();

    int defaultTop = 1440, defaultLeft = 1440;
    if (GetSettingInt(App, Section, "TOP", 0) == 0) {
        defaultTop = static_cast<int>(roundHalfEven((Screen.Height() - 8200) / 2.0));
        if (defaultTop < 0) defaultTop = 1000;
        defaultLeft = static_cast<int>(roundHalfEven((Screen.Width() - Width()) / 2.0));
        if (defaultLeft < 0) defaultLeft = 1;
    }
    setTop(static_cast<int>(GetSettingInt(App, Section, "Top", defaultTop)));
    setLeft(static_cast<int>(GetSettingInt(App, Section, "Left", defaultLeft)));

    RelStyleChoice = static_cast<int>(GetSettingInt(App, Section, "RELStyle", 1));
    Printer().setFontName(GetSetting(App, Section, "PFont", DefaultPrinterFont));
    if (RelStyleChoice < 1 || RelStyleChoice > 4)
        RelStyleChoice = 0;
    else
        mnuQRKWMainRelS[RelStyleChoice * 10].setChecked(true);
    applyMenuRelStyle();

    SelectSetup("DEFAULT");
    BuildFAMSetup();
}

void mnuQRKWMain::BuildFAMSetup() {
    MFSetup.Clear();
    const int slots = static_cast<int>(std::min(SetupTexts.size(), SetupLinks.size())) - 1;
    int s = SetupList.Head;
    // A damaged link array cannot make the walk run for ever.
    for (int steps = 0; s > 0 && s <= slots && steps <= slots; ++steps) {
        MFSetup.AddItem(padTo(left(SetupTexts[s], 8), 8));
        s = SetupLinks[s].Next;
    }
    const std::string current = padTo(CurSetup.Name, 8);
    for (int i = 0; i < MFSetup.ListCount(); ++i)
        if (MFSetup.List(i) == current) {
            MFSetup.setListIndex(i);
            break;
        }
    SelKind = 0;
    OpenSetup();
}

void mnuQRKWMain::OpenSetup() {
    std::string name = MFSetup.Text();
    if (rtrim(name).empty()) name = "DEFAULT";
    MFCount.forEach([](TextBox& t) { t.setText(""); });
    FamilyValid = 0;
    FamilyReadOnly = 0;
    RelCodesReady = 0;
    std::string readOnlyWhy, readOnlyFile;

    SelectSetup(name);
    if (RetCode != -1) {
        MFDesc.setText("");
        BaseName.clear();
        MFName[2].setText("");
    } else {
        const std::string current = padTo(CurSetup.Name, 8);
        for (int i = 0; i < MFSetup.ListCount(); ++i)
            if (MFSetup.List(i) == current && MFSetup.ListIndex() != i) MFSetup.setListIndex(i);
        MFDesc.setText(rtrim(CurSetup.Description));
        MFName[2].setText("");
        MFName[3].setText(rtrim(FileNames[SlotIndexFile]));

        // A family file that this copy may not change is opened for reading.
        const FamilyAccess access =
            fileExists(setupFilePath(1)) ? claimFamilyFile() : FamilyAccess::Change;
        const std::string why = MsgValues.FileName;
        OpenFamilyFile(access == FamilyAccess::Change ? "VLDTQ" : "VIEWQ");
        FamilyValid = RetCode;
        if (FamilyValid != 0 && access != FamilyAccess::Change) {
            FamilyReadOnly = -1;
            readOnlyWhy = familyAccessMessage(access);
            readOnlyFile = why;
        }
        OpenIndexFile("CHECKQ");
        IndexOk = RetCode != 0 ? -1 : 0;
        SelKind = 0;
        if (FamilyValid != 0) {
            MFCount[0].setText(numText(NameHeader.Highest));
            MFCount[1].setText(numText(NameHeader.Highest));
            SetSelKind(0);
        }
    }
    CloseFamilyFile();
    // The name list holds the persons of the previous setup.
    if (formBitSet(NameListForm))
        if (Form* list = loadedForm(NameListForm)) list->Unload();
    ChangeEnable();
    if (!readOnlyWhy.empty()) {
        MsgValues.FileName = readOnlyFile;
        ShowMsg(readOnlyWhy);
    }
}

void mnuQRKWMain::RefreshCounts() {
    if (FamilyValid == 0 || SysState.FamilyOpen) return;
    OpenFamilyFile("READQ");
    if (RetCode == -1) {
        MFCount[0].setText(numText(NameHeader.Highest));
        // The whole file selected takes in the new persons; a chosen set stays as it is.
        if (SelKind == 0) {
            MFCount[1].setText(numText(NameHeader.Highest));
            SetSelKind(0);
        }
    }
    CloseFamilyFile();
}

void mnuQRKWMain::SetSelKind(int kind) {
    SelKind = kind;
    SelName = selKindName(kind);
    ChangeEnable();
    if (kind == 5)
        kv::frmQRKWSlct.Show(); // modeless; it builds the selection itself
    else if (kind >= 0 && kind <= 4)
        SetSelection(SelKind);
    ChangeEnable();
}

void mnuQRKWMain::SelectBase() {
    RelKind = 3;
    BUILD(3);
    if (RetCode != -1) return;
    OpenFamilyFile("READ");
    if (RetCode != -1) return;
    // A work file form left without a base person (no file on disk) names nobody.
    GetNameRec(WorkBaseId);
    if (RetCode != -1) {
        CloseFamilyFile();
        return;
    }
    BaseName = rtrim(FormatName(1));
    MFName[2].setText(BaseName);

    CurSetup.BaseId = WorkBaseId;
    CurSetup.RelCount = static_cast<int16_t>(WorkHeader.Persons);
    const int slot = SysState.SetupIndex;
    if (slot >= 1 && slot < static_cast<int>(SetupRecs.size()))
        SetupRecs[static_cast<size_t>(slot)] = CurSetup;
    MFCount[2].setText(numText(CurSetup.RelCount));

    BuildRelCodes();
    NameListStale = -1;
    RelCodesReady = -1;
    // The window was refreshed when the work file form closed, before the base was known.
    ChangeEnable();
}

void mnuQRKWMain::BuildRelCodes() {
    // No codes of an earlier base person may outlive a work file that cannot be read.
    RelCodes.assign(static_cast<size_t>(std::max(0, NameHeader.Highest)) + 1, 0);
    OpenWorkFile("READ", 3);
    if (RetCode != -1) {
        CloseFamilyFile();
        return;
    }
    RelCodesReady = -1;
    ShowMsg("XXXXM064");
    RelCodes = WorkFileRelCodes(NameHeader.Highest, true);
    CloseFamilyFile();
    ClearMsg();
}

void mnuQRKWMain::LongPlaceNames() {
    SetProgram("REDORID");
    if (RetCode != -1) return;
    OpenNameFile("WRITE");
    if (RetCode == -1) {
        // The low byte is the format; a changed bit left by an unclosed use stays as it is.
        if ((NameHeader.Flags & 0xFF) == 1) {
            ShowMsg("File already has support for Long Place Names...");
        } else {
            ShowMsg("Allow File to have Long Place Names?...(Y/N)");
            if (replyIsYes()) {
                // The header's new flag lands as a change of its own.
                beginFamilyChange();
                NameHeader.Flags = (NameHeader.Flags & ~0xFF) | 1;
                endFamilyChange(true);
                if (RetCode != -1) {
                    CloseFamilyFile();
                    return;
                }
                CloseFamilyFile();
                MsgValues.Mvar = fixed(rtrim(CurSetup.Name), 50);
                ShowMsg("GDCMM057");
            }
        }
    }
    CloseFamilyFile();
}

void mnuQRKWMain::ChangeEnable() {
    const bool valid = FamilyValid == -1, idle = Updating == 0;

    enable(mnuQRKWMainF[10], valid && idle && FamilyReadOnly == 0);
    enable(mnuQRKWMainF[30], idle);
    enable(mnuQRKWMainF[40], idle);
    for (int top : {15, 20, 30})
        enable(mnuQRKWMainO[top], valid && idle);
    enable(mnuQRKWMainO[40], idle);
    for (int item : {40, 50, 60, 80})
        enable(mnuQRKWMainU[item], valid && idle);
    enable(mnuQRKWMainU[70], !formBitSet("frmQRKWINDX"));
    for (int l : {0, 1, 4, 5})
        MFLabel[l].setEnabled(valid);
    MFLabel[3].setEnabled(IndexOk != 0);
    for (int l : {2, 6})
        MFLabel[l].setEnabled(RelCodesReady != 0);

    SelName = selKindName(SelKind);
    MFName[1].setText(SelName);
    MFCount[1].setText(valid && !SelName.empty() ? numText(SelCount) : "");
    if (RelCodesReady != 0) {
        MFName[2].setText(BaseName);
        MFCount[2].setText(numText(CurSetup.RelCount));
    }
    MFName[3].setText(rtrim(FileNames[SlotIndexFile]));

    if (FormBits[1] != 0 || !idle) {
        MFSetup.setEnabled(false);
        cmdLIST.setEnabled(false);
        for (int top : {15, 20, 30, 40})
            mnuQRKWMainO[top].setEnabled(false);
        for (int item : {40, 50, 60, 80})
            mnuQRKWMainU[item].setEnabled(false);
        mnuQRKWMainF[10].setEnabled(false);
        mnuQRKWMainF[30].setEnabled(false);
        if (Form* list = loadedForm(NameListForm)) list->Hide();
    } else {
        MFSetup.setEnabled(true);
        enable(cmdLIST, valid);
    }
    Refresh();
}

void mnuQRKWMain::UnloadQRKWForms() {
    for (const FormBitEntry& b : FormBitTable) {
        if (!b.mainCloses || !formBitSet(b.name)) continue;
        const bool comments = std::string(b.name) == CommentsForm;
        if (comments) RetCode = -1;
        Form* f = loadedForm(b.name);
        if (f && !f->Unload()) {
            // A form that will not close (unsaved comments) keeps the window open.
            if (RetCode == -1) RetCode = 0;
            return;
        }
        if (comments && RetCode != -1) return;
    }
    RetCode = -1;
}

void mnuQRKWMain::Form_Activate() {
    ChangeEnable();
}

void mnuQRKWMain::Form_Deactivate() {
    ChangeEnable();
}

void mnuQRKWMain::Form_Resize() {
    if (WindowState() != vbNormal || designHeight_ == 0) return;
    setHeight(designHeight_);
    setWidth(designWidth_);
}

void mnuQRKWMain::Form_QueryUnload(int& Cancel, int UnloadMode) {
    UnloadQRKWForms();
    if (RetCode != -1) {
        Cancel = 1;
        return;
    }
    // The program ends with this window: the forms without a bit close with it.
    std::vector<Form*> others = Forms();
    for (Form* f : others) {
        if (f == this || !f->Loaded()) continue;
        if (!f->Unload()) {
            Cancel = 1;
            return;
        }
    }
}

void mnuQRKWMain::Form_Unload(int& Cancel) {
    CloseFamilyFile();
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    SaveSetting(App, Section, "Height", numText(Height()));
    SaveSetting(App, Section, "Width", numText(Width()));
    SaveSetting(App, Section, "RELStyle", numText(RelStyleChoice));
    SaveSetting(App, Section, "PFont", Printer().FontName());
}

void mnuQRKWMain::MFSetup_Click() {
    if (padTo(MFSetup.Text(), 8) != padTo(CurSetup.Name, 8)) OpenSetup();
}

void mnuQRKWMain::MFSetup_LostFocus() {
    ChangeEnable();
}

void mnuQRKWMain::cmdLIST_Click() {
    runCommand(cmdLIST);
}

void mnuQRKWMain::cmdLIST_LostFocus() {
    ChangeEnable();
}

void mnuQRKWMain::setRelStyle(int index) {
    const int style = index / 10;
    if (style != RelStyleChoice) NameListStale = -1;
    if (RelStyleChoice >= 1 && RelStyleChoice <= 4)
        mnuQRKWMainRelS[RelStyleChoice * 10].setChecked(false);
    RelStyleChoice = style;
    mnuQRKWMainRelS[index].setChecked(true);
    applyMenuRelStyle();
}

void mnuQRKWMain::Exit() {
    CloseFamilyFile();
    kv::mnuQRKWMain.Unload();
}

} // namespace forms
} // namespace kv
