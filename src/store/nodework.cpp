// OpenNodeWork, GetNodeWork, PutNodeWork and the node work file records.
//
// A file is accepted only when everything a reader follows is sound: the generation table
// and the node table fit the file, generations hold consecutive node ranges, every node hangs
// from a node of the generation above whose children range holds it, a repeat names an
// earlier node of the same person, and every person id lies within the family file. The
// stamp is compared with the NAME header of the current setup's family file, read from disk
// when the family file is not open, so a file made for another family file is refused even
// before the family file is opened.
#include "store/nodework.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/derivedfile.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <vector>

namespace kv {

NodeHDR NodeHeader;
GLREC NodeGenBuf;
NODEREC NodeBuf;
double NodeAhnen = 0;

namespace {

const bool registered = (registerStateReset([] {
                             NodeHeader = NodeHDR{};
                             NodeGenBuf = GLREC{};
                             NodeBuf = NODEREC{};
                             NodeAhnen = 0;
                         }),
                         true);

// Steps reported in [NVAR2] with XXXXM030.
enum Step { StepExists = 0, StepOpen = 1, StepHeader = 2, StepCreate = 3, StepReplace = 4 };

void setChangeDate() {
    const DayStamp today = stampNow();
    NodeHeader.ChangeYear = today.Year;
    NodeHeader.ChangeMonthDay = today.MonthDay;
}

// The NAME header of the current setup's family file: the one in memory while the family
// file is open, else the one on disk.
NameHDR currentNameHeader() {
    if (SysState.FamilyOpen && isOpen(NameFileNo)) return NameHeader;
    const int fn = freeFile();
    const std::string path = setupFilePath(1);
    MsgValues.FileName = fixed(path, 100);
    openFile(path, OpenMode::Binary, fn, Access::Read);
    std::string b;
    try {
        b = getBytesExact(fn, 1, NameHdrLen);
    } catch (...) {
        closeFile(fn);
        throw;
    }
    closeFile(fn);
    return decodeNameHDR(b);
}

bool knownWord(const std::string& word) {
    return word == "NEW" || word == "INIT" || word == "UPDT" || word == "READ" || word == "WRITE";
}

} // namespace

// ---- records ------------------------------------------------------------------------

NodeHDR decodeNodeHDR(const std::string& b) {
    return decodeRecord(NodeHDRLayout, b);
}

std::string encodeNodeHDR(const NodeHDR& h) {
    return encodeRecord(NodeHDRLayout, h);
}

GLREC decodeGLREC(const std::string& b) {
    return decodeRecord(GLRECLayout, b);
}

std::string encodeGLREC(const GLREC& r) {
    return encodeRecord(GLRECLayout, r);
}

NODEREC decodeNODEREC(const std::string& b) {
    return decodeRecord(NODERECLayout, b);
}

std::string encodeNODEREC(const NODEREC& r) {
    return encodeRecord(NODERECLayout, r);
}

long long nodeGenPos(int32_t n) {
    return NodeHdrLen + static_cast<long long>(GLRecLen) * n;
}

long long nodeTablePos(const NodeHDR& h) {
    return nodeGenPos(static_cast<long long>(h.LastGen) + 1);
}

int nodeRecSize(const NodeHDR& h) {
    return (h.Flags & NodeAncestorFile) ? NodeRecLen + NodeAhnenLen : NodeRecLen;
}

long long nodeRecPos(const NodeHDR& h, int32_t n) {
    return nodeTablePos(h) + static_cast<long long>(n - 1) * nodeRecSize(h);
}

int32_t nodeTotal(const NodeHDR& h) {
    return h.TopPerson > 0 ? h.NodeCount + 1 : 0;
}

bool nodeFileFitsKind(int flags, int kind) {
    const bool ancestors = (flags & NodeAncestorFile) != 0;
    const bool path = (flags & NodePathFile) != 0;
    if (kind == 1) return ancestors;
    // A family path runs down from its common ancestor: a descendant chart draws it too.
    if (kind == 2) return !ancestors;
    if (kind == 3) return path && !ancestors;
    return false;
}

// ---- the soundness check ------------------------------------------------------------

bool nodeFileSound(const std::string& bytes, int32_t highestPerson) {
    if (bytes.size() < static_cast<size_t>(NodeHdrLen)) return false;
    const NodeHDR h = decodeNodeHDR(bytes);
    const long long len = static_cast<long long>(bytes.size());
    if (h.LastGen < 0 || nodeTablePos(h) > len) return false;
    if (h.TopPerson < 0 || h.TopPerson > highestPerson) return false;
    if (h.BaseId < 0 || h.BaseId > highestPerson || h.SecondId < 0 || h.SecondId > highestPerson)
        return false;
    if (h.PathLen1 > NodePathMax || h.PathLen2 > NodePathMax) return false;
    const int layout = nodeLayout(h);
    const bool laidOut = layout != NodeNotLaidOut && layout != NodeLayoutBusy;
    std::vector<GLREC> gens(static_cast<size_t>(h.LastGen) + 1);
    for (int32_t g = 0; g <= h.LastGen; ++g) {
        gens[static_cast<size_t>(g)] =
            decodeGLREC(bytes.substr(static_cast<size_t>(nodeGenPos(g)), GLRecLen));
        if (gens[static_cast<size_t>(g)].Gen != g) return false;
    }
    if (h.TopPerson == 0) {
        // Nothing was written below the generation table: no nodes to follow.
        return h.NodeCount == 0 && h.HighGen == 0;
    }
    const int32_t total = h.NodeCount + 1;
    if (h.NodeCount < 0 || h.HighGen < 0 || h.HighGen > h.LastGen || h.HighPos < 1) return false;
    if (nodeRecPos(h, total) + nodeRecSize(h) > len) return false;

    // Each generation up to HighGen holds the nodes after the one before; the last holds the
    // last node; the generations above it are empty.
    std::vector<int32_t> genOf(static_cast<size_t>(total) + 1, -1);
    int32_t next = 1;
    for (int32_t g = 0; g <= h.LastGen; ++g) {
        const GLREC& r = gens[static_cast<size_t>(g)];
        if (g > h.HighGen) {
            if (r.FirstNode != 0 || r.LastNode != 0) return false;
            continue;
        }
        if (r.FirstNode != next || r.LastNode < r.FirstNode || r.LastNode > total) return false;
        if (g == 0 && r.LastNode != 1) return false;
        if (r.FirstPos < 0 || r.LastPos < 0 ||
            (laidOut && (r.FirstPos > h.HighPos || r.LastPos > h.HighPos)))
            return false;
        for (int32_t n = r.FirstNode; n <= r.LastNode; ++n)
            genOf[static_cast<size_t>(n)] = g;
        next = r.LastNode + 1;
    }
    if (next != total + 1) return false;

    std::vector<NODEREC> nodes(static_cast<size_t>(total) + 1);
    for (int32_t n = 1; n <= total; ++n)
        nodes[static_cast<size_t>(n)] =
            decodeNODEREC(bytes.substr(static_cast<size_t>(nodeRecPos(h, n)), NodeRecLen));
    if (nodes[1].ParentNode != 0 || nodes[1].Person != h.TopPerson) return false;
    for (int32_t n = 1; n <= total; ++n) {
        const NODEREC& r = nodes[static_cast<size_t>(n)];
        const int32_t g = genOf[static_cast<size_t>(n)];
        if (r.Person < 0 || r.Person > highestPerson) return false;
        // A layout that stopped half way leaves positions beyond the old highest.
        if (r.Position < 0 || (laidOut && (r.Position < 1 || r.Position > h.HighPos))) return false;
        if (n > 1) {
            const int32_t p = r.ParentNode;
            if (p < 1 || p > total || genOf[static_cast<size_t>(p)] != g - 1) return false;
            const NODEREC& parent = nodes[static_cast<size_t>(p)];
            if (parent.FirstChild < 1 || n < parent.FirstChild ||
                n > parent.FirstChild + parent.ChildCount - 1)
                return false;
        }
        if (r.FirstChild < 0) {
            // A repeat names an earlier node of the same person; nothing hangs from it.
            const int32_t prev = -r.FirstChild;
            if (prev >= n || nodes[static_cast<size_t>(prev)].Person != r.Person ||
                r.ChildCount < 0)
                return false;
        } else if (r.FirstChild == 0) {
            if (r.ChildCount != 0) return false;
        } else {
            const int32_t last = r.FirstChild + r.ChildCount - 1;
            if (r.ChildCount < 1 || last > total ||
                genOf[static_cast<size_t>(r.FirstChild)] != g + 1 ||
                genOf[static_cast<size_t>(last)] != g + 1)
                return false;
            for (int32_t c = r.FirstChild; c <= last; ++c)
                if (nodes[static_cast<size_t>(c)].ParentNode != n) return false;
        }
    }
    return true;
}

// ---- the operations -----------------------------------------------------------------

void OpenNodeWork(const std::string& request) {
    DerivedRequest r = splitDerivedRequest(request);
    RetCode = 0;
    closeFile(NodeFileNo);
    if (!knownWord(r.word)) return;
    if (r.word == "INIT") r.quiet = false;
    int step = StepExists;
    std::string path;
    try {
        for (;;) {
            path = WorkPath + rtrim(FileNames[8]);
            MsgValues.FileName = fixed(path, 100);
            if (existenceError(path) == 0 || r.word == "NEW") break;
            if (r.quiet) return;
            ShowMsg("XXXXM029");
            if (ReplyKey == 27) return;
        }
        if (r.word == "NEW") {
            if (existenceError(path) == 0 && !askReplace()) return;
            step = StepHeader;
            const NameHDR family = currentNameHeader();
            MsgValues.FileName = fixed(path, 100);
            step = StepCreate;
            openBeside(path, NodeFileNo, OpenMode::Binary, Access::ReadWrite);
            NodeHeader = NodeHDR{};
            NodeHeader.Id = 'W';
            NodeHeader.Kind = 6;
            NodeHeader.State = 255;
            NodeHeader.StampYear = family.CreateYear;
            NodeHeader.StampMonthDay = family.CreateMD;
            NodeHeader.StampTime = family.CreateHM;
            setChangeDate();
            putBytes(NodeFileNo, 1, encodeNodeHDR(NodeHeader));
            RetCode = -1;
            return;
        }
        step = StepOpen;
        const bool write = r.word == "UPDT" || r.word == "WRITE";
        // A change is made to a copy beside the file, which the writer commits when whole.
        if (write)
            openBeside(path, NodeFileNo, OpenMode::Binary, Access::ReadWrite, true);
        else
            openFile(path, OpenMode::Binary, NodeFileNo, Access::Read);
        MsgValues.Mvar = fixed(".WRK", 50);
        step = StepHeader;
        const long long len = lof(NodeFileNo);
        const std::string bytes = getBytes(NodeFileNo, 1, static_cast<size_t>(len));
        const NodeHDR h = decodeNodeHDR(bytes);
        if (len < NodeHdrLen || h.Id != 'W' || h.Kind != 6 || h.State != 0) {
            closeFile(NodeFileNo);
            if (!r.quiet) ShowMsg("XXXXM085");
            return;
        }
        const NameHDR family = currentNameHeader();
        MsgValues.FileName = fixed(path, 100);
        if (h.StampYear != family.CreateYear || h.StampMonthDay != family.CreateMD ||
            h.StampTime != family.CreateHM) {
            closeFile(NodeFileNo);
            if (!r.quiet) ShowMsg("XXXXM034");
            return;
        }
        if (!nodeFileSound(bytes, family.Highest)) {
            closeFile(NodeFileNo);
            if (!r.quiet) ShowMsg("XXXXM085");
            return;
        }
        NodeHeader = h;
        RetCode = -1;
    } catch (const RunError& e) {
        closeFile(NodeFileNo);
        RetCode = 0;
        ShowErrMsg("XXXXM030", e.Number, step);
    }
}

void GetNodeWork(const std::string& word, int32_t n) {
    const std::string w = ucase(rtrim(word));
    if (w == "HDR") {
        NodeHeader = decodeNodeHDR(getBytesExact(NodeFileNo, 1, NodeHdrLen));
    } else if (w == "GLREC") {
        if (n < 0 || n > NodeHeader.LastGen) throw RunError(ErrBadRecordNumber);
        NodeGenBuf = decodeGLREC(getBytesExact(NodeFileNo, nodeGenPos(n) + 1, GLRecLen));
    } else if (w == "NODEREC") {
        if (n < 1 || n > 0x7FFF) throw RunError(ErrBadRecordNumber);
        const std::string b = getBytesExact(NodeFileNo, nodeRecPos(NodeHeader, n) + 1,
                                            static_cast<size_t>(nodeRecSize(NodeHeader)));
        NodeBuf = decodeNODEREC(b);
        if (NodeHeader.Flags & NodeAncestorFile) NodeAhnen = getF64(b, NodeRecLen);
    }
}

void PutNodeWork(const std::string& word, int32_t n) {
    const std::string w = ucase(rtrim(word));
    struct ChangeDate {
        ~ChangeDate() { setChangeDate(); }
    } afterAnyCall;
    if (w == "HDR") {
        putBytes(NodeFileNo, 1, encodeNodeHDR(NodeHeader));
    } else if (w == "GLREC") {
        if (n < 0 || n > NodeHeader.LastGen) throw RunError(ErrBadRecordNumber);
        putBytes(NodeFileNo, nodeGenPos(n) + 1, encodeGLREC(NodeGenBuf));
    } else if (w == "NODEREC") {
        if (n < 1 || n > 0x7FFF) throw RunError(ErrOverflow);
        std::string b = encodeNODEREC(NodeBuf);
        if (NodeHeader.Flags & NodeAncestorFile) putF64(b, NodeRecLen, NodeAhnen);
        putBytes(NodeFileNo, nodeRecPos(NodeHeader, n) + 1, b);
    }
}

} // namespace kv
