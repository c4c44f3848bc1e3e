// The node work file writer of the tests.
#include "support/nodefix.h"

#include "support/shipped.h"

#include "base/initfile.h"
#include "base/state.h"
#include "output/rptdefs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/nodework.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kvtest {

using namespace kv;

bool writeNodeFile(const NodeFixture& fix) {
    const size_t count = fix.nodes.size();
    if (count == 0 || fix.nodes[0].parent != 0) {
        ADD_FAILURE() << "a node file needs node 1 without a parent";
        return false;
    }
    // Generations, children ranges and repeats.
    std::vector<int> gen(count + 1, 0), first(count + 1, 0), kids(count + 1, 0), rank(count + 1, 0);
    std::vector<int> repeatCounter(count + 1, -1);
    std::map<int, int> latest;
    int highGen = 0;
    for (size_t i = 1; i <= count; ++i) {
        const FixNode& n = fix.nodes[i - 1];
        if (i > 1) {
            const size_t p = static_cast<size_t>(n.parent);
            const bool sameGen = i > 2 && gen[p] + 1 == gen[i - 1];
            if (p < 1 || p >= i || repeatCounter[p] >= 0 || gen[p] + 1 < gen[i - 1] ||
                (sameGen && fix.nodes[i - 2].parent > n.parent) ||
                (first[p] != 0 && static_cast<size_t>(first[p] + kids[p]) != i)) {
                ADD_FAILURE() << "node " << i << " is out of order or hangs from a repeat";
                return false;
            }
            gen[i] = gen[p] + 1;
            if (first[p] == 0) first[p] = static_cast<int>(i);
            rank[i] = ++kids[p];
        }
        highGen = std::max(highGen, gen[i]);
        auto it = latest.find(n.person);
        if (it != latest.end()) {
            const int prev = it->second;
            repeatCounter[i] = repeatCounter[static_cast<size_t>(prev)] >= 0
                                   ? repeatCounter[static_cast<size_t>(prev)] + 1
                                   : 0;
            first[i] = -prev;
        }
        latest[n.person] = static_cast<int>(i);
    }
    const int lastGen = fix.lastGen < 0 ? highGen : fix.lastGen;
    const bool marks = fix.layout != NodeNotLaidOut && fix.layout != NodeLayoutBusy;

    // Positions and the generation table.
    std::vector<GLREC> gens(static_cast<size_t>(lastGen) + 1);
    std::vector<int> pos(count + 1, 0);
    int highPos = 0;
    for (int g = 0; g <= lastGen; ++g)
        gens[static_cast<size_t>(g)].Gen = g;
    for (size_t i = 1; i <= count; ++i) {
        GLREC& r = gens[static_cast<size_t>(gen[i])];
        if (r.FirstNode == 0) r.FirstNode = static_cast<int>(i);
        const int across = static_cast<int>(i) - r.FirstNode;
        pos[i] = fix.nodes[i - 1].position ? fix.nodes[i - 1].position : 2 * across + 1;
        if (r.LastNode == 0 || pos[i] < r.FirstPos) r.FirstPos = pos[i];
        r.LastNode = static_cast<int>(i);
        r.LastPos = std::max(r.LastPos, pos[i]);
        highPos = std::max(highPos, pos[i]);
    }

    const std::string path = WorkPath + rtrim(FileNames[8]);
    if (fileExists(path)) killFile(path);
    OpenNodeWork("NEW");
    if (RetCode != -1) {
        ADD_FAILURE() << "the node file could not be made";
        return false;
    }
    const int kindFlags = fix.kind == 1 ? NodeAncestorFile : fix.kind == 3 ? NodePathFile : 0;
    NodeHeader.Flags = fix.layout | kindFlags | (fix.noSiblings ? NodeNoSiblings : 0);
    NodeHeader.Rules = fix.rules;
    NodeHeader.BaseId = fix.baseId;
    NodeHeader.SecondId = fix.secondId;
    NodeHeader.PathLen1 = fix.pathLen1;
    NodeHeader.PathLen2 = fix.pathLen2;
    NodeHeader.LastGen = lastGen;
    NodeHeader.HighGen = highGen;
    NodeHeader.TopPerson = fix.nodes[0].person;
    NodeHeader.NodeCount = static_cast<int>(count) - 1;
    NodeHeader.HighPos = highPos;
    std::vector<double> ahnen(count + 1, 1.0);
    try {
        for (int g = 0; g <= lastGen; ++g) {
            NodeGenBuf = gens[static_cast<size_t>(g)];
            PutNodeWork("GLREC", g);
        }
        for (size_t i = 1; i <= count; ++i) {
            const FixNode& n = fix.nodes[i - 1];
            NodeBuf = NODEREC{};
            NodeBuf.ParentNode = n.parent;
            NodeBuf.Person = n.person;
            NodeBuf.Position = pos[i];
            NodeBuf.FirstChild = first[i];
            NodeBuf.ChildCount = repeatCounter[i] >= 0 ? repeatCounter[i] : kids[i];
            if (i > 1) {
                NodeBuf.Flags = fix.kind == 1 ? n.flags : (n.flags ? n.flags : rank[i]);
                const size_t p = static_cast<size_t>(n.parent);
                if (marks && rank[i] == 1) NodeBuf.Flags |= NodeFirstMark;
                if (marks && rank[i] == kids[p]) NodeBuf.Flags |= NodeLastMark;
                ahnen[i] = 2 * ahnen[p] + ((n.flags & 3) == 2 ? 1 : 0);
            }
            NodeAhnen = ahnen[i];
            PutNodeWork("NODEREC", static_cast<int>(i));
        }
        NodeHeader.State = 0;
        PutNodeWork("HDR", 0);
        commitBeside(NodeFileNo);
    } catch (const RunError& e) {
        closeFile(NodeFileNo);
        ADD_FAILURE() << "writing the node file failed with error " << e.Number;
        return false;
    }
    closeFile(NodeFileNo);
    return true;
}

NodeBuildSession::NodeBuildSession(void (*family)(Session&)) : Session(true) {
    loadShippedDefinitions();
    setReportCodes(readCodeSection("REPORTS"));
    LoadRptDef("INITIAL");
    closeAll();
    useDefaultSetup();
    family(*this);
    WorkPath = startDir();
    msgs().log.clear();
}

bool NodeBuildSession::build(NodeBuildInput in, const std::vector<std::string>& replies) {
    if (exists("NODES.WRK")) reply("Y");
    for (const std::string& r : replies)
        reply(r);
    if (in.changeBits == 0) in.changeBits = 2;
    return BuildNodeWork(in, nullptr);
}

NodeBuildInput descendantsOf(int id, int align, int maxGen) {
    NodeBuildInput in;
    in.kind = 2;
    in.baseId = id;
    in.alignIndex = align;
    in.maxGen = maxGen;
    return in;
}

} // namespace kvtest
