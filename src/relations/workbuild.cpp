// RWRKBuild.
//
// The file is written in one forward pass: every record goes once to the next free offset,
// and earlier records are read back and rewritten in place only to fill their links and
// counts. Memory holds the occurrence table (the latest entry per person id) and the state
// of each level of the tree being written. Every person id taken from a record is checked
// against the NAME dataset before it indexes the table, and every value bound for a one-byte
// field against 255: such a fault stops the build with XXXXM032 and leaves the file in
// state 255, which no reader accepts.
#include "relations/workbuild.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kv {

std::function<void()> WorkBuildProgress;

namespace {

// Steps reported in [NVAR2] with XXXXM032.
enum Step { StepStart = 1, StepAncestors = 2, StepTrees = 3, StepFinish = 4 };

// A failure that the store has already shown (a person record that cannot be read).
struct Reported {};

int byteField(int v) {
    if (v < 0 || v > 255) throw RunError(ErrOverflow);
    return v;
}

int wordField(int v) {
    if (v < 0 || v > 65535) throw RunError(ErrOverflow);
    return v;
}

bool viaAdopted(int flags) {
    return (flags & 5) != 0;
}

struct LevelState {
    int32_t rec = 0; // offset of the level record in this tree, 0 = not yet written
    GenLevelREC r;
    int32_t last = 0; // last entry written on the level
    int sibling = 0;  // sibling counter of the current parent
    int parents = 0;  // parents on the level above with children on this one
    int count = 0;
};

class Builder {
  public:
    Builder(int baseId, int highest) : base_(baseId), highest_(highest) {
        const int options = WorkHeader.Options;
        order_ = options & 3;
        ancLine_ = (options >> 2) & 3;
        desLine_ = (options >> 4) & 3;
        adoptions_ = (options & 64) != 0;
        occur_.assign(static_cast<size_t>(highest) + 1, 0);
    }

    void run(int& step) {
        WorkHeader.Records = 2;
        writeHeader();
        AncestorREC b;
        b.Seq = 1;
        b.Ahnentafel = 1;
        b.PersonId = base_;
        putAt(BaseEntryPos, encodeAncestorREC(b));
        next_ = FirstGenRecPos;

        step = StepAncestors;
        ancestorPass();
        if (WorkHeader.MaxLevel > 0) {
            step = StepTrees;
            descendantPass();
        }
        step = StepFinish;
        WorkHeader.State = 3;
        writeHeader();
        commitBeside(WorkFileNo);
    }

  private:
    // ---- records at offsets ----------------------------------------------------------

    void putAt(int32_t pos, const std::string& rec) { putBytes(WorkFileNo, pos + 1LL, rec); }
    std::string getAt(int32_t pos, int len) {
        return getBytesExact(WorkFileNo, pos + 1LL, static_cast<size_t>(len));
    }
    // Writes a new record at the next free offset.
    int32_t append(const std::string& rec) {
        int32_t at = next_;
        putAt(at, rec);
        next_ += static_cast<int32_t>(rec.size());
        WorkHeader.Records += 1;
        return at;
    }
    void writeHeader() { putAt(0, encodeWorkHDR(WorkHeader)); }

    AncestorREC readAnc(int32_t pos) { return decodeAncestorREC(getAt(pos, AncestorRecLen)); }
    void writeAnc(int32_t pos, const AncestorREC& r) { putAt(pos, encodeAncestorREC(r)); }
    DescendantREC readDes(int32_t pos) { return decodeDescendantREC(getAt(pos, DescendantRecLen)); }
    void writeDes(int32_t pos, const DescendantREC& r) { putAt(pos, encodeDescendantREC(r)); }
    GenLevelREC readGen(int32_t pos) { return decodeGenLevelREC(getAt(pos, GenLevelRecLen)); }
    void writeGen(int32_t pos, const GenLevelREC& r) { putAt(pos, encodeGenLevelREC(r)); }

