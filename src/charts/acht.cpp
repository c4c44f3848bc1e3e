// The ancestor chart program's entry, its node layout, line characters and labels, and the
// ahnentafel helpers.
#include "charts/acht.h"

#include "base/initfile.h"
#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/frmQRKWRPgm.h"
#include "output/labels.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/workfile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kv {

std::vector<std::string> ChartPage;
std::vector<NodePos> NodePositions;
std::string ChartLines;

namespace {

const bool registered = (registerStateReset([] {
                             ChartPage.clear();
                             NodePositions.clear();
                             ChartLines.clear();
                         }),
                         true);

// The coded field of each chart label slot 1 to 12.
const char* const labelFields[13] = {"",      "07011", "01020", "01010", "01016",
                                     "01030", "01032", "02011", "02020", "02021",
                                     "02015", "01040", "01042"};

constexpr int NodesPerForm = 34;

} // namespace

const NodePos& nodeAt(int form, int node) {
    static const NodePos none;
    const size_t i = static_cast<size_t>((form - 1) * NodesPerForm + node);
    if (form < 1 || form > 2 || node < 1 || node > 33 || i >= NodePositions.size()) return none;
    return NodePositions[i];
}

char chartLine(int i) {
    if (i < 1 || i > static_cast<int>(ChartLines.size())) return ' ';
    return ChartLines[static_cast<size_t>(i - 1)];
}

bool ReadNodePositions() {
    NodePositions.assign(2 * NodesPerForm, NodePos{});
    FindInitSection("ACHTNODE");
    if (RetCode != -1) {
        closeAll();
        return false;
    }
    bool good = true;
    try {
        for (int form = 1; form <= 2; ++form)
            for (int node = 1; node <= 33; ++node) {
                NodePos p;
                p.Col = initInt();
                p.Row = initInt();
                // Node 32 is read but never drawn; every other one must lie on the page,
                // with room for its line characters.
                if (node != 32 && (p.Col < 1 || p.Col > ChartCols - 2 || p.Row < 1 ||
                                   p.Row > ChartRows - 2))
                    good = false;
                NodePositions[static_cast<size_t>((form - 1) * NodesPerForm + node)] = p;
            }
    } catch (const RunError&) {
        good = false;
    }
    closeAll();
    // A node's parents stand to its right.
    for (int form = 1; good && form <= 2; ++form)
        for (int n = 1; n <= 15; ++n)
            if (nodeAt(form, 2 * n).Col <= nodeAt(form, n).Col ||
                nodeAt(form, 2 * n + 1).Col != nodeAt(form, 2 * n).Col)
                good = false;
    if (!good) {
        MsgValues.Mvar = fixed("ACHTNODE", 50);
        ShowMsg("ACHTM008");
        return false;
    }
    return true;
}

bool readWorkEntry(int32_t pos) {
    int type = 0;
    int32_t p = pos;
    WalkWorkFile("PTRREC", type, p);
    return type != 9;
}

ParentEntries parentEntriesOf(int32_t pos, const AncestorREC& e, int gen, int motherId) {
    ParentEntries p;
    if (e.PersonId < 0 || e.FirstParent == 0 || !readWorkEntry(e.FirstParent)) return p;
    const AncestorREC first = AncestorBuf;
    const int count = WalkLevelBuf.Count;
    if (first.Child != pos || WalkLevelBuf.Gen != gen + 1) return p;
    const bool isMother = (first.Flags & 32) != 0 ||
                          ((first.Flags & 48) == 0 &&
                           (std::abs(first.PersonId) == motherId || AhnenIsOdd(first.Ahnentafel)));
    if (isMother) {
        p.mother = e.FirstParent;
        return p;
    }
    p.father = e.FirstParent;
    // The builder writes the mother directly after her husband when the line rules keep
    // her; the entry there is hers only when it is of the same child and the mother's side.
    const int32_t next = e.FirstParent + AncestorRecLen;
    if (first.Seq >= count || !readWorkEntry(next)) return p;
    const AncestorREC second = AncestorBuf;
    if (second.Child == pos && (second.Flags & 16) == 0 &&
        ((second.Flags & 32) != 0 || AhnenIsOdd(second.Ahnentafel)))
        p.mother = next;
    return p;
}

