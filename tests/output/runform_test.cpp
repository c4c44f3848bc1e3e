// The report run form on the headless backend, opened by a program entry as the menu does:
// its program table, the setup, printer setup and destination choices, the File
// destination's name box, option editing in the grid (digits and "+" by type, Enter, Esc,
// refusals, End, Save Options read back from the file), Print calling the registered entry,
// and the printer setup list brought up to date when the form is active again.
#include "fixtures.h"

#include "base/initfile.h"
#include "base/msgstore.h"
#include "base/programentry.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "forms/frmQRKWRelW.h"
#include "main/mnuQRKWMain.h"
#include "output/frmQRKWRPgm.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/settings.h"
#include "support/session.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

using RunFormT = forms::frmQRKWRPgm;

// RPTOPTS rows: code, type, default, text from character 10.
const std::vector<std::string> OptionRows = {
    "MNGP22  2Minimum blanks between columns",
    "SURF 1N  Surname first",
    "SEPC 0-  Separator character",
    "NOVL-1   Heading of a group of options",
    "BGPP23  1First page printed",
};

// Reports ARPT (five options, one of them without a row), ASUM (none) and DRPT.
std::string rdf() {
    fx::Rdf r;
    fx::Report arpt{"ARPT", "Ancestor Report", {}, {}, {}, {}};
    arpt.options = {fx::option("MNGP", 3), fx::option("SURF", 2),   fx::option("SEPC", '-'),
                    fx::option("NOVL", 0), fx::option("ZZZZ", 'Q'), fx::option("BGPP", 1)};
    fx::Report asum{"ASUM", "Ancestor Summary", {}, {}, {}, {}};
    fx::Report drpt{"DRPT", "Descendant Report", {}, {}, {}, {}};
    drpt.options = {fx::option("MNGP", 4)};
    r.reports = {arpt, asum, drpt};
    return r.bytes();
}

fx::Setup printer(const std::string& name, const std::string& dest) {
    fx::Setup s = fx::setup(name);
    s.rec.Dest = padTo(dest, 5);
    return s;
}

struct Printed {
    std::string request, reportCode, printer, fileName;
    int kind = 0, reportIndex = 0, surnameStyle = 0;
    std::string mngp;
};
std::vector<Printed> printed;
int inits = 0;

// A program entry as the report programs have it: any request but "PRINT" opens the form
// with the program's setups, "PRINT" runs with what the form left in the shared state.
void TestEntry(const std::string& request, const std::string&) {
    if (request != "PRINT") {
        ++inits;
        frmQRKWRPgm.Load();
        for (const char* code : {"ARPT", "ASUM", "DRPT"})
            frmQRKWRPgm->RPSetup.AddItem(code);
        frmQRKWRPgm->RPSetup_Click();
        frmQRKWRPgm.Show();
        return;
    }
    Printed p;
    p.request = request;
    p.reportCode = ReportCode;
    p.printer = CurPrinter.Name;
    p.fileName = OutDest.FileName;
    p.kind = OutDest.Kind;
    p.reportIndex = SysState.ReportIndex;
    p.surnameStyle = CurOptions.SurnameStyle;
    for (int s : chainSlots(ReportDir[SysState.ReportIndex].OptionHead, OptionLinks))
        if (left(OptionStore[s], 4) == "MNGP") p.mngp = mid(OptionStore[s], 12, 5);
    printed.push_back(p);
}

namespace forms {
// Another window the user turns to while the run form stays open.
class frmOther : public Form {
  public:
    frmOther() : Form("frmOther") { cmdOK.Move(100, 100, 900, 375); }
    CommandButton cmdOK{*this, "cmdOK"};
};
} // namespace forms
FormRef<forms::frmOther> frmOther;

