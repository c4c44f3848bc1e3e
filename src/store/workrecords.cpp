// The relationship work file records, read and written through their field tables.
#include "store/workrecords.h"

namespace kv {

WorkHDR decodeWorkHDR(const std::string& b) {
    return decodeRecord(WorkHDRLayout, b);
}

std::string encodeWorkHDR(const WorkHDR& h) {
    return encodeRecord(WorkHDRLayout, h);
}

AncestorREC decodeAncestorREC(const std::string& b) {
    return decodeRecord(AncestorRECLayout, b);
}

std::string encodeAncestorREC(const AncestorREC& r) {
    return encodeRecord(AncestorRECLayout, r);
}

GenLevelREC decodeGenLevelREC(const std::string& b) {
    return decodeRecord(GenLevelRECLayout, b);
}

std::string encodeGenLevelREC(const GenLevelREC& r) {
    return encodeRecord(GenLevelRECLayout, r);
}

DescendantREC decodeDescendantREC(const std::string& b) {
    return decodeRecord(DescendantRECLayout, b);
}

std::string encodeDescendantREC(const DescendantREC& r) {
    return encodeRecord(DescendantRECLayout, r);
}

} // namespace kv
