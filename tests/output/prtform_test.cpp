// The printer setup form: showing setups changes none of them, the page values in inches,
// centimetres and millimetres with the 327-inch cap, the symbol editor, Cancel in its three
// stages, a setup added and saved, and the deletes it refuses.
#include "fixtures.h"

#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWMsgD.h"
#include "output/frmQRKWPrinter.h"
#include "output/printerstore.h"
#include "platform/headless/headless.h"
#include "support/session.h"
#include "support/shipped.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

using namespace kv;

void loadSetups(Session& s, const std::vector<fx::Setup>& setups, int defaultNo = 1) {
    Config.PrintName = padTo("MINE", 8);
    s.writeFile("MINE.PDF", fx::pdf(setups, defaultNo));
    OpenPrtDefFile("INITQ");
    ASSERT_EQ(RetCode, -1);
}

forms::frmQRKWPrinter& openForm() {
    frmQRKWPrinter.Show();
    return *frmQRKWPrinter;
}

TEST(PrinterForm, ShowingEveryShippedSetupChangesNone) {
    Session s(true);
    loadShippedDefinitions();
    LoadPrinterSetups();
    ASSERT_GT(PrinterSlots, 1);
    // An unknown destination, no orientation bit and symbols edited under a preset's name.
    PrinterRecs[1].Dest = "COM2:";
    PrinterRecs[1].Options &= ~0x30;
    PrinterRecs[1].LineSymbols[3] = 'x';
    SelectPrtSetup(PrinterRecs[1].Name);
    const std::vector<PrtSetup> before = PrinterRecs;
    auto& f = openForm();
    for (int i = 0; i < f.PRTSetup.ListCount(); ++i)
        headless::pick(f.PRTSetup, i);
    headless::pick(f.PRTSetup, padTo(before[1].Name, 15));
    headless::click(f.cmdRETURN);
    for (int slot = 1; slot <= PrinterSlots; ++slot) {
        SCOPED_TRACE(rtrim(before[slot].Name));
        EXPECT_EQ(PrinterRecs[slot].Options, before[slot].Options);
        EXPECT_EQ(PrinterRecs[slot].Dest, before[slot].Dest);
        EXPECT_EQ(PrinterRecs[slot].SymbolSet, before[slot].SymbolSet);
        EXPECT_EQ(PrinterRecs[slot].LineSymbols, before[slot].LineSymbols);
        EXPECT_EQ(PrinterRecs[slot].BoxSymbols, before[slot].BoxSymbols);
        EXPECT_EQ(PrinterRecs[slot].HiBoxSymbols, before[slot].HiBoxSymbols);
    }
}

TEST(PrinterForm, PageValuesInEachUnitAndTheCap) {
    Session s(true);
    loadShippedDefinitions();
    fx::Setup a = fx::setup("A");
    a.rec.PaperWidth = 850;
    a.rec.PaperLength = 1100;
    loadSetups(s, {a});
    auto& f = openForm();
    struct Case {
        int unit;
        const char* shown;
        const char* typed;
        int stored;
    };
    const Case cases[] = {
        {0, "8.5", "8.27", 827}, {1, "21.59", "21", 826}, {2, "215.9", "210", 826}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        CurPrinter.PaperWidth = 850;
        headless::pick(f.cboUNIT, c.unit);
        EXPECT_EQ(f.PPValue[0].Text(), c.shown);
        headless::focus(f.PPValue[0]);
        f.PPValue[0].setText(c.typed);
        headless::focus(f.PPValue[2]);
        EXPECT_EQ(CurPrinter.PaperWidth, c.stored);
    }
    headless::pick(f.cboUNIT, 0);
    headless::focus(f.PPValue[1]);
    f.PPValue[1].setText("400");
    s.reply(" ");
    headless::focus(f.PPValue[2]);
    EXPECT_EQ(CurPrinter.PaperLength, 32700);
    EXPECT_TRUE(s.wasShown("PRTCM020"));
    EXPECT_EQ(f.PPValue[1].Text(), "327");
    // Text that is no number leaves the value as it was.
    headless::focus(f.PPValue[3]);
    f.PPValue[3].setText("abc");
    headless::focus(f.PPValue[2]);
    EXPECT_EQ(CurPrinter.BottomMargin, 0);
    EXPECT_EQ(f.PPValue[3].Text(), "0");
}

