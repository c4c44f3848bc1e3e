// The four- and five-generation ancestor charts (setup ACHT): the page template, the
// headings, the numbering of the charts, the chart loop and the filling of one chart.
#include "charts/acht.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reffile.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "output/rptvars.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reports/reportblocks.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <cmath>
#include <cstdlib>

namespace kv {

namespace {

// Node fields stop short of the continuation references of the five-generation form.
constexpr int FieldEnd = 125;

// ---- writing into the page ----

// Replaces characters from col (1-based) on row; cut at the page edge.
void put(int row, int col, const std::string& text) {
    if (row < 0 || row >= ChartRows || col < 1) return;
    std::string& line = ChartPage[static_cast<size_t>(row)];
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t at = static_cast<size_t>(col - 1) + i;
        if (at >= line.size()) break;
        line[at] = text[i];
    }
}
// Writes text padded or cut to width columns.
void field(int row, int col, int width, const std::string& text) {
    if (width <= 0) return;
    put(row, col, padTo(left(text, width), static_cast<size_t>(width)));
}
// Text written into the field at col of width, but only as far as the field reaches.
void putIn(int row, int at, int col, int width, const std::string& text) {
    const int room = col + width - at;
    if (room <= 0 || at < col) return;
    put(row, at, left(text, room));
}
// The first double blank on row at or after col.
int gapAt(int row, int col) {
    if (row < 0 || row >= ChartRows) return col;
    const std::string& line = ChartPage[static_cast<size_t>(row)];
    const size_t from = static_cast<size_t>(std::max(col, 1) - 1);
    const size_t p = line.find("  ", from);
    return p == std::string::npos ? ChartCols + 1 : static_cast<int>(p) + 1;
}
// The text with more put at its first double blank (the end of its words).
std::string atGap(const std::string& text, const std::string& more) {
    const size_t p = (text + "  ").find("  ");
    return text.substr(0, std::min(p, text.size())) + more;
}
void hline(int row, int from, int to) {
    for (int c = from; c <= to && c < from + 52; ++c)
        put(row, c, std::string(1, chartLine(1)));
}
void vline(int col, int from, int to) {
    for (int r = from; r <= to; ++r)
        put(r, col, std::string(1, chartLine(3)));
}

std::string number2(int n) {
    return right(" " + numText(n), 2) + ".";
}

// ---- the run ----

struct ChartRun {
    int form = 1;
    bool blank = false, alin = false, lkpg = false, idInHeading = false;
    int A = 0, L = 0;
    int titleEnd = 1; // t: the column after the title
    std::string tAtAge, tFor, tContFrom, tChart, tPage, tInd1, tDatePrep, tSpouse;
    std::string tSameAs, tOnChart, tOnPage, tUnknown;
    std::vector<int> chartNo;
    std::vector<int32_t> levelStart;
    std::vector<int> levelLast;
    int chartCount = 0;
    int headLen[4] = {0, 0, 0, 0};
    std::string reply;
    bool outputOpen = false;
    int level = 0;
};
// The chart being printed.
ChartRun CurRun;

int col(int n) {
    return nodeAt(CurRun.form, n).Col;
}
int row(int n) {
    return nodeAt(CurRun.form, n).Row;
}
// m: 1 for the subject and the fathers below the fourth generation.
int mOf(int n) {
    return (n == 1 || (n >= 2 && n <= 14 && n % 2 == 0)) ? 1 : 0;
}

// The name and detail fields of a node (the table of the layout).
struct NodeField {
    int x = 0, w = 0, line = 0, d = 0, dw = 0;
};
NodeField fieldOf(int n) {
    const int f = CurRun.form;
    NodeField nf;
    if (n == 1) {
        nf.x = col(2) + 2;
        nf.w = col(16) - nf.x;
        nf.line = row(1) - 1;
        nf.d = nf.x;
        nf.dw = col(4 * f) - nf.x - 1;
    } else if (n == 33) {
        nf.x = col(33) + 1;
        nf.w = col(7 * f) - nf.x - 2;
        nf.line = row(33);
        nf.d = nf.x;
        nf.dw = nf.w;
    } else if (n >= 16) {
        nf.x = col(n) + 1;
        nf.w = FieldEnd - nf.x;
        nf.line = row(n) - 1;
        nf.d = nf.x + 1;
        nf.dw = FieldEnd - 1 - nf.x;
    } else if (f == 2 && n <= 3) {
        nf.x = col(2 * n) + 1;
        nf.w = col(16) - nf.x;
        nf.line = row(n) - 1;
        nf.d = nf.x + 1;
        nf.dw = col(4 * f) - nf.x - 1;
    } else {
        nf.x = col(n) + 1;
        nf.w = col(2 * n) - nf.x;
        nf.line = row(n) - 1;
        nf.d = nf.x + 1;
        nf.dw = col(2 * n) - nf.x - 1;
    }
    return nf;
}

// Detail rows of a node: birth, marriage and death lines by form.
struct DetailRows {
    int birth = -1, birthPlace = -1, marr = -1, marrPlace = -1, death = -1, deathPlace = -1;
};
DetailRows rowsOf(int n) {
    const int r = row(n), m = n == 33 ? 0 : mOf(n);
    DetailRows d;
    if (CurRun.form == 1) {
        d.birth = r + 1;
        d.birthPlace = r + 2;
        if (m == 1) {
            d.marr = r + 3;
            d.marrPlace = r + 4;
        }
        d.death = r + 3 + 2 * m;
        d.deathPlace = r + 4 + 2 * m;
    } else if (n >= 16 && n <= 31) {
        d.birth = r + 1;
    } else {
        d.birth = r + 1;
        if (m == 1) d.marr = r + 2;
        d.death = r + 2 + m;
    }
    return d;
}

// A detail line with one label, or (form 2) two labels, the second at p + gap.
void labelLine(int line, const NodeField& nf, int first, int second, int gap) {
    field(line, nf.d, nf.dw, labelText(first));
    if (second == 0) return;
    const int p = gapAt(line, nf.d);
    putIn(line, p + gap, nf.d, nf.dw, labelText(second));
}

void templateNode(int n) {
    const NodeField nf = fieldOf(n);
    std::string name;
    if (n >= 2 && n <= 31 && !CurRun.alin) name = number2(n);
    field(nf.line, nf.x, nf.w, name);
    const DetailRows d = rowsOf(n);
    if (CurRun.form == 1) {
        field(d.birth, nf.d, nf.dw, labelText(5));
        field(d.birthPlace, nf.d, nf.dw, labelText(6));
        if (d.marr >= 0) {
            field(d.marr, nf.d, nf.dw, labelText(8));
            field(d.marrPlace, nf.d, nf.dw, labelText(9));
        }
        field(d.death, nf.d, nf.dw, labelText(11));
        field(d.deathPlace, nf.d, nf.dw, labelText(12));
    } else if (n >= 16 && n <= 31) {
        labelLine(d.birth, nf, 5, 11, 16);
    } else {
        labelLine(d.birth, nf, 5, 6, 13);
        if (d.marr >= 0) labelLine(d.marr, nf, 8, 9, 13);
        labelLine(d.death, nf, 11, 12, 13);
    }
    if (n < 8 || n > 15) return;
    if (CurRun.form == 2) {
        for (int p : {2 * n, 2 * n + 1}) {
            templateNode(p);
            put(row(p), FieldEnd, space(ChartCols));
        }
    } else {
        for (int p : {2 * n, 2 * n + 1})
            put(row(p), col(p) + 1, space(50));
    }
}

void buildTemplate() {
    ChartPage.assign(ChartRows, space(ChartCols));
    put(0, 1, padTo(left(CurReport.Title, 40), 40));
    CurRun.titleEnd = gapAt(0, 1) + 1;
    for (int n = 1; n <= 15; ++n) {
        const int c2 = col(2 * n);
        hline(row(n), col(n) + 1, c2 - 1);
        put(row(n), c2, std::string(1, chartLine(2)));
        vline(c2, row(2 * n) + 1, row(n) - 1);
        put(row(2 * n), c2, std::string(1, chartLine(4)));
        vline(col(2 * n + 1), row(n) + 1, row(2 * n + 1) - 1);
        put(row(2 * n + 1), col(2 * n + 1), std::string(1, chartLine(5)));
        if (CurRun.form == 2 && n >= 8)
            for (int p : {2 * n, 2 * n + 1})
                hline(row(p), col(p) + 1, FieldEnd);
    }
    for (int n = 1; n <= 15; ++n)
        templateNode(n);
    templateNode(33);
    if (!CurRun.alin) put(row(1) - 1, col(1) + 2, "1.");
    field(row(33) - 1, col(33) - 1, col(7 * CurRun.form) - col(33) - 1, CurRun.tSpouse);
    const auto crossBar = [](int n) {
        put(row(n), col(2 * n), std::string(1, chartLine(6)));
        hline(row(n), col(2 * n) + 1, col(2 * n) + 52);
    };
    crossBar(1);
    if (CurRun.form == 2) {
        crossBar(2);
        crossBar(3);
    }
}

// ---- output ----

bool escaped() {
    return ReplyKey == 27;
}

void outputPage() {
    ReplyKey = 0;
    const int offset = OutDest.ColOffset;
    CurPage.FirstPage = CurPage.PageNo;
    MsgValues.Mvar = fixed(MsgValues.ChartId, 50);
    int strips = 0;
    for (;;) {
        ++strips;
        for (int r = 0; r < ChartRows && !escaped(); ++r) {
            const size_t width = std::max<size_t>(LineBuf.size(), 1);
            LineBuf =
                padTo(left(ChartPage[static_cast<size_t>(r)], static_cast<long>(width)), width);
            if (rtrim(LineBuf).empty()) {
                PrintLine();
            } else {
                FlushLine();
            }
        }
        EndPage();
        if (escaped() || !StripFollows()) break;
        if (CurRun.reply != answerKey(4)) {
            MsgValues.Nvar1 = OutDest.ColOffset + StripChars();
            ShowMsg("XXXXM007");
            if (LastReply == answerKey(2) || escaped()) break;
        }
        CurPage.PageNo = CurPage.FirstPage;
        OutDest.ColOffset += StripChars();
    }
    if (strips > 1) OutDest.ColOffset = offset;
}

// Ends the output and closes every file, whatever stopped the run.
void finish() {
    if (CurRun.outputOpen) {
        OutDest.NextPass = 0;
        EndReport();
        CurRun.outputOpen = false;
    }
    ClearMsg();
    closeAll();
    CloseFamilyFile();
}

// ---- the work file ----

bool readEntry(int32_t pos) {
    return readWorkEntry(pos);
}
int entryGen() {
    return WalkLevelBuf.Gen;
}

// Reads a person; an id that cannot be read leaves an empty buffer and false.
bool readPerson(int id) {
    PersonBuf = NameREC{};
    if (id <= 0) return false;
    GetNameRec(id);
    if (RetCode != -1 || PersonBuf.Id != id) {
        PersonBuf = NameREC{};
        return false;
    }
    return true;
}

void numberCharts() {
    const size_t persons = static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1;
    CurRun.chartNo.assign(persons + 1, 0);
    CurRun.levelStart.assign(static_cast<size_t>(CurRun.L) + 1, 0);
    CurRun.levelLast.assign(static_cast<size_t>(CurRun.L) + 1, 0);
    const int base = RecNoToLong(std::abs(AncestorBuf.PersonId));
    if (base >= 0 && static_cast<size_t>(base) < CurRun.chartNo.size())
        CurRun.chartNo[static_cast<size_t>(base)] = CurPage.FirstPage;
    CurRun.levelStart[0] = BaseEntryPos;
    CurRun.levelLast[0] = CurPage.FirstPage;
    CurRun.chartCount = 1;
    int next = CurPage.FirstPage + 1;
    int type = 0;
    int32_t pos = 0;
    WalkWorkFile("BASE", type, pos);
    while (type == 1 || type == 2) {
        WalkWorkFile("WRKREC", type, pos);
        if (type != 1 && type != 2) break;
        const int g = entryGen();
        if (g > CurRun.A) break;
        if (g % 4 != 0) continue;
        const size_t k = static_cast<size_t>(g / 4);
        if (k > static_cast<size_t>(CurRun.L)) break;
        if (type == 1) {
            CurRun.levelStart[k] = pos;
            CurRun.levelLast[k] = CurRun.levelLast[k - 1];
        }
        if (AncestorBuf.PersonId > 0) {
            const size_t id = static_cast<size_t>(RecNoToLong(AncestorBuf.PersonId));
            if (id < CurRun.chartNo.size()) CurRun.chartNo[id] = next;
            CurRun.levelLast[k] = next;
            ++next;
            ++CurRun.chartCount;
        }
    }
    for (size_t k = 1; k < CurRun.levelLast.size(); ++k)
        if (CurRun.levelLast[k] == 0) CurRun.levelLast[k] = CurRun.levelLast[k - 1];
}

int chartNoOf(int id) {
    const size_t i = static_cast<size_t>(RecNoToLong(std::abs(id)));
    return i < CurRun.chartNo.size() ? CurRun.chartNo[i] : 0;
}

// ---- headings ----

std::string reportDate() {
    std::string t = "[DATE]" + space(20);
    SubstRptVars(t, 1);
    return trim(t);
}

void headLine(int line, int from, const std::string& text) {
    put(line, from, space(static_cast<size_t>(std::max(CurRun.headLen[line], 0))));
    put(line, from, text);
    CurRun.headLen[line] = static_cast<int>(text.size());
}

void blankHeadings() {
    put(0, CurRun.titleEnd + 20, CurRun.tFor);
    put(1, 1, CurRun.tContFrom);
    put(3, 1, CurRun.tDatePrep);
}

void chartHeadings(int32_t subjectPos, const AncestorREC& subject, int subjectGen) {
    headLine(0, CurRun.titleEnd,
             FormatChartKey(subjectGen, subject.Ahnentafel) + " " + CurRun.tFor + " " +
                 rtrim(MsgValues.Subject));
    int line = 1;
    if (!CurRun.alin) {
        std::string t = atGap(CurRun.tInd1, AhnenToStr(subject.Ahnentafel));
        if (CurOptions.ShowIds != 0 || CurRun.idInHeading)
            t += "  (" + labelText(3) + FormatInt(RecNoToLong(std::abs(subject.PersonId))) + ")";
        headLine(line++, 1, t);
    }
    if (CurRun.level > 0) {
        // The subject of the chart this one continues: four child links down.
        AncestorREC e = subject;
        int gen = subjectGen;
        for (int i = 0; i < 4 && e.Child != 0; ++i) {
            if (!readEntry(e.Child)) break;
            e = AncestorBuf;
            gen = entryGen();
        }
        std::string t = CurRun.tContFrom;
        if (CurRun.lkpg)
            t += " " + CurRun.tPage + " " + numText(chartNoOf(e.PersonId));
        else
            t += " " + CurRun.tChart + " " + FormatChartKey(gen, e.Ahnentafel);
        headLine(line++, 1, t);
        readEntry(subjectPos);
    }
    headLine(line, 1, CurRun.tDatePrep + " " + left(reportDate(), 11));
    for (int l = line + 1; l <= 3; ++l)
        headLine(l, 1, "");
}

// ---- one chart ----

// The person's values from GetVitals.
struct Vitals {
    std::string bd = space(12), bp = space(41), dd = space(12), dp = space(41), age = space(3);
};
Vitals vitalsOf() {
    Vitals v;
    GetVitals(v.bd, v.bp, v.dd, v.dp, v.age);
    return v;
}

void recordRef(int node, int depth, int id, int kind) {
    if (CurOptions.RefsOn == 0 || id <= 0) return;
    RefEntryBuf.Info1 = 4 * CurRun.level + depth;
    CurPage.RefKind = kind;
    CurPage.RefPerson = id;
    CurPage.LastLine = node;
    QueueReference();
    FlushReferences();
}

// Writes the birth date at p of its label and the place after its label.
void writeVitals(int n, const NodeField& nf, const DetailRows& d, const Vitals& v) {
    if (CurRun.form == 1) {
        putIn(d.birth, gapAt(d.birth, nf.d) + 1, nf.d, nf.dw, v.bd);
        putIn(d.birthPlace, gapAt(d.birthPlace, nf.d) + 1, nf.d, nf.dw, rtrim(v.bp));
        return;
    }
    const int p = gapAt(d.birth, nf.d);
    if (n >= 16 && n <= 31) {
        // The template's death label stays where it is (p + 16), so that the line reads as
        // the blank chart does.
        putIn(d.birth, p + 1, nf.d, nf.dw, v.bd);
        putIn(d.birth, gapAt(d.birth, p + 16) + 1, nf.d, nf.dw, v.dd);
        return;
    }
    putIn(d.birth, p + 1, nf.d, nf.dw, v.bd);
    putIn(d.birth, gapAt(d.birth, p + 13) + 1, nf.d, nf.dw, rtrim(v.bp));
}

void writeDeath(const NodeField& nf, const DetailRows& d, const Vitals& v) {
    if (CurRun.form == 1) {
        const int p = gapAt(d.death, nf.d);
        putIn(d.death, p + 1, nf.d, nf.dw, v.dd);
        if (!trim(v.dd).empty() && v.age != " ??" && !trim(v.age).empty())
            putIn(d.death, gapAt(d.death, p + 11) + 1, nf.d, nf.dw,
                  CurRun.tAtAge + " " + ltrim(v.age));
        putIn(d.deathPlace, gapAt(d.deathPlace, nf.d) + 1, nf.d, nf.dw, rtrim(v.dp));
        return;
    }
    const int p = gapAt(d.death, nf.d);
    putIn(d.death, p + 1, nf.d, nf.dw, v.dd);
    putIn(d.death, gapAt(d.death, p + 13) + 1, nf.d, nf.dw, rtrim(v.dp));
}

// The family of the person's chain: the first one, or the one with the partner given.
bool findFamily(const NameREC& self, int partner, bool first) {
    int fam = self.FirstFamily;
    for (int guard = 0; fam != 0 && guard < 1000; ++guard) {
        GetMiscRec(fam);
        if (RetCode != -1) return false;
        const bool one = FamilyBuf.Partner1 == self.Id;
        const int other = one ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
        if (first || (partner != 0 && other == partner)) return true;
        fam = one ? FamilyBuf.Partner1Next : FamilyBuf.Partner2Next;
    }
    return false;
}

void writeMarriage(const NodeField& nf, const DetailRows& d) {
    const std::string place = rtrim(marriagePlace());
    const std::string date = left(DateMonthText(FamilyBuf.MarrMD, FamilyBuf.MarrYear, 1), 11);
    const int p = gapAt(d.marr, nf.d);
    putIn(d.marr, p + 1, nf.d, nf.dw, date);
    if (CurRun.form == 1)
        putIn(d.marrPlace, gapAt(d.marrPlace, nf.d) + 1, nf.d, nf.dw, place);
    else
        putIn(d.marr, gapAt(d.marr, p + 13) + 1, nf.d, nf.dw, place);
}

std::string nodePrefix(int n, double ahnentafel) {
    if (CurRun.alin && n < 33) return AhnenToStr(ahnentafel) + " ";
    if (!CurRun.alin && n >= 2 && n <= 31) return number2(n);
    return "";
}

// The first occurrence of a repeated person: its chart key (or chart number), and its node
// there (or its ahnentafel number with ALIN).
struct FirstSeen {
    std::string chart;
    std::string node;
};
FirstSeen firstOccurrence(const AncestorREC& repeat) {
    AncestorREC e = repeat;
    for (int guard = 0; e.PrevOccur != 0 && guard < 100000; ++guard) {
        if (!readEntry(e.PrevOccur)) break;
        e = AncestorBuf;
    }
    const int Y = entryGen();
    const double a = e.Ahnentafel;
    int g0 = Y - Y % 4;
    if (CurRun.form == 2 && Y % 4 == 0 && Y >= 4) g0 = Y - 4;
    AncestorREC s = e;
    int sGen = Y;
    for (int i = 0; i < Y - g0 && s.Child != 0; ++i) {
        if (!readEntry(s.Child)) break;
        s = AncestorBuf;
        sGen = entryGen();
    }
    FirstSeen f;
    const unsigned long long ua = static_cast<unsigned long long>(a);
    const unsigned long long us = static_cast<unsigned long long>(s.Ahnentafel);
    const int shift = Y - sGen;
    const unsigned long long node = shift >= 0 && shift < 63 ? ua - ((us - 1ULL) << shift) : ua;
    f.node = CurRun.alin ? ltrim(AhnenToStr(a)) : numText(static_cast<long long>(node));
    f.chart = CurRun.lkpg ? numText(chartNoOf(s.PersonId)) : FormatChartKey(sGen, s.Ahnentafel);
    return f;
}

std::string sameAsText(const FirstSeen& f) {
    std::string t = atGap("(" + CurRun.tSameAs, " " + f.node) + " ";
    if (CurRun.lkpg)
        t = atGap(t + CurRun.tOnPage, " " + f.chart);
    else
        t += CurRun.tOnChart + " " + f.chart;
    return t + ")";
}

// Continuation reference of a fourth-generation node.
void continuation(int n, int32_t pos, const AncestorREC& e) {
    const int at = CurRun.form == 1 ? col(n) + 1 : FieldEnd;
    std::string key;
    if (e.PersonId > 0) {
        key = CurRun.lkpg ? " " + numText(chartNoOf(e.PersonId))
                          : FormatChartKey(4 * CurRun.level + 4, e.Ahnentafel);
    } else {
        if (CurRun.form == 2) return;
        const FirstSeen f = firstOccurrence(e);
        key = f.chart + "(" + f.node + ")";
        readEntry(pos);
    }
    put(row(n), at, ">" + key);
}

// Writes node n from the entry e at pos (the person read into PersonBuf when readable);
// childMother is the mother id of the node's child (the wife wanted for a father's marriage).
void writeNode(int n, int depth, int32_t pos, const AncestorREC& e, bool known, int childMother) {
    if (CurRun.form == 1 && n >= 16) {
        continuation(n, pos, e);
        return;
    }
    recordRef(n, depth, std::abs(e.PersonId), 1);
    const NodeField nf = fieldOf(n);
    const DetailRows d = rowsOf(n);
    std::string name = nodePrefix(n, e.Ahnentafel);
    if (!known) {
        // A person record that cannot be read: the node stays blank but for its number.
        field(nf.line, nf.x, nf.w, name);
        if (CurRun.form == 2 && n >= 16) continuation(n, pos, e);
        return;
    }
    const NameREC self = PersonBuf;
    if (CurOptions.ShowIds != 0) name += "(" + numText(RecNoToLong(self.Id)) + ")";
    name += rtrim(FormatName(0));
    field(nf.line, nf.x, nf.w, name);
    const Vitals v = vitalsOf();
    writeVitals(n, nf, d, v);
    if (e.PersonId < 0 && n >= 2) {
        const std::string t = sameAsText(firstOccurrence(e));
        readEntry(pos);
        const int line = CurRun.form == 1 ? row(n) + 3 : (n >= 16 ? row(n) + 1 : row(n) + 2);
        field(line, nf.d, nf.dw, t);
        if (n <= 15) {
            if (CurRun.form == 1)
                for (int l = row(n) + 4; l <= row(n) + 4 + 2 * mOf(n); ++l)
                    field(l, nf.d, nf.dw, "");
            else if (mOf(n) == 1)
                field(row(n) + 3, nf.d, nf.dw, "");
        }
        return;
    }
    if (CurRun.form == 2 && n >= 16) {
        continuation(n, pos, e);
        return;
    }
    writeDeath(nf, d, v);
    if (mOf(n) == 1) {
        const bool found = n == 1 ? findFamily(self, 0, true)
                                  : childMother != 0 && findFamily(self, childMother, false);
        if (found) writeMarriage(nf, d);
    }
}

void writeSpouse() {
    const NameREC self = PersonBuf;
    if (!findFamily(self, 0, true)) return;
    const int spouse = FamilyBuf.Partner1 == self.Id ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
    const NodeField nf = fieldOf(33);
    const DetailRows d = rowsOf(33);
    if (spouse == 0) {
        field(nf.line, nf.x, nf.w, "(" + CurRun.tUnknown + ")");
    } else if (readPerson(spouse)) {
        std::string name;
        if (CurOptions.ShowIds != 0) name += "(" + numText(RecNoToLong(spouse)) + ")";
        field(nf.line, nf.x, nf.w, name + rtrim(FormatName(0)));
        const Vitals v = vitalsOf();
        writeVitals(33, nf, d, v);
        writeDeath(nf, d, v);
    }
    CurPage.RefKind = 3;
    CurPage.RefPerson = spouse;
    if (CurOptions.RefsOn != 0 && spouse > 0) {
        QueueReference();
        FlushReferences();
    }
    PersonBuf = self;
}

// Visits node n and, depth first, its father's and its mother's nodes.
void visit(int n, int depth, int32_t pos, int childMother) {
    if (!readEntry(pos)) return;
    const AncestorREC e = AncestorBuf;
    const int gen = entryGen();
    const bool known = readPerson(std::abs(e.PersonId));
    const int mother = known ? PersonBuf.Mother : 0;
    writeNode(n, depth, pos, e, known, childMother);
    if (n == 1) {
        readPerson(std::abs(e.PersonId));
        if (known) writeSpouse();
    }
    if (e.PersonId < 0 || depth >= 4 || e.FirstParent == 0) return;
    const ParentEntries p = parentEntriesOf(pos, e, gen, mother);
    if (p.father != 0) visit(2 * n, depth + 1, p.father, mother);
    if (p.mother != 0) visit(2 * n + 1, depth + 1, p.mother, mother);
}

void fillChart(int32_t pos) {
    visit(1, 0, pos, 0);
}

} // namespace

