// The viewers' grid set-up.
#include "dialogs/viewergrid.h"

#include "platform/text.h"

#include <algorithm>

namespace kv {

void setUpViewerGrid(Grid& g, int rows, int numberWidth, int numberAlign,
                     const std::vector<GridColumn>& columns) {
    g.setEnabled(false);
    g.setCols(static_cast<int>(columns.size()) + 1);
    g.setRows(std::max(rows, 1));
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setColWidth(0, numberWidth);
    g.setFixedAlignment(0, numberAlign);
    for (size_t i = 0; i < columns.size(); ++i) {
        const int c = static_cast<int>(i) + 1;
        g.setColWidth(c, std::max(columns[i].width, 100));
        g.setColAlignment(c, columns[i].alignment);
        g.setFixedAlignment(c, columns[i].alignment);
        g.setTextMatrix(0, c, columns[i].heading);
    }
    for (int r = 1; r < g.Rows(); ++r) {
        g.setTextMatrix(r, 0, numText(r));
        for (int c = 1; c < g.Cols(); ++c)
            g.setTextMatrix(r, c, "");
    }
}

} // namespace kv
