// The horizontal box chart's printing: the options, the geometry of columns and positions,
// the strips of a chart wider than the page, the bands of boxes generation by generation
// with the lines that join each family to its parent, the ruler and the line references.
#include "charts/hbox.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/printerstore.h"
#include "output/reffile.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "output/rptvars.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/nodework.h"
#include "store/recaccess.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Roles of the box and line symbols, by their positions in the printer setup.
enum : int {
    TopLeft = 1,
    TopTee = 2,
    TopRight = 3,
    Side = 4,
    Edge = 7,
    BottomLeft = 8,
    BottomTee = 9,
    BottomRight = 10
};
enum : int {
    LFirstBelow = 1,
    LTeeUp = 2,
    LLastBelow = 3,
    LStem = 4,
    LLastUnder = 5,
    LFirstUnder = 6,
    LLine = 7,
    LFirstAbove = 8,
    LTeeDown = 9,
    LLastAbove = 10,
    LCross = 11
};

// A person named on a chart line, for the report references.
struct LineRef {
    HBoxRef r;
    HBoxSeen at;
    int gen = 0;
};

struct Chart {
    int kind = 2;
    HBoxTree t;
    HBoxContents box;
    int w = 15, bsep = 0, c = 17, stem = 0;
    bool spbx = false, ruler = false, mirrored = false, baseBottom = false;
    int W = 0;
    std::string boxSym, hiSym, lineSym; // 1-based by position, slot 0 unused

    // Strip layout.
    enum Mode { Whole, PageStrips, ColumnStrips, Direct } mode = Whole;
    int strips = 1, stripNo = 1;
    int lead = 0; // characters before the chart (Whole, PageStrips, Direct)
    int columnsPerStrip = 0, inside = 0, outside = 0;
    int pageInside = 0;    // the page's inside margin, which the chart takes over
    int stripChars = 0;    // chart characters of a page strip, between the page's margins
    bool lineRefs = false; // LREF
    int placement = 0;
    bool leftRef = false, rightRef = false;

    int chartLine = 0;
    bool refsOn = false;
    // The chart lines of the first walk: every later strip prints the same lines; the end of
    // each band of boxes among them.
    std::vector<std::string> rows;
    std::vector<size_t> bandEnds;
    bool walked = false;
    // While a band is built its lines are collected here before they are printed; the bands
    // of the page being filled wait with the lines they take.
    std::vector<struct PendingRow>* collect = nullptr;
    std::vector<struct PendingRow> pageRows;
    int pageLines = 0;
};

// A chart line of a band waiting to be printed, with its number and the persons it names.
struct PendingRow {
    std::string row;
    std::vector<LineRef> refs;
    int line = 0;
};

// The chart being printed.
Chart CurChart;

int opt(const std::string& code) {
    int v = 0;
    GetRptOption(code, v);
    return Found == -1 ? v : 0;
}

std::string symbols(const std::string& s, int count, const std::string& fallback) {
    std::string r = " ";
    for (int i = 0; i < count; ++i) {
        const char ch = i < static_cast<int>(s.size()) ? s[static_cast<size_t>(i)] : ' ';
        r += ch == ' ' || ch == '\0' ? fallback[static_cast<size_t>(i)] : ch;
    }
    return r;
}

char boxSym(int n, int role) {
    const bool hi = CurChart.kind == 3 &&
                    (CurChart.t.hasSubNodes(n) ||
                     CurChart.t.nodes[static_cast<size_t>(n)].person == CurChart.t.baseId ||
                     CurChart.t.nodes[static_cast<size_t>(n)].person == CurChart.t.secondId);
    return (hi ? CurChart.hiSym : CurChart.boxSym)[static_cast<size_t>(role)];
}

char lineSym(int role) {
    return CurChart.lineSym[static_cast<size_t>(role)];
}

int printedPos(int n) {
    const int p = CurChart.t.nodes[static_cast<size_t>(n)].position;
    return CurChart.mirrored ? CurChart.t.highPos + 1 - p : p;
}

// First character of a position on the chart, 0-based.
int posStart(int p) {
    return (p - 1) / 2 * CurChart.c + (p % 2 == 0 ? CurChart.c / 2 : 0);
}

