// Fitting a report's columns to the page.
#include "reports/columnfit.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/labels.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/rptoptions.h"
#include "platform/text.h"
#include "reports/linetext.h"
#include "reports/listprog.h"
#include "reports/relr.h"

#include <algorithm>

namespace kv {

namespace {

// The slots both layouts share: the relationship report's names, which the person list's
// slots have the same numbers as.
enum : int {
    Name = SlotName,
    Id = SlotId,
    FatherId = SlotFatherId,
    MotherId = SlotMotherId,
    SpouseId = SlotSpouseId,
    BirthDate = SlotBirthDate,
    BirthPlace = SlotBirthPlace,
    BirthBelow = SlotBirthBelow,
    MarriageDate = SlotMarriageDate,
    MarriagePlace = SlotMarriagePlace,
    MarriageBelow = SlotMarriageBelow,
    MarriageYears = SlotMarriageYears,
    DeathDate = SlotDeathDate,
    DeathPlace = SlotDeathPlace,
    DeathBelow = SlotDeathBelow,
    LifeBar = SlotLifeBar,
};
constexpr bool same(int a, int b) {
    return a == b;
}
static_assert(same(ListSlotName, SlotName) && same(ListSlotId, SlotId) &&
              same(ListSlotFatherId, SlotFatherId) && same(ListSlotMotherId, SlotMotherId) &&
              same(ListSlotSpouseId, SlotSpouseId) && same(ListSlotBirthDate, SlotBirthDate) &&
              same(ListSlotBirthPlace, SlotBirthPlace) &&
              same(ListSlotBirthBelow, SlotBirthBelow) &&
              same(ListSlotMarriageDate, SlotMarriageDate) &&
              same(ListSlotMarriagePlace, SlotMarriagePlace) &&
              same(ListSlotMarriageBelow, SlotMarriageBelow) &&
              same(ListSlotMarriageYears, SlotMarriageYears) &&
              same(ListSlotDeathDate, SlotDeathDate) && same(ListSlotDeathPlace, SlotDeathPlace) &&
              same(ListSlotDeathBelow, SlotDeathBelow) && same(ListSlotLifeBar, SlotLifeBar));

int columnW(int slot) {
    return std::max(LabelWidths[static_cast<size_t>(slot)],
                    static_cast<int>(LabelTexts[static_cast<size_t>(slot)].size()));
}

} // namespace

int& ColumnFit::slotWidth(int slot) {
    return LabelWidths[static_cast<size_t>(slot)];
}

void ColumnFit::add(int slot) {
    if (CurPage.LabelCount + 1 >= static_cast<int>(columns_.size())) return;
    CurPage.LabelCount += 1;
    column(CurPage.LabelCount) = slot;
}

int ColumnFit::columnAt(int slot) {
    for (int i = 1; i <= CurPage.LabelCount; ++i)
        if (column(i) == slot) return i;
    return 0;
}

int ColumnFit::measure() {
    int sum = 0, lastShift = 0;
    for (int i = 1; i <= CurPage.LabelCount; ++i) {
        const int slot = column(i);
        if (slot < 1 || gap(slot) < 1) continue;
        const int W = columnW(slot);
        lastShift = (W + 1) / 2 - (slotWidth(slot) + 1) / 2;
        sum += gap(slot) + W + lastShift;
    }
    return sum - lastShift - 1;
}

void ColumnFit::movePlacesBelow(bool marriages, bool ageMode) {
    CurOptions.PlacesBelow = -1;
    auto replace = [&](int from, int to) {
        if (int i = columnAt(from)) column(i) = to;
    };
    replace(BirthDate, BirthBelow);
    replace(BirthPlace, 0);
    replace(DeathDate, DeathBelow);
    replace(DeathPlace, 0);
    if (!marriages || !columnAt(MarriageDate)) return;
    replace(MarriageDate, MarriageBelow);
    replace(MarriagePlace, 0);
    if (ageMode) replace(MarriageYears, 0);
}

void ColumnFit::moveIdsBelow(bool parents, bool spouse, bool spouseWidth) {
    int ids = slotWidth(Id) + 18;
    if (int i = columnAt(Id)) column(i) = 0;
    if (parents) {
        for (int slot : {FatherId, MotherId})
            if (int i = columnAt(slot)) column(i) = 0;
        ids += slotWidth(FatherId) + slotWidth(MotherId);
    }
    if (spouse)
        if (int i = columnAt(SpouseId)) column(i) = 0;
    if (spouseWidth) ids += slotWidth(SpouseId);
    slotWidth(Name) = std::max(slotWidth(Name), ids);
    idsMoved = true;
}

bool ColumnFit::acceptWidth() {
    // Both margins of the printer setup: no page has begun, so Left and RightMargin are
    // not set yet.
    margins = CurPage.InsideChars + CurPage.OutsideChars;
    if (width <= room) return true;
    if (OutDest.Kind == OutPrinter) {
        MsgValues.Nvar1 = room + margins;
        MsgValues.Nvar2 = width + margins;
        ShowMsg("XXXXM009");
        if (LastReply != answerKey(1)) return false;
    }
    room = width;
    CurPage.TotalWidth = width + margins;
    if (static_cast<int>(LineBuf.size()) < CurPage.TotalWidth)
        LineBuf = padTo(LineBuf, static_cast<size_t>(CurPage.TotalWidth));
    return true;
}

void ColumnFit::shareSpareRoom() {
    if (freeForm || width >= room) return;
    const int spare = room - width;
    if (lifeLine) {
        slotWidth(LifeBar) += spare;
        return;
    }
    std::vector<int> counted;
    for (int i = std::max(CurPage.FirstLabel, 1); i <= CurPage.LabelCount; ++i) {
        const int slot = column(i);
        if (slot >= 1 && gap(slot) >= 1 && slot != FatherId && slot != MotherId)
            counted.push_back(slot);
    }
    if (counted.empty()) return;
    const int n = static_cast<int>(counted.size());
    int q = spare / n, rest = 0;
    if (q < maxGap - minGap)
        rest = spare % n;
    else
        q = maxGap - minGap;
    for (int k = 0; k < n; ++k)
        gap(counted[static_cast<size_t>(k)]) += q + (k < rest ? 1 : 0);
}

void ColumnFit::placeColumns() {
    int e = 0;
    for (int i = 1; i <= CurPage.LabelCount; ++i) {
        const int slot = column(i);
        if (slot < 1 || gap(slot) < 1) continue;
        const int W = columnW(slot);
        const int start = e + gap(slot) + (W + 1) / 2 - (slotWidth(slot) + 1) / 2;
        starts_[static_cast<size_t>(i)] = start;
        e = start + W;
    }
    int end = 0;
    for (int i = 1; i <= CurPage.LabelCount; ++i) {
        const int slot = column(i);
        const int start = starts_[static_cast<size_t>(i)];
        if (slot >= 1 && start > 0) end = std::max(end, start + slotWidth(slot) - 1);
    }
    if (!freeForm && end > room) {
        room = end;
        CurPage.TotalWidth = room + margins;
    }
}

void buildColumnTitleLine(const std::vector<int>& columns, const std::vector<int>& starts,
                          int lifeFirst, int lifeLast) {
    const int tw = std::max(CurPage.TextWidth, 0);
    std::string line = space(static_cast<size_t>(tw));
    for (int i = 1; i <= CurPage.LabelCount && i < static_cast<int>(columns.size()); ++i) {
        const int slot = columns[static_cast<size_t>(i)];
        const int start = starts[static_cast<size_t>(i)];
        if (slot <= 0 || start <= 0) continue;
        const int w = LabelWidths[static_cast<size_t>(slot)];
        const std::string& head = LabelTexts[static_cast<size_t>(slot)];
        const int h = static_cast<int>(head.size());
        if (slot == LifeBar && CurOptions.LifeLine != 0) {
            setMid(line, start, padTo(numText(lifeFirst), 4), 4);
            setMid(line, start + w - 5, rightIn(numText(lifeLast), 4), 4);
        }
        if (h > 0 && (i <= CurPage.FirstLabel || CurOptions.FreeForm == 0)) {
            const int at = start + (w + 1) / 2 - (h + 1) / 2;
            if (at > 0) setMid(line, at, head);
        }
    }
    if (!trim(line).empty()) addTitleLine("T00" + rtrim(line));
    RetCode = -1;
}

} // namespace kv
