// Opening, writing and closing the report reference file.
//
// While a report is written its entries lie beyond the file header's end offset, which
// moves only when the report is closed. The only changes made to earlier data are the Next
// links of the persons' latest entries. A report is written into a copy of the file beside
// it, renamed over the file when the report is closed, so that a report that is cancelled,
// fails or is killed leaves the file as it was before it started.
#include "output/reffile.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/pageengine.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/derivedfile.h"
#include "store/fambuffers.h"
#include "store/recno.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <algorithm>

namespace kv {

RefFileHeader ReferenceHeader;
RefReportHeader RefReport;
RefEntry RefEntryBuf;
std::string RefText;
std::vector<int32_t> RefChainPos;
std::vector<int> RefQueuePersons(RefQueueSlots + 1, 0);
std::vector<int> RefQueueKinds(RefQueueSlots + 1, 0);

namespace {

// Where the report being written starts (its header), -1 when none is being written.
int32_t g_reportAt = -1;

void resetAll() {
    ReferenceHeader = RefFileHeader{};
    RefReport = RefReportHeader{};
    RefEntryBuf = RefEntry{};
    RefText.clear();
    RefChainPos.clear();
    RefQueuePersons.assign(RefQueueSlots + 1, 0);
    RefQueueKinds.assign(RefQueueSlots + 1, 0);
    g_reportAt = -1;
}
const bool registered = (registerStateReset(resetAll), true);

int highestPerson() {
    return std::max(0, static_cast<int>(RecNoToLong(NameHeader.Highest)));
}

std::string readAt(int32_t offset, int n) {
    return getBytesExact(RefFileNo, static_cast<long long>(offset) + 1, static_cast<size_t>(n));
}
void writeAt(int32_t offset, const std::string& b) {
    putBytes(RefFileNo, static_cast<long long>(offset) + 1, b);
}

std::string labelBytes(const std::string& text) {
    const std::string t = left(text, 255);
    return chr(static_cast<int>(t.size())) + t;
}

// A lower rank is more important; a kind the table gives no rank comes after every other.
int rankOf(int kind) {
    const int rank =
        kind >= 0 && kind < static_cast<int>(RefKindRank.size()) ? RefKindRank[kind] : 0;
    return rank > 0 ? rank : 32767;
}

// Thrown by the walk of a file whose offsets do not fit together.
struct BadRefFile {};

// Checks every report and entry of the file and fills RefChainPos.
void walkReports(bool firstEntries) {
    const long long length = lof(RefFileNo);
    const int32_t end = ReferenceHeader.End;
    if (end < RefFileHeaderLen || end > length) throw BadRefFile{};
    const int highest = highestPerson();
    int32_t pos = RefFileHeaderLen;
    for (int r = 0; r < ReferenceHeader.Reports; ++r) {
        if (pos + RefReportHeaderLen > end) throw BadRefFile{};
        RefReportHeader h = decodeRefReportHeader(readAt(pos, RefReportHeaderLen));
        int32_t at = pos + RefReportHeaderLen;
        if (h.Flags & RefReportLabelFlag) at += 1 + getU8(readAt(at, 1), 0);
        if (h.End < at || h.End > end) throw BadRefFile{};
        while (at < h.End) {
            if (at + RefEntryLen > h.End) throw BadRefFile{};
            RefEntry e = decodeRefEntry(readAt(at, RefEntryLen));
            const int32_t person = RecNoToLong(e.Person);
            if (person >= 1 && person <= highest && (!firstEntries || RefChainPos[person] == 0))
                RefChainPos[person] = at;
            at += RefEntryLen;
            if (e.Flags & RefEntryLabelFlag) {
                if (at >= h.End) throw BadRefFile{};
                at += 1 + getU8(readAt(at, 1), 0);
            }
        }
        if (at != h.End) throw BadRefFile{};
        pos = h.End;
    }
}

void createFile(const std::string& path) {
    closeFile(RefFileNo);
    openBeside(path, RefFileNo, OpenMode::Binary, Access::ReadWrite);
    const DayStamp today = stampNow();
    ReferenceHeader = RefFileHeader{};
    ReferenceHeader.StampYear = NameHeader.CreateYear;
    ReferenceHeader.StampMonthDay = NameHeader.CreateMD;
    ReferenceHeader.StampTime = NameHeader.CreateHM;
    ReferenceHeader.Year = today.Year;
    ReferenceHeader.MonthDay = today.MonthDay;
    writeAt(0, encodeRefFileHeader(ReferenceHeader));
    RefChainPos.assign(static_cast<size_t>(highestPerson()) + 1, 0);
}

void startReport() {
    const DayStamp today = stampNow();
    const std::string label = left(RefText, 255);
    RefReport = RefReportHeader{};
    RefReport.Flags = (CurReport.Kind & 0x7F) + (label.empty() ? 0 : RefReportLabelFlag);
    RefReport.Code = padTo(CurReport.Code, 4);
    RefReport.Title = padTo(CurReport.Title, 72);
    RefReport.Year = today.Year;
    RefReport.MonthDay = today.MonthDay;
    RefReport.Time = today.HHMM;
    g_reportAt = ReferenceHeader.End;
    RefReport.End = g_reportAt + RefReportHeaderLen +
                    (label.empty() ? 0 : 1 + static_cast<int32_t>(label.size()));
    std::string b = encodeRefReportHeader(RefReport);
    if (!label.empty()) b += labelBytes(label);
    writeAt(g_reportAt, b);
    RefText.clear();
    CurPage.RefQueued = 0;
    CurPage.FirstPage = ReferenceHeader.LastPage + 1;
    RetCode = -1;
}

} // namespace

RefFileHeader decodeRefFileHeader(const std::string& b) {
    return decodeRecord(RefFileHeaderLayout, b);
}

std::string encodeRefFileHeader(const RefFileHeader& h) {
    return encodeRecord(RefFileHeaderLayout, h);
}

RefReportHeader decodeRefReportHeader(const std::string& b) {
    return decodeRecord(RefReportHeaderLayout, b);
}

std::string encodeRefReportHeader(const RefReportHeader& h) {
    return encodeRecord(RefReportHeaderLayout, h);
}

RefEntry decodeRefEntry(const std::string& b) {
    return decodeRecord(RefEntryLayout, b);
}

std::string encodeRefEntry(const RefEntry& e) {
    return encodeRecord(RefEntryLayout, e);
}

bool refReportOpen() {
    return g_reportAt >= 0 && isOpen(RefFileNo);
}

void OpenRefFile(const std::string& request) {
    const DerivedRequest req = splitDerivedRequest(request);
    const std::string& word = req.word;
    RetCode = 0;
    RefEntryBuf.Info1 = RefEntryBuf.Info2 = 0;
    g_reportAt = -1;
    const std::string path = WorkPath + rtrim(FileNames[9]);
    MsgValues.FileName = fixed(path, 100);
    const bool writing = word == "WRITE";
    int step = 1;
    auto fail = [&] {
        closeFile(RefFileNo);
        RefChainPos.clear();
        RetCode = 0;
    };
    // "NEW", and "WRITE" on a file that cannot be used, replace the file after a question.
    auto replaceFile = [&] {
        closeFile(RefFileNo);
        ShowMsg("XXXXM002");
        if (LastReply != answerKey(1)) return fail();
        step = 6;
        createFile(path);
        startReport();
    };
    try {
        closeFile(RefFileNo);
        if (word != "READ" && word != "WRITE" && word != "NEW") return fail();
        step = 2;
        const int missing = existenceError(path);
        if (missing != 0) {
            if (word == "READ") {
                if (!req.quiet) ShowErrMsg("XXXXM030", missing, 0);
                return fail();
            }
            step = 6;
            createFile(path);
            startReport();
            return;
        }
        if (word == "NEW") return replaceFile();
        step = 4;
        if (writing)
            openBeside(path, RefFileNo, OpenMode::Binary, Access::ReadWrite, true);
        else
            openFile(path, OpenMode::Binary, RefFileNo, Access::Read);
        ReferenceHeader = decodeRefFileHeader(getBytes(RefFileNo, 1, RefFileHeaderLen));
        MsgValues.Mvar = fixed(".REF", 50);
        const RefFileHeader& h = ReferenceHeader;
        const bool closed = h.Magic == "W" && h.Kind == 4 && h.State == 0;
        bool sound = closed;
        if (sound) {
            RefChainPos.assign(static_cast<size_t>(highestPerson()) + 1, 0);
            try {
                walkReports(!writing);
            } catch (const BadRefFile&) {
                sound = false;
            }
        }
        if (!sound) {
            if (writing) return replaceFile();
            if (!req.quiet) ShowMsg("XXXXM085");
            return fail();
        }
        if (!sameFamilyStamp(h.StampYear, h.StampMonthDay, h.StampTime)) {
            if (writing) return replaceFile();
            if (!req.quiet) ShowMsg("XXXXM034");
            return fail();
        }
        step = 5;
        if (writing) {
            if (h.Reports == 0) {
                step = 6;
                createFile(path);
                startReport();
                return;
            }
            MsgValues.Nvar1 = h.Reports + 1;
            ShowMsg("XXXXM062");
            if (ReplyKey == 27) return fail();
            if (LastReply == "1") {
                step = 6;
                createFile(path);
                startReport();
                return;
            }
            if (h.Reports >= RefMaxReports) {
                // The report count is one byte: a further report would wrap it to 0.
                MsgValues.Nvar1 = RefMaxReports;
                ShowMsg("XXXXM094");
                return fail();
            }
            step = 7;
            startReport();
            return;
        }
        if (h.Reports > 0)
            RefReport = decodeRefReportHeader(readAt(RefFileHeaderLen, RefReportHeaderLen));
        RetCode = -1;
    } catch (const RunError& e) {
        if (!req.quiet) ShowErrMsg("XXXXM030", e.Number, step);
        fail();
    }
}

void QueueReference() {
    if (CurOptions.RefsOn != 0 && CurPage.RefPerson > 0 && CurPage.RefQueued < RefQueueSlots) {
        ++CurPage.RefQueued;
        RefQueuePersons[CurPage.RefQueued] = CurPage.RefPerson;
        RefQueueKinds[CurPage.RefQueued] = CurPage.RefKind;
    }
    CurPage.RefPerson = 0;
}

void FlushReferences() {
    const int queued = std::min(CurPage.RefQueued, RefQueueSlots);
    CurPage.RefQueued = 0;
    if (!refReportOpen()) return;
    const std::string label = left(RefText, 255);
    const int32_t fileEnd = ReferenceHeader.End;
    try {
        for (int q = 1; q <= queued; ++q) {
            const int person = RefQueuePersons[q];
            const int kind = RefQueueKinds[q] & RefKindMask;
            if (person < 1 || person >= static_cast<int>(RefChainPos.size())) continue;
            RefReport.Refs += 1;
            const int32_t p = RefChainPos[person];
            if (p > fileEnd && CurOptions.RefMode != 0) {
                RefEntry e = decodeRefEntry(readAt(p, RefEntryLen));
                const bool wins =
                    CurOptions.RefMode == 1 || rankOf(kind) <= rankOf(e.Flags & RefKindMask);
                if (wins) {
                    e.Flags = (e.Flags & RefEntryLabelFlag) | kind;
                    e.Page = CurPage.LastPage;
                    e.Line = CurPage.LastLine;
                    writeAt(p, encodeRefEntry(e));
                }
            } else {
                if (p != 0) {
                    RefEntry e = decodeRefEntry(readAt(p, RefEntryLen));
                    e.Next = RefReport.End;
                    writeAt(p, encodeRefEntry(e));
                } else {
                    RefReport.NewPersons += 1;
                }
                if (p < fileEnd) RefReport.Persons += 1;
                RefChainPos[person] = RefReport.End;
                RefEntry e;
                e.Person = RecNoFromLong(person);
                e.Page = CurPage.LastPage;
                e.Line = CurPage.LastLine;
                e.Flags = kind | (label.empty() ? 0 : RefEntryLabelFlag);
                e.Info1 = RefEntryBuf.Info1;
                e.Info2 = RefEntryBuf.Info2;
                std::string b = encodeRefEntry(e);
                if (!label.empty()) b += labelBytes(label);
                writeAt(RefReport.End, b);
                RefReport.End += static_cast<int32_t>(b.size());
            }
            RefEntryBuf.Info1 = RefEntryBuf.Info2 = 0;
        }
    } catch (const RunError& e) {
        // The report goes on without references; the file keeps its earlier reports.
        ShowErrMsg("XXXXM030", e.Number, 8);
        AbandonReportRef();
        CurOptions.RefsOn = 0;
    }
}

void CloseReportRef() {
    try {
        if (refReportOpen() && RefReport.FirstPage != 0) {
            RefReport.LastPage = CurPage.PageNo;
            RefReport.Title = padTo(rtrim(SysState.Title), 72);
            writeAt(g_reportAt, encodeRefReportHeader(RefReport));
            RefFileHeader& h = ReferenceHeader;
            h.State = 0;
            h.Reports += 1;
            h.Persons += RefReport.NewPersons;
            h.Refs += RefReport.Refs;
            h.LastPage = std::max(h.LastPage, RefReport.LastPage);
            h.End = RefReport.End;
            writeAt(0, encodeRefFileHeader(h));
            commitBeside(RefFileNo);
            RefText.clear();
        }
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM030", e.Number, 9);
        AbandonReportRef();
        return;
    }
    RefChainPos.clear();
    g_reportAt = -1;
    closeFile(RefFileNo);
}

void AbandonReportRef() {
    // The report was written into a copy beside the file: the close drops it.
    RefChainPos.clear();
    g_reportAt = -1;
    CurPage.RefQueued = 0;
    closeFile(RefFileNo);
}

} // namespace kv