int centreOf(int n) {
    return posStart(printedPos(n)) + CurChart.bsep + 1 + CurChart.w / 2;
}

int columnOf(int n) {
    return (printedPos(n) + 1) / 2;
}

bool hasParent(int n) {
    return CurChart.t.nodes[static_cast<size_t>(n)].parent > 0;
}

// A line leaves the box downward / enters it from above.
bool lineBelow(int n) {
    return CurChart.baseBottom ? hasParent(n) : CurChart.t.hasSubNodes(n);
}
bool lineAbove(int n) {
    return CurChart.baseBottom ? CurChart.t.hasSubNodes(n) : hasParent(n);
}

void put(std::string& row, int at, const std::string& text) {
    if (at < 0) return;
    const size_t need = static_cast<size_t>(at) + text.size();
    if (row.size() < need) row.resize(need, ' ');
    row.replace(static_cast<size_t>(at), text.size(), text);
}

void put(std::string& row, int at, char ch) {
    put(row, at, std::string(1, ch));
}

// The ruler of column numbers that heads each page.
std::string rulerRow() {
    std::string row(static_cast<size_t>(CurChart.W), '-');
    const int colon = std::max((CurChart.bsep + 2) / 2, 1) - 1;
    const int columns = CurChart.W / CurChart.c;
    for (int k = 0; k < columns; ++k) {
        const std::string n = numText(k + 1);
        put(row, k * CurChart.c + (CurChart.c - static_cast<int>(n.size())) / 2, n);
        put(row, k * CurChart.c + colon, ':');
    }
    if (CurChart.W % CurChart.c > colon) put(row, columns * CurChart.c + colon, ':');
    const size_t first = row.find(':');
    if (first != std::string::npos) row.replace(0, first, first, ' ');
    return row.substr(0, static_cast<size_t>(CurChart.W));
}

// The reference marks of a chart line (every fifth one).
std::string leftMark(int line) {
    if (line <= 0 || line % 5 != 0) return "";
    const std::string n = numText(line);
    return space(static_cast<size_t>(std::max(4 - static_cast<int>(n.size()), 0))) + n + ">";
}
std::string rightMark(int line) {
    return line > 0 && line % 5 == 0 ? "<" + numText(line) : "";
}

// The margin that the page engine puts before every line of the strip, so that headings and
// footers stand where the chart begins.
int stripMargin() {
    switch (CurChart.mode) {
    case Chart::ColumnStrips:
        return CurChart.stripNo % 2 != 0 || OutDest.Duplex >= 0 ? CurChart.inside
                                                                : CurChart.outside;
    default:
        return std::min(CurChart.pageInside, CurChart.lead);
    }
}

// The line as the strip prints it, after the engine's margin (a text file taken whole: with it).
std::string stripLine(const std::string& row, int line) {
    if (CurChart.mode == Chart::ColumnStrips) {
        const int from = (CurChart.stripNo - 1) * CurChart.columnsPerStrip * CurChart.c;
        const int to = std::min(CurChart.W, from + CurChart.columnsPerStrip * CurChart.c);
        const bool odd = CurChart.stripNo % 2 != 0;
        const bool leftRef =
            CurChart.lineRefs && ((CurChart.placement & 2) || ((CurChart.placement & 8) && odd) ||
                                  ((CurChart.placement & 16) && !odd));
        const bool rightRef =
            CurChart.lineRefs && ((CurChart.placement & 4) || ((CurChart.placement & 16) && odd) ||
                                  ((CurChart.placement & 8) && !odd));
        std::string out;
        if (leftRef) out += padTo(leftMark(line), 5);
        out += padTo(row.substr(
                         static_cast<size_t>(std::min<int>(from, static_cast<int>(row.size())))),
                     static_cast<size_t>(CurChart.W))
                   .substr(0, static_cast<size_t>(to - from));
        if (rightRef) out += " " + rightMark(line);
        return out;
    }
    std::string full =
        space(static_cast<size_t>(CurChart.lead)) + padTo(row, static_cast<size_t>(CurChart.W));
    if (CurChart.leftRef) {
        const std::string m = leftMark(line);
        if (!m.empty() && CurChart.lead >= 5)
            full.replace(static_cast<size_t>(CurChart.lead - 5), 5, m);
    }
    if (CurChart.rightRef) full += " " + rightMark(line);
    if (CurChart.mode == Chart::Direct) return full;
    size_t from = 0, count = full.size();
    const size_t margin = static_cast<size_t>(stripMargin());
    if (CurChart.mode == Chart::PageStrips) {
        // Every strip keeps the margin and takes the next page width of the chart.
        from = margin + static_cast<size_t>((CurChart.stripNo - 1) * CurChart.stripChars);
        count = static_cast<size_t>(CurChart.stripChars);
        return from < full.size() ? full.substr(from, count) : std::string();
    }
    if (from >= full.size()) return "";
    return full.substr(from, count).substr(std::min(margin, std::min(count, full.size() - from)));
}

