// The search rules on the fixture family: each criterion with the cases that tell it
// apart, several rules as alternatives, the part of the set a request works on, and the
// secondary selections.
#include "selfix.h"

#include "base/state.h"
#include "forms/searchrules.h"
#include "forms/selection.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/residence.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kvtest;

namespace {

using Ids = std::vector<int>;

class SearchRuleTest : public ::testing::Test {
  protected:
    SearchRuleTest() { SetSelection(0); }

    // The rules in use are slots 1 to n.
    void use(int n) {
        rules.InUse = n;
        for (int i = 1; i <= n; ++i)
            rules.Masks[static_cast<size_t>(i)] =
                SelectRuleMask(rules.Slots[static_cast<size_t>(i)]);
    }
    Ids selected(int code = 1) const {
        Ids out;
        for (int id = 1; id <= SelPersons; ++id)
            if (SelFlags[static_cast<size_t>(id)] == code) out.push_back(id);
        return out;
    }
    // The ids a single rule keeps of the full file.
    Ids keptBy(const SelectRuleREC& r) {
        SetSelection(0);
        rules.clear();
        rules.Slots[1] = r;
        use(1);
        SelectSET("AppRule", rules);
        return selected();
    }

    SelectSession s;
    SearchRules rules;
};

SelectRuleREC surname(const std::string& pattern) {
    SelectRuleREC r;
    r.Surname = padTo(pattern, 20);
    return r;
}

TEST_F(SearchRuleTest, EachCriterionKeepsThePersonsItDescribes) {
    SelectRuleREC may;
    may.BirthFromMonthDay = 501, may.BirthFromYear = 1900;
    may.BirthToMonthDay = 630, may.BirthToYear = 1950;
    SelectRuleREC decade;
    decade.BirthFromMonthDay = 101, decade.BirthFromYear = 1930;
    decade.BirthToMonthDay = 1231, decade.BirthToYear = 1939;
    SelectRuleREC ids;
    ids.IdFrom = 3, ids.IdTo = 5;
    SelectRuleREC women;
    women.Sex = "F";
    SelectRuleREC given;
    given.Given = padTo("^^~Hans", 30);
    SelectRuleREC adopted;
    adopted.FatherMark = "*";
    const struct {
        const char* name;
        SelectRuleREC rule;
        Ids kept;
    } cases[] = {
        // Year and month-day are ranges of their own: May and June of 1900 to 1950.
        {"birth dates", may, {Karl, Otto, Paul, Emil, Fritz}},
        {"a decade", decade, {Otto, Paul, Rosa}},
        {"id range", ids, {Karl, Lena, Otto}},
        {"sex", women, {Anna, Lena, Rosa, Ida}},
        {"contains", surname("Meyer"), {Hans, Karl, Otto, Fritz}},
        {"negated", surname("#Meyer"), {Anna, Lena, Paul, Rosa, Emil, Ida}},
        {"exact", surname("=Meyer"), {Hans, Karl, Fritz}},
        {"lower-case first letter too", surname("^Meyer"), {Hans, Karl, Otto, Rosa, Fritz}},
        {"sounds like", surname("~Meyer"), {Hans, Anna, Karl, Lena, Otto, Emil, Fritz}},
        {"given names by sound", given, {Hans}},
        {"father link mark", adopted, {Emil}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keptBy(c.rule), c.kept);
    }
    // The new user's search: born in the 1930s with a surname sounding like Meyer.
    SelectRuleREC both = decade;
    both.Surname = padTo("~Meyer", 20);
    EXPECT_EQ(keptBy(both), (Ids{Otto}));
    EXPECT_EQ(SelCount, 1);
    EXPECT_EQ(SelLow, Otto);
    EXPECT_EQ(SelHigh, Otto);
}

TEST_F(SearchRuleTest, APersonStaysWhenAnyRuleFitsItInEveryCriterion) {
    rules.Slots[1] = surname("=Smith");
    rules.Slots[2] = surname("=Schmidt");
    rules.Slots[3].Sex = "F";
    rules.Slots[3].Surname = padTo("=Meyer", 20); // no woman is an exact Meyer
    use(3);
    SelectSET("AppRule", rules);
    EXPECT_EQ(selected(), (Ids{Paul, Ida}));
}

TEST_F(SearchRuleTest, FlagsAndMarksTestWhatTheRecordsHold) {
    OpenFamilyFile("WRITE");
    GetNameRec(Ida);
    PersonBuf.Qualifier = chr(64); // death date doubtful ("?")
    PersonBuf.DeathYear = 2020;
    EXPECT_TRUE(PutNameRec());
    CloseFamilyFile();
    auto flags = [](int f) {
        SelectRuleREC r;
        r.Flags = f;
        return r;
    };
    SelectRuleREC deathMark;
    deathMark.DeathMark = "?";
    SelectRuleREC deathMarkAndFather = deathMark;
    deathMarkAndFather.FatherMark = "*";
    const struct {
        const char* name;
        SelectRuleREC rule;
        Ids kept;
    } cases[] = {
        {"married", flags(MarriedYes), {Hans, Anna, Karl, Lena, Rosa, Fritz}},
        {"not married", flags(MarriedNo), {Otto, Paul, Emil, Ida}},
        {"children", flags(ChildrenYes), {Hans, Anna, Karl, Lena}},
        {"no children, married", flags(ChildrenNo | MarriedYes), {Rosa, Fritz}},
        {"death mark", deathMark, {Ida}},
        // Ida's death mark fits but her father link has no mark; Emil's the other way.
        {"death and father marks", deathMarkAndFather, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keptBy(c.rule), c.kept);
    }
}

// An address from the year (to the second year, 0 none) in front of the chain of a person,
// or of the family (MISCINFO record) when family is not 0.
int addAddress(int person, int family, int from, int to) {
    GetAddressRec(0);
    EXPECT_EQ(RetCode, -1);
    const int id = AddrBuf.Id;
    AddrBuf.OwnerKind = chr(family ? 3 : 1);
    AddrBuf.Owner = family ? family : person;
    AddrBuf.FromYear = from;
    AddrBuf.FromMD = 101;
    AddrBuf.ToYear = to;
    AddrBuf.ToMD = to ? 101 : 0;
    if (family) {
        GetMiscRec(family);
        AddrBuf.Next = FamilyBuf.FirstAddress;
        EXPECT_TRUE(PutAddressRec());
        GetMiscRec(family);
        FamilyBuf.FirstAddress = id;
        EXPECT_TRUE(PutMiscRec());
    } else {
        GetNameRec(person);
        AddrBuf.Next = PersonBuf.FirstAddress;
        EXPECT_TRUE(PutAddressRec());
        GetNameRec(person);
        PersonBuf.FirstAddress = id;
        EXPECT_TRUE(PutNameRec());
    }
    EXPECT_EQ(RetCode, -1);
    return id;
}

TEST_F(SearchRuleTest, TheResidenceIsTheOwnAddressOrTheFirstFamilysThatIsNotOlder) {
    OpenFamilyFile("WRITE");
    GetNameRec(Hans);
    const int hansAnna = PersonBuf.FirstFamily;
    GetNameRec(Karl);
    const int karlLena = PersonBuf.FirstFamily;
    const int paulOwn = addAddress(Paul, 0, 1990, 0);
    addAddress(Hans, 0, 1950, 0);
    const int hansFamily = addAddress(0, hansAnna, 1950, 1960); // same From date: it wins
    addAddress(0, karlLena, 1960, 1970);
    GetNameRec(Hans);
    FindLatestResidence();
    EXPECT_EQ(ResidenceAddress, hansFamily);
    EXPECT_EQ(ResidencePartner, Anna);
    EXPECT_EQ(PersonBuf.Id, Hans);
    GetNameRec(Paul);
    FindLatestResidence();
    EXPECT_EQ(ResidencePartner, 0);
    EXPECT_EQ(ResidenceAddress, paulOwn);
    CloseFamilyFile();

    auto flags = [](int f) {
        SelectRuleREC r;
        r.Flags = f;
        return r;
    };
    EXPECT_EQ(keptBy(flags(ResidenceYes)), (Ids{Hans, Anna, Karl, Lena, Paul}));
    EXPECT_EQ(keptBy(flags(ResidenceNo)), (Ids{Otto, Rosa, Emil, Ida, Fritz}));
    EXPECT_EQ(keptBy(flags(ResidenceCurrent)), (Ids{Paul}));
}

TEST_F(SearchRuleTest, RulesWorkOnThePartTheUserChooses) {
    setCodes({1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    rules.Slots[1] = surname("=Meyer");
    use(1);
    const struct {
        const char* answer;
        Ids primary, secondary;
    } cases[] = {
        {"2", {Hans, Karl, Otto, Rosa, Ida}, {Fritz}},
        {"1", {Hans, Karl}, {Anna, Lena, Paul, Emil, Fritz}},
        {"3", {Hans, Karl}, {Fritz}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        setCodes({1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
        s.reply(c.answer);
        SelectSET("AppRule", rules);
        EXPECT_TRUE(s.wasShown("LISTM017"));
        EXPECT_EQ(selected(1), c.primary);
        EXPECT_EQ(selected(2), c.secondary);
        EXPECT_EQ(SelPrimary, static_cast<int>(c.primary.size()));
        EXPECT_EQ(SelSecondary, static_cast<int>(c.secondary.size()));
    }
    // Esc on the question changes nothing; an empty part says so.
    setCodes({1, 2});
    s.reply("\x1B");
    SelectSET("AppRule", rules);
    EXPECT_EQ(selected(2), (Ids{Anna}));
    setCodes({0, 2});
    rules.SecondFlags = SecondParents;
    SelectSET("AppRule", rules);
    EXPECT_EQ(selected(2), (Ids{}));
    setCodes({});
    s.reply("\r");
    SelectSET("App2ndS", rules);
    EXPECT_TRUE(s.wasShown("LISTM018"));
    // A set left without its counts and range (as the validation's Save leaves one) is
    // counted first.
    SelFlags.assign(SelPersons + 1, 0);
    SelFlags[Karl] = 1;
    SelPrimary = SelSecondary = SelLow = SelHigh = 0;
    SelectSET("App2ndS", rules);
    EXPECT_EQ(selected(1), (Ids{Karl}));
    EXPECT_EQ(selected(2), (Ids{Hans, Anna}));
}

TEST_F(SearchRuleTest, SecondarySelectionsAddRelativesOnlyWhereNobodyIsSelected) {
    const struct {
        const char* name;
        int options;
        Ids start, secondary;
    } cases[] = {
        {"parents", SecondParents, {Karl}, {Hans, Anna}},
        {"siblings", SecondSiblings, {Karl}, {Otto, Emil}},
        {"children", SecondChildren, {Karl}, {Ida, Fritz}},
        {"spouse", SecondSpouse, {Karl}, {Lena}},
        {"parents of the spouse", SecondSpouseParents, {Fritz}, {}}, // Rosa has none
        {"parents of the spouse", SecondSpouseParents, {Lena}, {Hans, Anna}},
        {"spouse of a child", SecondChildSpouse, {Karl}, {Rosa}},
        // A parent already primary stays primary.
        {"a selected parent", SecondParents, {Hans, Karl}, {Anna}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> start(SelPersons, 0);
        for (int id : c.start)
            start[static_cast<size_t>(id - 1)] = 1;
        setCodes(start);
        rules.clear();
        rules.SecondFlags = c.options;
        SelectSET("App2ndS", rules);
        EXPECT_EQ(selected(1), c.start);
        EXPECT_EQ(selected(2), c.secondary);
        EXPECT_EQ(SelCount, static_cast<int>(c.start.size() + c.secondary.size()));
    }
}

} // namespace
