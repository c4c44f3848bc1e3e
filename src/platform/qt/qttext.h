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