    // ---- persons ---------------------------------------------------------------------

    // A person link read from a record: the id, checked against the NAME dataset.
    int personOf(int stored) {
        int32_t id = RecNoToLong(stored);
        if (id < 1 || id > highest_) throw RunError(ErrSubscript);
        return static_cast<int>(id);
    }
    void readPerson(int id) {
        GetNameRec(id);
        if (RetCode != -1) throw Reported{};
    }
    int qualifier() const { return asc(PersonBuf.Qualifier); }
    // The person in PersonBuf has the sex of the line (1 male, 2 female).
    bool ofLine(int line) const {
        return static_cast<int>(GenderCodes.size()) > line &&
               padTo(GenderCodes[static_cast<size_t>(line)], 1) == padTo(PersonBuf.Sex, 1);
    }
    int32_t& occurrence(int id) { return occur_[static_cast<size_t>(id)]; }

    void showStats() {
        if (WorkBuildProgress) WorkBuildProgress();
    }

    // ---- ancestor part ---------------------------------------------------------------

    void ancestorPass() {
        GenLevelREC gen;
        gen.Entry = BaseEntryPos;
        gen.Count = 1;
        int32_t previous = 0;
        while (gen.Count > 0) {
            WorkHeader.HighGL = byteField(gen.Gen);
            gen.Prev = previous;
            const int32_t at = append(encodeGenLevelREC(gen));
            if (previous != 0) {
                GenLevelREC p = readGen(previous);
                p.Next = at;
                writeGen(previous, p);
            }
            showStats();
            GenLevelREC closed = gen;
            gen = GenLevelREC{};
            gen.Gen = closed.Gen + 1;
            previous = at;
            if (gen.Gen > WorkHeader.MaxGL) break;
            for (int i = 0; i < closed.Count; ++i)
                addParentsOf(closed.Entry + AncestorRecLen * i, gen);
        }
    }

    void addParentsOf(int32_t childPos, GenLevelREC& gen) {
        const AncestorREC child = readAnc(childPos);
        if (child.PersonId <= 0) return; // a repeat gets no parents
        readPerson(child.PersonId);
        if (gen.Gen != 1 && ancLine_ != 0 && !ofLine(ancLine_)) return;
        const int q = qualifier();
        const int father = PersonBuf.Father, mother = PersonBuf.Mother;
        int32_t first = 0;
        if (father != 0 && (!(q & 1) || adoptions_))
            addParent(personOf(father), 0, q & 3, child, childPos, gen, first);
        if (mother != 0 && (!(q & 4) || adoptions_))
            addParent(personOf(mother), 1, (q >> 2) & 3, child, childPos, gen, first);
        if (first != 0) {
            AncestorREC c = readAnc(childPos);
            c.FirstParent = first;
            writeAnc(childPos, c);
        }
    }

    void addParent(int id, int side, int linkQual, const AncestorREC& child, int32_t childPos,
                   GenLevelREC& gen, int32_t& first) {
        AncestorREC e;
        const int32_t earlier = occurrence(id);
        e.PersonId = earlier != 0 ? -id : id;
        if (earlier == 0) {
            WorkHeader.Ancestors += 1;
            WorkHeader.Persons += 1;
        }
        e.Ahnentafel = 2 * child.Ahnentafel + side;
        e.Flags = linkQual + (viaAdopted(child.Flags) ? 4 : 0) + (side == 0 ? 16 : 32);
        e.PrevOccur = earlier;
        e.Child = childPos;
        if (first == 0) gen.Linked = wordField(gen.Linked + 1);
        gen.Count = wordField(gen.Count + 1);
        e.Seq = gen.Count;
        const int32_t at = append(encodeAncestorREC(e));
        if (earlier != 0) {
            AncestorREC p = readAnc(earlier);
            p.NextOccur = at;
            writeAnc(earlier, p);
        }
        occurrence(id) = at;
        if (gen.Entry == 0) gen.Entry = at;
        if (first == 0) first = at;
    }

