// The report definition file's records, read and written through their field tables.
#include "output/rptfile.h"

namespace kv {

RptFileHeader decodeRptFileHeader(const std::string& b) {
    return decodeRecord(RptFileHeaderLayout, b);
}

std::string encodeRptFileHeader(const RptFileHeader& h) {
    return encodeRecord(RptFileHeaderLayout, h);
}

RptDirEntry decodeRptDirEntry(const std::string& b) {
    return decodeRecord(RptDirEntryLayout, b);
}

std::string encodeRptDirEntry(const RptDirEntry& d) {
    return encodeRecord(RptDirEntryLayout, d);
}

RptTableHead decodeRptTableHead(const std::string& b) {
    return decodeRecord(RptTableHeadLayout, b);
}

std::string encodeRptTableHead(const RptTableHead& t) {
    return encodeRecord(RptTableHeadLayout, t);
}

RptRecord decodeRptRecord(const std::string& b) {
    return decodeRecord(RptRecordLayout, b);
}

std::string encodeRptRecord(const RptRecord& r) {
    return encodeRecord(RptRecordLayout, r);
}

RptText decodeRptText(const std::string& b) {
    return decodeRecord(RptTextLayout, b);
}

std::string encodeRptText(const RptText& t) {
    return encodeRecord(RptTextLayout, t);
}

RptField decodeRptField(const std::string& b) {
    return decodeRecord(RptFieldLayout, b);
}

std::string encodeRptField(const RptField& f) {
    return encodeRecord(RptFieldLayout, f);
}

} // namespace kv
