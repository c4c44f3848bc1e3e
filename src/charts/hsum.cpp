// PrintNodeFileSummary. Its wording is the HSUM setup's: title lines by section character
// and named texts. "Nodes" counts every node of the file (the header holds one less), and a
// family path file says whether it shows the siblings by its Flags.
#include "charts/hsum.h"

#include "base/msg.h"
#include "base/state.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reports/linetext.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/nodework.h"
#include "store/recaccess.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv {

namespace {

const char* const SetupOf[] = {"", "AHBX", "DHBX", "FPTH"};

int roundHalf(double v) {
    return static_cast<int>(roundHalfEven(v));
}

// A named text, or the key itself when the setup lacks it.
std::string textOr(const std::string& key) {
    const std::string t = namedText(key);
    return t.empty() ? key : t;
}

void section(const char* s) {
    OutDest.Section = s;
    PrintHeadLines("T");
}

void blankLine() {
    LineBuf = std::string(std::max<size_t>(LineBuf.size(), 100), ' ');
    PrintLine();
}

std::string nameOf(int id) {
    if (id < 1 || id > NameHeader.Highest) return "";
    GetNameRec(id);
    return RetCode == -1 ? rtrim(FormatName(1)) : std::string();
}

std::string numberText(double v) {
    const double r = std::round(v * 100) / 100;
    if (r == std::floor(r)) return numText(static_cast<long long>(r));
    std::string s = std::to_string(r);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

struct GenMap {
    int first = 0, last = 0, firstPos = 0, lastPos = 0;
    std::vector<std::pair<int, bool>> nodes; // position, repeat
};

} // namespace

void PrintNodeFileSummary(int kind) {
    if (kind < 1 || kind > 3) return;
    // 1. The chart's box width and gap, then the summary's own setup.
    LoadRptDef(SetupOf[kind]);
    int dwth = 0, bsep = 0;
    GetRptOption("DWTH", dwth);
    if (dwth <= 0) dwth = 15;
    GetRptOption("BSEP", bsep);
    bsep = std::max(0, bsep);
    const int c = dwth + bsep + 2;
    BeginReport("HSUM");
    if (RetCode != -1) return;
    const double multiply = val(namedText("MULTIPLY"));

    // 2. The family file and the node work file of the kind.
    OpenFamilyFile("READ");
    if (RetCode != -1) return;
    OpenNodeWork("READQ");
    if (RetCode != -1 || NodeHeader.TopPerson == 0 || !nodeFileFitsKind(NodeHeader.Flags, kind)) {
        CloseFamilyFile();
        return;
    }
    const NodeHDR h = NodeHeader;
    const int layout = nodeLayout(h);
    if (layout == NodeNotLaidOut || layout == NodeLayoutBusy) {
        ShowMsg("HBOXM021");
        CloseFamilyFile();
        return;
    }
    std::vector<GenMap> gens(static_cast<size_t>(h.HighGen) + 1);
    for (int g = 0; g <= h.HighGen; ++g) {
        GenMap& m = gens[static_cast<size_t>(g)];
        GetNodeWork("GLREC", g);
        m.first = NodeGenBuf.FirstNode;
        m.last = NodeGenBuf.LastNode;
        m.firstPos = NodeGenBuf.FirstPos;
        m.lastPos = NodeGenBuf.LastPos;
        for (int n = m.first; n <= m.last; ++n) {
            GetNodeWork("NODEREC", n);
            m.nodes.emplace_back(NodeBuf.Position, NodeBuf.FirstChild < 0);
        }
    }
    closeFile(NodeFileNo);

    // 3. The top person and the two questions.
    MsgValues.Nvar1 = h.TopPerson;
    const std::string topName = nameOf(h.TopPerson);
    MsgValues.Subject = fixed(topName, 52);
    LastReply.clear();
    ReplyKey = 0;
    ShowMsg("HBOXM022");
    if (ReplyKey == 27) {
        CloseFamilyFile();
        return;
    }
    const int baseSide = LastReply == "2" ? 2 : 1;
    int mirror = 1;
    if (h.HighPos != 1) {
        LastReply.clear();
        ShowMsg(kind == 1 ? "HBOXM023" : "HBOXM024");
        if (ReplyKey == 27) {
            CloseFamilyFile();
            return;
        }
        mirror = LastReply == "2" ? 2 : 1;
    }

    // 4. The output, once per pass.
    OpenReportOutput();
    if (RetCode != -1) {
        CloseFamilyFile();
        return;
    }
    const int columns = (h.HighPos + 1) / 2;
    const int width = c * columns + (h.HighPos % 2 == 0 ? c / 2 : 0);
    int passes = 0;
    do {
        ReplyKey = 0;
        if (LineBuf.size() < 100) LineBuf = std::string(100, ' ');
        const int page = std::max(1, OutDest.PageChars);
        const int inside = CurPage.InsideChars, outside = CurPage.OutsideChars;
        OutDest.Section = "Z";
        if (CurPage.LineNo != 0) EndPage();
        StartPage();
        std::string type = textOr("CTYPE" + numText(kind));
        if (kind == 3) type += " " + textOr((h.Flags & NodeNoSiblings) ? "WOUTSIB" : "WITHSIB");
        MsgValues.Mvar = fixed(type, 50);
        MsgValues.Nvar1 = h.TopPerson;
        MsgValues.Subject = fixed(topName, 52);
        section("1");
        blankLine();
        section(kind == 3 ? "3" : "2");
        if (kind == 3) {
            MsgValues.Nvar1 = h.BaseId;
            MsgValues.Subject = fixed(nameOf(h.BaseId), 52);
            section("4");
            MsgValues.Nvar1 = h.SecondId;
            MsgValues.Subject = fixed(nameOf(h.SecondId), 52);
            section("5");
        }
        blankLine();
        MsgValues.Nvar1 = nodeTotal(h);
        MsgValues.Nvar2 = h.HighGen;
        MsgValues.Nvar3 = columns;
        section("A");
        blankLine();
        if (!namedText("GARANGE1").empty()) {
            MsgValues.Mvar = fixed(namedText("GARANGE1"), 50);
            section("B");
        }
        MsgValues.Mvar = fixed(textOr("BASELOC" + numText(baseSide)), 50);
        MsgValues.Subject =
            fixed(textOr((kind == 1 ? "PARANGE" : "CARANGE") + numText(mirror)), 52);
        section(kind == 1 ? "C" : "D");
        const std::string align = namedText("ALIGN" + numText(layout));
        if (!align.empty()) {
            MsgValues.Mvar = fixed(align, 50);
            section("E");
        }
        blankLine();
        const int across = (width + inside + outside + page - 1) / page;
        MsgValues.Nvar1 = dwth;
        MsgValues.Nvar2 = bsep;
        MsgValues.Mvar = fixed(numText(width), 50);
        section("F");
        MsgValues.Mvar = fixed(numberText((width + inside + outside) * multiply), 50);
        section("G");
        MsgValues.Nvar1 = page;
        MsgValues.Mvar = fixed("(" + numText(inside) + "," + numText(outside) + ")", 50);
        MsgValues.Nvar3 = across;
        section("H");
        if (layout != 3 && layout != 7) {
            const int perStrip = (page - inside - outside) / c;
            const int strips = perStrip > 0 ? (columns - 1) / perStrip + 1 : columns;
            if (strips != across) {
                MsgValues.Nvar1 = strips;
                section("I");
            }
        }
        blankLine();
        section("T");

        // The map of the generations: A cells of s positions pairs each.
        int cells = std::max(page - inside - outside - 30, 20);
        double scale = (h.HighPos + 1) / (2.0 * cells);
        if (scale < 1) {
            cells = std::max(columns, 1);
            scale = 1;
        }
        for (int i = 0; i <= h.HighGen && ReplyKey != 27; ++i) {
            const int g = baseSide == 1 ? i : h.HighGen - i;
            const GenMap& m = gens[static_cast<size_t>(g)];
            LineBuf =
                std::string(std::max<size_t>(LineBuf.size(), 31 + static_cast<size_t>(cells)), ' ');
            int first = roundHalf((m.firstPos + 1) / 2.0);
            int last = roundHalf((m.lastPos + 1) / 2.0);
            if (mirror == 2) {
                const int f = columns + 1 - last;
                last = columns + 1 - first;
                first = f;
            }
            setMid(LineBuf, 2, rightIn(numText(g), 5), 5);
            setMid(LineBuf, 8, rightIn(numText(first), 5), 5);
            setMid(LineBuf, 14, rightIn(numText(last), 5), 5);
            setMid(LineBuf, 20, rightIn(numText(m.last - m.first + 1), 5), 5);
            std::vector<char> mark(static_cast<size_t>(cells) + 1, ' ');
            for (const auto& [position, repeat] : m.nodes) {
                int cell = std::clamp(roundHalf((position + 1) / (2 * scale)), 1, cells);
                if (mirror == 2) cell = cells + 1 - cell;
                char& k = mark[static_cast<size_t>(cell)];
                if (repeat)
                    k = 'x';
                else if (k == ' ')
                    k = 'o';
            }
            for (int cell = 1; cell <= cells; ++cell)
                if (mark[static_cast<size_t>(cell)] != ' ')
                    setMid(LineBuf, 30 + cell, std::string(1, mark[static_cast<size_t>(cell)]), 1);
            PrintLine();
        }
        EndReport();
    } while (OutDest.NextPass == -1 && ++passes < 1000);
    CloseFamilyFile();
}

} // namespace kv
