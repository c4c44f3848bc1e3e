// The column layout of the person list: which field slots stand in the line, in which order,
// with which headings and widths, fitted to the page by the fitting steps it shares with the
// relationship report.
#include "base/state.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/text.h"
#include "reports/columnfit.h"
#include "reports/listprog.h"
#include "store/indexfile.h"

#include <algorithm>

namespace kv {

int IndexOrder = 0;
int ListPPID = 0, ListEvents = 0, ListSoundex = 0;

namespace {

const bool registered = (registerStateReset([] {
                             IndexOrder = 0;
                             ListPPID = ListEvents = ListSoundex = 0;
                         }),
                         true);

// The coded field of each slot and the part of its text the heading takes in columnar and
// LifeLine form and in free form.
struct SlotField {
    const char* code;
    char columnar, freeForm;
};
const SlotField slotFields[ListSlotCount + 1] = {
    {"", ' ', ' '},      {"06010", 'H', 'H'}, {"07015", 'H', 'H'}, {"07004", 'H', 'H'},
    {"07012", 'H', 'H'}, {"01020", 'H', 'H'}, {"01010", 'H', 'H'}, {"01011", 'H', 'H'},
    {"01012", 'H', 'H'}, {"02010", 'H', 'H'}, {"01015", 'H', 'L'}, {"01016", 'H', 'L'},
    {"01030", 'H', 'L'}, {"01032", 'H', 'L'}, {"01034", 'H', 'L'}, {"02020", 'H', 'L'},
    {"02021", 'H', 'L'}, {"02024", 'H', 'L'}, {"02015", 'H', 'L'}, {"01040", 'H', 'L'},
    {"01042", 'H', 'L'}, {"01044", 'H', 'L'}, {"07020", 'H', 'L'}, {"07021", 'H', 'L'},
    {"07015", 'H', 'L'}, {"07003", 'H', 'H'}, {"01027", 'A', 'L'}, {"03030", 'L', 'L'},
    {"03031", 'L', 'L'}, {"", ' ', ' '},      {"04001", 'H', 'H'}, {"04014", 'L', 'A'},
    {"04011", 'L', 'A'}, {"04012", 'L', 'A'}, {"04013", 'L', 'H'}};

bool isPlaceSlot(int slot) {
    return slot == 13 || slot == 14 || slot == 16 || slot == 17 || slot == 20 || slot == 21;
}

int optionOr(const char* code, int fallback, bool& found) {
    int v = 0;
    GetRptOption(code, v);
    found = Found == -1;
    return found ? v : fallback;
}

} // namespace

void LayoutListColumns() {
    ListColumns.assign(ListSlotCount + 1, 0);
    ListColumnStarts.assign(ListSlotCount + 1, 0);
    ListColumnGaps.assign(ListSlotCount + 1, 0);
    LabelTexts.assign(ListSlotCount + 1, "");
    LabelWidths.assign(ListSlotCount + 1, 0);
    ColumnFit L(ListColumns, ListColumnStarts, ListColumnGaps);
    bool found = false;
    L.minGap = optionOr("MNGP", 2, found);
    if (L.minGap == 0) L.minGap = 2;
    L.maxGap = optionOr("MXGP", 5, found);
    if (L.maxGap == 0) L.maxGap = 5;
    int minName = std::min(optionOr("MINM", 35, found), 52);
    // A place width of 0 takes the field's width byte.
    const int placeOption = optionOr("PNML", SysState.LongPlaces != 0 ? 30 : 22, found);
    ListPPID = CurOptions.ShowIds != 0 && rptOption("PPID") == 1 ? -1 : 0;
    ListEvents = rptOption("EVNT") == 1 ? -1 : 0;
    ListBlocks.EventComments = rptOption("PRXC") == 1 ? -1 : 0;
    ListSoundex = rptOption("SNDX") == 1 ? -1 : 0;
    const bool children = rptOption("#CH") == 1;
    RetCode = 0;
    CurPage.LabelCount = 0;
    CurOptions.PlacesBelow = 0;
    L.freeForm = CurOptions.FreeForm != 0;
    L.lifeLine = CurOptions.LifeLine != 0;
    L.room = CurPage.TextWidth;
    if (L.room == 0) L.room = OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars;

    // The column list.
    const int F = KeyCount >= 1 ? (IndexKeys[1] & 0xFFFF) / 256 : 0;
    const int nameForm = SysState.IndexOptions & 3;
    int keySlot = 0;
    bool soundexPlaced = false;
    if (CurOptions.ShowRelation != 0) L.add(3);
    if (IndexOrder != 0) {
        if (F == 9) IndexOrder = 0; // sorted by record id: the ids stand before the name
    }
    if (IndexOrder != 0) {
        if ((F == 6 || F == 7) && nameForm > 1) {
            L.add(24);
            soundexPlaced = true;
        }
        static const int keySlots[10] = {0, 0, 0, 12, 15, 19, 13, 20, 10, 0};
        if (F >= 3 && F <= 8) {
            keySlot = keySlots[F];
            L.add(keySlot);
        }
    }
    const bool idsFirst = CurOptions.ShowIds != 0 && (L.freeForm || IndexOrder == 0);
    if (idsFirst) {
        L.add(6);
        L.gap(6) = L.minGap + 1;
        if (CurOptions.MarriedMode != 0) L.add(9);
        if (ListPPID) {
            L.add(7);
            L.add(8);
        }
    }
    if (IndexOrder != 0 && nameForm > 1 && F == 1) {
        L.add(24);
        soundexPlaced = true;
    }
    if (CurPage.LabelCount > 0) L.gap(L.column(1)) = 1;
    CurPage.FirstLabel = CurPage.LabelCount;
    if (minName > 0 || L.freeForm) {
        L.add(5);
        L.gap(5) = L.minGap + 1;
        L.slotWidth(5) = L.freeForm ? 52 : minName;
    }
    bool idsAfter = false;
    if (!L.freeForm) {
        if (ListSoundex && !soundexPlaced) L.add(24);
        if (IndexOrder != 0 && CurOptions.ShowIds != 0) {
            idsAfter = true;
            L.add(6);
            if (ListPPID) {
                L.add(7);
                L.add(8);
            }
            if (CurOptions.MarriedMode & 1) L.add(9);
        }
        if (L.lifeLine) {
            L.add(22);
            L.add(23);
        } else {
            if (CurOptions.ShowSex != 0 && keySlot != 10) L.add(10);
            if (children) L.add(26);
            if (CurOptions.AgeMode != 0) L.add(11);
            if (CurOptions.DateMode != 0) {
                if (keySlot != 12) L.add(12);
                if (CurOptions.MarriedMode != 0) {
                    if (keySlot != 15) L.add(15);
                    if (CurOptions.AgeMode != 0) L.add(18);
                }
                if (keySlot != 19) L.add(19);
            }
            if (CurOptions.PlaceMode != 0) {
                if (keySlot != 13) L.add(13);
                if (CurOptions.MarriedMode != 0) L.add(16);
                if (keySlot != 20) L.add(20);
            }
        }
    }

    // Headings and widths from the coded fields.
    for (int slot = 1; slot <= ListSlotCount; ++slot) {
        if (L.gap(slot) == 0) L.gap(slot) = L.minGap;
        if (isPlaceSlot(slot) && placeOption > 0) L.slotWidth(slot) = placeOption;
        const char* code = slot == 29 ? (L.freeForm ? "01027" : "") : slotFields[slot].code;
        if (*code == 0) continue;
        int index = 0;
        FindRptField(code, index);
        if (Found != -1) continue;
        if (L.slotWidth(slot) == 0) L.slotWidth(slot) = FieldEntries[static_cast<size_t>(index)].Width;
        const char part = slot == 29    ? 'H'
                          : L.freeForm ? slotFields[slot].freeForm
                                       : slotFields[slot].columnar;
        LabelTexts[static_cast<size_t>(slot)] = fieldPart(index, part);
    }

    // Fitting: places under their dates first, then the ids onto a line of their own.
    for (;;) {
        L.width = L.measure();
        if (L.width <= L.room) break;
        if (L.lifeLine || L.freeForm || !(CurOptions.DateMode && CurOptions.PlaceMode)) break;
        if (CurOptions.PlacesBelow == 0 && L.columnAt(12) >= 3 && L.columnAt(19) >= 3) {
            L.movePlacesBelow(CurOptions.MarriedMode != 0, CurOptions.AgeMode != 0);
            continue;
        }
        if (CurOptions.PlacesBelow == -1 && idsAfter && !L.idsMoved) {
            L.moveIdsBelow(ListPPID != 0, (CurOptions.MarriedMode & 1) != 0,
                           CurOptions.MarriedMode != 0);
            continue;
        }
        break;
    }
    if (!L.acceptWidth()) return;
    L.shareSpareRoom();
    L.placeColumns();
    CurPage.TextWidth = L.room;
    CurPage.WrapWidth = L.room;
    if (CurOptions.ShowIds != 0) CurOptions.ShowIds = L.idsMoved ? 2 : 1;
    RetCode = -1;
}

} // namespace kv