    // ---- descendant part -------------------------------------------------------------

    void descendantPass() {
        std::fill(occur_.begin(), occur_.end(), 0);
        WorkHeader.Persons = 0;
        for (int32_t at = FirstGenRecPos; at != 0;) {
            const GenLevelREC gen = readGen(at);
            for (int i = 0; i < gen.Count; ++i)
                tree(gen.Entry + AncestorRecLen * i, gen.Gen);
            showStats();
            at = gen.Next;
        }
    }

    void tree(int32_t rootPos, int gl) {
        levels_.assign(static_cast<size_t>(std::max(0, int(WorkHeader.MaxLevel))) + 2, {});
        rootPos_ = rootPos;
        gl_ = gl;
        const AncestorREC a = readAnc(rootPos);
        const int id = personOf(std::abs(a.PersonId));
        readPerson(id);
        const int flags = (a.Flags & 3) + (viaAdopted(a.Flags) ? 4 : 0);
        const int32_t root = writeEntry(id, 0, 0, flags);
        if (order_ == WorkOrderFamily) {
            writeChildren(root, 0, true);
        } else {
            writeChildren(root, 0, false);
            for (size_t n = 1; n < levels_.size() && levels_[n].rec != 0; ++n) {
                if (WorkHeader.MaxGL <= 0) showStats();
                for (int32_t at = levels_[n].rec + GenLevelRecLen; at != 0;) {
                    writeChildren(at, static_cast<int>(n), false);
                    at = readDes(at).NextOnLevel;
                }
            }
        }
        for (size_t n = 0; n < levels_.size() && levels_[n].rec != 0; ++n) {
            LevelState& l = levels_[n];
            l.r.Linked = wordField(l.parents);
            l.r.Count = wordField(l.count);
            writeGen(l.rec, l.r);
        }
    }

    // Writes the entry of person id (in PersonBuf) on level n under parent entry t (0 for
    // the root); returns its offset.
    int32_t writeEntry(int id, int n, int32_t t, int flags) {
        const size_t ln = static_cast<size_t>(n);
        LevelState& l = levels_[ln];
        if (l.rec == 0) {
            GenLevelREC r;
            r.Entry = rootPos_;
            r.Gen = -gl_;
            r.Level = n;
            r.Prev = n > 0 ? levels_[ln - 1].rec : 0;
            l.rec = append(encodeGenLevelREC(r));
            l.r = r;
            if (n > 0) {
                levels_[ln - 1].r.Next = l.rec;
                writeGen(levels_[ln - 1].rec, levels_[ln - 1].r);
            } else {
                AncestorREC a = readAnc(rootPos_);
                a.FirstLevel = l.rec;
                writeAnc(rootPos_, a);
            }
        }
        const int32_t at = next_;
        if (n > 0 && l.sibling == 0) {
            l.parents += 1;
            DescendantREC p = readDes(t);
            p.FirstChild = at;
            writeDes(t, p);
        }
        if (l.last != 0) {
            DescendantREC p = readDes(l.last);
            p.NextOnLevel = at;
            writeDes(l.last, p);
        }
        l.last = at;
        l.sibling += 1;
        l.count += 1;

        DescendantREC e;
        e.LevelRec = l.rec;
        e.Parent = t;
        e.SiblingNo = byteField(l.sibling);
        e.Flags = flags;
        const int32_t earlier = occurrence(id);
        if (earlier != 0) {
            const DescendantREC prior = readDes(earlier);
            e.PersonId = -id;
            e.FirstChild = earlier;
            e.Children = prior.PersonId < 0 ? byteField(prior.Children + 1) : 1;
        } else {
            e.PersonId = id;
            const bool followed = n < WorkHeader.MaxLevel && (desLine_ == 0 || ofLine(desLine_));
            e.FirstChild = followed ? PersonBuf.FirstChild : 0;
        }
        append(encodeDescendantREC(e));
        if (earlier != 0) {
            DescendantREC prior = readDes(earlier);
            prior.NextOccur = at;
            writeDes(earlier, prior);
        } else if (n != 0 || gl_ != 0) {
            WorkHeader.Persons += 1;
        }
        occurrence(id) = at;
        WorkHeader.HighLevel = byteField(std::max(WorkHeader.HighLevel, n));
        WorkHeader.DeepestGen = byteField(std::max(WorkHeader.DeepestGen, n - gl_));
        return at;
    }