// The ruler as the strip prints it: blank before its first column mark.
std::string rulerLine() {
    std::string l = stripLine(rulerRow(), 0);
    const size_t first = l.find(':');
    for (size_t i = 0; i < l.size() && i < first; ++i)
        if (l[i] == '-') l[i] = ' ';
    return l;
}

bool stopped() {
    return ReplyKey == 27;
}

void outLine(const std::string& text) {
    if (CurChart.mode == Chart::Direct) {
        printText(ReportFileNo, rtrim(text));
        return;
    }
    LineBuf = text;
    PrintLine();
}

// Prints one chart line; the ruler first when a page begins.
void printRow(const std::string& row, const std::vector<LineRef>& refs, int chartLine) {
    if (stopped()) return;
    if (CurChart.mode != Chart::Direct && CurPage.LineNo == 0 && CurPage.AtPageTop == 0) {
        StartPage();
        if (CurChart.ruler && !stopped()) outLine(rulerLine());
    }
    if (stopped()) return;
    const int page = CurPage.PageNo;
    const double engineLine = CurPage.LineNo + 1;
    outLine(stripLine(row, chartLine));
    if (!CurChart.refsOn) return;
    for (const LineRef& l : refs) {
        if (CurChart.kind == 1)
            RefEntryBuf.Info1 = l.gen;
        else
            RefEntryBuf.Info2 = l.gen;
        RefText = numText(l.at.page) + "-" + numText(l.at.line) + ":" + numText(l.at.column);
        CurPage.LastPage = page;
        CurPage.LastLine = engineLine;
        CurPage.RefPerson = l.r.person;
        CurPage.RefKind = l.r.kind;
        QueueReference();
        FlushReferences();
    }
    RefText.clear();
}

// Numbers the next chart line and collects it for its band (printed at once outside a band).
void emit(const std::string& row, const std::vector<LineRef>& refs = {}) {
    if (stopped()) return;
    ++CurChart.chartLine;
    if (CurChart.collect != nullptr)
        CurChart.collect->push_back({row, refs, CurChart.chartLine});
    else
        printRow(row, refs, CurChart.chartLine);
}

// The chart lines a page holds below its heading, titles and ruler.
int pageRoom() {
    CurPage.PageNo += 1; // the lines of the next page
    PrintHeadLines("HC");
    PrintHeadLines("TC");
    PrintHeadLines("FC");
    CurPage.PageNo -= 1;
    const int top =
        CurOptions.PrintHead != 0 ? CurPage.TopLines + CurPage.HeadCount + CurPage.TitleCount : 0;
    const int end = OutDest.PageLines - CurPage.BottomLines -
                    (CurOptions.PrintFoot != 0 ? CurPage.FootCount : 0);
    return end - top - (CurChart.ruler ? 1 : 0);
}

bool paging() {
    return CurChart.mode != Chart::Direct && OutDest.Continuous == 0;
}

// Prints the page being filled, unless nothing of it stands in this strip: a page of only
// its heading and ruler is left out.
void flushPage() {
    std::vector<PendingRow> rows;
    rows.swap(CurChart.pageRows);
    CurChart.pageLines = 0;
    const bool empty = std::all_of(rows.begin(), rows.end(), [](const PendingRow& r) {
        return rtrim(stripLine(r.row, 0)).empty();
    });
    if (empty) return;
    for (const PendingRow& r : rows) {
        if (stopped()) return;
        printRow(r.row, r.refs, r.line);
    }
    if (CurPage.LineNo > 0) EndPage();
}

