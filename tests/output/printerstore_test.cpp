// The printer setup store: loading the printer definition file, refusing bad ones, the
// start-up fallbacks down to the built-in setup, choosing a setup, and saving.
#include "fixtures.h"

#include "base/state.h"
#include "base/tables.h"
#include "output/printerstore.h"
#include "output/prtsetup.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "support/killtest.h"
#include "support/layoutcheck.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kv;

namespace {

const std::vector<fx::Setup> Three = {fx::setup("ZETA", "PDF file"), fx::setup("ALPHA", ""),
                                      fx::setup("MIDDLE", "Office printer", "")};

void configure(const std::string& printName, const std::string& prevName = "") {
    Config.PrintName = padTo(printName, 8);
    SysState.PrevPrintName = padTo(prevName, 8);
    AnswerKeys = {chr(2), "Y", "N"};
}

std::vector<std::string> listNames() {
    std::vector<std::string> out;
    for (int s = PrinterList.Head; s > 0; s = PrinterLinks[s].Next)
        out.push_back(rtrim(PrinterRecs[s].Name));
    return out;
}

} // namespace

TEST(PrinterSetups, InitLoadsEverySetupAndSelectsTheDefault) {
    kvtest::Session s;
    configure("MINE");
    s.writeFile("MINE.PDF", fx::pdf(Three, 3));
    OpenPrtDefFile("INITQ");
    EXPECT_EQ(RetCode, -1);
    EXPECT_TRUE(s.shown().empty());
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(PrinterSlots, 3);
    EXPECT_EQ(listNames(), (std::vector<std::string>{"ZETA", "ALPHA", "MIDDLE"}));
    EXPECT_EQ(PrinterList.Count, 3);
    EXPECT_EQ(PrinterList.Tail, 3);
    EXPECT_EQ(PrinterList.Free, 0);
    EXPECT_EQ(PrinterDevices[1], "PDF file");
    EXPECT_EQ(PrinterFonts[3], "");
    EXPECT_EQ(SysState.PrinterIndex, 3);
    EXPECT_EQ(rtrim(CurPrinter.Name), "MIDDLE");
    EXPECT_EQ(CurPrinter.PaperLength, 1169);
    EXPECT_EQ(rtrim(SysState.PrevPrintName), "MINE");
}

