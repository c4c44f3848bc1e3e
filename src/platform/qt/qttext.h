// Text and alignment at the border between the program's Windows-1252 bytes and Qt.
#pragma once

#include "platform/forms/keys.h"
#include "platform/text.h"

#include <QString>

#include <string>
#include <string_view>

namespace kv {

inline QString qs(std::string_view cp1252) {
    return QString::fromStdString(cp1252ToUtf8(cp1252));
}

// A multi-line box holds its lines ending in CR LF, as the classic box did; Qt's editor ends
// them in LF. The text and the caret positions are turned from one into the other here.
inline std::string editorLines(std::string_view modelText) {
    std::string out;
    out.reserve(modelText.size());
    for (size_t i = 0; i < modelText.size(); ++i)
        if (!(modelText[i] == '\r' && i + 1 < modelText.size() && modelText[i + 1] == '\n'))
            out += modelText[i];
    return out;
}
inline std::string modelLines(std::string_view editorText) {
    std::string out;
    out.reserve(editorText.size());
    for (char c : editorText) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}
// A position in the model's text as a position in the editor's, and back.
inline int editorPos(std::string_view modelText, int pos) {
    int out = pos;
    for (int i = 0; i + 1 < pos && i + 1 < static_cast<int>(modelText.size()); ++i)
        if (modelText[static_cast<size_t>(i)] == '\r' &&
            modelText[static_cast<size_t>(i) + 1] == '\n')
            --out;
    return out;
}
inline int modelPos(std::string_view editorText, int pos) {
    int out = pos;
    for (int i = 0; i < pos && i < static_cast<int>(editorText.size()); ++i)
        if (editorText[static_cast<size_t>(i)] == '\n') ++out;
    return out;
}

// The classic alignment constants as Qt's horizontal alignment.
inline Qt::Alignment alignmentOf(int a) {
    switch (a) {
    case vbRightJustify:
        return Qt::AlignRight;
    case vbCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace kv
