// Record chains: families by marriage date, children by birth date in both parents' chains,
// place records rewritten only when a place changed, and damaged chains and failed writes
// that must never leave a record unreachable or a place lost.
#include "entryfix.h"

#include "base/state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/chains.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"
#include "store/recno.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::addFamily;
using kvtest::addPerson;
using kvtest::childChain;
using kvtest::familyChain;
using Ids = std::vector<int>;

namespace {

// Sets the person's place texts as typed, against the places as shown.
void typePlaces(const std::string& birth, const std::string& death, const std::string& shownBirth,
                const std::string& shownDeath) {
    BirthPlace = padTo(birth, 41);
    DeathPlace = padTo(death, 41);
    NewBirthPlace = padTo(shownBirth, 41);
    NewDeathPlace = padTo(shownDeath, 41);
}

// Saves the places of person id as the update form does, writing the person afterwards.
int savePersonPlaces(int id) {
    GetNameRec(id);
    PersonSave = PersonBuf;
    SavePlaces(PersonSave.PlaceChain, 1, id);
    int rc = RetCode;
    PersonBuf = PersonSave;
    EXPECT_TRUE(PutNameRec());
    return rc;
}

struct StoredPlace {
    int kind = 0, sort = 0, next = 0;
    std::string place1, place2;
};

StoredPlace readPlace(int n) {
    StoredPlace p;
    GetMiscRec(n);
    EXPECT_EQ(RetCode, -1);
    p.kind = asc(MiscRecId.Kind);
    if (p.kind == KindShortPlace) {
        p.place1 = rtrim(PlacePairBuf.Place1);
        p.place2 = rtrim(PlacePairBuf.Place2);
    } else if (p.kind == KindLongPlace) {
        p.sort = asc(LongPlaceBuf.Sort);
        p.next = LongPlaceBuf.Next;
        p.place1 = rtrim(LongPlaceBuf.Place);
    }
    return p;
}

int placeChainOf(int id) {
    GetNameRec(id);
    return PersonBuf.PlaceChain;
}

} // namespace

TEST(Chains, FamiliesRunFromTheLatestMarriageToTheEarliest) {
    kvtest::EntrySession s;
    int p = addPerson({"John", "Smith"});
    int w1 = addPerson({"Ann", "Brown"});
    int w2 = addPerson({"Mary", "Green"});
    int w3 = addPerson({"Jane", "White"});
    int f1900 = addFamily(p, w1, 1900, 601);
    int f1920 = addFamily(p, w2, 1920, 101);
    int f1910 = addFamily(w3, p, 1910, 1231); // the person as second partner
    int fSame = addFamily(p, 0, 1920, 101);   // same date as one in the chain: goes first
    int fNone = addFamily(p, 0, 0, 0);        // no marriage year: goes last
    s.reopen();
    EXPECT_EQ(familyChain(p), (Ids{fSame, f1920, f1910, f1900, fNone}));
    EXPECT_EQ(familyChain(w3), (Ids{f1910}));

    ChainMarriage("REM", p, f1910); // from the middle, through partner 2's link
    ChainMarriage("REM", p, fSame); // the head
    s.reopen();
    EXPECT_EQ(familyChain(p), (Ids{f1920, f1900, fNone}));
    EXPECT_EQ(familyChain(w3), (Ids{f1910}));
}

TEST(Chains, ChildrenRunByBirthDateInBothParentsChains) {
    kvtest::EntrySession s;
    int dad = addPerson({"John", "Smith"});
    int mum = addPerson({"Ann", "Brown"});
    int other = addPerson({"Jane", "White"});
    int c1850 = addPerson({"Al", "Smith", 1850, 301, dad, mum});
    int c1852 = addPerson({"Bo", "Smith", 1852, 704, dad, mum});
    int half = addPerson({"Cy", "Smith", 1851, 101, dad, other}); // only the father shared
    int c1852b = addPerson({"Di", "Smith", 1852, 704, dad, mum}); // same date: after the first
    int c1851 = addPerson({"Ed", "Smith", 1851, 1225, dad, mum});
    int noYear = addPerson({"Fy", "Smith", 0, 0, dad, mum}); // first
    s.reopen();
    EXPECT_EQ(childChain(dad), (Ids{noYear, c1850, half, c1851, c1852, c1852b}));
    EXPECT_EQ(childChain(mum), (Ids{noYear, c1850, c1851, c1852, c1852b}));
    EXPECT_EQ(childChain(other), (Ids{half}));
}

