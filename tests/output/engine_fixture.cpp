// Report engine test helpers.
#include "engine_fixture.h"

#include "fixtures.h"
#include "support/reportfix.h"

#include "base/initfile.h"
#include "base/msg.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/printerstore.h"
#include "output/reffile.h"
#include "store/fambuffers.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <gtest/gtest.h>

namespace kvtest {

using namespace kv;

std::string rdfBytes(const std::vector<ReportDef>& reports,
                     const std::vector<std::pair<std::string, int>>& globals) {
    RptFileHeader h;
    h.Magic = "RDF";
    h.Version = 1;
    h.Reports = static_cast<int>(reports.size());
    h.GlobalOptions = static_cast<int>(globals.size());
    std::string after;
    for (auto& [code, v] : globals)
        after += fx::option(code, v);
    const size_t recordsAt = RptFileHeaderLen + reports.size() * RptDirEntryLen + after.size();
    std::string dir, body;
    for (const ReportDef& r : reports) {
        RptDirEntry d;
        d.Code = padTo(r.code, 4);
        d.RecordPos = static_cast<int>(recordsAt + body.size() + 1);
        dir += encodeRptDirEntry(d);
        RptRecord rec;
        rec.Code = d.Code;
        rec.Kind = r.kind;
        rec.Title = padTo(r.title, 40);
        rec.Msg1 = "M015";
        rec.Msg2 = "M016";
        rec.Msg3 = "M017";
        rec.Msg4 = "M018";
        rec.Msg5 = "M019";
        rec.OptionCount = static_cast<int>(r.options.size());
        rec.LineCount = static_cast<int>(r.lines.size());
        rec.TextCount = static_cast<int>(r.texts.size());
        rec.FieldCount = static_cast<int>(r.fields.size());
        rec.Width = r.width;
        rec.BlankAfterHead = r.blanks[0];
        rec.BlankAfterTitle = r.blanks[1];
        rec.BlankSpare = r.blanks[2];
        rec.BlankBeforeFoot = r.blanks[3];
        body += encodeRptRecord(rec);
        for (auto& [code, v] : r.options)
            body += fx::option(code, v);
        for (auto& [ksm, t] : r.lines)
            body += fx::line(ksm, t);
        for (auto& [key, t] : r.texts)
            body += fx::text(key, t);
        for (auto& f : r.fields)
            body += f;
        h.OptionTotal += rec.OptionCount;
        h.LineTotal += rec.LineCount;
        h.TextTotal += rec.TextCount;
        h.FieldTotal += rec.FieldCount;
    }
    return encodeRptFileHeader(h) + dir + after + body;
}

EngineSession::EngineSession() : Session(true) {
    loadShippedDefinitions();
    substSources().timeOfDay = [] { return std::string("12:30:00"); };
    ReportPath = WorkPath = startDir();
    usePaper(40, 12);
    toTextFile();
    msgs().log.clear();
}

EngineSession::~EngineSession() {
    substSources().timeOfDay = nullptr;
}

void EngineSession::useReports(const std::vector<ReportDef>& reports,
                               const std::vector<std::pair<std::string, int>>& globals) {
    writeFile("QRKRPTS.RDF", rdfBytes(reports, globals));
    std::vector<std::string> codes;
    for (auto& r : reports)
        codes.push_back(r.code);
    setReportCodes(codes);
    SysState.RdfPrefix = "   ";
}

void EngineSession::usePaper(int chars, int lines, int options) {
    kvtest::usePaper(chars, lines, options);
}

void EngineSession::toTextFile() {
    kvtest::toTextFile();
}

void EngineSession::toPrinter() {
    kvtest::toPrinter();
}

std::vector<std::vector<std::string>> EngineSession::outPages() const {
    return reportPages(out());
}

int runReport(const std::string& code, const std::function<void()>& body,
              const std::function<void()>& beforeOpen) {
    BeginReport(code);
    if (RetCode != -1) {
        EndReport();
        return 0;
    }
    if (beforeOpen) beforeOpen();
    OpenReportOutput();
    if (RetCode != -1) {
        EndReport();
        return 0;
    }
    int passes = 0;
    do {
        ++passes;
        if (ReplyKey != 27) body();
        EndReport();
    } while (OutDest.NextPass == -1 && passes < 20);
    return passes;
}

void flush(const std::string& text) {
    LineBuf = padTo(text, std::max(LineBuf.size(), text.size()));
    FlushLine();
}

void useRefs(EngineSession& s) {
    ReportDef r;
    r.code = "ARPT";
    r.title = "Ancestors";
    r.kind = 3;
    r.lines = {{"H00", "Page [PAGE]"}};
    r.options = {{"AREF", 1}};
    s.useReports({r});
    refStamp();
}

void refStamp() {
    SysState.RefAllowed = 1;
    NameHeader.CreateYear = 2020;
    NameHeader.CreateMD = 101;
    NameHeader.CreateHM = 900;
    NameHeader.Highest = 20;
}

void refLine(const std::string& text, const std::vector<std::pair<int, int>>& persons) {
    for (auto [person, kind] : persons) {
        CurPage.RefPerson = person;
        CurPage.RefKind = kind;
        QueueReference();
    }
    flush(text);
}

} // namespace kvtest