void PrintAncestorCharts(const std::string& reply) {
    const bool blank = reply == "1"; // the reply is LastReply, which the next question changes
    CurRun = ChartRun{};
    BeginReport("ACHT");
    if (RetCode != -1) {
        closeAll();
        return;
    }
    CurRun.tAtAge = namedText("ATAGE");
    CurRun.tFor = namedText("FOR");
    CurRun.tContFrom = namedText("CONTFROM");
    CurRun.tChart = namedText("CHART");
    CurRun.tPage = namedText("PAGE");
    CurRun.tInd1 = namedText("IND1LIN");
    CurRun.tDatePrep = namedText("DATEPREP");
    CurRun.tSpouse = namedText("SPOUSE1");
    ShowMsg("ACHTM003");
    if (ReplyKey == 27) return finish();
    CurRun.form = LastReply == "2" ? 2 : 1;
    LoadChartLabels(CurRun.form);
    CurRun.blank = blank;
    int copies = 1;
    if (CurRun.blank) {
        CurOptions.RefsOn = 0;
        OpenReportOutput();
        if (RetCode != -1 || ReplyKey == 27) return finish();
        CurRun.outputOpen = true;
        if (OutDest.Kind != OutScreen) {
            ShowMsg("ACHTM004");
            copies = LastReply.empty() ? 0 : std::atoi(LastReply.c_str());
            if (ReplyKey == 27 || copies < 1) {
                // Nothing to print: the opened output is ended as a cancelled report.
                ReplyKey = 27;
                return finish();
            }
        }
        MsgValues.ChartId = space(35);
        MsgValues.Nvar2 = copies;
    } else {
        CurRun.alin = rptOption("ALIN") == 1;
        CurRun.lkpg = rptOption("LKPG") == 1;
        if (CurOptions.ShowIds == 2) {
            CurOptions.ShowIds = 0;
            CurRun.idInHeading = true;
        }
        OpenFamilyFile("READ");
        if (RetCode != -1) return finish();
        OpenWorkFile("READ", 1);
        if (RetCode != -1) return finish();
        CurRun.tSameAs = namedText("SAMEAS");
        CurRun.tOnChart = namedText("ONCHART");
        CurRun.tOnPage = namedText("ONPAGE");
        CurRun.tUnknown = namedText("UNKNOWN");
        CurRun.A = WorkHeader.HighGL;
        CurRun.L = CurRun.A / 4;
        WorkHeader.HighLevel = 0;
        RefText.clear();
        OpenReportOutput();
        if (RetCode != -1 || ReplyKey == 27) return finish();
        CurRun.outputOpen = true;
        int type = 0;
        int32_t pos = 0;
        WalkWorkFile("BASE", type, pos);
        if (type == 9 || type == 0) return finish();
        MsgValues.Subject = fixed(rtrim(FormatName(1)), 52);
    }
    buildTemplate();
    if (CurRun.blank) {
        blankHeadings();
        for (int i = 1; i <= copies && !escaped(); ++i) {
            MsgValues.Nvar1 = i;
            ShowMsg("ACHTM005");
            outputPage();
        }
        return finish();
    }

    numberCharts();
    int j = CurPage.FirstPage, s = 1;
    CurRun.level = 0;
    int32_t pos = CurRun.levelStart[0];
    for (;;) {
        if (!readEntry(pos)) {
            ReplyKey = 27;
            return finish();
        }
        if (AncestorBuf.PersonId < 0) {
            pos += AncestorRecLen;
            continue;
        }
        const AncestorREC subject = AncestorBuf;
        const int subjectGen = entryGen();
        const std::string key = FormatChartKey(4 * CurRun.level, subject.Ahnentafel);
        MsgValues.ChartId = fixed(key, 35);
        MsgValues.Nvar1 = s;
        MsgValues.Nvar2 = CurRun.chartCount;
        bool build = true;
        if (CurRun.reply != answerKey(4)) {
            for (int guard = 0;; ++guard) {
                ShowMsg("ACHTM006");
                CurRun.reply = LastReply;
                if (ReplyKey == 27) {
                    CurRun.reply.clear();
                    return finish();
                }
                if (CurRun.reply == answerKey(4) || CurRun.reply == answerKey(1) ||
                    CurRun.reply == answerKey(13))
                    break;
                if (CurRun.reply == answerKey(2)) {
                    build = false;
                    break;
                }
                MsgPause(0);
                if (guard > 100) return finish();
            }
        }
        if (build) {
            ShowMsg("XXXXM045");
            if (CurOptions.RefsOn != 0) {
                RefText = CurRun.lkpg ? "" : key;
                CurPage.LastPage = j;
            }
            readPerson(subject.PersonId);
            chartHeadings(pos, subject, subjectGen);
            for (int n = 1; n <= 15; ++n)
                templateNode(n);
            templateNode(33);
            fillChart(pos);
            if (CurRun.reply == answerKey(13)) {
                if (RefReport.FirstPage == 0) RefReport.FirstPage = CurPage.LastPage;
                CurPage.PageNo = CurPage.LastPage;
            } else {
                outputPage();
                if (escaped()) {
                    CurRun.reply.clear();
                    ReplyKey = 0;
                }
            }
        }
        ++j;
        ++s;
        bool moved = false;
        while (CurRun.level <= CurRun.L &&
               j > CurRun.levelLast[static_cast<size_t>(CurRun.level)]) {
            ++CurRun.level;
            moved = true;
        }
        if (CurRun.level > CurRun.L) break;
        pos = moved ? CurRun.levelStart[static_cast<size_t>(CurRun.level)] : pos + AncestorRecLen;
    }
    finish();
}

} // namespace kv
