// The detail report's column layout: fitting to the page by merging places under dates,
// then moving the ids to the second line, then the printer question; spare room.
#include "support/relrfix.h"

#include "base/msg.h"
#include "base/state.h"
#include "output/labels.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/rptoptions.h"
#include "reports/relr.h"
#include "store/workfile.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

using namespace kv;

std::vector<int> columns() {
    std::vector<int> out;
    for (int i = 1; i <= CurPage.LabelCount; ++i)
        if (ReportColumns[static_cast<size_t>(i)] > 0)
            out.push_back(ReportColumns[static_cast<size_t>(i)]);
    return out;
}

// A columnar ancestor report with ids, relationships, dates and places.
void prepare(int width, bool freeForm = false, bool lifeLine = false) {
    BeginReport("ARPT");
    ASSERT_EQ(RetCode, -1);
    WorkHeader.HighGL = 3;
    WorkHeader.HighLevel = 0;
    CurOptions.FreeForm = freeForm ? -1 : 0;
    CurOptions.LifeLine = lifeLine ? -1 : 0;
    CurOptions.Lineage = 0;
    CurOptions.ShowIds = 1;
    CurOptions.Comments = 1;
    CurOptions.ShowRelation = 1;
    CurOptions.ShowGenLevel = 0;
    CurOptions.ShowSex = 0;
    CurOptions.AgeMode = 0;
    CurOptions.DateMode = 1;
    CurOptions.PlaceMode = 1;
    CurOptions.MarriedMode = 0;
    CurPage.TextWidth = width;
}