// True when a band of boxes of this height starts the next page: it does not fit on what is
// left of the page being filled (a band taller than a page fills pages of its own).
bool bandBreaksPage(size_t height) {
    if (!paging() || CurChart.pageRows.empty()) return false;
    return CurChart.pageLines + static_cast<int>(height) > pageRoom();
}

// The band goes onto the page being filled; the page is printed when the next band starts a
// new one, or at the end of the strip.
void placeBand(const std::vector<PendingRow>& rows) {
    if (!paging()) {
        for (const PendingRow& r : rows)
            printRow(r.row, r.refs, r.line);
        return;
    }
    if (bandBreaksPage(rows.size())) flushPage();
    CurChart.pageRows.insert(CurChart.pageRows.end(), rows.begin(), rows.end());
    CurChart.pageLines += static_cast<int>(rows.size());
}

std::vector<int> nodesOf(int g) {
    std::vector<int> v;
    for (int n = CurChart.t.firstNode[static_cast<size_t>(g)];
         n <= CurChart.t.lastNode[static_cast<size_t>(g)]; ++n)
        v.push_back(n);
    return v;
}

// The line that joins the families of generation g to their parents in generation g - 1.
std::string connectorRow(int g) {
    std::string row(static_cast<size_t>(CurChart.W), ' ');
    const std::vector<int> nodes = nodesOf(g);
    for (size_t i = 0; i < nodes.size();) {
        size_t j = i;
        const int parent = CurChart.t.nodes[static_cast<size_t>(nodes[i])].parent;
        while (j < nodes.size() && CurChart.t.nodes[static_cast<size_t>(nodes[j])].parent == parent)
            ++j;
        std::vector<int> centres;
        for (size_t k = i; k < j; ++k)
            centres.push_back(centreOf(nodes[k]));
        std::sort(centres.begin(), centres.end());
        const int pc = centreOf(parent);
        const int lo = std::min(centres.front(), pc), hi = std::max(centres.back(), pc);
        put(row, lo, std::string(static_cast<size_t>(hi - lo + 1), lineSym(LLine)));
        bool parentMet = false;
        for (size_t k = 0; k < centres.size(); ++k) {
            const int x = centres[k];
            // A child counts as first or last only where the line ends at it.
            const bool first = k == 0 && pc >= x, last = k + 1 == centres.size() && pc <= x;
            const bool under = x == pc;
            parentMet = parentMet || under;
            int role = 0;
            if (first && last)
                role = LStem;
            else if (first)
                role = under ? LFirstUnder : CurChart.baseBottom ? LFirstAbove : LFirstBelow;
            else if (last)
                role = under ? LLastUnder : CurChart.baseBottom ? LLastAbove : LLastBelow;
            else
                role = under ? LCross : CurChart.baseBottom ? LTeeUp : LTeeDown;
            put(row, x, lineSym(role));
        }
        if (!parentMet) put(row, pc, lineSym(CurChart.baseBottom ? LTeeDown : LTeeUp));
        i = j;
    }
    return row;
}

std::string stemRow(const std::vector<int>& nodes, bool (*wanted)(int)) {
    std::string row(static_cast<size_t>(CurChart.W), ' ');
    for (int n : nodes)
        if (wanted(n)) put(row, centreOf(n), lineSym(LStem));
    return row;
}

void stems(const std::vector<int>& nodes, bool (*wanted)(int)) {
    if (std::none_of(nodes.begin(), nodes.end(), wanted)) return;
    for (int i = 0; i < CurChart.stem && !stopped(); ++i)
        emit(stemRow(nodes, wanted));
}

// A text line of a box: centred when it fits, else cut to the box.
std::string boxText(const std::string& text) {
    const int len = static_cast<int>(text.size());
    CurChart.box.longest = std::max(CurChart.box.longest, len);
    if (len >= CurChart.w) return text.substr(0, static_cast<size_t>(CurChart.w));
    const int before = (CurChart.w - len) / 2;
    return space(static_cast<size_t>(before)) + text +
           space(static_cast<size_t>(CurChart.w - len - before));
}

