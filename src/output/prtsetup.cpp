// Field encoders of the printer setup record and the symbol-set presets.
#include "output/prtsetup.h"

#include "platform/bytes.h"
#include "platform/text.h"

#include <initializer_list>

namespace kv {

PrtSetup decodePrtSetup(const std::string& b) {
    PrtSetup p;
    p.Name = getText(b, 0, 15);
    p.Description = getText(b, 15, 50);
    p.Dest = getText(b, 65, 5);
    p.FontSize = getI16(b, 70);
    p.FontStyle = getI16(b, 72);
    p.SymbolSet = getText(b, 74, 8);
    p.LineSymbols = getText(b, 82, 12);
    p.BoxSymbols = getText(b, 94, 10);
    p.HiBoxSymbols = getText(b, 104, 10);
    p.PaperWidth = getI16(b, 114);
    p.PaperLength = getI16(b, 116);
    p.TopMargin = getI16(b, 118);
    p.BottomMargin = getI16(b, 120);
    p.InsideMargin = getI16(b, 122);
    p.OutsideMargin = getI16(b, 124);
    p.Options = getI16(b, 126);
    return p;
}

std::string encodePrtSetup(const PrtSetup& p) {
    std::string b(PrtSetupLen, '\0');
    putText(b, 0, 15, p.Name);
    putText(b, 15, 50, p.Description);
    putText(b, 65, 5, p.Dest);
    putI16(b, 70, p.FontSize);
    putI16(b, 72, p.FontStyle);
    putText(b, 74, 8, p.SymbolSet);
    putText(b, 82, 12, p.LineSymbols);
    putText(b, 94, 10, p.BoxSymbols);
    putText(b, 104, 10, p.HiBoxSymbols);
    putI16(b, 114, p.PaperWidth);
    putI16(b, 116, p.PaperLength);
    putI16(b, 118, p.TopMargin);
    putI16(b, 120, p.BottomMargin);
    putI16(b, 122, p.InsideMargin);
    putI16(b, 124, p.OutsideMargin);
    putI16(b, 126, p.Options);
    return b;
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
