// BuildNodeWork and the family path search.
//
// The nodes are held in memory while they are made and laid out, and written through
// PutNodeWork as the file fills. A chart that needs more nodes, or positions further across,
// than the 16-bit fields hold stops with HBOXM015 instead of wrapping; a family path longer
// than a path file's 100 steps is refused with HBOXM014 instead of being cut short. Every
// chain and link of the family file is followed at most as many steps as it has persons.
#include "output/nodebuild.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/optvalues.h"
#include "output/rptdefs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/forms/runtime.h"
#include "platform/forms/screen.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/nodework.h"
#include "store/recaccess.h"
#include "store/setupstore.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace kv {

namespace {

constexpr int MaxField = 32767;

// Ends the build with its message: too many nodes or positions for the file's fields.
struct TooLarge {
    int gen;
};
// Ends the build quietly (Esc, or a message already shown).
struct Stop {};

struct Node {
    NODEREC rec;
    double ahnen = 0;
    int gen = 0;
};

struct Person {
    int father = 0, mother = 0, firstChild = 0, nextFather = 0, nextMother = 0;
    int qualifier = 0;
    std::string sex;
};

// The person id's record, or a blank one for an id outside the family file.
Person readPerson(int id) {
    Person p;
    if (id < 1 || id > NameHeader.Highest) return p;
    GetNameRec(id);
    if (RetCode != -1) return p;
    p.father = PersonBuf.Father;
    p.mother = PersonBuf.Mother;
    p.firstChild = PersonBuf.FirstChild;
    p.nextFather = PersonBuf.NextFatherChild;
    p.nextMother = PersonBuf.NextMotherChild;
    p.qualifier =
        static_cast<unsigned char>(PersonBuf.Qualifier.empty() ? 0 : PersonBuf.Qualifier[0]);
    p.sex = PersonBuf.Sex;
    return p;
}

bool validId(int id) {
    return id >= 1 && id <= NameHeader.Highest;
}

// The children of a person in chain order, each with its mark for that parent ("*", "?" or
// blank).
std::vector<std::pair<int, std::string>> childrenOf(int id) {
    std::vector<std::pair<int, std::string>> out;
    int child = readPerson(id).firstChild;
    for (int steps = 0; validId(child) && steps < NameHeader.Highest; ++steps) {
        const Person c = readPerson(child);
        const bool byFather = c.father == id;
        out.emplace_back(child, QualifierMark(byFather ? "FID" : "MID"));
        child = byFather ? c.nextFather : c.nextMother;
    }
    return out;
}

bool followsLine(int rule, const std::string& sex) {
    if (rule <= 1) return true;
    const size_t slot = static_cast<size_t>(rule - 1);
    return slot < GenderCodes.size() && !sex.empty() && !GenderCodes[slot].empty() &&
           sex[0] == GenderCodes[slot][0];
}

int roundHalf(double v) {
    return static_cast<int>(roundHalfEven(v));
}

class Builder {
  public:
    Builder(const NodeBuildInput& in, const std::function<void()>& stats)
        : in_(in), stats_(stats) {}

    std::vector<Node> nodes{Node{}}; // from 1
    std::vector<int> path1, path2;
    int rule = 1, adopt = 0;

    void stats() {
        if (stats_) stats_();
    }

    void putHeader() { PutNodeWork("HDR", 0); }

    void putNode(int n) {
        const Node& node = nodes[static_cast<size_t>(n)];
        NodeBuf = node.rec;
        NodeAhnen = node.ahnen;
        PutNodeWork("NODEREC", n);
    }

    // A node for the person hanging from node parent in generation g.
    void addNode(int parent, int person, int flags, double ahnen, int g, std::vector<int>& genCount,
                 std::vector<int>& latest) {
        const int n = static_cast<int>(nodes.size());
        if (n > MaxField) throw TooLarge{g};
        Node node;
        node.gen = g;
        node.rec.ParentNode = parent;
        node.rec.Flags = flags;
        node.rec.Person = person;
        node.rec.Position = ++genCount[static_cast<size_t>(g)];
        node.ahnen = ahnen;
        int& last = latest[static_cast<size_t>(person)];
        if (last != 0) {
            const NODEREC& prev = nodes[static_cast<size_t>(last)].rec;
            node.rec.FirstChild = -last;
            node.rec.ChildCount = prev.FirstChild < 0 ? prev.ChildCount + 1 : 0;
        }
        last = n;
        nodes.push_back(node);
        putNode(n);
    }

