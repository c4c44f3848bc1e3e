// The printer setup record (128 bytes in the printer definition file) with its field
// encoders, the option bits, and the three symbol-set presets.
#pragma once

#include <string>

namespace kv {

struct PrtSetup {
    std::string Name = std::string(15, ' ');         // 0, 15
    std::string Description = std::string(50, ' ');  // 15, 50
    std::string Dest = std::string(5, ' ');          // 65, 5: "SCRN:", "LPT1:", "FILE "
    int FontSize = 0;                                // 70, 2
    int FontStyle = 0;                               // 72, 2: bit 0 bold, bit 1 italic
    std::string SymbolSet = std::string(8, ' ');     // 74, 8
    std::string LineSymbols = std::string(12, ' ');  // 82, 12: positions 1 to 11
    std::string BoxSymbols = std::string(10, ' ');   // 94, 10
    std::string HiBoxSymbols = std::string(10, ' '); // 104, 10
    int PaperWidth = 0;                              // 114, 2: hundredths of an inch
    int PaperLength = 0;                             // 116, 2
    int TopMargin = 0;                               // 118, 2
    int BottomMargin = 0;                            // 120, 2
    int InsideMargin = 0;                            // 122, 2
    int OutsideMargin = 0;                           // 124, 2
    int Options = 0;                                 // 126, 2
};
constexpr int PrtSetupLen = 128;
PrtSetup decodePrtSetup(const std::string& b);
std::string encodePrtSetup(const PrtSetup& p);

// PrtSetup.Options bits.
constexpr int PrtSingleSide = 1;
constexpr int PrtFormFeed = 2;
constexpr int PrtPageWait = 4;
constexpr int PrtPortrait = 0x10;
constexpr int PrtLandscape = 0x20;

// Writes the set name and the three symbol strings of a preset ("TYPEWRIT", "CP437",
// "CP850"); false, and nothing changed, for any other name.
bool applySymbolPreset(PrtSetup& setup, const std::string& setName);

} // namespace kv
