// The horizontal box chart program: its entry, the check of the node work file against the
// chart kind, the node work file read into memory, the labels and the box character table.
#include "charts/hbox.h"
#include "charts/hsum.h"

#include "base/initfile.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "output/frmQRKWRPgm.h"
#include "output/labels.h"
#include "output/rptdefs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/nodework.h"

#include <algorithm>

namespace kv {

std::string HBoxCharTable;

namespace {

const bool registered = (registerStateReset([] { HBoxCharTable.clear(); }), true);

// The labels' coded fields, LabelTexts 1 to 10.
const std::vector<const char*> labelCodes = {"01030", "01032", "02011", "02020", "02021",
                                             "01040", "01042", "02032", "02030", "02031"};

// Section SBOXCHAR: a number that is not used, then 31 character codes.
void readBoxCharTable() {
    HBoxCharTable.clear();
    FindInitSection("SBOXCHAR");
    if (RetCode == -1) {
        try {
            initInt();
            for (int i = 0; i < 31; ++i)
                HBoxCharTable += static_cast<char>(initInt() & 0xFF);
        } catch (const RunError&) {
            HBoxCharTable.clear();
        }
    }
    closeAll();
}

} // namespace

bool HBoxTree::hasSubNodes(int n) const {
    if (n < 1 || n >= static_cast<int>(nodes.size())) return false;
    const HBoxNode& d = nodes[static_cast<size_t>(n)];
    return d.firstChild > 0 && d.childCount > 0;
}

bool readHBoxTree(HBoxTree& t) {
    t = HBoxTree{};
    const NodeHDR h = NodeHeader;
    t.flags = h.Flags;
    t.baseId = h.BaseId;
    t.secondId = h.SecondId;
    t.lastGen = h.LastGen;
    t.highGen = h.HighGen;
    t.topPerson = h.TopPerson;
    t.highPos = h.HighPos;
    const int32_t total = nodeTotal(h);
    if (total < 1 || t.highGen < 0 || t.highGen > t.lastGen) return false;
    try {
        t.firstNode.assign(static_cast<size_t>(t.highGen) + 1, 0);
        t.lastNode.assign(static_cast<size_t>(t.highGen) + 1, 0);
        for (int g = 0; g <= t.highGen; ++g) {
            GetNodeWork("GLREC", g);
            t.firstNode[static_cast<size_t>(g)] = NodeGenBuf.FirstNode;
            t.lastNode[static_cast<size_t>(g)] = NodeGenBuf.LastNode;
        }
        t.nodes.assign(static_cast<size_t>(total) + 1, HBoxNode{});
        for (int32_t n = 1; n <= total; ++n) {
            NodeAhnen = 0;
            GetNodeWork("NODEREC", n);
            HBoxNode& d = t.nodes[static_cast<size_t>(n)];
            d.parent = NodeBuf.ParentNode;
            d.flags = NodeBuf.Flags;
            d.person = NodeBuf.Person;
            d.position = NodeBuf.Position;
            d.firstChild = NodeBuf.FirstChild;
            d.childCount = NodeBuf.ChildCount;
            d.ahnen = NodeAhnen;
        }
    } catch (const RunError&) {
        return false;
    }
    // OpenNodeWork has checked every count and link: the generations follow one another.
    for (int g = 0; g <= t.highGen; ++g) {
        const int first = std::max(t.firstNode[static_cast<size_t>(g)], 1);
        const int last = std::min(t.lastNode[static_cast<size_t>(g)], total);
        for (int n = first; n <= last; ++n)
            t.nodes[static_cast<size_t>(n)].gen = g;
    }
    return true;
}

void LoadHBoxLabels() {
    loadFieldLabels(labelCodes);
    RetCode = -1;
}

void RunHBoxChart(const std::string& request) {
    NodeAhnen = 0;
    if (request != "PRINT") {
        SetProgram("QRKHBOX");
        LoadRptDef(ReportCode);
        LoadRptDef("HSUM");
        frmQRKWRPgm.Load();
        frmQRKWRPgm->RPSetup.Clear();
        frmQRKWRPgm->RPSetup.AddItem(padTo(ReportCode, 4));
        frmQRKWRPgm->RPSetup.AddItem("HSUM");
        frmQRKWRPgm->RPSetup.setText(padTo(ReportCode, 4));
        frmQRKWRPgm->RPSetup_Click();
        frmQRKWRPgm.Show();
        return;
    }
    // One check for the chart and the summary: a complete file, laid out, of this kind.
    OpenNodeWork("READQ");
    const bool usable = RetCode == -1 && nodeLayout(NodeHeader) != NodeNotLaidOut &&
                        nodeFileFitsKind(NodeHeader.Flags, HBoxKind);
    closeAll();
    if (!usable) {
        ShowMsg("HBOXM002");
        return;
    }
    readBoxCharTable();
    if (padTo(ReportCode, 4) == "HSUM")
        PrintNodeFileSummary(HBoxKind);
    else
        PrintHBoxChart(HBoxKind);
}

} // namespace kv
