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
    return slot == ListSlotBirthPlace || slot == ListSlotBirthBelow ||
           slot == ListSlotMarriagePlace || slot == ListSlotMarriageBelow ||
           slot == ListSlotDeathPlace || slot == ListSlotDeathBelow;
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
    if (CurOptions.ShowRelation != 0) L.add(ListSlotRelation);
    if (IndexOrder != 0) {
        if (F == 9) IndexOrder = 0; // sorted by record id: the ids stand before the name
    }
    if (IndexOrder != 0) {
        if ((F == 6 || F == 7) && nameForm > 1) {
            L.add(ListSlotSoundex);
            soundexPlaced = true;
        }
        static const int keySlots[10] = {0,
                                         0,
                                         0,
                                         ListSlotBirthDate,
                                         ListSlotMarriageDate,
                                         ListSlotDeathDate,
                                         ListSlotBirthPlace,
                                         ListSlotDeathPlace,
                                         ListSlotSex,
                                         0};
        if (F >= 3 && F <= 8) {
            keySlot = keySlots[F];
            L.add(keySlot);
        }
    }
    const bool idsFirst = CurOptions.ShowIds != 0 && (L.freeForm || IndexOrder == 0);
    if (idsFirst) {
        L.add(ListSlotId);
        L.gap(ListSlotId) = L.minGap + 1;
        if (CurOptions.MarriedMode != 0) L.add(ListSlotSpouseId);
        if (ListPPID) {
            L.add(ListSlotFatherId);
            L.add(ListSlotMotherId);
        }
    }
    if (IndexOrder != 0 && nameForm > 1 && F == 1) {
        L.add(ListSlotSoundex);
        soundexPlaced = true;
    }
    if (CurPage.LabelCount > 0) L.gap(L.column(1)) = 1;
    CurPage.FirstLabel = CurPage.LabelCount;
    if (minName > 0 || L.freeForm) {
        L.add(ListSlotName);
        L.gap(ListSlotName) = L.minGap + 1;
        L.slotWidth(ListSlotName) = L.freeForm ? 52 : minName;
    }
    bool idsAfter = false;
    if (!L.freeForm) {
        if (ListSoundex && !soundexPlaced) L.add(ListSlotSoundex);
        if (IndexOrder != 0 && CurOptions.ShowIds != 0) {
            idsAfter = true;
            L.add(ListSlotId);
            if (ListPPID) {
                L.add(ListSlotFatherId);
                L.add(ListSlotMotherId);
            }
            if (CurOptions.MarriedMode & 1) L.add(ListSlotSpouseId);
        }
        if (L.lifeLine) {
            L.add(ListSlotLifeYears);
            L.add(ListSlotLifeBar);
        } else {
            if (CurOptions.ShowSex != 0 && keySlot != ListSlotSex) L.add(ListSlotSex);
            if (children) L.add(ListSlotChildren);
            if (CurOptions.AgeMode != 0) L.add(ListSlotAge);
            if (CurOptions.DateMode != 0) {
                if (keySlot != ListSlotBirthDate) L.add(ListSlotBirthDate);
                if (CurOptions.MarriedMode != 0) {
                    if (keySlot != ListSlotMarriageDate) L.add(ListSlotMarriageDate);
                    if (CurOptions.AgeMode != 0) L.add(ListSlotMarriageYears);
                }
                if (keySlot != ListSlotDeathDate) L.add(ListSlotDeathDate);
            }
            if (CurOptions.PlaceMode != 0) {
                if (keySlot != ListSlotBirthPlace) L.add(ListSlotBirthPlace);
                if (CurOptions.MarriedMode != 0) L.add(ListSlotMarriagePlace);
                if (keySlot != ListSlotDeathPlace) L.add(ListSlotDeathPlace);
            }
        }
    }

    // Headings and widths from the coded fields.
    for (int slot = 1; slot <= ListSlotCount; ++slot) {
        if (L.gap(slot) == 0) L.gap(slot) = L.minGap;
        if (isPlaceSlot(slot) && placeOption > 0) L.slotWidth(slot) = placeOption;
        const char* code =
            slot == ListSlotChildrenPlural ? (L.freeForm ? "01027" : "") : slotFields[slot].code;
        if (*code == 0) continue;
        int index = 0;
        FindRptField(code, index);
        if (Found != -1) continue;
        if (L.slotWidth(slot) == 0)
            L.slotWidth(slot) = FieldEntries[static_cast<size_t>(index)].Width;
        const char part = slot == ListSlotChildrenPlural ? 'H'
                          : L.freeForm                   ? slotFields[slot].freeForm
                                                         : slotFields[slot].columnar;
        LabelTexts[static_cast<size_t>(slot)] = fieldPart(index, part);
    }

    // Fitting: places under their dates first, then the ids onto a line of their own.
    for (;;) {
        L.width = L.measure();
        if (L.width <= L.room) break;
        if (L.lifeLine || L.freeForm || !(CurOptions.DateMode && CurOptions.PlaceMode)) break;
        if (CurOptions.PlacesBelow == 0 && L.columnAt(ListSlotBirthDate) >= 3 &&
            L.columnAt(ListSlotDeathDate) >= 3) {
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
