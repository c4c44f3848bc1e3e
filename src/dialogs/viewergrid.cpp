// The viewers' grid set-up and place.
#include "dialogs/viewergrid.h"

#include "base/formbits.h"
#include "platform/settings.h"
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

void placeViewer(Form& f, const std::string& section, int belowMain) {
    const char* const App = "QRKWIN";
    int top = 1440, left = 1440;
    if (val(GetSetting(App, section, "Top")) == 0) {
        if (Form* m = mainWindow()) {
            top = m->Top() + belowMain;
            left = m->Left() + (m->Width() - f.Width()) / 2;
        }
        left = std::max(left, 1);
    }
    f.setTop(static_cast<int>(GetSettingInt(App, section, "Top", top)));
    f.setLeft(static_cast<int>(GetSettingInt(App, section, "Left", left)));
}

} // namespace kv