class RunForm : public ::testing::Test {
  protected:
    void SetUp() override {
        Config.TdfPrefix = Config.MdfPrefix = Config.RdfPrefix = "QRK";
        SysState.TdfPrefix = "QRK";
        FindInitSection("INIT");
        FindInitSection("FILES");
        ReadFileNames();
        setMsgGroups(readCodeSection("GROUPS"));
        LoadMsgs("ALL");
        ASSERT_EQ(RetCode, -1) << "the shipped messages did not load";
        fx::loadOptionRows(OptionRows);
        s.writeFile("QRKRPTS.RDF", rdf());
        setReportCodes({"ARPT", "ASUM", "DRPT"});
        LoadRptDef("INITIAL");
        writePrinters(
            {printer("LASER", "LPT1:"), printer("SCREEN", "SCRN:"), printer("TEXT", "FILE")});
        closeAll();
        printed.clear();
        inits = 0;
        registerProgramEntry("RELR", TestEntry);
        msgs().log.clear();
    }
    void TearDown() override { registerProgramEntry("RELR", nullptr); }

    void writePrinters(const std::vector<fx::Setup>& setups) {
        Config.PrintName = "QRKPRINT";
        s.writeFile("QRKPRINT.PDF", fx::pdf(setups));
        LoadPrinterSetups();
    }
    void open(const std::string& program = "RELR", const std::string& setup = "ARPT") {
        ProgramCode = program;
        ReportCode = setup;
        callProgramEntry(program, "INIT");
    }
    kv::ScriptedMessageHost& msgs() { return s.msgs(); }
    RunFormT& f() { return *frmQRKWRPgm.get(); }
    std::string cell(int row) { return f().grdOPTIONS.TextMatrix(row, 2); }
    // The value held in the report's option entry of that row.
    int value(int row) {
        return Chr2ToInt(mid(OptionStore[chainSlots(ReportDir[SysState.ReportIndex].OptionHead,
                                                    OptionLinks)[row - 1]],
                             5, 2));
    }
    void key(int code) { headless::pressKey(code); }

    kvtest::Session s{true};
};

} // namespace

TEST_F(RunForm, OpensWithTheProgramsTitleSetupOptionsAndPrinter) {
    open();
    RunFormT& r = f();
    EXPECT_EQ(r.Caption(), "QRKWRPT - Ancestor/Descendant/Relative Report Program");
    EXPECT_EQ(r.RPSetup.Text(), "ARPT");
    EXPECT_EQ(rtrim(r.RPDesc.Text()), "Ancestor Report");
    EXPECT_EQ(FormBits[1] & 2, 2);

    // One row per option: the number, the option's text (or "Unknown Option"), its value.
    Grid& g = r.grdOPTIONS;
    ASSERT_EQ(g.Rows(), 7);
    EXPECT_EQ(g.TextMatrix(0, 1), "         Option");
    EXPECT_EQ(g.TextMatrix(0, 2), "Value");
    EXPECT_EQ(g.TextMatrix(1, 0), "1");
    EXPECT_EQ(rtrim(g.TextMatrix(1, 1)), "Minimum blanks between columns");
    EXPECT_EQ(g.TextMatrix(5, 1), "Unknown Option");
    const char* shown[] = {"    3", "    N", "    -", "     ", "    Q", "    1"};
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(cell(row), shown[row - 1]) << row;
    EXPECT_EQ(g.RowHeight(3), (g.Height() - 100) / 8);
    EXPECT_FALSE(g.Enabled());
    // The option's text is kept after its 16 characters in the store.
    const int slot = chainSlots(ReportDir[SysState.ReportIndex].OptionHead, OptionLinks)[1];
    EXPECT_EQ(rtrim(OptionStore[slot].substr(16)), "Surname first");

    // The default printer setup, its description and its destination.
    EXPECT_EQ(rtrim(r.PRTSetup.Text()), "LASER");
    EXPECT_EQ(rtrim(r.PRTDesc.Text()), "Setup LASER");
    EXPECT_EQ(r.PRTDest.Text(), "Printer");
    EXPECT_EQ(OutDest.Kind, OutPrinter);
    EXPECT_EQ(OutDest.FileName, padTo("LPT1:", 14));
    EXPECT_FALSE(r.cmdRFBrowse.Enabled());
    EXPECT_FALSE(r.RFDest.Enabled());
}