// The framed lines of node n's box.
std::vector<std::string> framed(int n, const std::vector<HBoxLine>& lines) {
    const size_t w = static_cast<size_t>(CurChart.w);
    const size_t mid = 1 + w / 2;
    std::vector<std::string> out;
    std::string top =
        std::string(1, boxSym(n, TopLeft)) + std::string(w, boxSym(n, Edge)) + boxSym(n, TopRight);
    if (lineAbove(n)) top[mid] = boxSym(n, TopTee);
    out.push_back(top);
    for (const HBoxLine& l : lines) {
        const std::string inner = l.separator ? std::string(w, boxSym(n, Edge)) : boxText(l.text);
        out.push_back(std::string(1, boxSym(n, Side)) + inner + boxSym(n, Side));
    }
    std::string bottom = std::string(1, boxSym(n, BottomLeft)) + std::string(w, boxSym(n, Edge)) +
                         boxSym(n, BottomRight);
    if (lineBelow(n)) bottom[mid] = boxSym(n, BottomTee);
    out.push_back(bottom);
    return out;
}

// The boxes of generation g side by side, line by line, until the tallest is closed.
void boxLines(const std::vector<int>& nodes) {
    HBoxSeen here;
    here.page = paging() || CurPage.LineNo == 0 ? CurPage.PageNo + 1 : CurPage.PageNo;
    here.line = CurChart.chartLine + 1;
    std::vector<std::vector<std::string>> boxes;
    std::vector<LineRef> refs;
    size_t height = 0;
    for (int n : nodes) {
        here.column = columnOf(n);
        std::vector<HBoxRef> named;
        boxes.push_back(framed(n, hboxLines(CurChart.box, CurChart.t, n, here, named)));
        for (const HBoxRef& r : named)
            refs.push_back({r, here, CurChart.t.nodes[static_cast<size_t>(n)].gen});
        height = std::max(height, boxes.back().size());
    }
    for (size_t r = 0; r < height && !stopped(); ++r) {
        std::string row(static_cast<size_t>(CurChart.W), ' ');
        for (size_t k = 0; k < nodes.size(); ++k) {
            const int n = nodes[k];
            if (r < boxes[k].size())
                put(row, posStart(printedPos(n)) + CurChart.bsep, boxes[k][r]);
            else if (lineBelow(n))
                put(row, centreOf(n), lineSym(LStem));
        }
        emit(row.substr(0, static_cast<size_t>(CurChart.W)),
             r == 0 ? refs : std::vector<LineRef>{});
    }
}

bool withParent(int n) {
    return hasParent(n);
}
bool withSubNodes(int n) {
    return CurChart.t.hasSubNodes(n);
}

// Every band of the chart once, in print order; after the first strip from the lines kept.
void chartBands() {
    CurChart.chartLine = 0;
    if (CurChart.walked) {
        size_t from = 0;
        for (size_t end : CurChart.bandEnds) {
            if (stopped()) return;
            std::vector<PendingRow> rows;
            for (size_t i = from; i < end; ++i)
                rows.push_back({CurChart.rows[i], {}, static_cast<int>(i) + 1});
            from = end;
            placeBand(rows);
        }
        if (paging() && !stopped()) flushPage();
        return;
    }
    CurChart.rows.clear();
    CurChart.bandEnds.clear();
    CurChart.box.seen.assign(static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1, HBoxSeen{});
    const int H = CurChart.t.highGen;
    for (int b = 0; b <= H && !stopped(); ++b) {
        const int g = CurChart.baseBottom ? H - b : b;
        const std::vector<int> nodes = nodesOf(g);
        auto build = [&](std::vector<PendingRow>& rows) {
            CurChart.collect = &rows;
            if (b > 0) emit(connectorRow(CurChart.baseBottom ? g + 1 : g));
            stems(nodes, CurChart.baseBottom ? withSubNodes : withParent);
            boxLines(nodes);
            stems(nodes, CurChart.baseBottom ? withParent : withSubNodes);
            CurChart.collect = nullptr;
        };
        const std::vector<HBoxSeen> seen = CurChart.box.seen;
        const int longest = CurChart.box.longest, firstLine = CurChart.chartLine;
        std::vector<PendingRow> rows;
        build(rows);
        if (bandBreaksPage(rows.size())) {
            // Built again for the page it now starts, which its references name.
            flushPage();
            CurChart.box.seen = seen;
            CurChart.box.longest = longest;
            CurChart.chartLine = firstLine;
            rows.clear();
            build(rows);
        }
        for (const PendingRow& r : rows)
            CurChart.rows.push_back(r.row);
        CurChart.bandEnds.push_back(CurChart.rows.size());
        placeBand(rows);
    }
    if (paging() && !stopped()) flushPage();
    CurChart.walked = !stopped();
}

