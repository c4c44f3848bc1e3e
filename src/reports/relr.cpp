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
#include "reports/columnfit.h"
#include "reports/linetext.h"
#include "reports/relsummary.h"
#include "store/workfile.h"

#include <algorithm>
#include <cmath>

namespace kv {

std::vector<int> ReportColumns(SlotCount + 1, 0);
std::vector<int> ReportColumnStarts(SlotCount + 1, 0);
std::vector<int> ReportColumnGaps(SlotCount + 1, 0);
int LayoutWidth = 0;
std::string SummaryCode, ThirdCode;
BlockState RelrBlocks;
int RelrEvents = 0, RelrEventComments = 0;
int ChartBaseId = 0;
int TimeLineFirst = 0, TimeLineLast = 0;

namespace {

const bool registered = (registerStateReset([] {
                             ReportColumns.assign(SlotCount + 1, 0);
                             ReportColumnStarts.assign(SlotCount + 1, 0);
                             ReportColumnGaps.assign(SlotCount + 1, 0);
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
const SlotField slotFields[SlotCount + 1] = {
    {"", ' ', ' '},      {"06010", 'L', 'L'}, {"07011", 'H', 'H'}, {"07004", 'H', 'H'},
    {"07012", 'H', 'H'}, {"01020", 'H', 'H'}, {"01010", 'H', 'H'}, {"01011", 'H', 'H'},
    {"01012", 'H', 'H'}, {"02010", 'H', 'H'}, {"01015", 'H', 'L'}, {"01016", 'H', 'L'},
    {"01030", 'H', 'L'}, {"01032", 'H', 'L'}, {"01034", 'H', 'L'}, {"02020", 'H', 'L'},
    {"02021", 'H', 'L'}, {"02024", 'H', 'L'}, {"02015", 'H', 'L'}, {"01040", 'H', 'L'},
    {"01042", 'H', 'L'}, {"01044", 'H', 'L'}, {"07020", 'H', 'L'}, {"07021", 'H', 'L'},
    {"07001", 'H', 'H'}, {"", ' ', ' '},      {"04001", 'H', 'H'}, {"04014", 'L', 'A'},
    {"04011", 'L', 'A'}, {"04012", 'L', 'H'}, {"04013", 'L', 'L'}};

bool isPlaceSlot(int slot) {
    return slot == SlotBirthPlace || slot == SlotBirthBelow || slot == SlotMarriagePlace ||
           slot == SlotMarriageBelow || slot == SlotDeathPlace || slot == SlotDeathBelow;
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

    ReportColumns.assign(SlotCount + 1, 0);
    ReportColumnStarts.assign(SlotCount + 1, 0);
    ReportColumnGaps.assign(SlotCount + 1, 0);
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
    else if (code == "ASUM")
        PrintGenerationSummary(1);
    else if (code == "DSUM")
        PrintGenerationSummary(2);
    else if (code == "RSUM")
        PrintGenerationSummary(3);
    else if (code == "RELS")
        PrintRelationshipTable();
    else if (code == "ADUP")
        PrintDuplicateList(1);
    else if (code == "DDUP")
        PrintDuplicateList(2);
    ClearMsg();
}

namespace {

// The steps of the column layout, sharing the options they read and the room they fit into.
struct ColumnLayout : ColumnFit {
    ColumnLayout() : ColumnFit(ReportColumns, ReportColumnStarts, ReportColumnGaps) {}
    int minName = 35, placeWidth = 22;
    int A = 0, D = 0; // highest ancestor generation, deepest descendant level

    void addIds() {
        add(SlotId);
        add(SlotFatherId);
        add(SlotMotherId);
        if (CurOptions.MarriedMode == 1) add(SlotSpouseId);
        gap(SlotId) = minGap + 1;
    }

    void readOptions() {
        minGap = optionOr("MNGP", 2);
        if (minGap == 0) minGap = 2;
        maxGap = optionOr("MXGP", 5);
        if (maxGap == 0) maxGap = 5;
        minName = optionOr("MINM", 35);
        if (minName > 52) minName = 52;
        // 0 (as shipped) or no option: 22, or 30 when the family file allows long places.
        placeWidth = optionOr("PNML", 0);
        if (placeWidth <= 0) placeWidth = SysState.LongPlaces != 0 ? 30 : 22;
        RelrEvents = optionOr("EVNT", 0) == 1 ? -1 : 0;
        RelrEventComments = optionOr("PRXC", 0) == 1 ? -1 : 0;
        RelrBlocks.EventComments = RelrEventComments;
        CurPage.LabelCount = 0;
        CurOptions.PlacesBelow = 0;
        A = WorkHeader.HighGL;
        D = WorkHeader.HighLevel;
        freeForm = CurOptions.FreeForm != 0;
        lifeLine = CurOptions.LifeLine != 0;
        room = CurPage.TextWidth;
        if (room == 0) room = OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars;
    }

    // The columns the options ask for, in their order.
    void chooseColumns() {
        if (A > 0) {
            add(SlotAhnentafel);
            slotWidth(SlotAhnentafel) = signedDigits(std::pow(2.0, A + 1) - 1);
        }
        if (A >= 1 && D >= 1 && optionOr("PRNO", 0) == 1) {
            add(SlotRelationNumber);
            LabelTexts[SlotRelationNumber] = "RNUM";
            slotWidth(SlotRelationNumber) = 6;
            gap(SlotRelationNumber) = minGap;
        }
        if (CurOptions.ShowGenLevel != 0 && (A > 0 || D > 0)) {
            add(SlotGeneration);
            slotWidth(SlotGeneration) = signedDigits(std::max(A, D));
        }
        if (CurOptions.ShowRelation != 0) add(SlotRelation);
        if (D >= 1 && CurOptions.Lineage != -1) {
            add(SlotLineage);
            slotWidth(SlotLineage) = 3 * D - 1;
        }
        if (CurOptions.ShowIds != 0 && (CurOptions.Comments == 0 || freeForm)) addIds();
        if (CurPage.LabelCount > 0) gap(column(1)) = 1;
        CurPage.FirstLabel = CurPage.LabelCount;
        add(SlotName);
        gap(SlotName) = minGap + 1;
        slotWidth(SlotName) = minName + (CurOptions.Lineage == -1 ? 3 * D : 0) + (freeForm ? 20 : 0);
        if (CurPage.LabelCount == 1) gap(SlotName) = minGap + 1;
        if (freeForm) return;
        if (CurOptions.ShowIds != 0 && CurOptions.Comments != 0) addIds();
        if (lifeLine) {
            add(SlotLifeYears);
            add(SlotLifeBar);
            return;
        }
        if (CurOptions.ShowSex) add(SlotSex);
        if (CurOptions.AgeMode) add(SlotAge);
        if (CurOptions.DateMode) add(SlotBirthDate);
        if (CurOptions.PlaceMode) add(SlotBirthPlace);
        if (CurOptions.MarriedMode) {
            if (CurOptions.DateMode) add(SlotMarriageDate);
            if (CurOptions.AgeMode) add(SlotMarriageYears);
            if (CurOptions.PlaceMode) add(SlotMarriagePlace);
        }
        if (CurOptions.DateMode) add(SlotDeathDate);
        if (CurOptions.PlaceMode) add(SlotDeathPlace);
    }

    // Headings and widths from the coded fields.
    void headings() {
        for (int slot = 1; slot <= SlotCount; ++slot) {
            if (slot == SlotRelationNumber) continue;
            if (gap(slot) == 0) gap(slot) = minGap;
            std::string fcode = slotFields[slot].code;
            if (slot == SlotGeneration) fcode = A == 0 ? "07002" : (D > 0 ? "07003" : "07001");
            int index = 0;
            FindRptField(fcode, index);
            if (Found == -1) {
                if (slotWidth(slot) == 0) slotWidth(slot) = FieldEntries[static_cast<size_t>(index)].Width;
                const char part = freeForm ? slotFields[slot].freeForm : slotFields[slot].columnar;
                LabelTexts[static_cast<size_t>(slot)] = fieldPart(index, part);
            }
            if (isPlaceSlot(slot)) slotWidth(slot) = placeWidth;
        }
    }

    // Fitting to the room: places below their dates first, then the ids under the name.
    void fitToRoom() {
        for (;;) {
            width = LayoutWidth = measure();
            if (LayoutWidth <= room) break;
            if (lifeLine || freeForm || !(CurOptions.DateMode && CurOptions.PlaceMode)) break;
            if (CurOptions.PlacesBelow == 0) {
                movePlacesBelow(CurOptions.MarriedMode != 0, CurOptions.AgeMode != 0);
                continue;
            }
            if (CurOptions.ShowIds != 0 && !idsMoved) {
                moveIdsBelow(true, CurOptions.MarriedMode == 1, true);
                continue;
            }
            break;
        }
    }
};

} // namespace

void LayoutReportColumns() {
    ReportColumns.assign(SlotCount + 1, 0);
    ReportColumnStarts.assign(SlotCount + 1, 0);
    ReportColumnGaps.assign(SlotCount + 1, 0);
    LabelTexts.assign(SlotCount + 1, "");
    LabelWidths.assign(SlotCount + 1, 0);
    ColumnLayout L;
    L.readOptions();
    L.chooseColumns();
    L.headings();
    L.fitToRoom();
    if (!L.acceptWidth()) {
        RetCode = 0;
        return;
    }
    L.shareSpareRoom();
    L.placeColumns();
    CurPage.TextWidth = L.room;
    CurPage.WrapWidth = L.room;
    if (CurOptions.ShowIds != 0) CurOptions.ShowIds = L.idsMoved ? 2 : 1;
    RetCode = -1;
}

void BuildTitleLine() {
    buildColumnTitleLine(ReportColumns, ReportColumnStarts, TimeLineFirst, TimeLineLast);
}

} // namespace kv