TEST_F(RunForm, TheProgramTableSetsTheCaptionAndTheWorkFileButton) {
    struct Case {
        const char* code;
        const char* title;
        const char* button; // nullptr: disabled
    } cases[] = {
        {"GRPR", "Family Group Report Program", "Select"},
        {"REGR", "Register Report Program", "WorkFile"},
        {"HBOX", "Horizontal Box Chart Program", "NodeFile"},
        {"VBOX", "Vertical Box Chart Program", nullptr},
        {"FILE", "File Setup Program", nullptr},
        {"PRTC", "Printer Setup Program", nullptr},
        {"RPIX", "Report Index Program", nullptr},
        {"ZZZZ", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        registerProgramEntry(c.code, TestEntry);
        open(c.code);
        RunFormT& r = f();
        EXPECT_EQ(r.Caption(), c.title ? std::string("QRKWRPT - ") + c.title
                                       : std::string("QRKWRPT - Print Report/Chart"));
        EXPECT_EQ(r.cmdWorkFile.Enabled(), c.button != nullptr);
        if (c.button) {
            EXPECT_EQ(r.cmdWorkFile.Caption(), c.button);
        }
        // Editing leaves the button as it was.
        headless::click(r.cmdOptions);
        EXPECT_FALSE(r.cmdWorkFile.Enabled());
        headless::click(r.cmdRETURN); // "End"
        EXPECT_EQ(r.cmdWorkFile.Enabled(), c.button != nullptr);
        // Print calls the program's entry, except for a code the table does not know.
        headless::click(r.cmdPrint);
        EXPECT_EQ(printed.size(), c.title ? 1u : 0u);
        printed.clear();
        registerProgramEntry(c.code, nullptr);
        frmQRKWRPgm.Unload();
    }
}

TEST_F(RunForm, ANumberOptionTakesItsDigitsAndPlusAndEnterMovesOn) {
    open();
    RunFormT& r = f();
    headless::click(r.cmdOptions);
    Grid& g = r.grdOPTIONS;
    EXPECT_TRUE(r.editing());
    EXPECT_TRUE(g.Enabled());
    EXPECT_EQ(r.cmdOptions.Caption(), "Save Options");
    EXPECT_EQ(r.cmdRETURN.Caption(), "End");
    EXPECT_FALSE(r.cmdRETURN.Default());
    for (Control* c : std::initializer_list<Control*>{&r.RPSetup, &r.PRTSetup, &r.PRTDest,
                                                      &r.cmdCANCEL, &r.cmdPrint})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_TRUE(g.HighLight());
    EXPECT_EQ(Screen.ActiveControl(), &g);

    // Type 22: two characters of digits and "+"; a letter and a third digit are ignored.
    headless::type("+a39");
    EXPECT_EQ(cell(1), "   +3");
    EXPECT_EQ(LastReply, "9");
    key(vbKeyReturn);
    EXPECT_EQ(value(1), -3);
    EXPECT_EQ(cell(1), "   +3");
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(ReportDir[SysState.ReportIndex].ChangeCount, -1);
    EXPECT_EQ(RdfHeader.Magic, "CHG");

    // A keyword: "y" is upper-cased and gives answer 1, which the option record takes.
    headless::type("y");
    key(vbKeyReturn);
    EXPECT_EQ(value(2), 1);
    EXPECT_EQ(CurOptions.SurnameStyle & 1, 1);
    // Type 0 takes exactly one character; type 255 none.
    headless::type("*#");
    EXPECT_EQ(cell(3), "    *");
    key(vbKeyReturn);
    EXPECT_EQ(value(3), '*');
    headless::type("12");
    EXPECT_EQ(cell(4), "     ");
    key(vbKeyReturn);
    EXPECT_EQ(g.Row(), 5);

    // Enter on the last row keeps it current.
    headless::clickCell(g, 6, 1);
    EXPECT_EQ(g.Col(), 2); // any click lands on the value column
    headless::type("4");
    key(vbKeyReturn);
    EXPECT_EQ(g.Row(), 6);
    EXPECT_EQ(value(6), 4);
    // A click on the heading row takes row 1.
    headless::clickCell(g, 0, 1);
    EXPECT_EQ(g.Row(), 1);
    // An arrow key commits what was typed before it moves.
    headless::type("5");
    key(vbKeyDown);
    EXPECT_EQ(value(1), 5);
    EXPECT_EQ(g.Row(), 2);
}

TEST_F(RunForm, ARefusedValueKeepsTheRowAndEscRestoresThenEndsEditing) {
    open();
    RunFormT& r = f();
    Grid& g = r.grdOPTIONS;
    headless::click(r.cmdOptions);
    key(vbKeyDown);
    ASSERT_EQ(g.Row(), 2);
    // Not a member of the yes/no group: XXXXM041, the old value back, the row stays.
    s.reply(" ");
    headless::type("B");
    key(vbKeyReturn);
    EXPECT_TRUE(s.wasShown("XXXXM041"));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(cell(2), "    N");
    EXPECT_EQ(value(2), 2);
    EXPECT_EQ(ReportDir[SysState.ReportIndex].ChangeCount, 0); // nothing was changed

    // Esc with typed text restores the old value and stays in editing.
    key(vbKeyUp);
    headless::type("88");
    EXPECT_EQ(cell(1), "   88");
    key(vbKeyEscape);
    EXPECT_EQ(cell(1), "    3");
    EXPECT_TRUE(r.editing());
    EXPECT_EQ(ReplyKey, 27);
    key(vbKeyReturn); // nothing typed: on to the next row without a change
    EXPECT_EQ(value(1), 3);
    // A second Esc, with nothing typed, ends editing.
    key(vbKeyEscape);
    EXPECT_FALSE(r.editing());
    EXPECT_FALSE(g.Enabled());
    EXPECT_EQ(r.cmdRETURN.Caption(), "Return");
    EXPECT_TRUE(r.cmdRETURN.Default());
    EXPECT_TRUE(r.cmdCANCEL.Enabled());
    EXPECT_TRUE(frmQRKWRPgm.Loaded());
}

TEST_F(RunForm, EndKeepsTheValuesForLaterRunsAndSaveOptionsWritesThem) {
    open();
    RunFormT& r = f();
    const std::string before = s.readFile("QRKRPTS.RDF");
    headless::click(r.cmdOptions);
    headless::type("y");
    key(vbKeyDown); // committed by the move; row 2
    headless::type("y");
    headless::click(r.cmdRETURN); // "End" commits the typed value
    EXPECT_FALSE(r.editing());
    EXPECT_EQ(value(1), 3); // "Y" is no number
    EXPECT_EQ(value(2), 1);
    EXPECT_EQ(OptionCache[SysState.ReportIndex].SurnameStyle & 1, 1);
    EXPECT_EQ(s.readFile("QRKRPTS.RDF"), before);
    // Another setup and back: the edited values still hold in memory.
    headless::pick(r.RPSetup, "DRPT");
    EXPECT_EQ(r.grdOPTIONS.Rows(), 2);
    EXPECT_EQ(cell(1), "    4");
    headless::pick(r.RPSetup, "ARPT");
    EXPECT_EQ(cell(2), "    Y");

    // Save Options: the values go into the file; BGPP is written as 1.
    headless::click(r.cmdOptions);
    headless::type("12");
    headless::clickCell(r.grdOPTIONS, 6, 2);
    headless::type("5");
    headless::click(r.cmdOptions); // "Save Options"
    EXPECT_FALSE(r.editing());
    EXPECT_EQ(value(6), 5);

    // Read back from the file by a fresh load.
    frmQRKWRPgm.Unload();
    setReportCodes({"ARPT", "ASUM", "DRPT"});
    SysState.RdfPrefix = "   ";
    LoadRptDef("INITIAL");
    LoadRptDef("ARPT");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(rptOption("MNGP"), 12);
    EXPECT_EQ(rptOption("SURF"), 1);
    EXPECT_EQ(rptOption("BGPP"), 1);
    EXPECT_EQ(CurReport.ChangeCount, 1);
}

TEST_F(RunForm, SetupChoiceLoadsTheDefinitionOrBlanksTheTitle) {
    open();
    RunFormT& r = f();
    headless::pick(r.RPSetup, "ASUM");
    EXPECT_EQ(ReportCode, "ASUM");
    EXPECT_EQ(rtrim(r.RPDesc.Text()), "Ancestor Summary");
    EXPECT_EQ(r.grdOPTIONS.Rows(), 1);
    // No options: Options says so and does not start editing.
    s.reply(" ");
    headless::click(r.cmdOptions);
    EXPECT_TRUE(s.wasShown("XXXXM125"));
    EXPECT_FALSE(r.editing());
    // A code the store does not know: its message, a blank title, the grid as it was.
    r.RPSetup.AddItem("ZZZZ");
    s.reply(" ");
    headless::pick(r.RPSetup, "ZZZZ");
    EXPECT_TRUE(s.wasShown("XXXXM039"));
    EXPECT_EQ(r.RPDesc.Text(), "");
    EXPECT_EQ(r.grdOPTIONS.Rows(), 1);
    // An entry called again adds its setups; the one selected stays current.
    s.reply(" ");
    open("RELR", "DRPT");
    EXPECT_EQ(inits, 2);
    EXPECT_EQ(ReportCode, "ZZZZ");
}

TEST_F(RunForm, DestinationAndTheFileNameBox) {
    open();
    RunFormT& r = f();
    headless::pick(r.PRTDest, "Screen");
    EXPECT_EQ(OutDest.Kind, OutScreen);
    EXPECT_EQ(OutDest.FileName, padTo("$PRTSCRN.RPT", 14));
    headless::pick(r.PRTDest, "File");
    EXPECT_EQ(OutDest.Kind, OutTextFile);
    EXPECT_TRUE(r.RFDest.Enabled());
    EXPECT_TRUE(r.cmdRFBrowse.Enabled());
    EXPECT_EQ(r.RFDest.Text(), "REPORT.TXT");
    EXPECT_EQ(OutDest.FileName, padTo("REPORT.TXT", 14));

    // Typed names are upper-cased and get ".TXT" while they are typed; leaving the box
    // makes the name the output file.
    headless::focus(r.RFDest);
    EXPECT_EQ(r.RFDest.SelLength(), 10); // entering selects all
    headless::pressKey(vbKeyDelete);
    headless::type("anc");
    EXPECT_EQ(r.RFDest.Text(), "ANC.TXT");
    EXPECT_EQ(r.RFDest.SelStart(), 3);
    headless::focus(r.PRTDest);
    EXPECT_EQ(OutDest.FileName, padTo("ANC.TXT", 14));
    // The name is remembered across destinations.
    headless::pick(r.PRTDest, "Printer");
    EXPECT_FALSE(r.RFDest.Enabled());
    EXPECT_EQ(r.RFDest.Text(), "");
    headless::pick(r.PRTDest, "File");
    EXPECT_EQ(r.RFDest.Text(), "ANC.TXT");

    // Browse cancelled keeps the name.
    headless::expectModal("frmQRKWFile", [](Form&) { headless::click(frmQRKWFile->cmdButton[1]); });
    headless::click(r.cmdRFBrowse);
    EXPECT_EQ(OutDest.FileName, padTo("ANC.TXT", 14));
    EXPECT_EQ(Screen.ActiveControl(), &r.RFDest);

    // Choosing the current printer setup again resets the destination to its own.
    headless::pick(r.PRTSetup, r.PRTSetup.ListIndex());
    EXPECT_EQ(r.PRTDest.Text(), "Printer");
    EXPECT_EQ(OutDest.FileName, padTo("LPT1:", 14));
    // Another setup brings its destination and its description.
    headless::pick(r.PRTSetup, padTo("TEXT", 15));
    EXPECT_EQ(rtrim(r.PRTDesc.Text()), "Setup TEXT");
    EXPECT_EQ(r.PRTDest.Text(), "File");
    EXPECT_EQ(OutDest.FileName, padTo("ANC.TXT", 14));
}

TEST_F(RunForm, PrintCallsTheProgramEntryWithWhatTheFormChose) {
    open();
    RunFormT& r = f();
    headless::pick(r.PRTSetup, padTo("SCREEN", 15));
    headless::click(r.cmdPrint);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].request, "PRINT");
    EXPECT_EQ(printed[0].reportCode, "ARPT");
    EXPECT_EQ(printed[0].printer, padTo("SCREEN", 15));
    EXPECT_EQ(printed[0].kind, OutScreen);
    EXPECT_EQ(ReportDir[printed[0].reportIndex].Code, "ARPT");

    // Print while editing (pressed by code: the button is disabled for the user) commits
    // the value being typed before the program runs.
    headless::click(r.cmdOptions);
    headless::type("+7");
    r.cmdPrint.setValue(true);
    EXPECT_FALSE(r.editing());
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[1].mngp, "   +7");

    // The form stays open for more runs; Cancel closes it and clears the program.
    EXPECT_TRUE(frmQRKWRPgm.Loaded());
    headless::pressKey(vbKeyEscape);
    EXPECT_FALSE(frmQRKWRPgm.Loaded());
    EXPECT_EQ(ProgramCode, "");
    EXPECT_EQ(ReportCode, "");
    EXPECT_EQ(FormBits[1] & 2, 0);
    EXPECT_NE(GetSetting("QRKWIN", "frmRPGM", "Top", ""), "");
}

