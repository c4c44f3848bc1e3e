// The printer setup record through its field table, and the symbol-set presets.
#include "output/prtsetup.h"

#include "platform/text.h"

#include <initializer_list>

namespace kv {

PrtSetup decodePrtSetup(const std::string& b) {
    return decodeRecord(PrtSetupLayout, b);
}

std::string encodePrtSetup(const PrtSetup& p) {
    return encodeRecord(PrtSetupLayout, p);
}

namespace {

std::string codes(std::initializer_list<int> list) {
    std::string s;
    for (int c : list)
        s += static_cast<char>(c);
    return s;
}

} // namespace

bool applySymbolPreset(PrtSetup& setup, const std::string& setName) {
    const std::string name = rtrim(setName);
    // Symbol roles by position: corners, tees, lines and (line string only) the cross.
    const std::string typewriter = codes({43, 43, 43, 33, 43, 43, 45, 43, 43, 43, 43});
    const std::string single = codes({218, 193, 191, 179, 180, 195, 196, 192, 194, 217, 197});
    const std::string doubled = codes({201, 207, 187, 186, 182, 199, 205, 200, 209, 188});
    std::string line, box, hiBox;
    if (name == "TYPEWRIT") {
        line = typewriter;
        box = hiBox = typewriter.substr(0, 10);
    } else if (name == "CP437") {
        line = single;
        box = single.substr(0, 10);
        hiBox = doubled;
    } else if (name == "CP850") {
        line = single;
        box = hiBox = single.substr(0, 10);
    } else {
        return false;
    }
    setup.SymbolSet = padTo(name, 8);
    setup.LineSymbols = padTo(line, 12);
    setup.BoxSymbols = box;
    setup.HiBoxSymbols = hiBox;
    return true;
}

} // namespace kv