TEST(PrinterForm, CancelRestoresSymbolsThenTheRestThenCloses) {
    Session s(true);
    loadShippedDefinitions();
    loadSetups(s, {fx::setup("A")});
    auto& f = openForm();
    const PrtSetup stored = PrinterRecs[1];
    headless::pick(f.cboLineSymbols, 0); // typewriter symbols
    headless::focus(f.PPValue[2]);
    f.PPValue[2].setText("1");
    headless::focus(f.PPValue[3]);
    ASSERT_EQ(CurPrinter.TopMargin, 100);
    headless::pick(f.cboPRTDest, 2);

    headless::click(f.cmdCANCEL);
    ASSERT_TRUE(frmQRKWPrinter.Loaded());
    EXPECT_EQ(CurPrinter.LineSymbols, stored.LineSymbols);
    EXPECT_EQ(CurPrinter.SymbolSet, stored.SymbolSet);
    EXPECT_EQ(CurPrinter.TopMargin, 100);
    EXPECT_EQ(f.cboLineSymbols.ListIndex(), 1);

    headless::click(f.cmdCANCEL);
    ASSERT_TRUE(frmQRKWPrinter.Loaded());
    EXPECT_EQ(CurPrinter.TopMargin, stored.TopMargin);
    EXPECT_EQ(f.PPValue[2].Text(), "0");

    headless::click(f.cmdCANCEL);
    EXPECT_FALSE(frmQRKWPrinter.Loaded());
    EXPECT_EQ(PrinterRecs[1].TopMargin, stored.TopMargin);
}

TEST(PrinterForm, ATypedFontSizeRecountsTheLinesLikeAChosenOne) {
    Session s(true);
    loadShippedDefinitions();
    loadSetups(s, {fx::setup("A")});
    auto& f = openForm();
    headless::pick(f.cboFontSize, "12 pt");
    const std::string chars12 = f.PPValue[6].Text(), lines12 = f.PPValue[7].Text();
    headless::pick(f.cboFontSize, "10 pt");
    ASSERT_NE(f.PPValue[6].Text(), chars12);
    ASSERT_NE(f.PPValue[7].Text(), lines12);
    headless::focus(f.cboFontSize);
    f.cboFontSize.setSelStart(0);
    f.cboFontSize.setSelLength(static_cast<int>(f.cboFontSize.Text().size()));
    headless::type("12");
    headless::pressKey(vbKeyTab);
    EXPECT_EQ(f.PPValue[6].Text(), chars12);
    EXPECT_EQ(f.PPValue[7].Text(), lines12);
    EXPECT_EQ(val(f.cboFontSize.Text()), 12) << "the size the printer took";
    EXPECT_EQ(CurPrinter.FontSize, 10) << "a typed size is not stored in the setup";
}

TEST(PrinterForm, TabMovesInReadingOrder) {
    Session s(true);
    loadShippedDefinitions();
    loadSetups(s, {fx::setup("A")});
    auto& f = openForm();
    const std::vector<Control*> expected = {
        &f.chkDefault,  &f.cboPRTDest,   &f.PRTDesc,    &f.cboFONT,        &f.cmdSYMBOLS,
        &f.cboFontSize, &f.cboFontStyle, &f.cboORIENT,  &f.cboLineSymbols, &f.cmdCHGSYMB,
        &f.PPValue[0],  &f.cboUNIT,      &f.PPValue[1], &f.PPValue[2],     &f.PPValue[3],
        &f.PPValue[4],  &f.PPValue[5],   &f.chkOpt[1],  &f.chkOpt[2],      &f.chkOpt[3],
        &f.cmdRESHOW,   &f.cmdRETURN,    &f.cmdCANCEL,  &f.cmdSAVE,        &f.cmdLOAD,
        &f.cmdADD,      &f.cmdDEL,       &f.cmdREPORT,  &f.PRTSetup};
    f.PRTSetup.SetFocus();
    for (Control* c : expected) {
        headless::pressKey(vbKeyTab);
        EXPECT_EQ(f.ActiveControl(), c) << c->Name() << c->Index();
    }
}