    // The sub-nodes of node k of generation g - 1.
    void expand(int k, int g, std::vector<int>& genCount, std::vector<int>& latest) {
        const Node parent = nodes[static_cast<size_t>(k)];
        const int id = parent.rec.Person;
        const int first = static_cast<int>(nodes.size());
        if (in_.kind == 1) {
            const Person p = readPerson(id);
            if (k == 1 || followsLine(rule, p.sex)) {
                const int fq = p.qualifier & 3, mq = (p.qualifier >> 2) & 3;
                if (validId(p.father) && (fq != 1 || adopt == 1))
                    addNode(k, p.father, fq * 1024 + 1, 2 * parent.ahnen, g, genCount, latest);
                if (validId(p.mother) && (mq != 1 || adopt == 1))
                    addNode(k, p.mother, mq * 1024 + 2, 2 * parent.ahnen + 1, g, genCount, latest);
            }
        } else if (in_.kind == 2) {
            const Person p = readPerson(id);
            if (k == 1 || followsLine(rule, p.sex)) {
                int rank = 0;
                for (const auto& [child, mark] : childrenOf(id))
                    if (mark != "*" || adopt == 1)
                        addNode(k, child, ++rank, 0, g, genCount, latest);
            }
        } else {
            const size_t at = static_cast<size_t>(g - 1);
            const bool on1 = at + 1 < path1.size() && path1[at] == id;
            const bool on2 = at + 1 < path2.size() && path2[at] == id;
            if (on1 || on2) {
                int rank = 0;
                if (in_.siblingIndex == 0) {
                    for (const auto& cm : childrenOf(id))
                        addNode(k, cm.first, ++rank, 0, g, genCount, latest);
                } else {
                    if (on1) addNode(k, path1[at + 1], ++rank, 0, g, genCount, latest);
                    if (on2 && (k == 1 || !on1))
                        addNode(k, path2[at + 1], ++rank, 0, g, genCount, latest);
                }
            }
        }
        const int count = static_cast<int>(nodes.size()) - first;
        if (count > 0) {
            Node& p = nodes[static_cast<size_t>(k)];
            p.rec.FirstChild = first;
            p.rec.ChildCount = count;
            putNode(k);
        }
    }

    void nodePass() {
        NodeHDR& h = NodeHeader;
        std::vector<int> genCount(static_cast<size_t>(h.LastGen) + 1, 0);
        std::vector<int> latest(static_cast<size_t>(std::max(0, NameHeader.Highest)) + 1, 0);
        std::vector<int> firstOf(static_cast<size_t>(h.LastGen) + 1, 0);
        nodes.assign(1, Node{});
        genCount[0] = 0;
        addNode(0, h.TopPerson, 0, 1, 0, genCount, latest);
        firstOf[0] = 1;
        int highGen = 0;
        for (int g = 1; g <= h.LastGen; ++g) {
            MsgValues.Mvar = fixed("", 50);
            MsgValues.Nvar1 = g;
            ShowMsg("HBOXM005");
            DoEvents();
            if (ReplyKey == 27) throw Stop{};
            const int from = firstOf[static_cast<size_t>(g - 1)];
            const int to = static_cast<int>(nodes.size()) - 1;
            firstOf[static_cast<size_t>(g)] = to + 1;
            for (int k = from; k <= to; ++k)
                if (nodes[static_cast<size_t>(k)].rec.FirstChild >= 0)
                    expand(k, g, genCount, latest);
            if (static_cast<int>(nodes.size()) - 1 == to) break;
            highGen = g;
        }
        const int total = static_cast<int>(nodes.size()) - 1;
        h.HighGen = highGen;
        h.NodeCount = total - 1;
        h.HighPos = *std::max_element(genCount.begin(), genCount.end());
        h.State = 0;
        putHeader();
        for (int g = 0; g <= highGen; ++g) {
            NodeGenBuf = GLREC{};
            NodeGenBuf.Gen = g;
            NodeGenBuf.FirstNode = firstOf[static_cast<size_t>(g)];
            NodeGenBuf.LastNode = g < highGen ? firstOf[static_cast<size_t>(g + 1)] - 1 : total;
            NodeGenBuf.FirstPos = 1;
            NodeGenBuf.LastPos = genCount[static_cast<size_t>(g)];
            PutNodeWork("GLREC", g);
        }
        stats();
    }

