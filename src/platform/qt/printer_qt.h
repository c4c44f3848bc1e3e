// The Qt printer: prints through QPrinter to the system's printers or to a PDF file, and
// measures with the real fonts ("MS LineDraw" and "Courier New" as DejaVu Sans Mono, a
// font the system lacks as DejaVu Sans). A QGuiApplication must exist before it is made.
#pragma once

#include "platform/printer.h"

#include <memory>

namespace kv {

// The backend for setPrinterBackend. Its first device is the system's default printer, or
// kPdfDevice where there is none.
std::unique_ptr<PrinterBackend> makeQtPrinter();

} // namespace kv
