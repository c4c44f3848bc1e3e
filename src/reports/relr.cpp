// The relationship report program: its entry, the column layout of the detail report and
// the column heading line.
#include "reports/relr.h"

#include "base/msg.h"
#include "base/program.h"
#include "base/programentry.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/frmQRKWRPgm.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/text.h"
#include "reports/linetext.h"
#include "store/workfile.h"

#include <algorithm>
#include <cmath>

namespace kv {

std::vector<int> ReportColumns(31, 0);
std::vector<int> ReportColumnStarts(31, 0);
std::vector<int> ReportColumnGaps(31, 0);
int LayoutWidth = 0;
std::string SummaryCode, ThirdCode;
BlockState RelrBlocks;
int RelrEvents = 0, RelrEventComments = 0;
int ChartBaseId = 0;
int TimeLineFirst = 0, TimeLineLast = 0;

namespace {

const bool registered = (registerStateReset([] {
                             ReportColumns.assign(31, 0);
                             ReportColumnStarts.assign(31, 0);
                             ReportColumnGaps.assign(31, 0);
                             LayoutWidth = 0;
                             SummaryCode.clear();
                             ThirdCode.clear();
                             RelrBlocks = BlockState{};
                             RelrEvents = RelrEventComments = 0;
                             ChartBaseId = 0;
                             TimeLineFirst = TimeLineLast = 0;
                         }),
                         true);

// The coded field of each slot 1..30 and the part of its text the heading takes in
// columnar and in free form.
struct SlotField {
    const char* code;
    char columnar, freeForm;
};
const SlotField slotFields[31] = {
    {"", ' ', ' '},      {"06010", 'L', 'L'}, {"07011", 'H', 'H'}, {"07004", 'H', 'H'},
    {"07012", 'H', 'H'}, {"01020", 'H', 'H'}, {"01010", 'H', 'H'}, {"01011", 'H', 'H'},
    {"01012", 'H', 'H'}, {"02010", 'H', 'H'}, {"01015", 'H', 'L'}, {"01016", 'H', 'L'},
    {"01030", 'H', 'L'}, {"01032", 'H', 'L'}, {"01034", 'H', 'L'}, {"02020", 'H', 'L'},
    {"02021", 'H', 'L'}, {"02024", 'H', 'L'}, {"02015", 'H', 'L'}, {"01040", 'H', 'L'},
    {"01042", 'H', 'L'}, {"01044", 'H', 'L'}, {"07020", 'H', 'L'}, {"07021", 'H', 'L'},
    {"07001", 'H', 'H'}, {"", ' ', ' '},      {"04001", 'H', 'H'}, {"04014", 'L', 'A'},
    {"04011", 'L', 'A'}, {"04012", 'L', 'H'}, {"04013", 'L', 'L'}};

bool isPlaceSlot(int slot) {
    return slot == 13 || slot == 14 || slot == 16 || slot == 17 || slot == 20 || slot == 21;
}

// Length of a number written with its sign position.
int signedDigits(double n) {
    return static_cast<int>(numText(static_cast<long long>(n)).size()) + 1;
}

int optionOr(const std::string& code, int fallback) {
    int v = 0;
    GetRptOption(code, v);
    return Found == -1 ? v : fallback;
}

int columnW(int slot) {
    return std::max(LabelWidths[static_cast<size_t>(slot)],
                    static_cast<int>(LabelTexts[static_cast<size_t>(slot)].size()));
}

} // namespace

void RunRelativeReport(const std::string& request, const std::string&) {
    if (request != "PRINT") {
        SetProgram("QRKRELR");
        frmQRKWRPgm.Load();
        const std::string code = padTo(ReportCode, 4);
        std::vector<std::string> codes;
        if (code == "ARPT" || code == "ASUM" || code == "ADUP")
            codes = {"ARPT", "ASUM", "ADUP"};
        else if (code == "DRPT" || code == "DSUM" || code == "DDUP")
            codes = {"DRPT", "DSUM", "DDUP"};
        else
            codes = {"RRPT", "RSUM", "RELS"};
        SummaryCode = codes[1];
        ThirdCode = codes[2];
        frmQRKWRPgm->RPSetup.Clear();
        for (const std::string& c : codes)
            frmQRKWRPgm->RPSetup.AddItem(c);
        frmQRKWRPgm->RPSetup_Click();
        frmQRKWRPgm.Show();
        return;
    }

    ReportColumns.assign(31, 0);
    ReportColumnStarts.assign(31, 0);
    ReportColumnGaps.assign(31, 0);
    resetFamilyStack(RelrBlocks);
    LineBuf = space(512);
    ChartBaseId = 0;
    const std::string code = padTo(ReportCode, 4);
    if (code == "ARPT")
        PrintRelativeReport(1);
    else if (code == "DRPT")
        PrintRelativeReport(2);
    else if (code == "RRPT")
        PrintRelativeReport(3);
    else if (code == "ASUM" || code == "DSUM" || code == "RSUM" || code == "ADUP" ||
             code == "DDUP" || code == "RELS")
        ShowMsg("RELRM020"); // the summaries and lists of this program come later
    ClearMsg();
}

void LayoutReportColumns() {
    ReportColumns.assign(31, 0);
    ReportColumnStarts.assign(31, 0);
    ReportColumnGaps.assign(31, 0);
    LabelTexts.assign(31, "");
    LabelWidths.assign(31, 0);
    int minGap = optionOr("MNGP", 2);
    if (minGap == 0) minGap = 2;
    int maxGap = optionOr("MXGP", 5);
    if (maxGap == 0) maxGap = 5;
    int minName = optionOr("MINM", 35);
    if (minName > 52) minName = 52;
    const int placeWidth = optionOr("PNML", SysState.LongPlaces != 0 ? 30 : 22);
    RelrEvents = optionOr("EVNT", 0) == 1 ? -1 : 0;
    RelrEventComments = optionOr("PRXC", 0) == 1 ? -1 : 0;
    RelrBlocks.EventComments = RelrEventComments;
    CurPage.LabelCount = 0;
    CurOptions.PlacesBelow = 0;
    const int A = WorkHeader.HighGL, D = WorkHeader.HighLevel;
    const bool freeForm = CurOptions.FreeForm != 0, lifeLine = CurOptions.LifeLine != 0;

    int r = CurPage.TextWidth;
    if (r == 0) r = OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars;

    auto add = [&](int slot) {
        if (CurPage.LabelCount >= 30) return;
        CurPage.LabelCount += 1;
        ReportColumns[static_cast<size_t>(CurPage.LabelCount)] = slot;
    };
    auto gap = [&](int slot) -> int& { return ReportColumnGaps[static_cast<size_t>(slot)]; };
    auto width = [&](int slot) -> int& { return LabelWidths[static_cast<size_t>(slot)]; };
    auto addIds = [&] {
        add(6);
        add(7);
        add(8);
        if (CurOptions.MarriedMode == 1) add(9);
        gap(6) = minGap + 1;
    };

    if (A > 0) {
        add(2);
        width(2) = signedDigits(std::pow(2.0, A + 1) - 1);
    }
    if (A >= 1 && D >= 1 && optionOr("PRNO", 0) == 1) {
        add(25);
        LabelTexts[25] = "RNUM";
        width(25) = 6;
        gap(25) = minGap;
    }
    if (CurOptions.ShowGenLevel != 0 && (A > 0 || D > 0)) {
        add(24);
        width(24) = signedDigits(std::max(A, D));
    }
    if (CurOptions.ShowRelation != 0) add(3);
    if (D >= 1 && CurOptions.Lineage != -1) {
        add(4);
        width(4) = 3 * D - 1;
    }
    if (CurOptions.ShowIds != 0 && (CurOptions.Comments == 0 || freeForm)) addIds();
    if (CurPage.LabelCount > 0) gap(ReportColumns[1]) = 1;
    CurPage.FirstLabel = CurPage.LabelCount;
    add(5);
    gap(5) = minGap + 1;
    width(5) = minName + (CurOptions.Lineage == -1 ? 3 * D : 0) + (freeForm ? 20 : 0);
    if (CurPage.LabelCount == 1) gap(5) = minGap + 1;
    if (!freeForm) {
        if (CurOptions.ShowIds != 0 && CurOptions.Comments != 0) addIds();
        if (lifeLine) {
            add(22);
            add(23);
        } else {
            if (CurOptions.ShowSex) add(10);
            if (CurOptions.AgeMode) add(11);
            if (CurOptions.DateMode) add(12);
            if (CurOptions.PlaceMode) add(13);
            if (CurOptions.MarriedMode) {
                if (CurOptions.DateMode) add(15);
                if (CurOptions.AgeMode) add(18);
                if (CurOptions.PlaceMode) add(16);
            }
            if (CurOptions.DateMode) add(19);
            if (CurOptions.PlaceMode) add(20);
        }
    }

    // Headings and widths from the coded fields.
    for (int slot = 1; slot <= 30; ++slot) {
        if (slot == 25) continue;
        if (gap(slot) == 0) gap(slot) = minGap;
        std::string fcode = slotFields[slot].code;
        if (slot == 24) fcode = A == 0 ? "07002" : (D > 0 ? "07003" : "07001");
        int index = 0;
        FindRptField(fcode, index);
        if (Found == -1) {
            if (width(slot) == 0) width(slot) = FieldEntries[static_cast<size_t>(index)].Width;
            const char part = freeForm ? slotFields[slot].freeForm : slotFields[slot].columnar;
            LabelTexts[static_cast<size_t>(slot)] = fieldPart(index, part);
        }
        if (isPlaceSlot(slot)) width(slot) = placeWidth;
    }

    // Fitting to the room.
    bool idsMoved = false;
    auto measure = [&] {
        int sum = 0;
        for (int i = 1; i <= CurPage.LabelCount; ++i) {
            const int slot = ReportColumns[static_cast<size_t>(i)];
            if (slot >= 1 && gap(slot) >= 1) sum += gap(slot) + columnW(slot);
        }
        return sum - 1;
    };
    auto columnAt = [&](int slot) {
        for (int i = 1; i <= CurPage.LabelCount; ++i)
            if (ReportColumns[static_cast<size_t>(i)] == slot) return i;
        return 0;
    };
    for (;;) {
        LayoutWidth = measure();
        if (LayoutWidth <= r) break;
        if (lifeLine || freeForm || !(CurOptions.DateMode && CurOptions.PlaceMode)) break;
        if (CurOptions.PlacesBelow == 0) {
            CurOptions.PlacesBelow = -1;
            if (int i = columnAt(12)) ReportColumns[static_cast<size_t>(i)] = 14;
            if (int i = columnAt(13)) ReportColumns[static_cast<size_t>(i)] = 0;
            if (int i = columnAt(19)) ReportColumns[static_cast<size_t>(i)] = 21;
            if (int i = columnAt(20)) ReportColumns[static_cast<size_t>(i)] = 0;
            if (CurOptions.MarriedMode != 0) {
                if (int i = columnAt(15)) {
                    ReportColumns[static_cast<size_t>(i)] = 17;
                    if (i + 1 <= CurPage.LabelCount) ReportColumns[static_cast<size_t>(i + 1)] = 0;
                    if (CurOptions.AgeMode != 0 && i + 2 <= CurPage.LabelCount)
                        ReportColumns[static_cast<size_t>(i + 2)] = 0;
                }
            }
            continue;
        }
        if (CurOptions.ShowIds != 0 && !idsMoved) {
            for (int slot : {6, 7, 8, 9}) {
                if (slot == 9 && CurOptions.MarriedMode != 1) continue;
                if (int i = columnAt(slot)) ReportColumns[static_cast<size_t>(i)] = 0;
            }
            width(5) = std::max(width(5), width(6) + width(7) + width(8) + width(9) + 18);
            idsMoved = true;
            continue;
        }
        break;
    }

    const int margins = CurPage.LeftMargin + CurPage.RightMargin;
    if (LayoutWidth > r) {
        if (OutDest.Kind == OutPrinter) {
            MsgValues.Nvar1 = r + margins;
            MsgValues.Nvar2 = LayoutWidth + margins;
            ShowMsg("XXXXM009");
            if (LastReply != answerKey(1)) {
                RetCode = 0;
                return;
            }
        }
        r = LayoutWidth;
        CurPage.TotalWidth = LayoutWidth + margins;
        if (static_cast<int>(LineBuf.size()) < CurPage.TotalWidth)
            LineBuf = padTo(LineBuf, static_cast<size_t>(CurPage.TotalWidth));
    }

    // Spare room.
    if (!freeForm && LayoutWidth < r) {
        const int spare = r - LayoutWidth;
        if (lifeLine) {
            width(23) += spare;
        } else {
            std::vector<int> counted;
            for (int i = std::max(CurPage.FirstLabel, 1); i <= CurPage.LabelCount; ++i) {
                const int slot = ReportColumns[static_cast<size_t>(i)];
                if (slot >= 1 && gap(slot) >= 1 && slot != 7 && slot != 8) counted.push_back(slot);
            }
            if (!counted.empty()) {
                const int n = static_cast<int>(counted.size());
                int q = spare / n, rest = 0;
                if (q < maxGap - minGap)
                    rest = spare % n;
                else
                    q = maxGap - minGap;
                for (int k = 0; k < n; ++k)
                    gap(counted[static_cast<size_t>(k)]) += q + (k < rest ? 1 : 0);
            }
        }
    }

    // Start columns; data centred under a longer heading.
    int e = 0;
    for (int i = 1; i <= CurPage.LabelCount; ++i) {
        const int slot = ReportColumns[static_cast<size_t>(i)];
        if (slot < 1 || gap(slot) < 1) continue;
        const int W = columnW(slot);
        const int start = e + gap(slot) + (W + 1) / 2 - (width(slot) + 1) / 2;
        ReportColumnStarts[static_cast<size_t>(i)] = start;
        e = start + W;
    }

    // Data centred under a longer heading shifts the columns after it; a line that would
    // then pass the room is made wider rather than cut.
    int end = 0;
    for (int i = 1; i <= CurPage.LabelCount; ++i) {
        const int slot = ReportColumns[static_cast<size_t>(i)];
        const int start = ReportColumnStarts[static_cast<size_t>(i)];
        if (slot >= 1 && start > 0) end = std::max(end, start + width(slot) - 1);
    }
    if (!freeForm && end > r) {
        r = end;
        CurPage.TotalWidth = r + margins;
    }
    CurPage.TextWidth = r;
    CurPage.WrapWidth = r;
    if (CurOptions.ShowIds != 0) CurOptions.ShowIds = idsMoved ? 2 : 1;
    RetCode = -1;
}

void BuildTitleLine() {
    const int tw = std::max(CurPage.TextWidth, 0);
    std::string line = space(static_cast<size_t>(tw));
    for (int i = 1; i <= CurPage.LabelCount; ++i) {
        const int slot = ReportColumns[static_cast<size_t>(i)];
        const int start = ReportColumnStarts[static_cast<size_t>(i)];
        if (slot <= 0 || start <= 0) continue;
        const int w = LabelWidths[static_cast<size_t>(slot)];
        const std::string& head = LabelTexts[static_cast<size_t>(slot)];
        const int h = static_cast<int>(head.size());
        if (slot == 23 && CurOptions.LifeLine != 0) {
            setMid(line, start, padTo(numText(TimeLineFirst), 4), 4);
            setMid(line, start + w - 5, rightIn(numText(TimeLineLast), 4), 4);
        }
        if (h > 0 && (i <= CurPage.FirstLabel || CurOptions.FreeForm == 0)) {
            const int at = start + (w + 1) / 2 - (h + 1) / 2;
            if (at > 0) setMid(line, at, head);
        }
    }
    if (!trim(line).empty()) {
        addTitleLine("T00" + rtrim(line));
    }
    RetCode = -1;
}

} // namespace kv