    // Reads the nodes of an existing file for a new layout.
    void readNodes() {
        const int total = nodeTotal(NodeHeader);
        nodes.assign(1, Node{});
        for (int g = 0; g <= NodeHeader.HighGen; ++g) {
            GetNodeWork("GLREC", g);
            for (int n = NodeGenBuf.FirstNode; n <= NodeGenBuf.LastNode && n <= total; ++n) {
                GetNodeWork("NODEREC", n);
                Node node;
                node.rec = NodeBuf;
                node.ahnen = NodeAhnen;
                node.gen = g;
                nodes.push_back(node);
            }
        }
    }

    // ---- the layout pass ----

    std::vector<int> lastPos, famFirst;
    int highPos = 0;
    int state = 1;

    int& pos(int n) { return nodes[static_cast<size_t>(n)].rec.Position; }

    void place(int n) {
        Node& node = nodes[static_cast<size_t>(n)];
        const size_t g = static_cast<size_t>(node.gen);
        node.rec.Position = lastPos[g] + 2;
        lastPos[g] = node.rec.Position;
        raise(node.rec.Position, node.gen);
        if (n != 1 && nodes[static_cast<size_t>(node.rec.ParentNode)].rec.FirstChild == n) {
            node.rec.Flags |= NodeFirstMark;
            famFirst[g] = node.rec.Position;
        }
    }

    void raise(int position, int g) {
        if (position > MaxField) throw TooLarge{g};
        highPos = std::max(highPos, position);
    }

    void shiftBelow(int p, int by) {
        const NODEREC& r = nodes[static_cast<size_t>(p)].rec;
        if (r.FirstChild <= 0) return;
        for (int c = r.FirstChild; c < r.FirstChild + r.ChildCount; ++c) {
            Node& child = nodes[static_cast<size_t>(c)];
            child.rec.Position += by;
            const size_t g = static_cast<size_t>(child.gen);
            lastPos[g] = std::max(lastPos[g], child.rec.Position);
            raise(child.rec.Position, child.gen);
            shiftBelow(c, by);
        }
    }

    void layout(int n) {
        place(n);
        const NODEREC r = nodes[static_cast<size_t>(n)].rec;
        if (r.FirstChild <= 0) return;
        const int last = r.FirstChild + r.ChildCount - 1;
        for (int c = r.FirstChild; c <= last; ++c)
            layout(c);
        nodes[static_cast<size_t>(last)].rec.Flags |= NodeLastMark;
        const int gen = nodes[static_cast<size_t>(n)].gen;
        const int F = famFirst[static_cast<size_t>(gen + 1)];
        const int L = lastPos[static_cast<size_t>(gen + 1)];
        const int P = pos(n);
        int shift = 0;
        switch (state) {
        case 2:
        case 6:
            shift = F - P;
            break;
        case 3:
        case 7:
            shift = roundHalf((F + L) / 2.0) - P;
            break;
        case 4:
        case 8:
            shift = L - P;
            break;
        default:
            shift = (P < F ? F - P : 0) + (L < P ? L - P : 0);
            break;
        }
        if (shift > 0) {
            pos(n) += shift;
            lastPos[static_cast<size_t>(gen)] = pos(n);
            raise(pos(n), gen);
            if (n != 1 && nodes[static_cast<size_t>(r.ParentNode)].rec.FirstChild == n)
                famFirst[static_cast<size_t>(gen)] = pos(n);
        } else if (shift < 0) {
            shiftBelow(n, -shift);
        }
    }

