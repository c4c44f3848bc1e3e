// What the system table viewer and the message viewer share: a read-only grid set up column
// by column from a layout.
#pragma once

#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {

struct GridColumn {
    std::string heading;
    int width;     // twips
    int alignment; // vbLeftJustify, vbCenter, vbRightJustify
};

// Rows (with the heading row), the columns from 1 on after a numbered column 0 of the given
// width, their headings and alignments.
void setUpViewerGrid(Grid& g, int rows, int numberWidth, int numberAlign,
                     const std::vector<GridColumn>& columns);

} // namespace kv
