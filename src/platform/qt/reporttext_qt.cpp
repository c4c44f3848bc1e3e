// Conversion of report text for the Qt widgets.
#include "platform/qt/reporttext_qt.h"

#include "platform/printer.h"

namespace kv {

QString reportTextQt(const std::string& text, bool boxDrawing) {
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        out += printerTextUtf8(std::string_view(text).substr(start, i - start), boxDrawing);
        if (i == text.size()) break;
        out += '\n';
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return QString::fromStdString(out);
}

} // namespace kv