TEST(Chains, RemovingAChildClearsItsLinkToThatParentOnly) {
    kvtest::EntrySession s;
    int dad = addPerson({"John", "Smith"});
    int mum = addPerson({"Ann", "Brown"});
    int a = addPerson({"Al", "Smith", 1850, 0, dad, mum});
    int b = addPerson({"Bo", "Smith", 1852, 0, dad, mum});
    int c = addPerson({"Cy", "Smith", 1854, 0, dad, mum});

    GetNameRec(a); // the first child leaves the father's chain
    PersonSave = PersonBuf;
    ChainChild("REM", dad);
    GetNameRec(c); // the last child leaves the mother's chain
    PersonSave = PersonBuf;
    ChainChild("REM", mum);
    s.reopen();
    EXPECT_EQ(childChain(dad), (Ids{b, c}));
    EXPECT_EQ(childChain(mum), (Ids{a, b}));
    EXPECT_EQ(kvtest::fatherOf(a), 0);
    EXPECT_EQ(kvtest::motherOf(a), mum);
    EXPECT_EQ(kvtest::fatherOf(c), dad);
    EXPECT_EQ(kvtest::motherOf(c), 0);

    // A child that is not in the chain: no link is written, but its own link is cleared.
    int stray = addPerson({"Di", "Smith"});
    GetNameRec(stray);
    PersonBuf.Father = dad;
    PersonBuf.NextFatherChild = b;
    EXPECT_TRUE(PutNameRec());
    PersonSave = PersonBuf;
    ChainChild("REM", dad);
    s.reopen();
    EXPECT_EQ(childChain(dad), (Ids{b, c}));
    GetNameRec(stray);
    EXPECT_EQ(PersonBuf.Father, 0);
    EXPECT_EQ(PersonBuf.NextFatherChild, 0);
}

TEST(Chains, AChildBehindADamagedLinkGoesFirstAndIsReported) {
    struct Case {
        const char* name;
        bool strayPredecessor; // else: a link that names no person
    };
    for (Case tc : {Case{"unreadable link", false}, Case{"predecessor of another parent", true}}) {
        SCOPED_TRACE(tc.name);
        kvtest::EntrySession s;
        int dad = addPerson({"John", "Smith"});
        int first = addPerson({"Al", "Smith", 1850, 0, dad, 0});
        GetNameRec(first);
        if (tc.strayPredecessor)
            PersonBuf.Father = 0; // no longer names the parent
        else
            PersonBuf.NextFatherChild = 999;
        EXPECT_TRUE(PutNameRec());
        s.takeShown();
        if (!tc.strayPredecessor) s.reply("\r"); // the unreadable person
        s.reply("\r");

        int late = addPerson({"Bo", "Smith", 1900, 0, dad, 0});
        EXPECT_TRUE(s.wasShown("XXXXM093"));
        s.reopen();
        GetNameRec(dad);
        EXPECT_EQ(PersonBuf.FirstChild, late);
        GetNameRec(late);
        EXPECT_EQ(PersonBuf.NextFatherChild, first) << "the rest of the chain stays reachable";
    }
}

TEST(Chains, AFamilyBehindAnUnreadableLinkGoesFirstAndIsReported) {
    kvtest::EntrySession s;
    int p = addPerson({"John", "Smith"});
    int f1 = addFamily(p, 0, 1900, 0);
    GetMiscRec(f1);
    FamilyBuf.Partner1Next = 999; // names no record
    EXPECT_TRUE(PutMiscRec());
    s.takeShown();
    s.reply("\r"); // the unreadable record
    s.reply("\r");

    int f2 = addFamily(p, 0, 1890, 0);
    EXPECT_TRUE(s.wasShown("XXXXM093"));
    s.reopen();
    GetNameRec(p);
    EXPECT_EQ(RecNoToLong(PersonBuf.FirstFamily), f2);
    GetMiscRec(f2);
    EXPECT_EQ(RecNoToLong(FamilyBuf.Partner1Next), f1);
}

