// The vertical box chart program: its entry, its labels and the walk that decides which box
// each generation column shows next.
#include "charts/vbox.h"

#include "base/mainstate.h"
#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWMsgD.h"
#include "output/frmQRKWRPgm.h"
#include "output/labels.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/rptdefs.h"
#include "platform/text.h"
#include "reports/relr.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"
#include "store/setupstore.h"
#include "store/texthelp.h"

#include <algorithm>

namespace kv {

int VBoxDirection = 1;
int VBoxNest = 0, VBoxMaxGen = 0, VBoxMarriages = 0, VBoxLineRule = 0, VBoxAdoptions = 0;
int VBoxCutBoxes = 0;
std::vector<int> DepthState, DepthPerson, DepthNextPerson, DepthParent, DepthChildNo,
    DepthFirstChild, DepthChild, DepthFather, DepthMother, DepthFamily, DepthNextFamily,
    DepthSpouse, DepthMarrState;
std::vector<double> DepthAhnen;
std::vector<std::string> DepthLinkMarks;
std::vector<int> ShownLine, ShownDepth;

namespace {

void resetLists(size_t n) {
    for (std::vector<int>* v :
         {&DepthPerson, &DepthNextPerson, &DepthParent, &DepthChildNo, &DepthFirstChild,
          &DepthChild, &DepthFather, &DepthMother, &DepthFamily, &DepthNextFamily, &DepthSpouse,
          &DepthMarrState})
        v->assign(n, 0);
    DepthState.assign(n + 1, 0);
    DepthAhnen.assign(n, 0);
    DepthLinkMarks.assign(n, "  ");
}

const bool registered = (registerStateReset([] {
                             VBoxDirection = 1;
                             VBoxNest = VBoxMaxGen = VBoxMarriages = VBoxLineRule = 0;
                             VBoxAdoptions = 0;
                             resetLists(1);
                             ShownLine.assign(1, 0);
                             ShownDepth.assign(1, 0);
                         }),
                         true);

// The labels' coded fields, LabelTexts 1 to 12.
const std::vector<const char*> labelCodes = {"01030", "01032", "02011", "02020", "02021", "02015",
                                             "01040", "01042", "01016", "02032", "02030", "02031"};

int at(const std::vector<int>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0;
}
int& ref(std::vector<int>& v, int i) {
    return v[static_cast<size_t>(i)];
}

bool descendants() {
    return VBoxDirection != 2;
}

bool shownAsMain(int person) {
    return at(ShownLine, person) > 0 && at(ShownDepth, person) > 0;
}

// The first of the children from child on along the chain of parent that is shown: with
// adoptions off, children whose link to the parent is marked "*" are passed over.
int shownChild(int child, int parent) {
    const NameREC saved = PersonBuf;
    int steps = 0;
    const int limit = std::max(NameHeader.Highest, 0) + 1;
    while (child > 0 && steps++ <= limit) {
        GetNameRec(child);
        if (RetCode != -1) {
            child = 0;
            break;
        }
        const bool viaFather = PersonBuf.Father == parent;
        if (VBoxAdoptions != 0 || QualifierMark(viaFather ? "FID" : "MID") != "*") break;
        child = viaFather ? PersonBuf.NextFatherChild : PersonBuf.NextMotherChild;
    }
    if (steps > limit) child = 0;
    PersonBuf = saved;
    return child;
}

void setUp(int d, int person, int& k);

// Descends into depth d (d >= 1): the pending person of the box at d - 1 takes the column.
void descend(int d, int& k) {
    if (d < 1 || DepthState[static_cast<size_t>(d - 1)] > 0) return;
    int p = 0;
    if (descendants())
        p = at(DepthFirstChild, d - 1);
    else
        p = at(DepthFather, d - 1) > 0 ? at(DepthFather, d - 1) : at(DepthMother, d - 1);
    if (p <= 0) return;
    GetNameRec(p);
    if (RetCode != -1) return;
    if (descendants()) {
        ref(DepthParent, d) = at(DepthPerson, d - 1);
        ref(DepthChildNo, d) = 1;
    } else {
        ref(DepthChild, d) = at(DepthPerson, d - 1);
        DepthAhnen[static_cast<size_t>(d)] = 2 * DepthAhnen[static_cast<size_t>(d - 1)] +
                                             (p == at(DepthMother, d - 1) ? 1 : 0);
    }
    setUp(d, p, k);
}

// Starts the box at depth d: it descends, waits, or marks its chain for the next line.
void start(int d, int& k) {
    ref(DepthState, d) = -1;
    const bool more = descendants() ? at(DepthFirstChild, d) > 0
                                    : at(DepthFather, d) > 0 || at(DepthMother, d) > 0;
    const int below = at(DepthState, d + 1);
    if (more && (below == 0 || (VBoxNest != 0 && d < k && below == 10))) {
        descend(d + 1, k);
        return;
    }
    if (below != 0 && (more || VBoxNest == 0 || k < d)) return;
    if (below == 0) k = d + 1;
    ref(DepthState, d) = 1;
    while (d > 0 && at(DepthState, d - 1) == -1 &&
           at(DepthPerson, d - 1) == (descendants() ? at(DepthParent, d) : at(DepthChild, d))) {
        --d;
        ref(DepthState, d) = 1;
    }
}

// Sets up the person in PersonBuf at depth d.
void setUp(int d, int person, int& k) {
    const NameREC me = PersonBuf;
    ref(DepthPerson, d) = person;

    int next = 0;
    if (d > 0) {
        if (descendants()) {
            const int parent = at(DepthParent, d);
            // A chain that runs in a circle ends after as many children as there are persons.
            if (at(DepthChildNo, d) <= std::max(NameHeader.Highest, 0))
                next = shownChild(me.Father == parent ? me.NextFatherChild : me.NextMotherChild,
                                  parent);
        } else if (person == at(DepthFather, d - 1) && at(DepthMother, d - 1) != person) {
            next = at(DepthMother, d - 1);
        }
    }
    ref(DepthNextPerson, d) = next;

    bool expand = !shownAsMain(person);
    if (expand && d > 0 && VBoxLineRule == 2) expand = me.Sex == padTo(GenderCodes.size() > 1 ? GenderCodes[1] : "M", 1);
    if (expand && d > 0 && VBoxLineRule == 3) expand = me.Sex == padTo(GenderCodes.size() > 2 ? GenderCodes[2] : "F", 1);
    if (expand && d >= VBoxMaxGen) {
        expand = false;
        const bool more = descendants() ? shownChild(me.FirstChild, person) > 0 : me.Father > 0 || me.Mother > 0;
        if (more) ++VBoxCutBoxes;
        PersonBuf = me;
    }
    ref(DepthFirstChild, d) = 0;
    ref(DepthFather, d) = 0;
    ref(DepthMother, d) = 0;
    DepthLinkMarks[static_cast<size_t>(d)] = "  ";
    if (expand) {
        if (descendants()) {
            ref(DepthFirstChild, d) = shownChild(me.FirstChild, person);
        } else {
            PersonBuf = me;
            const std::string fm = padTo(QualifierMark("FID"), 1), mm = padTo(QualifierMark("MID"), 1);
            DepthLinkMarks[static_cast<size_t>(d)] = fm + mm;
            ref(DepthFather, d) = VBoxAdoptions == 0 && fm == "*" ? 0 : me.Father;
            ref(DepthMother, d) = VBoxAdoptions == 0 && mm == "*" ? 0 : me.Mother;
        }
    }
    // The column's last box may have shown the same family (a father's marriage before
    // the mother's box), so the family in print starts afresh with each box.
    ref(DepthFamily, d) = 0;
    if (VBoxMarriages != 0) {
        ref(DepthMarrState, d) = me.FirstFamily != 0 ? -1 : 0;
        ref(DepthNextFamily, d) = me.FirstFamily;
    } else {
        ref(DepthMarrState, d) = 0;
        ref(DepthNextFamily, d) = 0;
    }
    PersonBuf = me;
    start(d, k);
}

// The column k takes its next person (the next child, or the mother).
void takeNext(int k, int& person, int& depth) {
    person = at(DepthNextPerson, k);
    GetNameRec(person);
    if (RetCode != -1) {
        ref(DepthNextPerson, k) = 0;
        ref(DepthState, k) = 0;
        return;
    }
    if (descendants())
        ref(DepthChildNo, k) += 1;
    else
        DepthAhnen[static_cast<size_t>(k)] += 1;
    depth = k;
    setUp(k, person, depth);
}

} // namespace

void SizeVBoxLists() {
    resetLists(static_cast<size_t>(std::max(VBoxMaxGen, 0)) + 1);
    VBoxCutBoxes = 0;
    const size_t persons = static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1;
    ShownLine.assign(persons, 0);
    ShownDepth.assign(persons, 0);
}

void NextVBoxNode(int advance, int& person, int& depth) {
    int k = depth;
    if (advance == 0) {
        GetNameRec(person);
        if (RetCode != -1) return;
        setUp(k, person, depth);
        return;
    }
    if (at(DepthState, k + 1) >= 1 && VBoxNest == 0) return;
    if (at(DepthNextPerson, k) != 0) {
        takeNext(k, person, depth);
        return;
    }
    if (at(DepthState, k + 1) != 0) {
        ref(DepthState, k) = 10;
        if (VBoxNest != 0) descend(k, depth);
        return;
    }
    ref(DepthState, k) = 0;
    int d = k;
    while (d > 0) {
        --d;
        const int state = at(DepthState, d);
        if (state == 0) continue;
        if (state == 10 && at(DepthNextPerson, d) == 0) {
            ref(DepthState, d) = 0;
            continue;
        }
        break;
    }
    const int state = at(DepthState, d);
    if (state == 10) {
        takeNext(d, person, depth);
    } else if (state == -1) {
        start(d, depth);
    }
}

void LoadVBoxLabels() {
    loadFieldLabels(labelCodes);
    CurPage.TextWidth = CurReport.Width != 0
                            ? CurReport.Width
                            : OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars;
    RetCode = -1;
}

void RunVBoxChart(const std::string& request) {
    resetLists(1);
    LabelTexts.assign(1, "");
    LabelWidths.assign(1, 0);
    LoadRptDef("DVBX");
    LoadRptDef("AVBX");
    VBoxDirection = RelKind == 1 ? 2 : 1;
    VBoxNest = VBoxMaxGen = VBoxMarriages = VBoxLineRule = 0;
    if (request == "PRINT") {
        // The question starts on the base person of the setup unless a chart named one.
        if (ChartBaseId <= 0) ChartBaseId = CurSetup.BaseId;
        GetBRID(ChartBaseId);
        // Esc cancels whatever id the box holds.
        if (ReplyKey == 27 || ChartBaseId <= 0) {
            ClearMsg();
            return;
        }
        PrintVBoxChart();
        ClearMsg();
        return;
    }
    SetProgram("QRKVBOX");
    frmQRKWRPgm.Load();
    frmQRKWRPgm->RPSetup.Clear();
    frmQRKWRPgm->RPSetup.AddItem(padTo(ReportCode, 4));
    frmQRKWRPgm->RPSetup.setText(padTo(ReportCode, 4));
    frmQRKWRPgm->RPSetup_Click();
    frmQRKWRPgm.Show();
}

} // namespace kv
