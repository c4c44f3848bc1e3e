// The counting reports of the relationship program: the relationship table (RELS), relatives
// by net generation and generations up to the common ancestor with their totals, and the
// duplicate lists (ADUP, DDUP), every person met more than once with each occurrence.
#include "base/langtables.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/printerstore.h"
#include "output/reffile.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "relations/relwords.h"
#include "reports/linetext.h"
#include "reports/relsummary.h"
#include "reports/reportblocks.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

namespace {

std::string fieldPartOf(const std::string& code, char part, int* width = nullptr) {
    int index = 0;
    FindRptField(code, index);
    if (Found != -1) return "";
    if (width) *width = FieldEntries[static_cast<size_t>(index)].Width;
    return fieldPart(index, part);
}

void blankLine() {
    LineBuf = space(std::max<size_t>(LineBuf.size(), static_cast<size_t>(CurPage.TotalWidth)));
}

// The walk of the whole file, one call per entry; false at its end, after Esc or damage.
bool firstEntry(int& type, int32_t& pos) {
    WalkWorkFile("BASE", type, pos);
    return type == 1;
}

// ---- relationship table ----

struct TableRun {
    int A = 0, H = 0;
    std::vector<std::vector<int>> cells; // [A + n][A + c], c = -u
    std::string totalLabel, cumulativeLabel;
};

void countTable(TableRun& t) {
    int type = 0;
    int32_t pos = 0;
    if (!firstEntry(type, pos)) return;
    ReplyKey = 0;
    while (type >= 1 && type <= 8 && ReplyKey != 27) {
        if (DescendantBuf.PersonId > 0) {
            const int u = std::abs(WalkLevelBuf.Gen);
            const int level = (type == 1 || type == 2) ? 0 : EntryLevelBuf.Level;
            const int n = level - u, c = -u;
            if (n >= -t.A && n <= t.H && c >= -t.A && c <= 0)
                t.cells[static_cast<size_t>(t.A + n)][static_cast<size_t>(t.A + c)] += 1;
        }
        WalkWorkFile("WRKREC", type, pos);
    }
}

void printTable(const TableRun& t) {
    const SummaryLayout& L = SumLayout;
    const bool words = CurOptions.ShowRelation != 0;
    const size_t totalCol = L.slots.size() - 1;
    std::vector<long long> colTotal(static_cast<size_t>(t.A + 1), 0);
    long long grand = 0;
    for (int n = -t.A; n <= t.H && ReplyKey != 27; ++n) {
        blankLine();
        PrintLine();
        blankLine();
        std::string rel = LineBuf;
        setMid(LineBuf, L.starts[0], rightIn(numText(n), L.widths[0]), L.widths[0]);
        long long row = 0;
        for (int c = 0; c >= -t.A; --c) {
            const size_t col = static_cast<size_t>(1 - c);
            const int s = L.starts[col], w = L.widths[col];
            const int v = t.cells[static_cast<size_t>(t.A + n)][static_cast<size_t>(t.A + c)];
            if (n >= c && v != 0) {
                if (words)
                    setMid(rel, s, rightIn(RelationshipText("S", "*", c, n, RelationNames), w), w);
                setMid(LineBuf, s, rightIn(numText(v), w), w);
                colTotal[static_cast<size_t>(-c)] += v;
                row += v;
            } else {
                setMid(LineBuf, s + w - 1, ".");
            }
        }
        grand += row;
        setMid(LineBuf, L.starts[totalCol], rightIn(numText(row), L.widths[totalCol]),
               L.widths[totalCol]);
        if (words && !trim(rel).empty()) {
            const std::string counts = LineBuf;
            LineBuf = rel;
            FlushLine();
            LineBuf = counts;
        }
        FlushLine();
    }
    blankLine();
    PrintLine();
    blankLine();
    setMid(LineBuf, L.starts[0], t.totalLabel);
    long long cumulative = 0;
    std::string cumLine = LineBuf;
    setMid(cumLine, L.starts[0], t.cumulativeLabel);
    for (int c = 0; c >= -t.A; --c) {
        const size_t col = static_cast<size_t>(1 - c);
        const long long v = colTotal[static_cast<size_t>(-c)];
        cumulative += v;
        setMid(LineBuf, L.starts[col], rightIn(numText(v), L.widths[col]), L.widths[col]);
        setMid(cumLine, L.starts[col], rightIn(numText(cumulative), L.widths[col]), L.widths[col]);
    }
    setMid(LineBuf, L.starts[totalCol], rightIn(numText(grand), L.widths[totalCol]),
           L.widths[totalCol]);
    FlushLine();
    LineBuf = cumLine;
    FlushLine();
}

// ---- duplicate list ----

struct DupRun {
    std::vector<int> index;       // by person id: 0, or the person's number among duplicates
    std::vector<int32_t> firstAt; // by that number: the first occurrence's position
    long persons = 0, entries = 0;
};

// The lineage of the entry in DescendantBuf read with "RELREC"; the buffers are kept.
std::string lineageOf(int level) {
    if (level <= 0) return "";
    const DescendantREC entry = DescendantBuf;
    std::vector<int> sibling(static_cast<size_t>(level) + 1, 0);
    for (int l = level; l >= 1; --l) {
        sibling[static_cast<size_t>(l)] = DescendantBuf.SiblingNo;
        if (l == 1) break;
        int type = 0;
        int32_t parent = DescendantBuf.Parent;
        if (parent <= 0) break;
        WalkWorkFile("PTRREC", type, parent);
        if (RetCode != -1) break;
    }
    DescendantBuf = entry;
    std::string text = "(";
    for (int l = 1; l <= level; ++l)
        text += numText(sibling[static_cast<size_t>(l)]) + ",";
    text.back() = ')';
    return rtrim(text);
}

bool findDuplicates(DupRun& d) {
    d.index.assign(static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1, 0);
    d.firstAt.assign(1, 0);
    int type = 0;
    int32_t pos = 0;
    if (!firstEntry(type, pos)) return false;
    while (type >= 1 && type <= 8) {
        const int id = DescendantBuf.PersonId;
        if (id < 0) {
            d.entries += 1;
        } else if (DescendantBuf.NextOccur != 0 && id < static_cast<int>(d.index.size()) &&
                   d.index[static_cast<size_t>(id)] == 0) {
            d.persons += 1;
            d.entries += 1;
            d.index[static_cast<size_t>(id)] = static_cast<int>(d.persons);
            d.firstAt.push_back(pos);
        }
        WalkWorkFile("WRKREC", type, pos);
    }
    return type != 9;
}

void printPerson(const DupRun& d, int id, int L1, int L2, int L3, int W3) {
    GetNameRec(id);
    if (RetCode != -1) return;
    CurPage.RefPerson = id;
    CurPage.RefKind = 1;
    QueueReference();
    blankLine();
    setMid(LineBuf, 1, labelText(1));
    setMid(LineBuf, L1 + 1, rightIn(numText(id), 6), 6);
    setMid(LineBuf, L1 + 8, labelText(2));
    setMid(LineBuf, L1 + L2 + 9, rtrim(FormatName(0)), 52);
    const std::string sex = PersonBuf.Sex;
    int32_t at = d.firstAt[static_cast<size_t>(d.index[static_cast<size_t>(id)])];
    // A damaged chain of occurrences cannot loop: no file has more entries than bytes.
    long guard = 0;
    const long limit = std::max(WorkHeader.Records, 1) + 2L * std::max(WorkHeader.Persons, 1);
    while (at != 0 && ReplyKey != 27 && guard++ < limit) {
        FlushLine();
        int type = 0;
        int32_t p = at;
        WalkWorkFile("RELREC", type, p);
        if (RetCode != -1) break;
        const int32_t next = DescendantBuf.NextOccur;
        const int up = EntryLevelBuf.Gen, level = EntryLevelBuf.Level;
        blankLine();
        setMid(LineBuf, L1 + 10, labelText(3));
        setMid(LineBuf, L1 + L3 + 11, RelationshipText("M", sex, up, up + level, RelationNames),
               W3);
        setMid(LineBuf, L1 + L3 + W3 + 12, labelText(4));
        if (up != 0)
            setMid(LineBuf, CurPage.ContIndent,
                   numText(static_cast<long long>(AncestorBuf.Ahnentafel)));
        if (level != 0) {
            CurPage.LineLen = CurPage.ContIndent;
            WrapBuf = lineageOf(level);
            WrapText();
        }
        at = next;
    }
    FlushLine();
}

} // namespace

