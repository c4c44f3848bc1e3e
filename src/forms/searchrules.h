// The search rules of the selection form and what they do to the selection: up to nine
// rules that narrow the chosen part of the set (a person stays when one rule fits it in
// every criterion the rule sets), and the secondary selections that add the relatives of
// the persons of that part.
#pragma once

#include "store/selectfile.h"

#include <array>
#include <string>

namespace kv {

// Criteria of a rule, as the bits of its mask.
enum RuleCriterion : int {
    RuleIds = 1,
    RuleSex = 2,
    RuleSurname = 4,
    RuleGiven = 8,
    RuleBirthDates = 16,
    RuleBirthPlace = 32,
    RuleDeathDates = 64,
    RuleDeathPlace = 128,
    RuleFlags = 256,
    RuleDateMarks = 512,
    RuleLinkMarks = 1024,
};

// The yes/no criteria of SelectRuleREC.Flags.
enum RuleFlag : int {
    MarriedYes = 1,
    MarriedNo = 2,
    MarriedCurrent = 4,
    ChildrenYes = 8,
    ChildrenNo = 16,
    ResidenceYes = 32,
    ResidenceNo = 64,
    ResidenceCurrent = 128,
    CommentsYes = 256,
    CommentsNo = 512,
    EventsYes = 1024,
    EventsNo = 2048,
    ChangedYes = 4096,
    ChangedNo = 8192,
    ChangedAny = 16384,
};

// Secondary-selection options (SelectHDR.SecondFlags).
enum SecondOption : int {
    SecondParents = 2,
    SecondSiblings = 4,
    SecondChildren = 8,
    SecondSpouse = 16,
    SecondSpouseParents = 32,
    SecondChildSpouse = 64,
};

// Rule slots: 1 to 9 the rules, 11 the rule put aside, 12 the empty rule.
constexpr int HeldRuleSlot = 11;
constexpr int EmptyRuleSlot = 12;

struct SearchRules {
    std::array<SelectRuleREC, 13> Slots{};
    std::array<int, 11> Masks{}; // slots 1 to 10
    int InUse = 0;               // the highest slot with a criterion
    int SecondFlags = 0;

    // Every slot the empty rule, no rule in use.
    void clear();
};

// The criteria in which a rule differs from the empty rule.
int SelectRuleMask(const SelectRuleREC& rule);

// "AppRule" narrows the chosen part by the rules in use, "App2ndS" adds the relatives the
// options name; any other request does nothing. Asks which part to work on (LISTM017) when
// both hold persons; LISTM016 when the family file has nobody, LISTM018 when the part is
// empty. Leaves the codes 1 and 2 only and the counts and range recounted.
void SelectSET(const std::string& request, const SearchRules& rules);

// Whether the person in PersonBuf fits every criterion of the rule's mask (the id range
// is tested by the caller before the person is read).
bool personFitsRule(const SelectRuleREC& rule, int mask);

} // namespace kv