std::string AhnenToStr(double number) {
    if (std::fabs(number) < 1e15) {
        const long long v = static_cast<long long>(number);
        return (v < 0 ? "" : " ") + numText(v);
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14E", number);
    std::string s = buf;
    const size_t e = s.find('E');
    std::string mant = s.substr(0, e), exp = s.substr(e + 1);
    while (mant.size() > 1 && mant.back() == '0')
        mant.pop_back();
    if (mant.back() == '.') mant.pop_back();
    const char sign = exp[0];
    std::string digits = exp.substr(1);
    while (digits.size() > 2 && digits[0] == '0')
        digits.erase(0, 1);
    return (number < 0 ? "" : " ") + mant + "E" + sign + digits;
}

int AhnenIsOdd(double number) {
    // Exact integer arithmetic: the text of a number of 10^15 and above shows only 15 digits.
    const double a = std::fabs(std::floor(number));
    if (a >= 18446744073709551616.0) return 0; // every double this large is even
    return static_cast<int>(static_cast<unsigned long long>(a) & 1ULL);
}

std::string FormatChartKey(int generation, double number) {
    double k = number;
    if (generation >= 0 && generation < 64)
        k = static_cast<double>(static_cast<unsigned long long>(number) -
                                (1ULL << generation) + 1ULL);
    return numText(generation) + "-" + ltrim(AhnenToStr(k));
}

void FillChartLabels(int form) {
    if (LabelTexts.size() < 13) LabelTexts.resize(13);
    if (LabelWidths.size() < 13) LabelWidths.resize(13, 0);
    for (int k = 1; k <= 12; ++k) {
        const size_t s = static_cast<size_t>(k);
        LabelTexts[s].clear();
        LabelWidths[s] = 0;
        int index = 0;
        FindRptField(labelFields[k], index);
        if (Found != -1 || index <= 0 || index >= static_cast<int>(FieldEntries.size())) continue;
        FieldEntry = FieldEntries[static_cast<size_t>(index)];
        LabelWidths[s] = FieldEntry.Width;
        const std::string& t = FieldTexts[static_cast<size_t>(index)];
        LabelTexts[s] = (form == 1 || (k == 3 && form != 0)) ? mid(t, FieldEntry.LenA + 1, FieldEntry.LenL)
                                              : left(t, FieldEntry.LenA);
    }
}

void LoadChartLabels(int form) {
    int w = CurPage.TextWidth;
    if (w == 0) w = OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars;
    FillChartLabels(form);
    const int needed = 132 + CurPage.InsideChars + CurPage.OutsideChars;
    if (OutDest.PageChars < needed) {
        MsgValues.Nvar1 = OutDest.PageChars;
        MsgValues.Nvar2 = needed;
        ShowMsg("XXXXM009");
        if (LastReply != answerKey(1)) w = 0;
    }
    CurPage.TextWidth = w;
    RetCode = -1;
}

void RunAncestorChart(const std::string& request) {
    if (request != "PRINT") {
        SetProgram("QRKACHT");
        frmQRKWRPgm.Load();
        LoadRptDef("ACHT");
        LoadRptDef("AMAP");
        frmQRKWRPgm->RPSetup.Clear();
        frmQRKWRPgm->RPSetup.AddItem("ACHT");
        frmQRKWRPgm->RPSetup.AddItem("AMAP");
        frmQRKWRPgm->RPSetup_Click();
        frmQRKWRPgm.Show();
        return;
    }
    if (LabelTexts.size() < 13) LabelTexts.resize(13);
    if (LabelWidths.size() < 13) LabelWidths.resize(13, 0);
    for (size_t k = 0; k < LabelTexts.size(); ++k)
        LabelTexts[k].clear();
    for (int& w : LabelWidths)
        w = 0;
    ChartPage.assign(ChartRows, space(ChartCols));
    if (!ReadNodePositions()) return;
    const std::string& sym = CurPrinter.LineSymbols;
    ChartLines.clear();
    for (int pos : {7, 5, 4, 1, 8, 11})
        ChartLines += pos <= static_cast<int>(sym.size()) ? sym[static_cast<size_t>(pos - 1)] : ' ';
    const std::string code = padTo(ReportCode, 4);
    if (code == "ACHT") {
        ShowMsg("Select:  1) Blank Chart  2) Filled in Chart");
        PrintAncestorCharts(LastReply);
    } else if (code == "AMAP") {
        PrintAncestorMap();
    }
    ClearMsg();
}

} // namespace kv