void PrintRelationshipTable() {
    BeginReport("RELS");
    if (RetCode != -1) return;
    if (!openReportFiles(3)) return endReportFiles();
    int type = 0;
    int32_t pos = 0;
    if (!firstEntry(type, pos)) return endReportFiles();
    MsgValues.Subject = fixed(rtrim(FormatName(1)), 52);
    TableRun t;
    t.A = WorkHeader.HighGL;
    t.H = std::max(WorkHeader.DeepestGen, 0);
    t.cells.assign(static_cast<size_t>(t.A + t.H + 1),
                   std::vector<int>(static_cast<size_t>(t.A + 1), 0));
    t.totalLabel = fieldPartOf("08001", 'L');
    t.cumulativeLabel = fieldPartOf("08008", 'L');
    LayoutSummaryColumns();
    if (RetCode != -1) return endReportFiles();
    ShowMsg("XXXXM015");
    ShowMsg("XXXXM064");
    countTable(t);
    ClearMsg();
    if (ReplyKey == 27) return endReportFiles();
    OpenReportOutput();
    if (RetCode != -1) return endReportFiles();
    // The output's open widens the page of a screen or text file to the report's line, so
    // the table is measured against the paper of the setup.
    const int margins = CurPage.InsideChars + CurPage.OutsideChars;
    const int paperChars = PrinterChars(CurPrinter.PaperWidth);
    if (OutDest.Kind != OutPrinter && SumLayout.width > paperChars - margins) {
        ReplyKey = 0;
        ShowMsg("XXXXM070");
        if (ReplyKey == 27) {
            EndReport();
            return endReportFiles();
        }
        if (LastReply != "1") {
            OutDest.Continuous = -1;
            OutDest.PageChars = SumLayout.width + margins;
            CurPage.TotalWidth = SumLayout.width + margins;
            if (static_cast<int>(LineBuf.size()) < CurPage.TotalWidth)
                LineBuf = padTo(LineBuf, static_cast<size_t>(CurPage.TotalWidth));
        }
    }
    BuildSummaryHeadings();
    int passes = 0;
    try {
        do {
            ShowMsg("XXXXM015");
            ReplyKey = 0;
            printTable(t);
            ClearMsg();
            EndReport();
        } while (OutDest.NextPass == -1 && ++passes < 1000);
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM098", e.Number, 0);
        EndReport();
    }
    CloseFamilyFile();
}

