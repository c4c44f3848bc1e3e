// Report text as the Qt widgets show it: Windows-1252 bytes, with bytes 176 to 223 as the
// code page 437 box-drawing characters when asked, lines ending in CR LF, CR or LF.
#pragma once

#include <QString>

#include <string>

namespace kv {

QString reportTextQt(const std::string& text, bool boxDrawing);

} // namespace kv
