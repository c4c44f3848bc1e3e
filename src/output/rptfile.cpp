// Field encoders of the report definition file's records.
#include "output/rptfile.h"

#include "platform/bytes.h"

namespace kv {

RptFileHeader decodeRptFileHeader(const std::string& b) {
    RptFileHeader h;
    h.Magic = getText(b, 0, 3);
    h.Version = getU8(b, 3);
    h.Reports = getI16(b, 4);
    h.LineTotal = getI16(b, 6);
    h.TextTotal = getI16(b, 8);
    h.FieldTotal = getI16(b, 10);
    h.OptionTotal = getI16(b, 12);
    h.Tables = getI16(b, 14);
    h.GlobalTexts = getI16(b, 16);
    h.GlobalFields = getI16(b, 18);
    h.GlobalOptions = getI16(b, 20);
    h.Reserved = getI16(b, 22);
    return h;
}

std::string encodeRptFileHeader(const RptFileHeader& h) {
    std::string b(RptFileHeaderLen, '\0');
    putText(b, 0, 3, h.Magic);
    putU8(b, 3, h.Version);
    putI16(b, 4, h.Reports);
    putI16(b, 6, h.LineTotal);
    putI16(b, 8, h.TextTotal);
    putI16(b, 10, h.FieldTotal);
    putI16(b, 12, h.OptionTotal);
    putI16(b, 14, h.Tables);
    putI16(b, 16, h.GlobalTexts);
    putI16(b, 18, h.GlobalFields);
    putI16(b, 20, h.GlobalOptions);
    putI16(b, 22, h.Reserved);
    return b;
}

RptDirEntry decodeRptDirEntry(const std::string& b) {
    RptDirEntry d;
    d.Code = getText(b, 0, 4);
    d.ChangeCount = getI16(b, 4);
    d.Spare = getI16(b, 6);
    d.RecordPos = getU16(b, 8);
    return d;
}

std::string encodeRptDirEntry(const RptDirEntry& d) {
    std::string b(RptDirEntryLen, '\0');
    putText(b, 0, 4, d.Code);
    putI16(b, 4, d.ChangeCount);
    putI16(b, 6, d.Spare);
    putI16(b, 8, d.RecordPos);
    return b;
}

RptTableHead decodeRptTableHead(const std::string& b) {
    RptTableHead t;
    t.Name = getText(b, 0, 8);
    t.Spare = getI16(b, 8);
    t.Count = getI16(b, 10);
    return t;
}

std::string encodeRptTableHead(const RptTableHead& t) {
    std::string b(RptTableHeadLen, '\0');
    putText(b, 0, 8, t.Name);
    putI16(b, 8, t.Spare);
    putI16(b, 10, t.Count);
    return b;
}

RptRecord decodeRptRecord(const std::string& b) {
    RptRecord r;
    r.Code = getText(b, 0, 4);
    r.ChangeCount = getI16(b, 4);
    r.Kind = getI16(b, 6);
    r.Title = getText(b, 8, 40);
    r.Msg1 = getText(b, 48, 4);
    r.Msg2 = getText(b, 52, 4);
    r.Msg3 = getText(b, 56, 4);
    r.Msg4 = getText(b, 60, 4);
    r.Msg5 = getText(b, 64, 4);
    r.OptionCount = getI16(b, 68);
    r.LineCount = getI16(b, 70);
    r.TextCount = getI16(b, 72);
    r.FieldCount = getI16(b, 74);
    r.Width = getI16(b, 76);
    r.BlankAfterHead = getI16(b, 78);
    r.BlankAfterTitle = getI16(b, 80);
    r.BlankSpare = getI16(b, 82);
    r.BlankBeforeFoot = getI16(b, 84);
    return r;
}

std::string encodeRptRecord(const RptRecord& r) {
    std::string b(RptRecordLen, '\0');
    putText(b, 0, 4, r.Code);
    putI16(b, 4, r.ChangeCount);
    putI16(b, 6, r.Kind);
    putText(b, 8, 40, r.Title);
    putText(b, 48, 4, r.Msg1);
    putText(b, 52, 4, r.Msg2);
    putText(b, 56, 4, r.Msg3);
    putText(b, 60, 4, r.Msg4);
    putText(b, 64, 4, r.Msg5);
    putI16(b, 68, r.OptionCount);
    putI16(b, 70, r.LineCount);
    putI16(b, 72, r.TextCount);
    putI16(b, 74, r.FieldCount);
    putI16(b, 76, r.Width);
    putI16(b, 78, r.BlankAfterHead);
    putI16(b, 80, r.BlankAfterTitle);
    putI16(b, 82, r.BlankSpare);
    putI16(b, 84, r.BlankBeforeFoot);
    return b;
}

RptText decodeRptText(const std::string& b) {
    RptText t;
    t.Key = getText(b, 0, 8);
    t.Len = getU8(b, 8);
    return t;
}

std::string encodeRptText(const RptText& t) {
    std::string b(RptTextHeadLen, '\0');
    putText(b, 0, 8, t.Key);
    putU8(b, 8, t.Len);
    return b;
}

RptField decodeRptField(const std::string& b) {
    RptField f;
    f.Code = getText(b, 0, 5);
    f.Width = getU8(b, 5);
    f.LenA = getU8(b, 6);
    f.LenL = getU8(b, 7);
    f.LenH = getU8(b, 8);
    return f;
}

std::string encodeRptField(const RptField& f) {
    std::string b(RptFieldHeadLen, '\0');
    putText(b, 0, 5, f.Code);
    putU8(b, 5, f.Width);
    putU8(b, 6, f.LenA);
    putU8(b, 7, f.LenL);
    putU8(b, 8, f.LenH);
    return b;
}

} // namespace kv
