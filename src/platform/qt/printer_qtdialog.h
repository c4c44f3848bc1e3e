// The printer choice dialog of the Qt printer: a device among the system's printers and
// "PDF file", with the file to write for the latter.
#pragma once

#include "platform/printer.h"

#include <optional>
#include <string>
#include <vector>

namespace kv {

// Object names of the dialog's widgets, for tests that drive it.
inline constexpr const char* kPrinterDialogName = "printerDialog";
inline constexpr const char* kPrinterListName = "printerList";
inline constexpr const char* kPdfFileName = "pdfFile";

// Modal; starts at the current choice; nothing on Cancel. File names are classic paths.
std::optional<PrinterChoice> runPrinterDialog(const std::vector<std::string>& devices,
                                              const PrinterChoice& current);

// Asks for the PDF file to write when none was chosen; empty on Cancel. Classic path.
std::string askPdfFile(const std::string& proposed);

} // namespace kv
