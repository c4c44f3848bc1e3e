// The report index: the table of contents and the name index of a reference file of three
// reports written entry by entry here, and reference files that must not be followed.
#include "support/relrfix.h"

#include "base/state.h"
#include "main/mnuQRKWMain.h"
#include "main/startup.h"
#include "forms/frmQRKWRelW.h"
#include "output/frmQRKWRPIX.h"
#include "output/frmQRKWRPgm.h"
#include "output/frmQRKWView.h"
#include "platform/headless/headless.h"
#include "relations/indexbuild.h"
#include "relations/workbuild.h"
#include "store/workfile.h"
#include "output/outstate.h"
#include "output/reffile.h"
#include "output/rptindex.h"
#include "platform/bytes.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recno.h"
#include "support/reportfix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace kvtest {
namespace {

using namespace kv;

constexpr int Ivy = 10; // F born 1850, death year 9999 (unknown)

void familyWithIvy(Session& s) {
    makeFixtureFamily(s);
    OpenFamilyFile("WRITE");
    addPerson("Ivy", "F", 1850, 9999, 0, 0);
    CloseFamilyFile();
}

struct Ref {
    int person, page, line;
    std::string label;
};
struct Rpt {
    std::string code, title, label;
    int first, last;
    std::vector<Ref> refs;
};

// The reference file of the reports, each person's entries chained across them.
std::string refBytes(const std::vector<Rpt>& reports) {
    OpenFamilyFile("READ");
    RefFileHeader h;
    h.State = 0;
    h.StampYear = NameHeader.CreateYear;
    h.StampMonthDay = NameHeader.CreateMD;
    h.StampTime = NameHeader.CreateHM;
    CloseFamilyFile();
    std::string b(RefFileHeaderLen, '\0');
    std::map<int, size_t> latest;
    for (const Rpt& r : reports) {
        RefReportHeader rh;
        rh.Flags = 1 + (r.label.empty() ? 0 : RefReportLabelFlag);
        rh.Code = padTo(r.code, 4);
        rh.Title = padTo(r.title, 72);
        rh.Year = 2026;
        rh.MonthDay = 1229;
        rh.Time = 330;
        rh.FirstPage = r.first;
        rh.LastPage = r.last;
        rh.Refs = static_cast<int>(r.refs.size());
        const size_t at = b.size();
        b += std::string(RefReportHeaderLen, '\0');
        if (!r.label.empty()) b += chr(static_cast<int>(r.label.size())) + r.label;
        for (const Ref& f : r.refs) {
            if (latest.count(f.person)) {
                rh.Persons += 1;
                std::string prev = b.substr(latest[f.person], RefEntryLen);
                RefEntry pe = decodeRefEntry(prev);
                pe.Next = static_cast<int32_t>(b.size());
                b.replace(latest[f.person], RefEntryLen, encodeRefEntry(pe));
            } else {
                h.Persons += 1;
            }
            latest[f.person] = b.size();
            RefEntry e;
            e.Person = RecNoFromLong(f.person);
            e.Page = f.page;
            e.Line = f.line;
            e.Flags = 1 + (f.label.empty() ? 0 : RefEntryLabelFlag);
            b += encodeRefEntry(e);
            if (!f.label.empty()) b += chr(static_cast<int>(f.label.size())) + f.label;
        }
        rh.End = static_cast<int32_t>(b.size());
        b.replace(at, RefReportHeaderLen, encodeRefReportHeader(rh));
        h.Reports += 1;
        h.Refs += rh.Refs;
        h.LastPage = std::max(h.LastPage, r.last);
    }
    h.End = static_cast<int32_t>(b.size());
    b.replace(0, RefFileHeaderLen, encodeRefFileHeader(h));
    return b;
}

std::vector<Rpt> threeReports() {
    return {
        {"LIST", "Person List", "", 1, 12, {{Al, 12, 3, ""}, {Bea, 2, 5, ""}, {Ivy, 4, 1, ""}}},
        {"FFGR", "Family Group Sheets", "", 13, 20,
         {{Al, 14, 3, "label"}, {Carl, 15, 0, "sheet 5"}, {Gus, 16, 2, ""}}},
        {"REGR",
         "Register of the descendants of Al Lind, with their spouses, their addresses and all "
         "their records",
         "", 21, 30, {{Al, 22, 7, ""}, {Gus, 25, 1, ""}}},
    };
}

std::string printIndex(ReportSession& s, const std::string& code) {
    ReportCode = code;
    RunReportIndex("PRINT");
    return s.out();
}

TEST(ReportIndex, TableOfContentsOfThreeReports) {
    ReportSession s(familyWithIvy);
    s.writeFile(rtrim(FileNames[9]), refBytes(threeReports()));
    expectFile(printIndex(s, "TOCR"), "tocr.txt");
}

TEST(ReportIndex, NameIndexInIndexOrderWithPagesLinesAndLabels) {
    struct Case {
        const char* name;
        const char* layout;
        const char* file;
    };
    const Case cases[] = {{"columns", "1", "ndxr_columns.txt"}, {"free form", "2", "ndxr_free.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSession s(familyWithIvy);
        s.buildWork(3, Gus);
        s.buildIndex({{1, 1}, {2, 2}}, 0);
        s.writeFile(rtrim(FileNames[9]), refBytes(threeReports()));
        s.reply(c.layout);
        expectFile(printIndex(s, "NDXR"), c.file);
    }
}

TEST(ReportIndex, AFileThatDoesNotHoldTogetherIsRefusedOrCutShort) {
    {
        SCOPED_TRACE("end beyond the file");
        ReportSession s(familyWithIvy);
        std::string b = refBytes(threeReports());
        putI32(b, 22, static_cast<int32_t>(b.size()) + 40);
        s.writeFile(rtrim(FileNames[9]), b);
        s.reply(" ");
        EXPECT_EQ(printIndex(s, "TOCR"), "");
        EXPECT_TRUE(s.wasShown("XXXXM085"));
    }
    {
        SCOPED_TRACE("no reports");
        ReportSession s(familyWithIvy);
        s.writeFile(rtrim(FileNames[9]), refBytes({}));
        s.reply(" ");
        EXPECT_EQ(printIndex(s, "TOCR"), "");
        EXPECT_TRUE(s.wasShown("RPIXM001"));
    }
    {
        // Al's first entry links back to itself, Bea's into the middle of another entry:
        // each walk stops after what it could read, and the index still ends.
        SCOPED_TRACE("chains that loop or point astray");
        ReportSession s(familyWithIvy);
        s.buildIndex({{1, 1}, {2, 2}}, 0);
        std::string b = refBytes(threeReports());
        const int32_t al = RefFileHeaderLen + RefReportHeaderLen;
        putI32(b, al + 16, al);
        putI32(b, al + RefEntryLen + 16, al + 3);
        s.writeFile(rtrim(FileNames[9]), b);
        setOption("NDXR", "RELA", 2);
        s.reply("1");
        const std::string out = printIndex(s, "NDXR");
        const auto lines = reportLines(out);
        auto lineOf = [&](const std::string& name) {
            for (const std::string& l : lines)
                if (l.find(name) != std::string::npos) return l;
            return std::string();
        };
        EXPECT_NE(lineOf("Al Lind").find("12-3"), std::string::npos) << out;
        EXPECT_EQ(lineOf("Al Lind").find("label"), std::string::npos) << out;
        EXPECT_NE(lineOf("Bea Lind").find("2-5"), std::string::npos) << out;
    }
}

TEST(ReportIndexForm, ShowsTheFilesAndHandsOverToTheRunForm) {
    for (const char* v : {"QRKCONFG", "QRKFILES", "QRKPRINT", "QRKLANG", "QRKDATE"})
        unsetenv(v);
    Session s(true);
    s.reply("N");
    Main();
    ASSERT_TRUE(mnuQRKWMain.Loaded());
    familyWithIvy(s);
    WorkHeader.MaxGL = 20;
    WorkHeader.MaxLevel = 20;
    WorkHeader.Options = 1;
    RWRKBuild(3, Gus, 0, 0);
    ASSERT_EQ(RetCode, -1);
    mnuQRKWMain->BuildFAMSetup();
    auto& m = *mnuQRKWMain;

    // Without a reference file the form says why it cannot go on.
    ASSERT_TRUE(m.mnuQRKWMainR[60].Enabled());
    headless::chooseMenu(m.mnuQRKWMainR[60]);
    ASSERT_TRUE(frmQRKWRPIX.Loaded());
    EXPECT_EQ(frmQRKWRPIX->Data[1].Caption(), "");
    s.reply(" ");
    headless::click(frmQRKWRPIX->cmdCONTINUE);
    EXPECT_TRUE(s.wasShown("Cannot CONTINUE without Reference File"));
    headless::click(frmQRKWRPIX->cmdEXIT);
    EXPECT_FALSE(frmQRKWRPIX.Loaded());

    // With the reference file but no index that checks out, the form says so and stays.
    s.writeFile(rtrim(FileNames[9]), refBytes(threeReports()));
    headless::chooseMenu(m.mnuQRKWMainR[60]);
    ASSERT_TRUE(frmQRKWRPIX.Loaded());
    EXPECT_EQ(frmQRKWRPIX->Data[1].Caption(), "3");
    EXPECT_TRUE(frmQRKWRPIX->IndexMSG.Visible());
    s.reply(" ");
    headless::click(frmQRKWRPIX->cmdCONTINUE);
    EXPECT_TRUE(s.wasShown("Cannot CONTINUE without Valid INDEX File"));
    EXPECT_TRUE(frmQRKWRPIX.Loaded());
    EXPECT_FALSE(frmQRKWRPgm.Loaded());
    // The work file form opened by Create leaves the main window's menus as they were.
    ASSERT_TRUE(m.mnuQRKWMainO[40].Enabled());
    headless::expectModal("frmQRKWRelW", [](Form&) { headless::click(frmQRKWRelW->cmdCANCEL); });
    headless::click(frmQRKWRPIX->cmdCREATE);
    EXPECT_TRUE(m.mnuQRKWMainO[40].Enabled());
    headless::click(frmQRKWRPIX->cmdEXIT);

    s.reply(" ");
    BuildIndex();
    scriptedMessages().log.clear();
    headless::chooseMenu(m.mnuQRKWMainR[60]);
    ASSERT_TRUE(frmQRKWRPIX.Loaded());
    auto& f = *frmQRKWRPIX;
    EXPECT_EQ(f.Data[1].Caption(), "3");
    EXPECT_EQ(f.Data[4].Caption(), "30");
    EXPECT_EQ(f.Label[7].Caption(), "Gus Lind");
    EXPECT_FALSE(f.IndexMSG.Visible());
    ASSERT_EQ(f.grdRL.Rows(), 6);
    EXPECT_EQ(f.grdRL.TextMatrix(3, 2), "Family Group Sheets");
    EXPECT_EQ(f.grdRL.TextMatrix(3, 7), "  13");
    EXPECT_EQ(f.grdRL.TextMatrix(5, 2), "Report Index produced for Gus Lind");
    EXPECT_EQ(f.grdRL.TextMatrix(5, 7), "  31");
    EXPECT_FALSE(f.grdRL.HighLight()); // a list to read, with no report picked

    headless::click(f.cmdCONTINUE);
    EXPECT_FALSE(frmQRKWRPIX.Loaded());
    ASSERT_TRUE(frmQRKWRPgm.Loaded());
    auto& r = *frmQRKWRPgm;
    ASSERT_EQ(r.RPSetup.ListCount(), 2);
    EXPECT_EQ(r.RPSetup.List(0), "TOCR");
    EXPECT_EQ(r.RPSetup.List(1), "NDXR");
    EXPECT_FALSE(r.cmdWorkFile.Enabled());
    headless::pick(r.RPSetup, "NDXR");
    headless::pick(r.PRTDest, "Screen");
    s.reply("1");
    headless::click(r.cmdPrint);
    ASSERT_TRUE(frmQRKWView.Loaded());
    const std::string page = frmQRKWView->boxTEXT.Text();
    EXPECT_NE(page.find("Report Index Produced for Gus Lind"), std::string::npos) << page;
    EXPECT_NE(page.find("1850- ??"), std::string::npos) << page;
    EXPECT_NE(page.find("label(3)"), std::string::npos) << page;
}

} // namespace
} // namespace kvtest
