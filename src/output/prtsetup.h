// The printer setup record (128 bytes in the printer definition file) with its field
// encoders, the option bits, and the three symbol-set presets.
#pragma once

#include "platform/recordlayout.h"

#include <string>

namespace kv {

struct PrtSetup {
    std::string Name = std::string(15, ' ');
    std::string Description = std::string(50, ' ');
    std::string Dest = std::string(5, ' '); // "SCRN:", "LPT1:", "FILE "
    int FontSize = 0;
    int FontStyle = 0; // bit 0 bold, bit 1 italic
    std::string SymbolSet = std::string(8, ' ');
    std::string LineSymbols = std::string(12, ' '); // positions 1 to 11
    std::string BoxSymbols = std::string(10, ' ');
    std::string HiBoxSymbols = std::string(10, ' ');
    int PaperWidth = 0; // hundredths of an inch
    int PaperLength = 0;
    int TopMargin = 0;
    int BottomMargin = 0;
    int InsideMargin = 0;
    int OutsideMargin = 0;
    int Options = 0;
};
constexpr int PrtSetupLen = 128;
// clang-format off
inline constexpr RecordField<PrtSetup> PrtSetupFields[] = {
    {&PrtSetup::Name,            0, 15, AsText},
    {&PrtSetup::Description,    15, 50, AsText},
    {&PrtSetup::Dest,           65,  5, AsText},
    {&PrtSetup::FontSize,       70,  2, AsI16},
    {&PrtSetup::FontStyle,      72,  2, AsI16},
    {&PrtSetup::SymbolSet,      74,  8, AsText},
    {&PrtSetup::LineSymbols,    82, 12, AsText},
    {&PrtSetup::BoxSymbols,     94, 10, AsText},
    {&PrtSetup::HiBoxSymbols,  104, 10, AsText},
    {&PrtSetup::PaperWidth,    114,  2, AsI16},
    {&PrtSetup::PaperLength,   116,  2, AsI16},
    {&PrtSetup::TopMargin,     118,  2, AsI16},
    {&PrtSetup::BottomMargin,  120,  2, AsI16},
    {&PrtSetup::InsideMargin,  122,  2, AsI16},
    {&PrtSetup::OutsideMargin, 124,  2, AsI16},
    {&PrtSetup::Options,       126,  2, AsI16},
};
// clang-format on
inline constexpr auto PrtSetupLayout = recordLayout(PrtSetupLen, PrtSetupFields);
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