    void layoutPass() {
        NodeHDR& h = NodeHeader;
        h.Flags = (h.Flags & ~NodeLayoutMask) | NodeLayoutBusy;
        putHeader();
        ShowMsg("HBOXM008");
        state = nodeAlignState(in_.alignIndex, h.Flags, h.PathLen1, h.PathLen2);
        highPos = 0;
        lastPos.assign(static_cast<size_t>(h.LastGen) + 2, -1);
        famFirst.assign(static_cast<size_t>(h.LastGen) + 2, 0);
        if (nodes.size() > 1) layout(1);
        const int total = static_cast<int>(nodes.size()) - 1;
        for (int n = 1; n <= total; ++n)
            putNode(n);
        h.HighPos = highPos;
        h.Flags = (h.Flags & ~NodeLayoutMask) | state;
        putHeader();
        ShowMsg("HBOXM009");
        for (int g = 0; g <= h.HighGen; ++g) {
            GetNodeWork("GLREC", g);
            NodeGenBuf.FirstPos = pos(NodeGenBuf.FirstNode);
            NodeGenBuf.LastPos = lastPos[static_cast<size_t>(g)];
            PutNodeWork("GLREC", g);
        }
        stats();
    }

  private:
    NodeBuildInput in_;
    std::function<void()> stats_;
};

// The path from the common ancestor down to id along the links.
std::vector<int> walkDown(int from, int id, const std::vector<int>& link, int sign) {
    std::vector<int> path{from};
    int at = from;
    for (size_t steps = 0; at != id && steps < link.size(); ++steps) {
        at = sign * link[static_cast<size_t>(at)];
        path.push_back(at);
    }
    return path;
}

} // namespace

int nodeAlignState(int alignIndex, int flags, int pathLen1, int pathLen2) {
    if ((flags & NodePathFile) && (flags & NodeNoSiblings) && (pathLen1 == 0 || pathLen2 == 0))
        return 1;
    static const int states[] = {1, 2, 4, 3};
    int s = states[std::clamp(alignIndex, 0, 3)];
    if ((flags & NodeAncestorFile) && s > 1) s += 4;
    return s;
}

bool findFamilyPath(int id1, int id2, std::vector<int>& path1, std::vector<int>& path2) {
    const int highest = NameHeader.Highest;
    std::vector<int> link(static_cast<size_t>(std::max(0, highest)) + 1, 0);
    path1.clear();
    path2.clear();
    if (!validId(id1) || !validId(id2)) return false;
    link[static_cast<size_t>(id1)] = id1;
    MsgValues.Nvar1 = id1;
    ShowMsg("HBOXM010");
    std::deque<int> queue{id1};
    while (!queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        const Person rec = readPerson(p);
        for (int parent : {rec.father, rec.mother})
            if (validId(parent) && link[static_cast<size_t>(parent)] == 0) {
                link[static_cast<size_t>(parent)] = p;
                queue.push_back(parent);
            }
    }
    int top = id2;
    if (link[static_cast<size_t>(id2)] == 0) {
        link[static_cast<size_t>(id2)] = -id2;
        MsgValues.Nvar1 = id2;
        ShowMsg("HBOXM011");
        queue = {id2};
        int common = 0, through = 0;
        while (!queue.empty() && common == 0) {
            const int p = queue.front();
            queue.pop_front();
            const Person rec = readPerson(p);
            for (int parent : {rec.father, rec.mother}) {
                if (!validId(parent)) continue;
                const int l = link[static_cast<size_t>(parent)];
                if (l > 0) {
                    common = parent;
                    through = p;
                    break;
                }
                if (l == 0) {
                    link[static_cast<size_t>(parent)] = -p;
                    queue.push_back(parent);
                }
            }
        }
        if (common == 0) return false;
        top = common;
        path2 = walkDown(through, id2, link, -1);
        path2.insert(path2.begin(), common);
    } else {
        path2 = {id2};
    }
    path1 = walkDown(top, id1, link, 1);
    return true;
}