int digitsOf2Power(int k) {
    // Digits of 2^k - 1: 2^k is never a power of ten.
    return static_cast<int>(std::floor(k * std::log10(2.0))) + 1;
}

// The strip layout of the chart on this page; false after Esc.
bool planStrips() {
    const int page = OutDest.PageChars;
    const int inside = CurPage.InsideChars, outside = CurPage.OutsideChars;
    CurChart.pageInside = inside;
    CurChart.lineRefs = (CurChart.placement & 1) != 0;
    const bool leftOdd = CurChart.lineRefs && (CurChart.placement & (2 | 8));
    const bool rightOdd = CurChart.lineRefs && (CurChart.placement & (4 | 16));
    const bool leftEven = CurChart.lineRefs && (CurChart.placement & (2 | 16));
    const bool rightEven = CurChart.lineRefs && (CurChart.placement & (4 | 8));
    int r =
        std::max((leftOdd ? 1 : 0) + (rightOdd ? 1 : 0), (leftEven ? 1 : 0) + (rightEven ? 1 : 0));
    const int rWhole = (leftOdd ? 1 : 0) + (rightOdd ? 1 : 0);
    CurChart.leftRef = leftOdd;
    CurChart.rightRef = rightOdd;

    if (CurChart.W + inside + 8 * rWhole <= page) {
        CurChart.mode = Chart::Whole;
        int extra = std::max((page - CurChart.W - inside - outside) / 2, 0);
        if (CurChart.lineRefs) extra = std::max(extra, 5);
        CurChart.lead = inside + extra;
        CurChart.strips = 1;
        return true;
    }
    if (OutDest.Kind == OutTextFile) {
        ShowMsg("XXXXM070");
        if (ReplyKey == 27) return false;
        if (LastReply != "1") {
            CurChart.mode = Chart::Direct;
            CurChart.lead = inside + (CurChart.leftRef ? 5 : 0);
            CurChart.strips = 1;
            OutDest.Continuous = -1;
            return true;
        }
    }
    if (!CurChart.spbx) {
        CurChart.inside = inside;
        CurChart.outside = outside;
        int cps = (page - 8 * r - std::max(inside, outside)) / CurChart.c;
        if (cps < 1) {
            CurChart.inside = CurChart.outside = 0;
            cps = (page - 8 * r) / CurChart.c;
        }
        if (cps < 1 && r > 0) {
            CurChart.lineRefs = false;
            r = 0;
            cps = page / CurChart.c;
        }
        if (cps >= 1) {
            CurChart.mode = Chart::ColumnStrips;
            CurChart.columnsPerStrip = cps;
            const int columns = (CurChart.W + CurChart.c - 1) / CurChart.c;
            CurChart.strips = (columns - 1) / cps + 1;
            return true;
        }
    }
    // Page strips: each between the page's margins; room for at least 5 characters before
    // the chart and for the right line references, so that nothing is cut off at the end.
    CurChart.mode = Chart::PageStrips;
    CurChart.stripChars = StripChars();
    const int rightRoom = rightOdd || rightEven ? 8 : 0;
    CurChart.strips = (CurChart.W + 5 + rightRoom + CurChart.stripChars - 1) / CurChart.stripChars;
    const int m = std::max((CurChart.strips * CurChart.stripChars - CurChart.W - rightRoom) / 2, 5);
    CurChart.lead = inside + m;
    const bool lastOdd = CurChart.strips % 2 != 0;
    CurChart.rightRef =
        CurChart.lineRefs && ((CurChart.placement & 4) || ((CurChart.placement & 16) && lastOdd) ||
                              ((CurChart.placement & 8) && !lastOdd));
    return true;
}

