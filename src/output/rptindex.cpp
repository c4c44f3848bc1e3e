// The report index: the table of contents and the name index of the reports recorded in the
// report reference file. Everything read from the file is checked against the file's own
// bounds: a chain may only move forward to an entry of the same person inside the data.
#include "output/rptindex.h"

#include "base/langtables.h"
#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/frmQRKWRPIX.h"
#include "output/frmQRKWRPgm.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reffile.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/forms/formref.h"
#include "platform/text.h"
#include "relations/relwords.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <algorithm>

namespace kv {

std::vector<std::string> ReportList;
std::vector<int> IndexRelCodes;

namespace {

constexpr int ColumnCount = 9;
const char* const ColumnFields[ColumnCount + 1] = {"",      "01010", "01015", "01016", "01020",
                                                   "01030", "01040", "07020", "07004", "07030"};

std::vector<int> IndexColumns;      // 1..LabelCount: codes in print order
std::vector<int> IndexColumnStarts; // 1..LabelCount
std::vector<int> IndexColumnGaps;   // by code
int IndexLayoutWidth = 0;
int32_t g_readPos = 0; // next unread byte of the reference file
bool g_extraMark = false, g_showKinds = false, g_deadAgesOnly = false;
int g_nameStyle = 1;

const bool registered = (registerStateReset([] {
                             ReportList.clear();
                             IndexRelCodes.clear();
                             IndexColumns.clear();
                             IndexColumnStarts.clear();
                             IndexColumnGaps.clear();
                             IndexLayoutWidth = 0;
                             g_readPos = 0;
                         }),
                         true);

void put(std::string& line, long column, const std::string& text, long len = -1) {
    if (column < 1 || column > static_cast<long>(line.size())) return;
    long n = static_cast<long>(text.size());
    if (len >= 0 && len < n) n = len;
    n = std::min(n, static_cast<long>(line.size()) - column + 1);
    if (n > 0) line.replace(static_cast<size_t>(column - 1), static_cast<size_t>(n), text, 0,
                            static_cast<size_t>(n));
}

std::string rightIn(const std::string& text, int width) {
    if (static_cast<int>(text.size()) >= width) return text.substr(text.size() - width);
    return space(static_cast<size_t>(width) - text.size()) + text;
}

// Reads n bytes at offset when they lie wholly inside the file's data; false otherwise.
bool readInside(int32_t offset, int n, std::string& out) {
    if (offset < RefFileHeaderLen || n < 0 ||
        static_cast<long long>(offset) + n > ReferenceHeader.End)
        return false;
    out = getBytesExact(RefFileNo, static_cast<long long>(offset) + 1, static_cast<size_t>(n));
    return true;
}

// The label (length byte and text) at offset; false when it passes the limit.
bool readLabel(int32_t& at, int32_t limit, std::string& text) {
    std::string b;
    if (at >= limit || !readInside(at, 1, b)) return false;
    const int n = getU8(b, 0);
    if (at + 1 + n > limit || !readInside(at + 1, n, text)) return false;
    at += 1 + n;
    return true;
}

bool readReportAt(int32_t at) {
    std::string b;
    if (!readInside(at, RefReportHeaderLen, b)) return false;
    RefReport = decodeRefReportHeader(b);
    at += RefReportHeaderLen;
    RefText.clear();
    if (RefReport.Flags & RefReportLabelFlag) {
        if (!readLabel(at, ReferenceHeader.End, RefText)) return false;
    }
    if (RefReport.End < at || RefReport.End > ReferenceHeader.End) return false;
    g_readPos = at;
    return true;
}

std::string twoLast(const std::string& s, size_t from, size_t n) {
    return from < s.size() ? s.substr(from, n) : "";
}

// ---- table of contents ----

std::string reportElement(int number) {
    std::string e = space(113);
    put(e, 1, rightIn(numText(number), 2));
    put(e, 3, padTo(RefReport.Code, 4));
    put(e, 7, padTo(RefReport.Title, 72));
    if (rtrim(RefReport.Title).size() >= 26) put(e, 79, ">");
    put(e, 80, padTo(DateFieldText(RefReport.MonthDay, RefReport.Year), 10), 10);
    put(e, 90, padTo(TimeText(RefReport.Time), 5), 5);
    put(e, 95, rightIn(numText(RefReport.FirstPage), 4));
    put(e, 99, rightIn(numText(RefReport.LastPage), 4));
    put(e, 103, rightIn(numText(RefReport.Persons), 5));
    put(e, 108, rightIn(numText(RefReport.Refs), 6));
    return e;
}

std::string fixedElement(int number, const std::string& code, const std::string& title,
                         int firstPage) {
    std::string e = space(113);
    put(e, 1, rightIn(numText(number), 2));
    put(e, 3, code);
    put(e, 7, title);
    if (firstPage > 0) put(e, 95, rightIn(numText(firstPage), 4));
    return e;
}

// Builds ReportList from the reference file; false when it cannot be used.
bool buildReportList() {
    OpenRefFile("READ");
    if (RetCode != -1) return false;
    const int n = ReferenceHeader.Reports;
    if (n == 0) {
        closeFile(RefFileNo);
        ShowMsg("RPIXM001");
        return false;
    }
    ReportList.assign(static_cast<size_t>(n) + 2, "");
    ReportList[0] = fixedElement(0, "TOCR", "Table of Contents", 0);
    int result = 0;
    ReadRefRecord("FIRST", result);
    for (int i = 1; i <= n; ++i) {
        if (result != 1) { // the walk at open time checked the reports: a sound file never ends early
            closeFile(RefFileNo);
            ShowMsg("XXXXM085");
            return false;
        }
        ReportList[static_cast<size_t>(i)] = reportElement(i);
        if (i < n) ReadRefRecord("NEXTRPT", result);
    }
    ReportList[static_cast<size_t>(n) + 1] =
        fixedElement(n + 1, "NDXR", "Report Index", ReferenceHeader.LastPage + 1);
    closeFile(RefFileNo);
    return true;
}

void printContents() {
    BeginReport("TOCR");
    if (RetCode != -1) return;
    CurOptions.RefsOn = 0;
    OpenReportOutput();
    if (RetCode != -1) return;
    OutDest.Section = "T";
    int passes = 0;
    do {
        ReplyKey = 0;
        const int w = CurPage.TextWidth;
        for (size_t i = 0; i < ReportList.size() && ReplyKey != 27; ++i) {
            const std::string e = padTo(ReportList[i], static_cast<size_t>(std::max(w, 113)));
            LineBuf = space(static_cast<size_t>(std::max(w, 1)));
            put(LineBuf, 1, e.substr(0, 2) + ".");
            put(LineBuf, 5, e.substr(6, 72), 72);
            const int t = static_cast<int>(rtrim(e.substr(6, 72)).size()) + 7;
            const int d = w - t - 4;
            if (i > 0 && d > 9) put(LineBuf, t + 1, std::string(static_cast<size_t>(d), '.'));
            put(LineBuf, w - 3, e.substr(94, 4));
            FlushLine();
        }
        EndReport();
    } while (OutDest.NextPass == -1 && ++passes < 1000);
}

// ---- name index ----

int optionOr(const char* code, int fallback) {
    int v = 0;
    GetRptOption(code, v);
    return Found == -1 && v != 0 ? v : fallback;
}

std::string fieldText(int code, char part, int* width) {
    int index = 0;
    FindRptField(ColumnFields[code], index);
    if (Found != -1) return "";
    if (width) *width = FieldEntries[static_cast<size_t>(index)].Width;
    return fieldPart(index, part);
}

bool layoutIndexColumns() {
    CurPage.LabelCount = 0;
    LabelTexts.assign(ColumnCount + 1, "");
    LabelWidths.assign(ColumnCount + 1, 0);
    IndexColumnGaps.assign(ColumnCount + 1, 0);
    const int minGap = optionOr("MNGP", 2), maxGap = optionOr("MXGP", 5);
    const bool years = rptOption("DTYR") == 1;
    int b = CurPage.TextWidth;
    if (b == 0) b = OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars;

    IndexColumns.assign(1, 0);
    auto add = [](int c) { IndexColumns.push_back(c); };
    add(4);
    if (CurOptions.ShowIds != 0) add(1);
    if (CurOptions.ShowSex != 0) add(2);
    if (CurOptions.AgeMode != 0) add(3);
    if (years)
        add(7);
    else if (CurOptions.DateMode != 0) {
        add(5);
        add(6);
    }
    if (CurOptions.ShowRelation != 0) add(8);
    add(9);
    CurPage.LabelCount = static_cast<int>(IndexColumns.size()) - 1;

    const bool freeForm = CurOptions.FreeForm != 0;
    for (int c = 1; c <= ColumnCount; ++c) {
        IndexColumnGaps[static_cast<size_t>(c)] = minGap;
        int width = 0;
        const char part = freeForm && c != 4 && c != 9 ? 'L' : 'H';
        const std::string label = fieldText(c, part, &width);
        LabelWidths[static_cast<size_t>(c)] = width;
        LabelTexts[static_cast<size_t>(c)] = label;
    }
    auto widthOf = [](int c) {
        return std::max(LabelWidths[static_cast<size_t>(c)],
                        static_cast<int>(LabelTexts[static_cast<size_t>(c)].size()));
    };
    auto total = [&] {
        int t = 0;
        for (int k = 1; k <= CurPage.LabelCount; ++k) {
            const int c = IndexColumns[static_cast<size_t>(k)];
            t += IndexColumnGaps[static_cast<size_t>(c)] + widthOf(c);
        }
        return t;
    };
    int sum = total();
    if (sum > b) {
        const int margins = CurPage.InsideChars + CurPage.OutsideChars;
        MsgValues.Nvar1 = b + margins;
        MsgValues.Nvar2 = sum + margins;
        ShowMsg("XXXXM009");
        if (LastReply != answerKey(1)) {
            CurPage.TextWidth = b;
            return false;
        }
        b = sum;
    }
    const int m = CurPage.LabelCount - 1;
    if (m > 0 && sum < b) {
        int r = (b - sum) / m, rest = (b - sum) - m * r;
        if (r >= maxGap - minGap) {
            r = std::max(0, maxGap - minGap);
            rest = 0;
        }
        for (int k = 2; k <= CurPage.LabelCount - 1; ++k) {
            const int c = IndexColumns[static_cast<size_t>(k)];
            IndexColumnGaps[static_cast<size_t>(c)] += r + (k - 2 < rest ? 1 : 0);
        }
        sum = total();
        if (sum < b) {
            LabelWidths[9] += b - sum;
            sum = total();
        }
    }
    int leftCol = sum < b ? (b - sum) / 2 : 0;
    IndexColumnStarts.assign(static_cast<size_t>(CurPage.LabelCount) + 1, 0);
    for (int k = 1; k <= CurPage.LabelCount; ++k) {
        const int c = IndexColumns[static_cast<size_t>(k)];
        const int v = LabelWidths[static_cast<size_t>(c)], o = widthOf(c);
        const int start = leftCol + IndexColumnGaps[static_cast<size_t>(c)] + (o + 1) / 2 - (v + 1) / 2;
        IndexColumnStarts[static_cast<size_t>(k)] = start;
        leftCol = start + o;
    }
    CurPage.TextWidth = b;
    IndexLayoutWidth = sum;
    return true;
}

void buildIndexHeading() {
    std::string line = space(static_cast<size_t>(std::max(CurPage.TextWidth, 1)));
    const int last = CurPage.LabelCount;
    const int upTo = CurOptions.FreeForm != 0 ? 1 : last - 1;
    for (int k = 1; k <= upTo; ++k) {
        const int c = IndexColumns[static_cast<size_t>(k)];
        const std::string& label = LabelTexts[static_cast<size_t>(c)];
        if (label.empty()) continue;
        const int v = LabelWidths[static_cast<size_t>(c)], L = static_cast<int>(label.size());
        const int at = IndexColumnStarts[static_cast<size_t>(k)] + (v + 1) / 2 - (L + 1) / 2;
        if (at > 0) put(line, at, label);
    }
    const std::string& tail = LabelTexts[static_cast<size_t>(IndexColumns[static_cast<size_t>(last)])];
    if (!tail.empty())
        put(line, std::max<long>(1, static_cast<long>(line.size()) - static_cast<long>(tail.size()) + 1), tail);
    if (!trim(line).empty()) addTitleLine("TX0" + rtrim(line));
}

bool loadIndexRelations() {
    OpenWorkFile("READ", 0);
    if (RetCode != -1) return false;
    const int highest = std::max(0, static_cast<int>(RecNoToLong(NameHeader.Highest)));
    IndexRelCodes.assign(static_cast<size_t>(highest) + 1, 0);
    const bool extra = rptOption("EXAD") == 1;
    ShowMsg("XXXXM064");
    int type = 0;
    int32_t pos = 0;
    WorkBaseId = std::abs(AncestorBuf.PersonId);
    WalkWorkFile("BASE", type, pos);
    for (long guard = 0; type >= 1 && type <= 8 && guard < 10000000; ++guard) {
        const int q = DescendantBuf.PersonId;
        if (q > 0 && q <= highest) {
            int& c = IndexRelCodes[static_cast<size_t>(q)];
            const int level = (type == 1 || type == 2) ? 0 : EntryLevelBuf.Level;
            if (c == 0 || ((c & 0xFF) != 0 && level == 0)) {
                c = 256 * std::abs(WalkLevelBuf.Gen) + level;
                if (extra && (DescendantBuf.Flags & 5) != 0) c += 128;
            }
        }
        WalkWorkFile("WRKREC", type, pos);
    }
    closeFile(WorkFileNo);
    GetNameRec(WorkBaseId);
    SysState.Title = padTo(
        "Report Index Produced for " + (RetCode == -1 ? rtrim(FormatName(1)) : std::string()), 72);
    RetCode = -1;
    return true;
}

std::string relationText(int p) {
    const int c = p >= 1 && p < static_cast<int>(IndexRelCodes.size())
                      ? IndexRelCodes[static_cast<size_t>(p)]
                      : 0;
    if (c == 0) return "";
    const int gl = c / 256, level = c & 127;
    std::string t = rtrim(RelationshipText("M", PersonBuf.Sex, -gl, level - gl, RelationNames));
    if (g_extraMark && (c & 128)) t = "*" + t;
    return t;
}

std::string year4(int y) {
    std::string s = numText(y);
    return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

bool ageShown(const std::string& age) {
    const std::string a = trim(age);
    return !a.empty() && a != "??" && !(g_deadAgesOnly && PersonBuf.DeathYear == 0);
}

void columnsColumnar(int p, const std::string& bd, const std::string& dd, const std::string& age) {
    for (int k = 1; k < CurPage.LabelCount; ++k) {
        const int c = IndexColumns[static_cast<size_t>(k)];
        const int s = IndexColumnStarts[static_cast<size_t>(k)];
        const int v = LabelWidths[static_cast<size_t>(c)];
        if (s <= 0) continue;
        switch (c) {
        case 1: put(LineBuf, s, rightIn(numText(p), v), v); break;
        case 2: put(LineBuf, s, twoLast(genderEntry(), 1, 1), 1); break;
        case 3: if (ageShown(age)) put(LineBuf, s, age, v); break;
        case 4: put(LineBuf, s, rtrim(FormatName(g_nameStyle)), v); break;
        case 5: put(LineBuf, s, bd, v); break;
        case 6: put(LineBuf, s, dd, v); break;
        case 7: {
            const int by = PersonBuf.BirthYear, dy = PersonBuf.DeathYear;
            if (by <= 0 && dy <= 0) break;
            if (by > 0) put(LineBuf, s, year4(by));
            put(LineBuf, s + 4, "-");
            if (dy > 0 && dy < 9999) put(LineBuf, s + 5, year4(dy));
            else if (dy == 9999) put(LineBuf, s + 6, "??");
            break;
        }
        case 8: put(LineBuf, s, relationText(p), v); break;
        default: break;
        }
    }
}

// Free form: the entry as running text; returns the column the references start at.
int columnsFree(int p, const std::string& bd, const std::string& dd, const std::string& age) {
    std::string t;
    for (int k = 1; k < CurPage.LabelCount; ++k) {
        const int c = IndexColumns[static_cast<size_t>(k)];
        switch (c) {
        case 4: t += rtrim(FormatName(g_nameStyle)); break;
        case 1: t += " (" + LabelTexts[1] + numText(p) + ")"; break;
        case 2: t += ", " + rtrim(twoLast(genderEntry(), 2, 10)); break;
        case 3: if (ageShown(age)) t += ", " + LabelTexts[3] + " " + trim(age); break;
        case 5: if (!trim(bd).empty()) t += ", " + LabelTexts[5] + " " + trim(bd); break;
        case 6: if (!trim(dd).empty()) t += ", " + LabelTexts[6] + " " + trim(dd); break;
        case 7: {
            const int by = PersonBuf.BirthYear, dy = PersonBuf.DeathYear;
            if (by <= 0 && dy <= 0) break;
            t += ", ";
            if (by > 0) t += year4(by);
            if (dy > 0) t += "-" + (dy < 9999 ? year4(dy) : std::string("??"));
            break;
        }
        case 8: {
            const std::string r = trim(relationText(p));
            if (!r.empty()) t += ", " + r;
            break;
        }
        default: break;
        }
    }
    WrapBuf = t;
    CurPage.LineLen = std::max(1, IndexColumnStarts[1]);
    CurPage.ContIndent = CurPage.LineLen + 5;
    CurPage.WrapWidth = CurPage.TextWidth;
    WrapText();
    return static_cast<int>(rtrim(LineBuf).size()) + 3;
}

void printReferences(int p, int r) {
    const int w = CurPage.TextWidth;
    if (r >= 1 && r <= w) put(LineBuf, r, std::string(static_cast<size_t>(w - r + 1), '.'));
    CurPage.ContIndent = IndexColumnStarts[1] + 5;
    int room = w - r + 1;
    std::string collected;
    ReplyKey = 0;
    auto writeOut = [&] {
        std::string t = collected;
        if (!t.empty() && t.back() == ',') t.pop_back();
        const long at = w - static_cast<long>(t.size()) + 1;
        put(LineBuf, std::max<long>(1, at), t);
        FlushLine();
        LineBuf = space(static_cast<size_t>(std::max(w, 1)));
    };
    const int kinds = RefKindNames.empty() ? 0 : static_cast<int>(val(RefKindNames[0]));
    int32_t at = p < static_cast<int>(RefChainPos.size()) ? RefChainPos[static_cast<size_t>(p)] : 0;
    const int32_t limit = ReferenceHeader.End;
    while (at > 0 && ReplyKey != 27) {
        std::string b;
        if (!readInside(at, RefEntryLen, b)) break;
        const RefEntry e = decodeRefEntry(b);
        if (RecNoToLong(e.Person) != p) break; // a chain never leaves its person
        std::string label;
        int32_t next = at + RefEntryLen;
        if ((e.Flags & RefEntryLabelFlag) && !readLabel(next, limit, label)) break;
        const int kind = e.Flags & RefKindMask;
        std::string kindName;
        if (g_showKinds && kind >= 1 && kind <= kinds && kind < static_cast<int>(RefKindNames.size()))
            kindName = rtrim(RefKindNames[static_cast<size_t>(kind)]);
        const long line = static_cast<long>(e.Line);
        std::string text;
        if (!label.empty())
            text = rtrim(label) + (line > 0 ? "(" + numText(line) + ")" : "");
        else
            text = numText(e.Page) + "-" + numText(line);
        text = rtrim(text + " " + kindName);
        if (static_cast<int>(collected.size() + 2 + text.size()) > room && !collected.empty()) {
            writeOut();
            collected.clear();
            room = w - CurPage.ContIndent + 1;
        }
        collected += "  " + text + ",";
        // Chains run forward through the file: a link back or in place ends the walk.
        if (e.Next <= at) break;
        at = e.Next;
    }
    if (!collected.empty()) writeOut();
}

void endRun() {
    closeAll();
    RefChainPos.clear();
    CloseFamilyFile();
    SysState.FamilyOpen = 0;
}

void printNameIndex() {
    BeginReport("NDXR");
    if (RetCode != -1) return;
    const size_t n = ReportList.size();
    if (n >= 2) SysState.Title = padTo(rtrim(ReportList[n - 1].substr(6, 72)), 72);
    ShowMsg("RPIXM004");
    if (ReplyKey == 27) return;
    CurOptions.FreeForm = LastReply == "2" ? -1 : 0;
    OpenFamilyFile("READ");
    if (RetCode != -1 || ReplyKey == 27) return endRun();
    OpenIndexFile("READ");
    if (RetCode != -1 || ReplyKey == 27) return endRun();
    if (CurOptions.ShowRelation != 0 && !loadIndexRelations()) return endRun();
    OpenRefFile("READ");
    if (RetCode != -1) return endRun();
    if (!layoutIndexColumns()) return endRun();
    buildIndexHeading();
    g_deadAgesOnly = CurOptions.AgeMode == 2;
    CurOptions.ShowIds = CurOptions.ShowIds > 0 ? -1 : 0;
    g_extraMark = rptOption("EXAD") == 1;
    g_nameStyle = CurOptions.SurnameStyle + 1;
    g_showKinds = rptOption("RSYM") == 1;
    OpenReportOutput();
    CurOptions.RefsOn = 0;
    if (RetCode != -1) return endRun();
    if (CurPage.PageNo == 0) {
        CurPage.PageNo = ReferenceHeader.LastPage;
        CurPage.FirstPage = CurPage.PageNo + 1;
    }
    OutDest.Section = "X";
    int passes = 0;
    do {
        ReplyKey = 0;
        const int entries = std::min(IndexHeader.Entries, static_cast<int>(OrderList.size()) - 1);
        for (int j = 1; j <= entries && ReplyKey != 27; ++j) {
            const int p = OrderList[static_cast<size_t>(j)];
            // An order entry of 0 (or past the chains) names nobody.
            if (p < 1 || p >= static_cast<int>(RefChainPos.size())) continue;
            if (RefChainPos[static_cast<size_t>(p)] == 0) continue;
            GetNameRec(p);
            if (RetCode != -1) continue;
            std::string bd, bp, dd, dp, age;
            if (CurOptions.DateMode != 0 || CurOptions.AgeMode != 0) {
                bd = space(12);
                bp = space(22);
                dd = space(12);
                dp = space(22);
                age = space(static_cast<size_t>(std::max(1, LabelWidths[3])));
                GetVitals(bd, bp, dd, dp, age);
            }
            LineBuf = space(static_cast<size_t>(std::max(CurPage.TextWidth, 1)));
            int r = IndexColumnStarts[static_cast<size_t>(CurPage.LabelCount)];
            if (CurOptions.FreeForm != 0)
                r = columnsFree(p, bd, dd, age);
            else
                columnsColumnar(p, bd, dd, age);
            printReferences(p, r);
            }
        EndReport();
    } while (OutDest.NextPass == -1 && ++passes < 1000);
    endRun();
}

} // namespace

void ReadRefRecord(const std::string& request, int& result) {
    result = 9;
    if (request == "FIRST") {
        if (readReportAt(RefFileHeaderLen)) result = 1;
        return;
    }
    if (g_readPos >= ReferenceHeader.End) return;
    if (request != "NEXTRPT" && g_readPos < RefReport.End) {
        std::string b;
        if (!readInside(g_readPos, RefEntryLen, b)) return;
        RefEntryBuf = decodeRefEntry(b);
        int32_t at = g_readPos + RefEntryLen;
        RefText.clear();
        if ((RefEntryBuf.Flags & RefEntryLabelFlag) && !readLabel(at, RefReport.End, RefText))
            return;
        const int32_t person = RecNoToLong(RefEntryBuf.Person);
        if (person >= 1 && person < static_cast<int32_t>(RefChainPos.size()) &&
            RefChainPos[static_cast<size_t>(person)] == 0)
            RefChainPos[static_cast<size_t>(person)] = g_readPos;
        g_readPos = at;
        result = 2;
        return;
    }
    if (readReportAt(RefReport.End)) result = 1;
}

void PrintReportIndex(const std::string& code) {
    if (padTo(code, 4) == "NDXR")
        printNameIndex();
    else
        printContents();
}

void RunReportIndex(const std::string& request) {
    if (frmQRKWRPIX.Loaded()) frmQRKWRPIX.Unload();
    if (request == "INIT") {
        SetProgram("QRKRPIX");
        frmQRKWRPgm.Load();
        LoadRptDef("NDXR");
        LoadRptDef("TOCR");
        frmQRKWRPgm->RPSetup.Clear();
        frmQRKWRPgm->RPSetup.AddItem("TOCR");
        frmQRKWRPgm->RPSetup.AddItem("NDXR");
        frmQRKWRPgm->cmdWorkFile.setEnabled(false);
        frmQRKWRPgm->RPSetup_Click();
        frmQRKWRPgm.Show();
        return;
    }
    if (request != "PRINT") return;
    if (!buildReportList()) return;
    PrintReportIndex(ReportCode);
}

} // namespace kv