bool BuildNodeWork(const NodeBuildInput& in, const std::function<void()>& showStats) {
    Builder b(in, showStats);
    bool laidOut = false;
    try {
        // 1. A file whose nodes are complete may only be laid out again.
        bool relayout = false;
        if (in.changeBits == 0) {
            OpenNodeWork("WRITEQ");
            if (RetCode == -1) {
                OpenFamilyFile("READ");
                if (RetCode != -1) throw Stop{};
                if (nodeLayout(NodeHeader) != NodeNotLaidOut &&
                    nodeFileFitsKind(NodeHeader.Flags, in.kind)) {
                    MsgValues.FileName = fixed(WorkPath + rtrim(FileNames[8]), 100);
                    LastReply.clear();
                    ReplyKey = 0;
                    ShowMsg("HBOXM004");
                    if (ReplyKey == 27) throw Stop{};
                    relayout = LastReply == "2";
                }
            }
        }
        if (relayout) {
            b.readNodes();
            b.layoutPass();
            laidOut = true;
        } else {
            // 2. Built anew.
            CloseFamilyFile();
            if (in.kind != 3) {
                LoadRptDef(in.kind == 1 ? "AHBX" : "DHBX");
                int v = 0;
                GetRptOption(in.kind == 1 ? "ALNS" : "DLNS", v);
                b.rule = v >= 1 && v <= 3 ? v : 1;
                GetRptOption("ADOP", v);
                b.adopt = v;
            }
            OpenNodeWork("NEW");
            if (RetCode != -1) throw Stop{};
            OpenFamilyFile("READ");
            if (RetCode != -1) throw Stop{};
            NodeHDR& h = NodeHeader;
            const bool noSib = in.siblingIndex == 1;
            if (in.kind == 3) {
                // 3. The family path.
                if (!findFamilyPath(in.baseId, in.secondId, b.path1, b.path2)) {
                    MsgValues.Nvar1 = in.baseId;
                    MsgValues.Nvar2 = in.secondId;
                    ShowMsg("HBOXM012");
                    throw Stop{};
                }
                const int len1 = static_cast<int>(b.path1.size()) - 1;
                const int len2 = static_cast<int>(b.path2.size()) - 1;
                if (len1 > NodePathMax || len2 > NodePathMax) {
                    MsgValues.Nvar1 = len1 > NodePathMax ? in.baseId : in.secondId;
                    MsgValues.Nvar2 = std::max(len1, len2);
                    MsgValues.Nvar3 = NodePathMax;
                    ShowMsg("HBOXM014");
                    throw Stop{};
                }
                h.TopPerson = b.path1.front();
                GetNameRec(h.TopPerson);
                MsgValues.Subject = fixed(rtrim(FormatName(1)), 52);
                MsgValues.Nvar1 = h.TopPerson;
                MsgValues.Nvar2 = len1;
                MsgValues.Nvar3 = len2;
                b.stats();
                LastReply.clear();
                ReplyKey = 0;
                ShowMsg("HBOXM013");
                if (ReplyKey == 27) throw Stop{};
                h.LastGen = std::max(len1, len2);
                h.Flags = 0x25 | (noSib ? NodeNoSiblings : 0);
                h.BaseId = in.baseId;
                h.SecondId = in.secondId;
                h.PathLen1 = len1;
                h.PathLen2 = len2;
            } else {
                // 4. Ancestors and descendants.
                if (!validId(in.baseId)) {
                    MsgValues.Mvar = fixed(numText(in.baseId), 50);
                    ShowMsg("XXXXM050");
                    throw Stop{};
                }
                h.TopPerson = in.baseId;
                GetNameRec(h.TopPerson);
                h.Flags = NodeLayoutBusy | (in.kind == 1 ? NodeAncestorFile : 0) |
                          (noSib ? NodeNoSiblings : 0);
                h.Rules = (b.rule - 1) | (b.adopt == 1 ? 0x10 : 0);
                h.LastGen = std::clamp(in.maxGen, 0, 99);
            }
            // 5. The generation table fixes where the nodes start.
            for (int g = 0; g <= h.LastGen; ++g) {
                NodeGenBuf = GLREC{};
                NodeGenBuf.Gen = g;
                PutNodeWork("GLREC", g);
            }
            b.nodePass();
            b.layoutPass();
            laidOut = true;
        }
        commitBeside(NodeFileNo);
    } catch (const Stop&) {
    } catch (const TooLarge& t) {
        MsgValues.Nvar1 = t.gen;
        MsgValues.Nvar2 = MaxField;
        ShowMsg("HBOXM015");
    } catch (const RunError& e) {
        // The file on disk is the one there was before.
        laidOut = false;
        MsgValues.FileName = fixed(WorkPath + rtrim(FileNames[8]), 100);
        ShowErrMsg("XXXXM030", e.Number, 6);
    }
    CloseFamilyFile();
    return laidOut;
}

} // namespace kv