TEST(PrinterForm, TheCharacterMapShowsEveryCodeWithAGlyphInItsCell) {
    Session s(true);
    loadShippedDefinitions();
    loadSetups(s, {fx::setup("A")});
    auto& f = openForm();
    headless::click(f.cmdSYMBOLS);
    ASSERT_TRUE(f.Grid1.Visible());
    EXPECT_EQ(f.ScaleHeight(), 6330);
    // Column 1 + code / 16, row 1 + code % 16.
    auto cell = [&](int code) { return f.Grid1.TextMatrix(1 + code % 16, 1 + code / 16); };
    EXPECT_EQ(f.Grid1.TextMatrix(0, 11), "A");
    EXPECT_EQ(f.Grid1.TextMatrix(11, 0), "A");
    EXPECT_EQ(cell(65), "A");
    EXPECT_EQ(cell(0xC4), "\xC4");
    for (int code : {0, 9, 31, 127, 0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(cell(code), "") << code;
    headless::click(f.Grid1);
    EXPECT_FALSE(f.Grid1.Visible());
    EXPECT_EQ(f.ScaleHeight(), 4680);
}

TEST(PrinterForm, HexTextAndHexValue) {
    using F = forms::frmQRKWPrinter;
    const std::pair<int, const char*> texts[] = {{0, "00"}, {65, "41"}, {171, "AB"}, {255, "FF"}};
    for (const auto& [code, text] : texts) {
        EXPECT_EQ(F::HexText(code), text);
        EXPECT_EQ(F::HexValue(text), code);
    }
    // Other lengths give 0; a character that is no upper-case hex digit counts 0.
    const std::pair<const char*, int> values[] = {
        {"", 0}, {"4", 0}, {"411", 0}, {"G1", 1}, {"ab", 0}};
    for (const auto& [text, code] : values)
        EXPECT_EQ(F::HexValue(text), code) << text;
}

TEST(PrinterForm, SymbolPanelViewsEditingAndCancel) {
    Session s(true);
    loadShippedDefinitions();
    loadSetups(s, {fx::setup("A")});
    auto& f = openForm();
    const PrtSetup stored = PrinterRecs[1];
    headless::click(f.cmdCHGSYMB);
    ASSERT_TRUE(f.frameSYMBOLS.Visible());
    EXPECT_FALSE(f.framePageParm.Visible());
    EXPECT_EQ(f.cmdCHGSYMB.Caption(), "Hide");
    EXPECT_EQ(f.LSFLbl[0].Caption(), "Line Drawing Symbols");
    // Character view at first, then decimal, then hexadecimal.
    EXPECT_EQ(f.cmdHEX.Caption(), "CHAR");
    EXPECT_EQ(f.LSFValue[1].Text(), "\xDA");
    headless::click(f.cmdHEX);
    EXPECT_EQ(f.cmdHEX.Caption(), "ASCII");
    EXPECT_EQ(f.LSFValue[1].Text(), "218");
    EXPECT_EQ(f.LSFValue[12].Text(), "197");
    headless::click(f.cmdHEX);
    EXPECT_EQ(f.cmdHEX.Caption(), "HEX");
    EXPECT_EQ(f.LSFValue[7].Text(), "C3");

    // Two hex digits in box 5 store position 5 and move on to box 7.
    headless::focus(f.LSFValue[5]);
    headless::type("4a");
    EXPECT_EQ(f.LSFValue[5].Text(), "4A");
    EXPECT_EQ(f.ActiveControl(), &f.LSFValue[7]);
    EXPECT_EQ(CurPrinter.LineSymbols[4], 'J');
    EXPECT_EQ(f.cboLineSymbols.ListIndex(), 3);
    EXPECT_EQ(rtrim(CurPrinter.SymbolSet), "CP437");
    // A click that leaves the caret between the digits: the two keys still make the code.
    headless::focus(f.LSFValue[2]);
    f.LSFValue[2].setSelStart(1);
    f.LSFValue[2].setSelLength(0);
    headless::type("c4");
    EXPECT_EQ(f.LSFValue[2].Text(), "C4");
    EXPECT_EQ(f.LSFValue[3].Text(), "BF");
    EXPECT_EQ(f.ActiveControl(), &f.LSFValue[3]);
    EXPECT_EQ(CurPrinter.LineSymbols[1], '\xC4');
    headless::focus(f.LSFValue[7]);
    // Keys that are no hex digit are dropped; a text that is no code changes nothing.
    headless::type("zG");
    EXPECT_EQ(f.LSFValue[7].Text(), "C3");
    f.LSFValue[7].setText("4");
    headless::focus(f.LSFValue[8]);
    EXPECT_EQ(CurPrinter.LineSymbols[5], '\xC3');
    // Esc puts back a changed box, then switches panels.
    f.LSFValue[8].setText("41");
    headless::pressKey(vbKeyEscape);
    EXPECT_EQ(f.LSFValue[8].Text(), "C4");
    EXPECT_TRUE(f.frameSYMBOLS.Visible());

    // The box page has no box 12; Cancel restores the symbols and keeps the panel.
    headless::click(f.cmdNEXT);
    EXPECT_EQ(f.LSFLbl[0].Caption(), "Regular Box Drawing Symbols");
    EXPECT_FALSE(f.LSFValue[12].Visible());
    headless::click(f.cmdCANCEL);
    ASSERT_TRUE(frmQRKWPrinter.Loaded());
    EXPECT_EQ(CurPrinter.LineSymbols, stored.LineSymbols);
    EXPECT_EQ(f.cboLineSymbols.ListIndex(), 1);

    // An edit on the box page reaches the stored setup on Return.
    headless::focus(f.LSFValue[1]);
    headless::type("2B");
    EXPECT_EQ(f.ActiveControl(), &f.LSFValue[2]);
    headless::pressKey(vbKeyEscape);
    EXPECT_FALSE(f.frameSYMBOLS.Visible());
    EXPECT_TRUE(f.framePageParm.Visible());
    headless::click(f.cmdRETURN);
    EXPECT_FALSE(frmQRKWPrinter.Loaded());
    EXPECT_EQ(PrinterRecs[1].BoxSymbols[0], '+');
    EXPECT_EQ(PrinterRecs[1].LineSymbols, stored.LineSymbols);
    EXPECT_EQ(rtrim(PrinterRecs[1].SymbolSet), "CP437");
}

TEST(PrinterForm, AddCopiesTheShownSetupAndSaveKeepsItUnderItsName) {
    Session s(true);
    loadShippedDefinitions();
    fx::Setup b = fx::setup("B", "", "Times New Roman");
    b.rec.PaperWidth = 850;
    b.rec.PaperLength = 1100;
    b.rec.InsideMargin = 75;
    b.rec.Dest = "FILE ";
    loadSetups(s, {fx::setup("A"), b}, 1);
    SelectPrtSetup(padTo("B", 15));
    auto& f = openForm();

    // A name in use is asked again; the one typed is stored in capitals.
    auto typeName = [](const char* name) {
        headless::expectModal("frmQRKWMsgD",
                              [name](Form&) { headless::type(std::string(name) + "\r"); });
    };
    typeName("a");
    s.reply(" ");
    typeName("a4 mm");
    headless::click(f.cmdADD);
    EXPECT_EQ(headless::pendingModals(), 0);
    EXPECT_TRUE(s.wasShown("Setup Name Already Exists..."));
    EXPECT_EQ(rtrim(CurPrinter.Name), "A4 MM");
    EXPECT_EQ(f.ActiveControl(), &f.PRTDesc);
    EXPECT_EQ(f.PRTDesc.Text(), "");
    EXPECT_EQ(f.chkDefault.Value(), vbUnchecked);
    EXPECT_EQ(f.PRTSetup.ListCount(), 3);
    EXPECT_EQ(rtrim(f.PRTSetup.Text()), "A4 MM");
    headless::type("A4 paper in mm");

    headless::expectModal("frmQRKWFile", [](Form&) { headless::click(frmQRKWFile->cmdButton[0]); });
    s.reply("Y"); // replace the file
    headless::click(f.cmdSAVE);
    EXPECT_EQ(RetCode, -1);
    headless::click(f.cmdRETURN);

    // Read back from the file: the copy has every value of B, its font included.
    OpenPrtDefFile("INITQ");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(PrtDefnHeader.DirCount, 3);
    EXPECT_EQ(rtrim(CurPrinter.Name), "A");
    SelectPrtSetup(padTo("A4 MM", 15));
    ASSERT_EQ(RetCode, -1);
    const int slot = SysState.PrinterIndex;
    EXPECT_EQ(rtrim(CurPrinter.Description), "A4 paper in mm");
    EXPECT_EQ(PrinterFonts[static_cast<size_t>(slot)], "Times New Roman");
    PrtSetup expected = b.rec;
    expected.Name = CurPrinter.Name;
    expected.Description = CurPrinter.Description;
    EXPECT_EQ(encodePrtSetup(CurPrinter), encodePrtSetup(expected));
    SelectPrtSetup(padTo("B", 15));
    EXPECT_EQ(rtrim(CurPrinter.Description), "Setup B");
}

TEST(PrinterForm, TheDefaultAndTheOnlySetupAreNotDeleted) {
    {
        SCOPED_TRACE("the default");
        Session s(true);
        loadShippedDefinitions();
        loadSetups(s, {fx::setup("A"), fx::setup("B")}, 1);
        auto& f = openForm();
        s.reply(" ");
        headless::click(f.cmdDEL);
        EXPECT_TRUE(s.wasShown("PRTCM004"));
        EXPECT_EQ(PrtDefnHeader.DirCount, 2);
        EXPECT_EQ(f.PRTSetup.ListCount(), 2);
    }
    {
        SCOPED_TRACE("the only one, not the default");
        Session s(true);
        loadShippedDefinitions();
        loadSetups(s, {fx::setup("A")}, 1);
        PrtDefnHeader.EntryCount = 0;
        auto& f = openForm();
        s.reply(" ");
        headless::click(f.cmdDEL);
        EXPECT_TRUE(s.wasShown("Cannot Delete the Only Setup..."));
        EXPECT_EQ(PrtDefnHeader.DirCount, 1);
    }
    {
        SCOPED_TRACE("another one, confirmed");
        Session s(true);
        loadShippedDefinitions();
        loadSetups(s, {fx::setup("A"), fx::setup("B")}, 1);
        SelectPrtSetup(padTo("B", 15));
        auto& f = openForm();
        s.reply("Y");
        headless::click(f.cmdDEL);
        EXPECT_TRUE(s.wasShown("PRTCM006"));
        EXPECT_EQ(PrtDefnHeader.DirCount, 1);
        EXPECT_EQ(f.PRTSetup.ListCount(), 1);
        EXPECT_EQ(rtrim(CurPrinter.Name), "A");
    }
}

} // namespace
} // namespace kvtest
