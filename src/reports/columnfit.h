// Fitting a report's columns to the page, shared by the relationship report and the person
// list, whose field slots 3 to 23 mean the same: a column list of slots with a gap per slot,
// the line measured with data centred under longer headings, places moved under their
// dates and ids onto a line of their own when the page is narrow, the question when the
// line is still too wide for the printer, spare room spread over the gaps (or given to the
// LifeLine bar), and the start of each column.
#pragma once

#include <cstddef>
#include <vector>

namespace kv {

struct ColumnFit {
    ColumnFit(std::vector<int>& columns, std::vector<int>& starts, std::vector<int>& gaps)
        : columns_(columns), starts_(starts), gaps_(gaps) {}

    int minGap = 2, maxGap = 5;
    bool freeForm = false, lifeLine = false, idsMoved = false;
    int room = 0;    // the text width the line must fit
    int margins = 0; // both margins of the printer setup
    int width = 0;   // of the line as last measured

    int& gap(int slot) { return gaps_[static_cast<std::size_t>(slot)]; }
    int& column(int i) { return columns_[static_cast<std::size_t>(i)]; }
    static int& slotWidth(int slot);

    // Appends a slot to the column list (PageState.LabelCount).
    void add(int slot);
    // List index of a slot, 0 when not there.
    int columnAt(int slot);
    // The width of the laid-out line: data centred under a longer heading shifts the columns
    // after it, so every shift but the last column's counts.
    int measure();
    // Places under their dates: slots 14, 17 and 21 take the places of 13, 16 and 20 on a
    // second line; the marriage's years leave with its place when ageMode is on.
    void movePlacesBelow(bool marriages, bool ageMode);
    // The ids onto a line of their own under the name: the person's id, the parents' ids
    // (parents), the spouse's id (spouse); the name column widens to hold them.
    void moveIdsBelow(bool parents, bool spouse, bool spouseWidth);
    // A line still too wide: asked on a printer (XXXXM009), then made as wide as it needs.
    // False when declined.
    bool acceptWidth();
    // Spare room goes to the LifeLine bar, or to the gaps from the column before the name on
    // (the parents' ids excepted).
    void shareSpareRoom();
    // Start columns; a line that then passes the room is made wider rather than cut.
    void placeColumns();

  private:
    std::vector<int>& columns_;
    std::vector<int>& starts_;
    std::vector<int>& gaps_;
};

// The column heading line of a column layout, as title line "T00": each heading centred
// over its column (only the leading columns' in free form), with the time line's years at
// the ends of a LifeLine bar.
void buildColumnTitleLine(const std::vector<int>& columns, const std::vector<int>& starts,
                          int lifeFirst, int lifeLast);

} // namespace kv