TEST_F(RunForm, ThePrinterListIsBroughtUpToDateWhenTheFormIsActiveAgain) {
    open();
    RunFormT& r = f();
    headless::pick(r.PRTDest, "Screen");
    ASSERT_EQ(r.PRTSetup.ListCount(), 3);

    // Setups are added elsewhere while the user is in another window.
    frmOther.Show();
    writePrinters({printer("LASER", "LPT1:"), printer("SCREEN", "SCRN:"), printer("TEXT", "FILE"),
                   printer("DRAFT", "LPT2:")});
    headless::focus(r.RPSetup);
    ASSERT_EQ(r.PRTSetup.ListCount(), 4);
    EXPECT_EQ(rtrim(r.PRTSetup.List(0)), "DRAFT"); // sorted
    EXPECT_EQ(rtrim(r.PRTSetup.Text()), "LASER");
    EXPECT_EQ(r.PRTDest.Text(), "Screen"); // the user's choice stands
    headless::pick(r.PRTSetup, padTo("DRAFT", 15));
    EXPECT_EQ(OutDest.FileName, padTo("LPT2:", 14));

    // The setup in use is deleted: the list loses it and the first setup is chosen.
    frmOther.Show();
    writePrinters({printer("SCREEN", "SCRN:"), printer("TEXT", "FILE")});
    headless::focus(r.RPSetup);
    ASSERT_EQ(r.PRTSetup.ListCount(), 2);
    EXPECT_EQ(rtrim(r.PRTSetup.Text()), rtrim(CurPrinter.Name));
    EXPECT_EQ(rtrim(r.PRTDesc.Text()), "Setup " + rtrim(CurPrinter.Name));
}

TEST_F(RunForm, WorkFileOpensTheWorkFileFormOfTheMenusKind) {
    open();
    RelKind = 1;
    headless::click(f().cmdOptions);
    headless::type("9");
    int shownType = 0;
    s.reply("\x1b"); // no family file here: its opening gives up
    headless::expectModal("frmQRKWRelW", [&](Form&) {
        shownType = frmQRKWRelW->WFType;
        headless::click(frmQRKWRelW->cmdCANCEL);
    });
    f().cmdWorkFile.setValue(true); // pressed while editing: the typed value goes in first
    EXPECT_EQ(shownType, 1);
    EXPECT_EQ(value(1), 9);
    EXPECT_EQ(RelKind, 1); // the form does not change the kind
    EXPECT_TRUE(frmQRKWRPgm.Loaded());
}