TEST(PrinterSetups, BadFilesAreRefusedAndTheStoreKept) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> shown; // quiet: the status message stays unshown
    };
    std::string cut = fx::pdf(Three);
    cut.resize(cut.size() - 3);
    std::string noDefault = fx::pdf(Three, 4);
    const std::vector<Case> cases = {
        {"wrong signature", fx::pdf(Three, 1, 1, "PDX"), {"XXXXM085"}},
        {"status 0", fx::pdf(Three, 1, 0), {}},
        {"status 255", fx::pdf(Three, 1, 255), {}},
        {"default beyond the count", noDefault, {"XXXXM085"}},
        {"more setups than the file holds", fx::pdf({fx::setup("A")}).substr(0, 100), {"XXXXM085"}},
        {"cut short in the last name", cut, {"XXXXM030"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::Session s;
        installDefaultPrinter();
        configure("BAD");
        s.writeFile("BAD.PDF", c.bytes);
        for (size_t i = 0; i < c.shown.size(); ++i)
            s.reply(" ");
        OpenPrtDefFile("INITQ");
        EXPECT_EQ(RetCode, 0);
        EXPECT_EQ(s.shown(), c.shown);
        EXPECT_EQ(openCount(), 0);
        EXPECT_EQ(PrinterSlots, 1);
        EXPECT_EQ(rtrim(PrinterRecs[1].Name), "QRKINIT");
        EXPECT_EQ(rtrim(SysState.PrevPrintName), "");
    }
}

TEST(PrinterSetups, StartupFallsBackThroughTheNamesToTheBuiltInSetup) {
    struct Case {
        const char* name;
        std::vector<std::string> files; // names written with a loadable file
        std::string prev;
        std::string loaded; // "" = the built-in setup
        std::string configAfter;
    };
    const std::vector<Case> cases = {
        {"configured file", {"MINE", "OLD", "QRKWPRNT"}, "OLD", "MINE", "MINE"},
        {"previous name", {"OLD", "QRKWPRNT"}, "OLD", "OLD", "OLD"},
        {"QRKWPRNT", {"QRKWPRNT"}, "OLD", "QRKWPRNT", "QRKWPRNT"},
        {"nothing at all", {}, "", "", "QRKWPRNT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::Session s;
        configure("MINE", c.prev);
        for (auto& f : c.files)
            s.writeFile(f + ".PDF", fx::pdf({fx::setup(f)}));
        LoadPrinterSetups();
        EXPECT_EQ(RetCode, -1);
        EXPECT_EQ(rtrim(Config.PrintName), c.configAfter);
        EXPECT_EQ(rtrim(CurPrinter.Name), c.loaded.empty() ? "QRKINIT" : c.loaded);
        EXPECT_EQ(openCount(), 0);
        EXPECT_TRUE(s.shown().empty());
    }
}

TEST(PrinterSetups, AFileThatOpensButIsNotLoadableGivesTheBuiltInSetupAtOnce) {
    kvtest::Session s;
    configure("MINE", "OLD");
    s.writeFile("MINE.PDF", fx::pdf({fx::setup("MINE")}, 1, 0));
    s.writeFile("OLD.PDF", fx::pdf({fx::setup("OLD")}));
    LoadPrinterSetups();
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(rtrim(CurPrinter.Name), "QRKINIT");
    EXPECT_EQ(rtrim(Config.PrintName), "MINE");
}

TEST(PrinterSetups, BuiltInSetupHasTheDocumentedValues) {
    kvtest::Session s;
    configure("NONE");
    LoadPrinterSetups();
    EXPECT_EQ(PrtDefnHeader.Signature, "XXX");
    EXPECT_EQ(PrtDefnHeader.Status, 255);
    EXPECT_EQ(PrtDefnHeader.DirCount, 1);
    EXPECT_EQ(PrtDefnHeader.EntryCount, 1);
    EXPECT_EQ(PrtDefnHeader.FileLen, 0);
    const PrtSetup& p = CurPrinter;
    EXPECT_EQ(p.Name, padTo("QRKINIT", 15));
    EXPECT_EQ(p.Description, padTo("QRK Default Values", 50));
    EXPECT_EQ(p.Dest, "SCRN:");
    EXPECT_EQ(p.SymbolSet, "TYPEWRIT");
    EXPECT_EQ(p.LineSymbols, "+++!++-++++ ");
    EXPECT_EQ(p.BoxSymbols, "+++!++-+++");
    EXPECT_EQ(p.HiBoxSymbols, "+++!++-+++");
    EXPECT_EQ(p.FontSize, 10);
    EXPECT_EQ(p.FontStyle, 0);
    EXPECT_EQ(p.PaperWidth, 850);
    EXPECT_EQ(p.PaperLength, 1100);
    EXPECT_EQ(p.TopMargin, 75);
    EXPECT_EQ(p.BottomMargin, 50);
    EXPECT_EQ(p.InsideMargin, 70);
    EXPECT_EQ(p.OutsideMargin, 50);
    EXPECT_EQ(p.Options, 3);
    EXPECT_EQ(PrinterSlots, 1);
    EXPECT_EQ(PrinterDevices[1], "");
    EXPECT_EQ(PrinterFonts[1], "MS LineDraw");
    EXPECT_EQ(PrinterList.Name, "PSETUPS ");
    EXPECT_EQ(PrinterList.KeyPos, 1);
    EXPECT_EQ(PrinterList.KeyLen, 8);
    EXPECT_EQ(PrinterList.Head, 1);
    EXPECT_EQ(PrinterList.Tail, 1);
    EXPECT_EQ(PrinterList.Free, 0);
    EXPECT_EQ(PrinterList.Count, 1);
    EXPECT_EQ(SysState.PrinterIndex, 1);
}

TEST(PrinterSetups, SelectByNameOrTheDefaultWord) {
    kvtest::Session s;
    configure("MINE");
    std::vector<fx::Setup> setups = Three;
    setups.push_back(fx::setup("DEFAULT"));
    setups.push_back(fx::setup("default"));
    s.writeFile("MINE.PDF", fx::pdf(setups, 2));
    OpenPrtDefFile("INITQ");
    ASSERT_EQ(RetCode, -1);

    SelectPrtSetup("ZETA");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(Found, -1);
    EXPECT_EQ(SysState.PrinterIndex, 1);
    // The word picks the file's default setup, never the setup named DEFAULT.
    SelectPrtSetup("DEFAULT");
    EXPECT_EQ(SysState.PrinterIndex, 2);
    // In lower case it is a name like any other.
    SelectPrtSetup("default");
    EXPECT_EQ(SysState.PrinterIndex, 5);

    s.reply(" ");
    SelectPrtSetup("Zeta");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(Found, 0);
    EXPECT_TRUE(s.wasShown("XXXXM026"));
    EXPECT_EQ(rtrim(MsgValues.Mvar), "Zeta");
    EXPECT_EQ(SysState.PrinterIndex, 5);
    EXPECT_EQ(rtrim(CurPrinter.Name), "default");
}

TEST(PrinterSetups, SaveWritesTheSetupsInNameOrderAndReloads) {
    kvtest::Session s;
    configure("MINE");
    s.writeFile("MINE.PDF", fx::pdf(Three, 1));
    OpenPrtDefFile("INITQ");
    SelectPrtSetup("MIDDLE");
    PrinterRecs[3].TopMargin = 99; // an edit the setup form stored

    s.reply("Y"); // replace the file
    savePrinterSetups("NEWQ");
    EXPECT_EQ(RetCode, -1);
    EXPECT_TRUE(s.wasShown("XXXXM002"));

    std::vector<fx::Setup> sorted = {Three[1], Three[2], Three[0]};
    sorted[1].rec.TopMargin = 99;
    EXPECT_EQ(s.readFile("MINE.PDF"), fx::pdf(sorted, 3));
    // The empty device name is the single byte 0 after the ALPHA record.
    EXPECT_EQ(s.readFile("MINE.PDF")[10 + 128], '\0');
    EXPECT_EQ(listNames(), (std::vector<std::string>{"ALPHA", "MIDDLE", "ZETA"}));
    EXPECT_EQ(rtrim(CurPrinter.Name), "MIDDLE");
    EXPECT_EQ(CurPrinter.TopMargin, 99);
    EXPECT_EQ(PrtDefnHeader.EntryCount, 3);
    EXPECT_EQ(PrtDefnHeader.Status, 1);
}

TEST(PrinterSetups, RefusedOrFailedSaveKeepsTheFile) {
    kvtest::Session s;
    configure("MINE");
    const std::string old = fx::pdf(Three, 1);
    s.writeFile("MINE.PDF", old);
    OpenPrtDefFile("INITQ");

    s.reply("N");
    savePrinterSetups("NEWQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.readFile("MINE.PDF"), old);

    s.reply("Y");
    s.reply(" "); // XXXXM030 for the failed write
    injectWriteFault(2, ErrDiskFull);
    savePrinterSetups("NEWQ");
    injectWriteFault(0, 0);
    EXPECT_EQ(RetCode, 0);
    EXPECT_TRUE(s.wasShown("XXXXM030"));
    EXPECT_EQ(MsgValues.Nvar1, ErrDiskFull);
    EXPECT_EQ(s.readFile("MINE.PDF"), old);
    EXPECT_FALSE(s.exists("MINE.PDF$"));
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(PrinterSlots, 3);
}

TEST(PrinterSetups, KilledSaveLeavesTheOldOrTheNewFileForTheNextStart) {
    kvtest::Session s;
    configure("MINE");
    const std::string old = fx::pdf(Three, 1);
    std::string saved;
    auto prepare = [&] {
        s.writeFile("MINE.PDF", old);
        std::remove((s.start() + "/MINE.PDF$").c_str());
        OpenPrtDefFile("INITQ");
        ASSERT_EQ(RetCode, -1);
        PrinterRecs[1].TopMargin = 99;
    };
    auto save = [] {
        scriptedMessages().replies.push_back("Y");
        savePrinterSetups("NEWQ");
        if (RetCode != -1) throw std::runtime_error("not saved");
    };
    kvtest::killAtEveryChange(prepare, save, [&](int n, bool finished) {
        const std::string now = s.readFile("MINE.PDF");
        if (n == 0) saved = now;
        EXPECT_TRUE(now == old || now == saved) << "a third state at change " << n;
        if (finished) {
            EXPECT_EQ(now, saved);
        }
        // The next start has every setup, never only the built-in one.
        LoadPrinterSetups();
        EXPECT_EQ(PrinterSlots, 3) << n;
        int top = 0;
        for (int k = 1; k <= PrinterSlots; ++k)
            if (rtrim(PrinterRecs[k].Name) == "ZETA") top = PrinterRecs[k].TopMargin;
        EXPECT_EQ(top, now == saved ? 99 : fx::setup("ZETA", "PDF file").rec.TopMargin) << n;
    });
    EXPECT_NE(saved, old);
}

TEST(PrinterSetups, MissingFileQuietGivesUpAfterTheMessage) {
    kvtest::Session s;
    configure("GONE");
    s.reply(" ");
    OpenPrtDefFile("READQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.shown(), std::vector<std::string>{"XXXXM030"});
    EXPECT_EQ(MsgValues.Nvar1, ErrFileNotFound);
    EXPECT_EQ(MsgValues.Nvar2, 0);
    EXPECT_EQ(rtrim(MsgValues.FileName), s.startDir() + "GONE.PDF");
}

TEST(PrinterSetups, TheSetupRecordTableKeepsItsFieldsBothWays) {
    kvtest::expectRoundTrip(PrtSetupLayout, "PrtSetup");
}
