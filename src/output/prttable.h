// The printer table report PRTC: the default printer setup, then the current setup or every
// setup with its destination, device, font, paper, margins, options and symbol codes.
#pragma once

#include <string>

namespace kv {

// "PRINT" prints the report; any other word shows the run form with the setup PRTC.
void RunPrinterTable(const std::string& request);
void PrintPrinterTable();
// The decimal codes of the n characters that follow the first (whose code is n), separated
// by commas, in a text of 124 characters.
std::string CodeListText(const std::string& counted);

} // namespace kv
