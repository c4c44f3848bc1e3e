// The family definition file's records, read and written through their field tables.
#include "store/famdefn.h"

namespace kv {

FamDefnHDR decodeFamDefnHDR(const std::string& b) {
    return decodeRecord(FamDefnHDRLayout, b);
}

std::string encodeFamDefnHDR(const FamDefnHDR& h) {
    return encodeRecord(FamDefnHDRLayout, h);
}

FamDefnFileREC decodeFamDefnFileREC(const std::string& b) {
    return decodeRecord(FamDefnFileRECLayout, b);
}

std::string encodeFamDefnFileREC(const FamDefnFileREC& r) {
    return encodeRecord(FamDefnFileRECLayout, r);
}

FamSetup decodeFamSetup(const std::string& b, int version) {
    FamSetup s = decodeRecord(FamSetupLayout, b);
    if (version < 1) s.BaseId = s.RelCount = 0;
    return s;
}

std::string encodeFamSetup(const FamSetup& s) {
    return encodeRecord(FamSetupLayout, s);
}

} // namespace kv
