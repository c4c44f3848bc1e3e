// Layouts the update and spouse forms share: their rows of five buttons, 1460 twips apart
// inside their frame, and their data boxes in rows 330 twips apart with a label to the left.
#pragma once

#include "platform/forms/forms.h"

#include <span>

namespace kv {

inline void layButtonRow(ControlArray<CommandButton>& row, Frame& frame, int top, int height,
                         const char* const* captions = nullptr) {
    for (int i = 1; i <= 5; ++i) {
        CommandButton& b = row[i];
        b.setContainer(&frame);
        b.Move(120 + (i - 1) * 1460, top, 1340, height);
        if (captions) b.setCaption(captions[i]);
    }
}

// A data box: its index, label, row, label left, box left and box width.
struct LabelledBox {
    int n;
    const char* label;
    int row, labelLeft, left, width;
};

// Places each box in the frame at its row, in tab order by index, and its label (where the form
// has one for that index) from labelLeft up to the box.
inline void layLabelledBoxes(ControlArray<TextBox>& boxes, ControlArray<Label>& labels,
                             Frame& frame, std::span<const LabelledBox> layout) {
    for (const LabelledBox& b : layout) {
        const int top = 150 + b.row * 330;
        TextBox& t = boxes[b.n];
        t.setContainer(&frame);
        t.Move(b.left, top, b.width, 300);
        t.setTabIndex(b.n);
        if (labels.has(b.n)) {
            Label& l = labels[b.n];
            l.setContainer(&frame);
            l.setCaption(b.label);
            l.Move(b.labelLeft, top + 30, b.left - b.labelLeft - 60, 255);
        }
    }
}

} // namespace kv