TEST(ReportLayout, FitsANarrowPageStepByStep) {
    struct Case {
        const char* name;
        int width;
        int placesBelow, showIds;
        std::vector<int> columns;
    };
    // Ahnentafel 2, relationship 3, name 5, ids 6-8, born 12/14, birth place 13, died
    // 19/21, death place 20.
    const Case cases[] = {
        {"room for everything", 200, 0, 1, {2, 3, 5, 6, 7, 8, 12, 13, 19, 20}},
        {"places go under the dates", 140, -1, 1, {2, 3, 5, 6, 7, 8, 14, 21}},
        {"then the ids go to the second line", 120, -1, 2, {2, 3, 5, 14, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSession s;
        prepare(c.width);
        LayoutReportColumns();
        EXPECT_EQ(RetCode, -1);
        EXPECT_EQ(columns(), c.columns);
        EXPECT_EQ(CurOptions.PlacesBelow, c.placesBelow);
        EXPECT_EQ(CurOptions.ShowIds, c.showIds);
        EXPECT_LE(LayoutWidth, c.width);
        EXPECT_EQ(CurPage.TextWidth, c.width);
        EXPECT_FALSE(s.wasShown("XXXXM009"));
    }
}

TEST(ReportLayout, StillTooWideAsksOnlyForThePrinter) {
    {
        ReportSession s;
        s.toPrinter();
        prepare(60);
        // Both numbers count both margins of the printer setup, before any page began.
        CurPage.InsideChars = 5;
        CurPage.OutsideChars = 3;
        CurPage.LeftMargin = CurPage.RightMargin = 0;
        s.reply("N");
        LayoutReportColumns();
        EXPECT_EQ(RetCode, 0);
        EXPECT_TRUE(s.wasShown("XXXXM009"));
        EXPECT_EQ(MsgValues.Nvar1, 60 + 8);
        EXPECT_EQ(MsgValues.Nvar2, LayoutWidth + 8);
    }
    {
        ReportSession s;
        s.toPrinter();
        prepare(60);
        s.reply("Y");
        LayoutReportColumns();
        EXPECT_EQ(RetCode, -1);
        EXPECT_GE(CurPage.TextWidth, LayoutWidth);
    }
    {
        // A text file is made wider without a question.
        ReportSession s;
        prepare(60);
        LayoutReportColumns();
        EXPECT_EQ(RetCode, -1);
        EXPECT_FALSE(s.wasShown("XXXXM009"));
        EXPECT_GT(CurPage.TextWidth, 60);
        EXPECT_GE(CurPage.TextWidth, LayoutWidth);
    }
}

TEST(ReportLayout, RunningTextAndLifeLineAreNeverMerged) {
    ReportSession s;
    prepare(50, true);
    LayoutReportColumns();
    EXPECT_EQ(CurOptions.PlacesBelow, 0);
    EXPECT_EQ(columns(), (std::vector<int>{2, 3, 6, 7, 8, 5}));
    EXPECT_EQ(CurPage.FirstLabel, 5);

    prepare(200, false, true);
    LayoutReportColumns();
    EXPECT_EQ(CurOptions.PlacesBelow, 0);
    EXPECT_EQ(columns(), (std::vector<int>{2, 3, 5, 6, 7, 8, 22, 23}));
    // Every spare character goes to the bar, none to the gaps.
    EXPECT_EQ(LabelWidths[23], 20 + 200 - LayoutWidth);
    EXPECT_EQ(ReportColumnGaps[22], 2);
}

TEST(ReportLayout, SpareRoomWidensTheGapsUpToTheMost) {
    ReportSession s;
    prepare(250);
    LayoutReportColumns();
    for (int slot : {5, 12, 13, 19, 20})
        EXPECT_EQ(ReportColumnGaps[static_cast<size_t>(slot)], slot == 5 ? 3 + 3 : 5) << slot;
    // The id columns of father and mother keep their gaps.
    EXPECT_EQ(ReportColumnGaps[7], 2);
    EXPECT_EQ(ReportColumnGaps[8], 2);
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

// The last column a laid-out line reaches, data or heading.
int lineEnd() {
    int end = 0;
    for (int i = 1; i <= CurPage.LabelCount; ++i) {
        const int slot = ReportColumns[static_cast<size_t>(i)];
        const int start = ReportColumnStarts[static_cast<size_t>(i)];
        if (slot <= 0 || start <= 0) continue;
        const int w = LabelWidths[static_cast<size_t>(slot)];
        const int h = static_cast<int>(LabelTexts[static_cast<size_t>(slot)].size());
        end = std::max({end, start + w - 1, start + (w + 1) / 2 - (h + 1) / 2 + h - 1});
    }
    return end;
}

TEST(ReportLayout, HeadingsLongerThanTheirDataStillEndTheLineAtThePageWidth) {
    // The shipped setups' columns on pages around landscape letter's 131 characters: ids,
    // relationship and dates have headings longer than their data, whose centring shifts
    // the columns after them.
    for (const char* setup : {"ARPT", "DRPT"})
        for (int width : {100, 120, 125, 131, 140, 155, 165}) {
            SCOPED_TRACE(std::string(setup) + " " + std::to_string(width));
            ReportSession s;
            s.toPrinter();
            BeginReport(setup);
            ASSERT_EQ(RetCode, -1);
            WorkHeader.HighGL = 3;
            WorkHeader.HighLevel = 3;
            CurPage.TextWidth = width;
            s.reply("Y");
            LayoutReportColumns();
            ASSERT_EQ(RetCode, -1);
            if (s.wasShown("XXXXM009")) continue;
            s.msgs().replies.clear();
            EXPECT_EQ(CurPage.TextWidth, width) << "the line was widened past the page";
            EXPECT_LE(lineEnd(), width);
            EXPECT_LE(LayoutWidth, width);
        }
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

TEST(ReportLayout, ShippedPlaceWidthFollowsTheLongPlaceNames) {
    struct Case {
        const char* setup;
        int longPlaces, width;
    };
    const Case cases[] = {{"ARPT", 0, 22}, {"ARPT", -1, 30}, {"DRPT", -1, 30}, {"RRPT", -1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup + std::string(c.longPlaces ? " long" : " short"));
        ReportSession s;
        SysState.LongPlaces = c.longPlaces;
        BeginReport(c.setup);
        ASSERT_EQ(RetCode, -1);
        WorkHeader.HighGL = 2;
        WorkHeader.HighLevel = 2;
        CurPage.TextWidth = 250;
        LayoutReportColumns();
        ASSERT_EQ(RetCode, -1);
        for (int slot : {13, 20}) // birth and death place
            EXPECT_EQ(LabelWidths[static_cast<size_t>(slot)], c.width) << slot;
    }
}

} // namespace
} // namespace kvtest