    // Writes the children of the entry at xPos on level n, each followed by its own subtree
    // when depthFirst; a repeat and an entry without a first child have none.
    void writeChildren(int32_t xPos, int n, bool depthFirst) {
        const DescendantREC x = readDes(xPos);
        if (x.PersonId <= 0 || x.FirstChild == 0) return;
        const int parent = x.PersonId;
        const size_t child = static_cast<size_t>(n) + 1;
        if (child >= levels_.size()) throw RunError(ErrSubscript);
        levels_[child].sibling = 0;
        int written = 0, steps = 0;
        for (int k = personOf(x.FirstChild); k != 0;) {
            // A chain longer than the dataset runs in a loop.
            if (++steps > highest_) throw RunError(ErrBadRecordNumber);
            readPerson(k);
            const bool ofFather = RecNoToLong(PersonBuf.Father) == parent;
            const bool ofMother = RecNoToLong(PersonBuf.Mother) == parent;
            const int link = ofFather ? PersonBuf.NextFatherChild : PersonBuf.NextMotherChild;
            const int q = qualifier();
            const int linkQual = ofMother ? (q >> 2) & 3 : q & 3;
            if (!(linkQual & 1) || adoptions_) {
                const int32_t e =
                    writeEntry(k, n + 1, xPos, linkQual + (viaAdopted(x.Flags) ? 4 : 0));
                written = byteField(written + 1);
                if (depthFirst) {
                    writeChildren(e, n + 1, true);
                    if (n == 0) showStats();
                }
            }
            k = link != 0 ? personOf(link) : 0;
        }
        DescendantREC done = readDes(xPos);
        done.Children = written;
        if (written == 0) done.FirstChild = 0;
        writeDes(xPos, done);
    }

    int base_, highest_;
    int order_ = 0, ancLine_ = 0, desLine_ = 0;
    bool adoptions_ = false;
    int32_t next_ = 0;
    std::vector<int32_t> occur_;
    std::vector<LevelState> levels_;
    int32_t rootPos_ = 0;
    int gl_ = 0;
};

} // namespace

void RWRKBuild(int WTYPE, int BRID, int FMTA, int FMTSTAT) {
    (void)FMTA;
    (void)FMTSTAT;
    int result = 0;
    int step = StepStart;
    // When no file is made, the header in memory stays that of the file on disk.
    const WorkHDR before = WorkHeader;
    bool created = false;
    try {
        OpenFamilyFile("READ");
        if (RetCode == -1) GetNameRec(BRID);
        if (RetCode == -1) {
            WorkHeader.HighGL = WorkHeader.HighLevel = WorkHeader.DeepestGen = 0;
            WorkHeader.Ancestors = WorkHeader.Persons = 0;
            if (WorkBuildProgress) WorkBuildProgress();
            OpenWorkFile("NEW", WTYPE);
            created = RetCode == -1;
            if (created) {
                Builder b(static_cast<int>(RecNoToLong(BRID)), std::max(0, NameHeader.Highest));
                b.run(step);
                result = -1;
            }
        }
    } catch (const Reported&) {
        result = 0;
    } catch (const RunError& e) {
        result = 0;
        ShowErrMsg("XXXXM032", e.Number, step);
    }
    if (!created) WorkHeader = before;
    CloseFamilyFile();
    ClearMsg();
    RetCode = result;
}

} // namespace kv
