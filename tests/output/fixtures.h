// Small report and printer definition files written by the tests, and an RPTOPTS table put
// straight into the table store.
#pragma once

#include "base/deffile.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/prtsetup.h"
#include "output/rptfile.h"
#include "platform/bytes.h"
#include "platform/text.h"

#include <string>
#include <vector>

namespace fx {

inline std::string lp(const std::string& s) {
    return kv::chr(static_cast<int>(s.size())) + s;
}

inline std::string text(const std::string& key, const std::string& t) {
    kv::RptText h;
    h.Key = kv::padTo(key, 8);
    h.Len = static_cast<int>(t.size());
    return kv::encodeRptText(h) + t;
}

inline std::string field(const std::string& code, int width, const std::string& a,
                         const std::string& l, const std::string& h) {
    kv::RptField f;
    f.Code = kv::padTo(code, 5);
    f.Width = width;
    f.LenA = static_cast<int>(a.size());
    f.LenL = static_cast<int>(l.size());
    f.LenH = static_cast<int>(h.size());
    return kv::encodeRptField(f) + a + l + h;
}

inline std::string option(const std::string& code, int value) {
    std::string b = kv::padTo(code, 4);
    kv::putI16(b, 4, value);
    return b;
}

inline std::string line(const std::string& ksm, const std::string& t) {
    return ksm + lp(t);
}

inline std::string table(const std::string& name, const std::vector<std::string>& entries) {
    kv::RptTableHead h;
    h.Name = kv::padTo(name, 8);
    h.Count = static_cast<int>(entries.size());
    std::string b = kv::encodeRptTableHead(h);
    for (auto& e : entries)
        b += lp(e);
    return b;
}

struct Report {
    std::string code;
    std::string title;
    std::vector<std::string> options, lines, texts, fields;
    bool noRecord = false; // a directory entry with record position 0
};

struct Rdf {
    int version = 1;
    std::vector<std::string> tables;
    std::vector<std::string> texts, fields, options; // global entries
    std::vector<Report> reports;

    std::string bytes() const {
        kv::RptFileHeader h;
        h.Magic = "RDF";
        h.Version = version;
        h.Reports = static_cast<int>(reports.size());
        h.Tables = static_cast<int>(tables.size());
        h.GlobalTexts = static_cast<int>(texts.size());
        h.GlobalFields = static_cast<int>(fields.size());
        h.GlobalOptions = static_cast<int>(options.size());
        for (auto& r : reports) {
            h.LineTotal += static_cast<int>(r.lines.size());
            h.TextTotal += static_cast<int>(r.texts.size());
            h.FieldTotal += static_cast<int>(r.fields.size());
            h.OptionTotal += static_cast<int>(r.options.size());
        }
        std::string head = kv::encodeRptFileHeader(h);
        if (version == 0) head = head.substr(0, kv::RptFileHeaderLenV0);
        std::string after;
        for (auto& t : tables)
            after += t;
        for (auto& t : texts)
            after += t;
        for (auto& f : fields)
            after += f;
        if (version != 0)
            for (auto& o : options)
                after += o;
        const size_t recordsAt = head.size() + reports.size() * kv::RptDirEntryLen + after.size();
        std::string dir, body;
        for (auto& r : reports) {
            kv::RptDirEntry d;
            d.Code = kv::padTo(r.code, 4);
            d.RecordPos = r.noRecord ? 0 : static_cast<int>(recordsAt + body.size() + 1);
            dir += kv::encodeRptDirEntry(d);
            if (r.noRecord) continue;
            kv::RptRecord rec;
            rec.Code = d.Code;
            rec.Title = kv::padTo(r.title, 40);
            rec.Msg1 = "R001";
            rec.OptionCount = static_cast<int>(r.options.size());
            rec.LineCount = static_cast<int>(r.lines.size());
            rec.TextCount = static_cast<int>(r.texts.size());
            rec.FieldCount = static_cast<int>(r.fields.size());
            body += kv::encodeRptRecord(rec);
            for (auto& v : {r.options, r.lines, r.texts, r.fields})
                for (auto& e : v)
                    body += e;
        }
        return head + dir + after + body;
    }
};

struct Setup {
    kv::PrtSetup rec;
    std::string device, font;
};

inline Setup setup(const std::string& name, const std::string& device = "",
                   const std::string& font = "Courier New") {
    Setup s;
    s.rec.Name = kv::padTo(name, 15);
    s.rec.Description = kv::padTo("Setup " + name, 50);
    s.rec.Dest = "SCRN:";
    kv::applySymbolPreset(s.rec, "CP437");
    s.rec.FontSize = 12;
    s.rec.PaperWidth = 827;
    s.rec.PaperLength = 1169;
    s.rec.Options = 0x13;
    s.device = device;
    s.font = font;
    return s;
}

inline std::string pdf(const std::vector<Setup>& setups, int defaultNo = 1, int status = 1,
                       const std::string& signature = "PDF") {
    std::string body;
    for (auto& s : setups)
        body += kv::encodePrtSetup(s.rec) + lp(s.device) + lp(s.font);
    kv::DefFileHdr h;
    h.Signature = signature;
    h.Status = status;
    h.DirCount = static_cast<int>(setups.size());
    h.EntryCount = defaultNo;
    h.FileLen = static_cast<int>(kv::DefFileHdrLen + body.size());
    return kv::encodeDefFileHdr(h) + body;
}

// Puts the rows into the table store as the loaded table RPTOPTS.
inline void loadOptionRows(const std::vector<std::string>& rows) {
    kv::setTableList({{"RPTOPTS", 45}});
    const int n = static_cast<int>(rows.size());
    kv::TableSlots = n;
    kv::TableTexts.assign(static_cast<size_t>(n) + 1, "");
    kv::TableLinks.assign(static_cast<size_t>(n) + 1, kv::ListLinkRec{});
    for (int i = 1; i <= n; ++i) {
        kv::TableTexts[i] = rows[static_cast<size_t>(i - 1)];
        kv::TableLinks[i].Next = i < n ? i + 1 : 0;
        kv::TableLinks[i].Prev = i - 1;
    }
    kv::TableDesc[1].Head = n > 0 ? 1 : 0;
    kv::TableDesc[1].Tail = n;
    kv::TableDesc[1].Count = n;
    kv::TableDesc[1].Loaded = -1;
    kv::SysState.OptTableIndex = 1;
    // Answers 1 Y, 2 N, 3 B, 4 A; group 1 holds yes and no, group 2 yes, no and all.
    kv::AnswerKeys = {kv::chr(4), "Y", "N", "B", "A"};
    kv::KeywordGroups = {2, 4, 6, 9, 1, 2, 1, 2, 4};
}

} // namespace fx
