// The shipped report and printer definition files load through start-up's steps.
#include "support/session.h"

#include "base/config.h"
#include "base/initfile.h"
#include "base/langtables.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/files.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(ShippedOutput, ReportDefinitionsLoadForEverySetupOfTheInitFile) {
    kvtest::Session s(true);
    FindInitSection("INIT");
    ReadConfig("QRKCONFG");
    ReadFileNames();
    SysState.LoadAllAtStart = -1;
    SysState.TdfPrefix = Config.TdfPrefix;
    LoadSysTables();
    ASSERT_EQ(RetCode, -1);
    setMsgGroups(readCodeSection("GROUPS"));
    LoadMsgs("INITIAL");
    setReportCodes(readCodeSection("REPORTS"));
    ASSERT_GT(ReportCount, 0);

    LoadRptDef("INITIAL");
    EXPECT_EQ(RetCode, -1);
    EXPECT_TRUE(s.shown().empty()) << s.shown().front();
    EXPECT_EQ(RdfHeader.Magic, "RDF");
    EXPECT_EQ(OptionCache[0].Built, -1);
    ASSERT_EQ(MonthNames.size(), 15u);
    EXPECT_EQ(MonthNames[2], "01January");
    EXPECT_EQ(MonthNames[14], "13Yes");
    EXPECT_EQ(GenderNames[0], "3");
    EXPECT_EQ(mid(GenderNames[2], 2, 1), GenderCodes[2]);
    EXPECT_EQ(RelationNames.size(), 35u);
    EXPECT_EQ(RelationNames[3].substr(0, 2), "03");
    EXPECT_EQ(RefKindNames[3], "Spouse");
    EXPECT_EQ(left(EventNames[2], 8), "BIRTH   ");

    for (int i = 1; i <= ReportCount; ++i) {
        LoadRptDef(ReportDir[i].Code);
        EXPECT_EQ(RetCode, -1) << ReportDir[i].Code;
        EXPECT_EQ(CurReport.Code, ReportDir[i].Code);
    }
    EXPECT_TRUE(s.shown().empty());
}

TEST(ShippedOutput, PrinterDefinitionsLoadWithTheirDefaultAndAPdfSetup) {
    kvtest::Session s(true);
    Config.PrintName = "QRKPRINT";
    LoadPrinterSetups();
    EXPECT_EQ(RetCode, -1);
    EXPECT_TRUE(s.shown().empty());
    EXPECT_EQ(PrtDefnHeader.Signature, "PDF");
    EXPECT_EQ(PrtDefnHeader.FileLen, static_cast<int>(s.readFile("QRKPRINT.PDF").size()));
    EXPECT_EQ(rtrim(CurPrinter.Name), "SCREEN");
    bool pdf = false;
    for (int i = 1; i <= PrinterSlots; ++i) {
        pdf = pdf || PrinterDevices[i] == "PDF file";
        // Every shipped setup uses one of the presets unchanged.
        PrtSetup p = PrinterRecs[i];
        ASSERT_TRUE(applySymbolPreset(p, PrinterRecs[i].SymbolSet)) << PrinterRecs[i].Name;
        EXPECT_EQ(encodePrtSetup(p), encodePrtSetup(PrinterRecs[i])) << PrinterRecs[i].Name;
    }
    EXPECT_TRUE(pdf);
}
