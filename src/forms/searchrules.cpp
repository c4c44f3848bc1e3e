// SelectSET and the rule tests. Ids met along the family file's links are used only when
// they name a person of the file, and every walk along a chain takes no more steps than
// its dataset has records, so a damaged link neither indexes past SelFlags nor loops.
#include "forms/searchrules.h"

#include "base/msg.h"
#include "base/state.h"
#include "forms/selection.h"
#include "forms/textsearch.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/residence.h"
#include "store/texthelp.h"

#include <algorithm>

namespace kv {

namespace {

// Working marks: 8 a person of the chosen part, 4 a relative just added.
constexpr int MarkChosen = 8;
constexpr int MarkAdded = 4;
constexpr int NoneSelected = 32767;

int highestPerson() {
    return std::max(0, NameHeader.Highest);
}

bool isPerson(int id) {
    return id >= 1 && id <= highestPerson() && id < static_cast<int>(SelFlags.size());
}

int& codeOf(int id) {
    return SelFlags[static_cast<size_t>(id)];
}

bool readPerson(int id) {
    if (!isPerson(id)) return false;
    GetNameRec(id);
    return RetCode == -1;
}

bool readFamily(int n) {
    if (n == 0) return false;
    GetMiscRec(n);
    if (RetCode != -1) return false;
    const int kind = MiscRecId.Kind.empty() ? 0 : static_cast<unsigned char>(MiscRecId.Kind[0]);
    return miscKindOf(kind) == KindFamily;
}

int32_t familySteps() {
    return RecNoToLong(MiscHeader.Highest, 1) + 1;
}

// The person's link to the next family in the family in FamilyBuf.
int nextFamilyOf(int person) {
    if (FamilyBuf.Partner1 == person) return FamilyBuf.Partner1Next;
    if (FamilyBuf.Partner2 == person) return FamilyBuf.Partner2Next;
    return 0;
}

int otherPartner(int person) {
    return FamilyBuf.Partner1 == person ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
}

// The families of the person in PersonBuf along its family chain, each read into FamilyBuf
// for `each`, until it returns false.
template <class F> void forEachFamily(F each) {
    const int self = PersonBuf.Id;
    int family = PersonBuf.FirstFamily;
    for (int32_t steps = familySteps(); family != 0 && steps > 0; --steps) {
        if (!readFamily(family)) return;
        const int next = nextFamilyOf(self);
        if (!each()) return;
        family = next;
    }
}

bool hasResidence() {
    if (PersonBuf.FirstAddress != 0) return true;
    bool found = false;
    forEachFamily([&] {
        found = FamilyBuf.FirstAddress != 0;
        return !found;
    });
    return found;
}

bool latestResidenceEnded() {
    FindLatestResidence();
    return ResidenceAddress != 0 && (AddrBuf.ToYear != 0 || AddrBuf.ToMD != 0);
}

bool flagsFit(int flags) {
    const NameREC p = PersonBuf;
    const bool family = p.FirstFamily != 0;
    if ((flags & (MarriedYes | MarriedCurrent)) && !family) return false;
    if ((flags & MarriedNo) && family) return false;
    if (flags & MarriedCurrent) {
        if (p.DeathYear != 0) return false;
        if (readFamily(p.FirstFamily) && FamilyBuf.EndYear != 0) return false;
    }
    if ((flags & ChildrenYes) && p.FirstChild == 0) return false;
    if ((flags & ChildrenNo) && p.FirstChild != 0) return false;
    if ((flags & CommentsYes) && p.FirstComment == 0) return false;
    if ((flags & CommentsNo) && p.FirstComment != 0) return false;
    if ((flags & EventsYes) && p.FirstEvent == 0) return false;
    if ((flags & EventsNo) && p.FirstEvent != 0) return false;
    const int status = p.Status.empty() ? 0 : static_cast<unsigned char>(p.Status[0]);
    const bool own = (status & StatusOwnChanged) != 0;
    const bool attached = (status & StatusAttachChanged) != 0;
    if ((flags & ChangedYes) && !own) return false;
    if ((flags & ChangedNo) && (own || attached)) return false;
    if ((flags & ChangedAny) && !own && !attached) return false;
    if (flags & (ResidenceYes | ResidenceNo | ResidenceCurrent)) {
        const bool lives = hasResidence();
        if ((flags & (ResidenceYes | ResidenceCurrent)) && !lives) return false;
        if ((flags & ResidenceNo) && lives) return false;
        if ((flags & ResidenceCurrent) && latestResidenceEnded()) return false;
    }
    return true;
}

bool markFits(const std::string& wanted, const std::string& item) {
    return wanted == " " || wanted.empty() || wanted == QualifierMark(item);
}

bool within(int v, int from, int to) {
    return v >= from && v <= to;
}

// SelectSET's question: which part to work on, as code bits (1 primary, 2 secondary).
// 0 when the user ends it with Esc or the part is empty.
int chosenPart() {
    if (highestPerson() == 0) {
        ShowMsg("LISTM016");
        return 0;
    }
    int part = 3;
    if (SelPrimary > 0 && SelSecondary > 0) {
        ShowMsg("LISTM017");
        if (ReplyKey == 27) return 0;
        part = LastReply == "1" ? 1 : LastReply == "2" ? 2 : 3;
    }
    const int held = ((part & 1) ? SelPrimary : 0) + ((part & 2) ? SelSecondary : 0);
    if (held == 0) {
        ShowMsg("LISTM018");
        return 0;
    }
    return part;
}

void addRelative(int id) {
    if (isPerson(id) && codeOf(id) == 0) codeOf(id) = MarkAdded;
}

// The children of the person in PersonBuf along its child chain.
template <class F> void forEachChild(F each) {
    const int self = PersonBuf.Id;
    int child = PersonBuf.FirstChild;
    for (int steps = highestPerson(); child != 0 && steps > 0; --steps) {
        if (!readPerson(child)) return;
        const int next =
            PersonBuf.Father == self ? PersonBuf.NextFatherChild : PersonBuf.NextMotherChild;
        each(child);
        child = next;
    }
}

void addSecondary(int id, int options) {
    if (!readPerson(id)) return;
    const NameREC p = PersonBuf;
    if (options & SecondParents) {
        addRelative(p.Father);
        addRelative(p.Mother);
    }
    if (options & SecondSiblings) {
        for (int parent : {p.Father, p.Mother})
            if (readPerson(parent)) forEachChild([](int c) { addRelative(c); });
    }
    if (options & (SecondChildren | SecondChildSpouse)) {
        if (readPerson(id))
            forEachChild([&](int c) {
                if (options & SecondChildren) addRelative(c);
                if ((options & SecondChildSpouse) && readFamily(PersonBuf.FirstFamily))
                    addRelative(otherPartner(c));
            });
    }
    if (options & (SecondSpouse | SecondSpouseParents)) {
        if (!readPerson(id)) return;
        std::vector<int> partners;
        forEachFamily([&] {
            partners.push_back(otherPartner(id));
            return true;
        });
        for (int partner : partners) {
            if (options & SecondSpouse) addRelative(partner);
            if ((options & SecondSpouseParents) && readPerson(partner)) {
                const int father = PersonBuf.Father, mother = PersonBuf.Mother;
                addRelative(father);
                addRelative(mother);
            }
        }
    }
}

bool anyRuleFits(int id, const SearchRules& rules) {
    bool read = false;
    for (int slot = 1; slot <= rules.InUse; ++slot) {
        const SelectRuleREC& r = rules.Slots[static_cast<size_t>(slot)];
        const int mask = rules.Masks[static_cast<size_t>(slot)];
        if ((mask & RuleIds) && !within(id, r.IdFrom, r.IdTo)) continue;
        if (!read) {
            if (!readPerson(id)) return false;
            read = true;
        } else if (PersonBuf.Id != id) {
            GetNameRec(id);
        }
        if (personFitsRule(r, mask)) return true;
    }
    return false;
}

} // namespace

void SearchRules::clear() {
    Slots.fill(SelectRuleREC{});
    Masks.fill(0);
    InUse = 0;
}

int SelectRuleMask(const SelectRuleREC& r) {
    const SelectRuleREC e;
    int mask = 0;
    if (r.IdFrom != e.IdFrom || r.IdTo != e.IdTo) mask |= RuleIds;
    if (r.Sex != e.Sex) mask |= RuleSex;
    if (r.Surname != e.Surname) mask |= RuleSurname;
    if (r.Given != e.Given) mask |= RuleGiven;
    if (r.BirthFromMonthDay != e.BirthFromMonthDay || r.BirthFromYear != e.BirthFromYear ||
        r.BirthToMonthDay != e.BirthToMonthDay || r.BirthToYear != e.BirthToYear)
        mask |= RuleBirthDates;
    if (r.BirthPlace != e.BirthPlace) mask |= RuleBirthPlace;
    if (r.DeathFromMonthDay != e.DeathFromMonthDay || r.DeathFromYear != e.DeathFromYear ||
        r.DeathToMonthDay != e.DeathToMonthDay || r.DeathToYear != e.DeathToYear)
        mask |= RuleDeathDates;
    if (r.DeathPlace != e.DeathPlace) mask |= RuleDeathPlace;
    if (r.Flags != e.Flags) mask |= RuleFlags;
    if (r.BirthMark != e.BirthMark || r.DeathMark != e.DeathMark) mask |= RuleDateMarks;
    if (r.FatherMark != e.FatherMark || r.MotherMark != e.MotherMark) mask |= RuleLinkMarks;
    return mask;
}

bool personFitsRule(const SelectRuleREC& r, int mask) {
    if (mask & (RuleBirthDates | RuleBirthPlace | RuleDeathDates | RuleDeathPlace)) {
        const bool places = (mask & (RuleBirthPlace | RuleDeathPlace)) != 0;
        std::string none, birthPlace = places ? " " : "", deathPlace = places ? " " : "";
        std::string birthDate, deathDate;
        GetVitals(birthDate, birthPlace, deathDate, deathPlace, none);
    }
    const NameREC& p = PersonBuf;
    if ((mask & RuleSex) && p.Sex != r.Sex) return false;
    if ((mask & RuleSurname) && TEXTSearch(r.Surname, p.Surname) != -1) return false;
    if ((mask & RuleGiven) && TEXTSearch(r.Given, p.Given) != -1) return false;
    if ((mask & RuleBirthDates) && !(within(p.BirthYear, r.BirthFromYear, r.BirthToYear) &&
                                     within(p.BirthMD, r.BirthFromMonthDay, r.BirthToMonthDay)))
        return false;
    if ((mask & RuleDeathDates) && !(within(p.DeathYear, r.DeathFromYear, r.DeathToYear) &&
                                     within(p.DeathMD, r.DeathFromMonthDay, r.DeathToMonthDay)))
        return false;
    if ((mask & RuleFlags) && !flagsFit(r.Flags)) return false;
    if ((mask & RuleBirthPlace) && TEXTSearch(r.BirthPlace, BirthPlace) != -1) return false;
    if ((mask & RuleDeathPlace) && TEXTSearch(r.DeathPlace, DeathPlace) != -1) return false;
    if ((mask & RuleDateMarks) && !(markFits(r.BirthMark, "BD") && markFits(r.DeathMark, "DD")))
        return false;
    if ((mask & RuleLinkMarks) && !(markFits(r.FatherMark, "FID") && markFits(r.MotherMark, "MID")))
        return false;
    return true;
}

void SelectSET(const std::string& request, const SearchRules& rules) {
    const bool applyRules = request == "AppRule";
    if (!applyRules && request != "App2ndS") return;
    if (applyRules ? rules.InUse < 1 : rules.SecondFlags == 0) return;
    // A set another program left (the validation's) may not have its counts and range.
    recountSelection(highestPerson());
    const int part = chosenPart();
    if (part == 0) return;

    const int highest = highestPerson();
    if (static_cast<int>(SelFlags.size()) < highest + 1)
        SelFlags.resize(static_cast<size_t>(highest) + 1, 0);
    if (rules.InUse >= 1) {
        int from = NoneSelected, to = 0;
        for (int slot = 1; slot <= rules.InUse; ++slot) {
            from = std::min(from, rules.Slots[static_cast<size_t>(slot)].IdFrom);
            to = std::max(to, rules.Slots[static_cast<size_t>(slot)].IdTo);
        }
        SelLow = std::max(SelLow, from);
        SelHigh = std::min(SelHigh, to);
    }
    SelHigh = std::min(SelHigh, highest);
    SelLow = std::max(1, std::min(SelLow, SelHigh));
    int low = NoneSelected, high = 0, marked = 0;
    for (int id = 1; id <= highest; ++id) {
        int& c = codeOf(id);
        if (id < SelLow || id > SelHigh) {
            c = 0;
            continue;
        }
        if (c & part) {
            c |= MarkChosen;
            ++marked;
        }
        if (c != 0) {
            low = std::min(low, id);
            high = id;
        }
    }
    SelLow = low;
    SelHigh = high;

    if (marked > 0) {
        const bool opened = !SysState.FamilyOpen;
        if (opened) OpenFamilyFile("READ");
        if (SysState.FamilyOpen) {
            for (int id = SelLow; id <= SelHigh; ++id) {
                if (!(codeOf(id) & MarkChosen)) continue;
                if (applyRules) {
                    if (!anyRuleFits(id, rules)) codeOf(id) = 0;
                } else {
                    addSecondary(id, rules.SecondFlags);
                }
            }
        }
        if (opened) CloseFamilyFile();
    }
    recountSelection(highest);
    ClearMsg();
}

} // namespace kv