TEST(Chains, PlacesAreRewrittenOnlyWhenChanged) {
    kvtest::EntrySession s(true);
    const std::string long30 = "Saint Mary's Parish, Kilkenny.";
    ASSERT_EQ(long30.size(), 30u);
    int p = addPerson({"John", "Smith"});

    // A long birth place alone: one long place record, sort 1, no next record.
    typePlaces(long30, "", "", "");
    savePersonPlaces(p);
    s.reopen();
    StoredPlace head = readPlace(placeChainOf(p));
    EXPECT_EQ(head.kind, KindLongPlace);
    EXPECT_EQ(head.sort, 1);
    EXPECT_EQ(head.next, 0);
    EXPECT_EQ(head.place1, long30);

    // Unchanged places write nothing at all.
    std::string before = s.readFile("KINVAULT.OTH");
    typePlaces(long30, "", long30, "");
    savePersonPlaces(p);
    s.reopen();
    EXPECT_EQ(s.readFile("KINVAULT.OTH"), before);

    // A long birth place and a short death place: birth first, linking to death.
    typePlaces(long30, "Dublin", long30, "");
    savePersonPlaces(p);
    s.reopen();
    head = readPlace(placeChainOf(p));
    EXPECT_EQ(head.sort, 1);
    ASSERT_NE(head.next, 0);
    StoredPlace second = readPlace(head.next);
    EXPECT_EQ(second.sort, 2);
    EXPECT_EQ(second.place1, "Dublin");
    // The record given up before is reused: nothing grows without need.
    EXPECT_EQ(RecNoToLong(MiscHeader.Highest), 3);
    EXPECT_EQ(RecNoToLong(MiscHeader.FreeCount), 1);

    // Changing only the death place frees both old records and writes new ones for both.
    typePlaces(long30, "Cork", long30, "Dublin");
    savePersonPlaces(p);
    s.reopen();
    // The new records are written before the old ones are given up.
    EXPECT_EQ(RecNoToLong(MiscHeader.Highest), 4);
    EXPECT_EQ(RecNoToLong(MiscHeader.FreeCount), 2);
    head = readPlace(placeChainOf(p));
    EXPECT_EQ(head.place1, long30);
    EXPECT_EQ(readPlace(head.next).place1, "Cork");

    // Both places emptied: the chain is given up.
    typePlaces("", "", long30, "Cork");
    savePersonPlaces(p);
    s.reopen();
    EXPECT_EQ(placeChainOf(p), 0);
    EXPECT_EQ(RecNoToLong(MiscHeader.FreeCount), 4);
}

TEST(Chains, ShortPlacesWhenLongPlaceNamesAreOff) {
    kvtest::EntrySession s(false);
    int p = addPerson({"John", "Smith"});
    typePlaces("Saint Mary's Parish, Kilkenny.", "Cork", "", "");
    savePersonPlaces(p);
    EXPECT_EQ(rtrim(BirthPlace), "Saint Mary's Parish, K");
    s.reopen();
    StoredPlace head = readPlace(placeChainOf(p));
    EXPECT_EQ(head.kind, KindShortPlace);
    EXPECT_EQ(head.place1, "Saint Mary's Parish, K");
    EXPECT_EQ(head.place2, "Cork");
}

TEST(Chains, AFailedPlaceWriteKeepsTheOldPlaces) {
    // The write that fails: the header of the first allocation, the new record itself, or
    // (long places) the second allocation after the first record was written.
    for (int nth : {1, 2, 3, 4}) {
        SCOPED_TRACE("failing write " + std::to_string(nth));
        kvtest::EntrySession s(true);
        int p = addPerson({"John", "Smith"});
        typePlaces("Dublin", "Cork", "", "");
        savePersonPlaces(p);
        int oldHead = placeChainOf(p);
        s.reopen();
        s.takeShown();

        typePlaces(std::string(30, 'x'), "Galway", "Dublin", "Cork");
        GetNameRec(p);
        PersonSave = PersonBuf;
        injectWriteFault(nth, 61);
        s.reply("\r");
        SavePlaces(PersonSave.PlaceChain, 1, p);
        injectWriteFault(0, 0);
        EXPECT_EQ(RetCode, 0);
        EXPECT_EQ(PersonSave.PlaceChain, oldHead);
        EXPECT_EQ(rtrim(BirthPlace), "Dublin") << "the texts hold the places as read";
        EXPECT_TRUE(s.wasShown("XXXXM030"));
        PersonBuf = PersonSave;
        EXPECT_TRUE(PutNameRec());
        s.reopen();

        StoredPlace kept = readPlace(placeChainOf(p));
        EXPECT_EQ(kept.kind, KindShortPlace);
        EXPECT_EQ(kept.place1, "Dublin");
        EXPECT_EQ(kept.place2, "Cork");
    }
}