void LoadDuplicateLabels() {
    const char* const codes[] = {"", "01010", "01020", "07004", "07010"};
    LabelTexts.assign(5, "");
    LabelWidths.assign(5, 0);
    for (int slot = 1; slot <= 4; ++slot) {
        int width = 0;
        LabelTexts[static_cast<size_t>(slot)] = fieldPartOf(codes[slot], 'L', &width);
        LabelWidths[static_cast<size_t>(slot)] = width;
    }
    CurPage.LabelCount = 4;
}

std::string BuildLineageText(int mode) {
    (void)mode;
    return lineageOf(EntryLevelBuf.Level);
}

void PrintDuplicateList(int kind) {
    BeginReport(kind == 1 ? "ADUP" : "DDUP");
    if (RetCode != -1) return;
    if (!openReportFiles(kind)) return endReportFiles();
    ShowMsg("RELRM016");
    DupRun d;
    const bool whole = findDuplicates(d);
    ClearMsg();
    if (!whole) return endReportFiles();
    MsgValues.Nvar1 = static_cast<int32_t>(d.persons);
    MsgValues.Nvar2 = static_cast<int32_t>(d.entries);
    if (d.persons == 0) {
        ShowMsg("RELRM017");
        return endReportFiles();
    }
    OpenReportOutput();
    if (RetCode != -1) return endReportFiles();
    int passes = 0;
    try {
        do {
            LoadDuplicateLabels();
            int type = 0;
            int32_t pos = 0;
            if (!firstEntry(type, pos)) {
                EndReport();
                break;
            }
            MsgValues.Subject = fixed(rtrim(FormatName(1)), 52);
            ShowMsg("XXXXM015");
            const int L1 = static_cast<int>(labelText(1).size());
            const int L2 = static_cast<int>(labelText(2).size());
            const int L3 = static_cast<int>(labelText(3).size());
            const int L4 = static_cast<int>(labelText(4).size());
            const int W3 = LabelWidths[3];
            CurPage.ContIndent = L1 + L3 + L4 + W3 + 13;
            MsgValues.Nvar1 = static_cast<int32_t>(d.persons);
            ReplyKey = 0;
            for (int id = 1; id < static_cast<int>(d.index.size()) && ReplyKey != 27; ++id)
                if (d.index[static_cast<size_t>(id)] != 0) printPerson(d, id, L1, L2, L3, W3);
            ClearMsg();
            EndReport();
        } while (OutDest.NextPass == -1 && ++passes < 1000);
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM098", e.Number, 0);
        EndReport();
    }
    endReportFiles();
}

} // namespace kv