void closeUp() {
    CloseFamilyFile();
    closeAll();
}

} // namespace

void PrintHBoxChart(int kind) {
    CurChart = Chart{};
    CurChart.kind = kind;
    ShowMsg("HBOXM020");
    if (ReplyKey == 27) return;
    CurChart.box.compact = LastReply != "2";
    const char* const setup = kind == 1 ? "AHBX" : kind == 2 ? "DHBX" : "FPTH";
    BeginReport(setup);
    if (RetCode != -1) {
        closeAll();
        return;
    }
    const std::vector<std::string> reportTitles = TitleLines;
    LoadHBoxLabels();

    HBoxContents& b = CurChart.box;
    b.kind = kind;
    CurChart.w = opt("DWTH");
    if (CurChart.w <= 0) CurChart.w = 15;
    CurChart.bsep = std::clamp(opt("BSEP"), 0, 40);
    CurChart.stem = std::clamp(opt("STEM"), 0, 10);
    CurChart.spbx = opt("SPBX") == 1;
    CurChart.ruler = opt("HEAD") == 1;
    b.ids = opt("PRID") == 1;
    b.surnameFirst = opt("SURF") == 1;
    b.upper = opt("SURU") == 1;
    b.split = opt("SPLT") == 1;
    int date = 0;
    GetRptOption("DATE", date);
    if (Found == -1) {
        b.dates = date == 1 || date == 4;
        b.endDates = date == 4;
    } else {
        b.dates = CurOptions.DateMode != 0;
    }
    b.places = CurOptions.PlaceMode != 0;
    int cmbd = 0;
    GetRptOption("CMBD", cmbd);
    b.combine = Found == -1 && cmbd != 2;
    b.combineAfterPlace = b.combine && cmbd == 4;
    b.married = b.compact ? 0 : std::clamp(CurOptions.MarriedMode, 0, 2);
    if (kind == 1) {
        b.alin = opt("ALIN") == 1;
        b.pcod = !b.alin && opt("PCOD") == 1;
    } else {
        b.chnm = opt("CHNM") == 1;
    }
    b.unknown = namedText("UNKNOWN");
    b.sameAs = namedText("SAMEAS");

    OpenFamilyFile("READ");
    if (RetCode != -1) return closeUp();
    OpenNodeWork("READQ");
    const bool fits = RetCode == -1 && NodeHeader.TopPerson > 0 &&
                      nodeFileFitsKind(NodeHeader.Flags, kind) && readHBoxTree(CurChart.t);
    closeFile(NodeFileNo);
    if (!fits) {
        ShowMsg("HBOXM002");
        return closeUp();
    }
    GetNameRec(CurChart.t.topPerson);
    MsgValues.Subject = padTo(RetCode == -1 ? rtrim(FormatName(1)) : "", 52);
    SubstRptVars(SysState.Title, 1);

    const int layout = CurChart.t.flags & NodeLayoutMask;
    if (layout == NodeNotLaidOut || layout == NodeLayoutBusy) {
        ShowMsg("HBOXM021");
        return closeUp();
    }
    if (layout == 3 || layout == 7) CurChart.spbx = true;
    ShowMsg("HBOXM022");
    if (ReplyKey == 27) return closeUp();
    CurChart.baseBottom = LastReply == "2";
    if (CurChart.t.highPos != 1) {
        ShowMsg(kind == 1 ? "HBOXM023" : "HBOXM024");
        if (ReplyKey == 27) return closeUp();
        CurChart.mirrored = LastReply == "2";
    }

    if (b.compact) {
        if (kind != 1)
            CurChart.w = 3;
        else if (b.alin)
            CurChart.w = digitsOf2Power(CurChart.t.highGen + 1) + 1;
        else
            CurChart.w = b.pcod ? 3 : 1;
    }
    CurChart.w = std::clamp(CurChart.w, 1, 250);
    b.w = CurChart.w;
    CurChart.c = CurChart.bsep + 2 + CurChart.w;
    const int columns = (CurChart.t.highPos + 1) / 2;
    CurChart.W = CurChart.c * columns + (CurChart.t.highPos % 2 == 0 ? CurChart.c / 2 : 0);

    CurChart.boxSym = symbols(CurPrinter.BoxSymbols, 10, "+++|++-+++");
    CurChart.hiSym = symbols(CurPrinter.HiBoxSymbols, 10, "###H##=###");
    CurChart.lineSym = symbols(CurPrinter.LineSymbols, 11, "+++|++-++++");

    OpenReportOutput();
    if (RetCode != -1 || ReplyKey == 27) {
        TitleLines = reportTitles;
        return closeUp();
    }
    const int firstPage = CurPage.FirstPage;
    const int insideChars = CurPage.InsideChars, outsideChars = CurPage.OutsideChars;
    const int colOffset = OutDest.ColOffset;
    CurChart.placement = CurOptions.RefPlacement;
    CurChart.refsOn = CurOptions.RefsOn != 0;
    if (CurChart.refsOn) {
        RefReport.FirstPage = firstPage;
        RefEntryBuf.Info1 = RefEntryBuf.Info2 = 0;
    }
    b.paged = OutDest.Kind != OutTextFile || OutDest.Continuous == 0;

    auto restore = [&] {
        TitleLines = reportTitles;
        CurPage.InsideChars = insideChars;
        CurPage.OutsideChars = outsideChars;
        CurOptions.RefPlacement = CurChart.placement;
        OutDest.ColOffset = colOffset;
    };
    if (!planStrips()) {
        ReplyKey = 27;
        EndReport();
        restore();
        return closeUp();
    }
    if (CurChart.mode == Chart::Direct) b.paged = false;
    // The chart places its own margins and line references.
    CurPage.InsideChars = CurPage.OutsideChars = 0;
    CurOptions.RefPlacement = 0;
    OutDest.ColOffset = 0;

    std::vector<bool> printed(static_cast<size_t>(CurChart.strips) + 1, false);
    bool firstPass = true;
    for (;;) {
        bool all = !firstPass, skipOdd = false, skipEven = false;
        for (int i = 1; i <= CurChart.strips && !stopped(); ++i) {
            if (firstPass && CurChart.strips > 1 && !all && !skipOdd && !skipEven) {
                MsgValues.Nvar1 = i;
                MsgValues.Nvar2 = CurChart.strips;
                ShowMsg("HBOXM026");
                if (ReplyKey == 27) break;
                if (LastReply == answerKey(2)) continue;
                if (LastReply == answerKey(4)) all = true;
                if (LastReply == answerKey(16)) skipOdd = true;
                if (LastReply == answerKey(17)) skipEven = true;
            }
            if ((skipOdd && i % 2 != 0) || (skipEven && i % 2 == 0)) continue;
            if (!firstPass && !printed[static_cast<size_t>(i)]) continue;
            printed[static_cast<size_t>(i)] = true;
            if (CurChart.strips > 1) {
                MsgValues.Nvar1 = i;
                MsgValues.Nvar2 = CurChart.strips;
                ShowMsg("HBOXM027");
            } else {
                MsgValues.Mvar = space(50);
                ShowMsg("HBOXM029");
            }
            CurChart.stripNo = i;
            CurPage.InsideChars = CurPage.OutsideChars = stripMargin();
            TitleLines = reportTitles;
            CurPage.FirstPage = firstPage;
            CurPage.PageNo = firstPage - 1;
            if (CurChart.mode == Chart::Direct) {
                StartPage();
                if (CurChart.ruler) outLine(rulerLine());
            }
            chartBands();
            if (stopped()) break;
            if (CurChart.mode != Chart::Direct && CurPage.LineNo > 0) EndPage();
            if (CurChart.refsOn) {
                CloseReportRef();
                CurOptions.RefsOn = 0;
                CurChart.refsOn = false;
            }
        }
        if (!stopped() && !CurChart.box.compact && CurChart.box.longest > CurChart.w) {
            MsgValues.Nvar1 = CurChart.box.longest;
            MsgValues.Nvar2 = CurChart.w;
            ShowMsg("HBOXM030");
            CurChart.box.longest = 0;
        }
        TitleLines = reportTitles;
        OutDest.NextPass = 0;
        EndReport();
        if (OutDest.NextPass != -1 || stopped()) break;
        firstPass = false;
    }
    restore();
    closeUp();
}

} // namespace kv
