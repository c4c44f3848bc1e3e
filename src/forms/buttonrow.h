// The update and spouse forms' rows of five buttons, 1460 twips apart inside their frame.
#pragma once

#include "platform/forms/forms.h"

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

} // namespace kv
