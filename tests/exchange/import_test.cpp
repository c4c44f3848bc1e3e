// The GEDCOM import run: header and dialect, pass-1 numbering, character sets and line
// ends, and the ways a run ends (no header, no trailer, a failure, a full family file).
#include "exchange/gedimport.h"
#include "gedfix.h"
#include "importfix.h"

#include "base/msghost.h"
#include "base/state.h"
#include "dialogs/frmQRKWMsg.h"
#include "dialogs/frmQRKWMsgD.h"
#include "exchange/gedcom.h"
#include "exchange/gedcomfile.h"
#include "output/frmQRKWUPgm.h"
#include "output/frmQRKWView.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/commenttext.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recno.h"

#include <map>
#include <sstream>

using namespace kv;
using kvtest::ImportFix;

namespace {

const char* const SmallFile =
    "0 HEAD\n1 SOUR TEST\n1 GEDC\n2 VERS 5.5\n1 CHAR ANSI\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE ABT 12 JAN 1900\n"
    "2 PLAC Boston\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Paul /Smith/\n1 SEX M\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n"
    "2 DATE 1925\n0 TRLR\n";

std::string datasets(kvtest::Session& s) {
    return s.readFile("KINVAULT.NAM") + "|" + s.readFile("KINVAULT.ADR") + "|" +
           s.readFile("KINVAULT.OTH");
}

} // namespace

TEST_F(ImportFix, ASmallFileImportsWithItsLinks) {
    newFamilyFile();
    // Named as other programs name their files: longer than a file slot, lower case.
    import("small-family-1850.ged", SmallFile, {"1", "Y", "N", "\r"});
    ASSERT_EQ(highestPerson(), 3);
    NameREC john = person(1);
    EXPECT_EQ(rtrim(john.Surname), "Smith");
    EXPECT_EQ(rtrim(john.Given), "John");
    EXPECT_EQ(john.BirthYear, 1900);
    EXPECT_EQ(john.BirthMD, 112);
    EXPECT_EQ(asc(john.Qualifier) & 0x30, 0x10); // ABT keeps its mark with a full date
    EXPECT_EQ(john.FirstChild, 3);
    NameREC paul = person(3);
    EXPECT_EQ(paul.Father, 1);
    EXPECT_EQ(paul.Mother, 2);
    ASSERT_NE(john.FirstFamily, 0);
    EXPECT_EQ(person(2).FirstFamily, john.FirstFamily);
    FamilyREC f = family(john.FirstFamily);
    EXPECT_EQ(f.Partner1, 1);
    EXPECT_EQ(f.Partner2, 2);
    EXPECT_EQ(f.MarrYear, 1925);
    EXPECT_EQ(places(john.PlaceChain).first, "Boston");
    EXPECT_TRUE(s.wasShown("GDCMM036"));
    // The log is ended and shown also when no line was skipped.
    EXPECT_TRUE(frmQRKWView.Loaded());
}

TEST_F(ImportFix, TheHeaderNamesTheDialectAndFillsTheFields) {
    struct Case {
        const char* name;
        const char* header;
        std::vector<std::string> replies; // column, then any GDCMM006
        int dialect;
    };
    const Case cases[] = {
        {"H063 wins over the column", "1 _DIA PAFV20\n", {"1"}, PAFV20},
        {"GEDC and VERS read as LDSV55", "1 GEDC\n2 VERS 5.5.1\n", {"2"}, LDSV55},
        {"no dialect: the column", "1 SOUR X\n", {"2"}, PAFV21},
        {"the user column asks", "1 SOUR X\n", {"5", "4"}, QRKV2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newFamilyFile();
        std::vector<std::string> replies = c.replies;
        for (const char* r : {"Y", "N", "\r"})
            replies.push_back(r);
        if (c.dialect == QRKV2) replies.erase(replies.begin() + 3); // no GDCMM023 in QRKV2
        import("H.GED",
               std::string("0 HEAD\n") + c.header +
                   "1 NAME Ann Doe\n1 ADDR 1 Main St\n2 CONT Springfield\n"
                   "1 NOTE first\n2 CONT second\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n",
               replies);
        EXPECT_EQ(GedcomDialect, c.dialect);
        EXPECT_EQ(GedcomHeaderFields[1], "Ann Doe");
        EXPECT_EQ(GedcomHeaderFields[2], "1 Main St");
        EXPECT_EQ(GedcomHeaderFields[3], "Springfield");
        EXPECT_EQ(GedcomHeaderFields[7], "first");
        EXPECT_EQ(GedcomHeaderFields[8], "second");
        EXPECT_EQ(highestPerson(), 1);
        s.msgs().log.clear();
    }
}

TEST_F(ImportFix, AGedcLineBeforeARecordEndsTheHeaderAndAFileWithoutHeaderImports) {
    newFamilyFile();
    import("G.GED", "0 HEAD\n1 GEDC\n0 @I1@ INDI\n1 NAME Ann /Lee/\n0 TRLR\n",
           {"1", "Y", "N", "\r"});
    EXPECT_EQ(highestPerson(), 1);
    EXPECT_EQ(rtrim(person(1).Surname), "Lee");

    // No header: a yes to GDCMM022 reads the whole file as records.
    import("NOHEAD.GED", "0 @I7@ INDI\n1 NAME Bo /Ek/\n0 TRLR\n", {"\r", "1", "Y", "Y", "N", "\r"});
    EXPECT_TRUE(s.wasShown("GDCMM022"));
    ASSERT_EQ(highestPerson(), 2);
    EXPECT_EQ(rtrim(person(2).Surname), "Ek");
}

TEST_F(ImportFix, PassOneNumbersInFileOrderAndGrowsItsTables) {
    newFamilyFile();
    std::string file = "0 HEAD\n1 _IND 10\n1 _FAM 1\n";
    file += "0 @I5@ INDI\n1 NAME First /Five/\n";
    for (int n = 1; n <= 500; ++n)
        if (n != 5)
            file += "0 @I" + std::to_string(n) + "@ INDI\n1 NAME P /N" + std::to_string(n) + "/\n";
    file += "0 TRLR\n";
    import("MANY.GED", file, {"1", "Y", "N", "\r"});
    EXPECT_EQ(ImportPersonIndex[5], 1);
    EXPECT_EQ(ImportPersonIndex[1], 2);
    EXPECT_EQ(ImportPersonIndex[500], 500);
    // 0..10 from the header, then n + 100 at @I11@, @I112@, @I213@, @I314@ and @I415@.
    EXPECT_EQ(ImportPersonIndex.size(), 516u);
    EXPECT_EQ(highestPerson(), 500);
    EXPECT_EQ(rtrim(person(1).Surname), "Five");
}

TEST_F(ImportFix, CrossReferencesOfOtherProgramsAndDeepLevelsLink) {
    newFamilyFile();
    import("X.GED",
           "0 HEAD\n1 GEDC\n2 VERS 5.5\n"
           "0 @I1234567@ INDI\n1 NAME Big /Number/\n1 FAMS @F1_2@\n"
           "0 @P12@ INDI\n1 NAME Letter /P/\n1 FAMS @F1_2@\n"
           "0 @PERSON1@ INDI\n1 NAME Named /Child/\n1 FAMC @F1_2@\n"
           "0 @F1_2@ FAM\n1 HUSB @I1234567@\n1 WIFE @P12@\n1 CHIL @PERSON1@\n"
           "1 NOTE deep\n2 CONT a\n3 CONT b\n10 CONT c\n0 TRLR\n",
           {"1", "Y", "N", "\r"});
    ASSERT_EQ(highestPerson(), 3);
    NameREC child = person(3);
    EXPECT_EQ(child.Father, 1);
    EXPECT_EQ(child.Mother, 2);
    EXPECT_EQ(comments(family(person(1).FirstFamily).FirstComment), "deep\\a\\b\\c");
}

TEST_F(ImportFix, CharacterSetsAndLineEndsReadIntoWindows1252) {
    auto utf16 = [](const std::u16string& t, bool little) {
        std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t u : t) {
            const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
            out += little ? lo : hi;
            out += little ? hi : lo;
        }
        return out;
    };
    const std::u16string t16 =
        u"0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Jos\u00E9 /M\u00FCller/\r\n"
        u"1 NOTE \u0141\u00F3d\u017A\r\n0 TRLR\r\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8 with mark, LF", "\xEF\xBB\xBF"
                                "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n"
                                "1 NAME Jos\xC3\xA9 /M\xC3\xBCller/\n1 NOTE \xC5\x81\xC3\xB3"
                                "d\xC5\xBA\n0 TRLR\n"},
        {"UTF-8 without mark, CR", "0 HEAD\r1 CHAR UTF-8\r0 @I1@ INDI\r"
                                   "1 NAME Jos\xC3\xA9 /M\xC3\xBCller/\r1 NOTE \xC5\x81\xC3\xB3"
                                   "d\xC5\xBA\r0 TRLR\r"},
        {"UTF-16 LE, CR LF", utf16(t16, true)},
        {"UTF-16 BE, CR LF", utf16(t16, false)},
        {"ANSEL, CR LF", "0 HEAD\r\n1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 NAME Jos\xE2"
                         "e /M\xE8uller/\r\n"
                         "1 NOTE \xA1\xE2od\xE2z\r\n0 TRLR\r\n"},
        {"ANSI, LF", "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Jos\xE9 /M\xFCller/\n1 NOTE ?\xF3"
                     "d?\n0 TRLR\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newFamilyFile();
        import("C.GED", c.bytes, {"1", "Y", "N", "\r"});
        ASSERT_EQ(highestPerson(), 1);
        NameREC p = person(1);
        EXPECT_EQ(rtrim(p.Given), "Jos\xE9");
        EXPECT_EQ(rtrim(p.Surname), "M\xFCller");
        EXPECT_EQ(comments(p.FirstComment), "?\xF3"
                                            "d?");
        const bool counted = std::string(c.name).rfind("ANSI,", 0) != 0;
        EXPECT_EQ(logText().find("2 characters of the file have no Windows-1252 form") !=
                      std::string::npos,
                  counted);
    }
}

TEST_F(ImportFix, AFailedImportPutsTheFamilyFileBack) {
    newFamilyFile();
    import("SMALL.GED", SmallFile, {"1", "Y", "N", "\r"});
    const std::string before = datasets(s);
    // The family file holds persons now: GDCMM020, then a write fails in pass 2.
    injectWriteFault(6, 61);
    import("SMALL.GED", "", {"\r", "1", "Y", "N", "\x1B", "\r"});
    EXPECT_TRUE(s.wasShown("GDCMM075"));
    EXPECT_EQ(datasets(s), before);
    EXPECT_FALSE(s.exists("KINVAULT.NAM$G"));
}

TEST_F(ImportFix, NoTrailerAsksAndNoStopsTheImport) {
    newFamilyFile();
    s.msgs().log.clear();
    const std::string before = datasets(s);
    const std::string file = std::string(SmallFile).substr(0, std::string(SmallFile).size() - 7);
    import("NT.GED", file, {"1", "Y", "N", "N", "\r"});
    EXPECT_TRUE(s.wasShown("No Trailer Record...Continue? (Y/N)"));
    EXPECT_TRUE(s.wasShown("GDCMM074"));
    EXPECT_EQ(datasets(s), before);
    s.msgs().log.clear();
    // A yes links the persons; the last line (the marriage date) is taken too.
    import("NT.GED", "", {"1", "Y", "N", "Y", "\r"});
    ASSERT_EQ(highestPerson(), 3);
    EXPECT_EQ(person(3).Father, 1);
    EXPECT_EQ(family(person(1).FirstFamily).MarrYear, 1925);
}

TEST_F(ImportFix, RepeatedCrossReferencesAreSkippedInBothPasses) {
    newFamilyFile();
    import("DUP.GED",
           "0 HEAD\n0 @I1@ INDI\n1 NAME First /Person/\n1 FAMS @F1@\n"
           "0 @I1@ INDI\n1 NAME Second /Same/\n"
           "0 @I2@ INDI\n1 NAME Child /Person/\n1 FAMC @F1@\n"
           "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 @F1@ FAM\n1 WIFE @I1@\n0 TRLR\n",
           {"1", "Y", "N", "\r"});
    ASSERT_EQ(highestPerson(), 2);
    EXPECT_EQ(rtrim(person(2).Given), "Child");
    EXPECT_EQ(person(2).Father, 1);
    EXPECT_EQ(person(1).FirstChild, 2);
    const std::string log = logText();
    EXPECT_NE(log.find("0 @I1@ INDI"), std::string::npos);
    EXPECT_NE(log.find("1 NAME Second /Same/"), std::string::npos);
}

TEST_F(ImportFix, AFullFamilyFileImportsAsFarAsItGoesAndLinksNoMissingPerson) {
    newFamilyFile();
    OpenFamilyFile("WRITE");
    NameHeader.Highest = 32764;
    putNameHeader();
    CloseFamilyFile();
    import("FULL.GED",
           "0 HEAD\n0 @I1@ INDI\n1 NAME Dad /A/\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Mum /A/\n"
           "1 FAMS @F1@\n0 @I3@ INDI\n1 NAME Kid /A/\n1 FAMC @F1@\n"
           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n",
           {"\r", "1", "Y", "N", "\r", "\r"});
    EXPECT_TRUE(s.wasShown("GDCMM072"));
    EXPECT_EQ(highestPerson(), 32766);
    NameREC dad = person(32765);
    EXPECT_EQ(rtrim(dad.Given), "Dad");
    EXPECT_EQ(dad.FirstChild, 0); // the child did not fit
    EXPECT_EQ(family(dad.FirstFamily).Partner2, 32766);
    EXPECT_NE(logText().find("1 NAME Kid /A/"), std::string::npos);
}

TEST_F(ImportFix, NoRoomForARecordStopsAndPutsTheFamilyFileBack) {
    newFamilyFile();
    OpenFamilyFile("WRITE");
    MiscHeader.Highest = -1; // 65534: no record can be added
    putMiscHeader();
    CloseFamilyFile();
    const std::string before = datasets(s);
    import("SMALL.GED", SmallFile, {"1", "Y", "N", "\r", "\r"});
    EXPECT_TRUE(s.wasShown("GDCMM077"));
    EXPECT_TRUE(s.wasShown("GDCMM075"));
    EXPECT_EQ(datasets(s), before);
}

namespace {

// Persons with one event each, in a file with its header and trailer.
std::string manyPersons(int n) {
    std::string f = "0 HEAD\n1 GEDC\n2 VERS 5.5\n1 CHAR ANSI\n";
    for (int i = 1; i <= n; ++i)
        f += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i) +
             " /Many/\n1 EVEN\n2 TYPE X\n";
    return f + "0 TRLR\n";
}

// Passes every message to the scripted host, noting the persons and events counters the
// utility form shows as each message opens.
struct CounterWatch : MessageHost {
    ScriptedMessageHost& to = scriptedMessages();
    std::map<std::string, std::pair<std::string, std::string>> seen;
    CounterWatch() { setMessageHost(this); }
    ~CounterWatch() override { setMessageHost(nullptr); }
    bool isOpen() override { return to.isOpen(); }
    void open() override { to.open(); }
    void close() override { to.close(); }
    void hideRepaint() override { to.hideRepaint(); }
    void show(const std::string& text, bool wantReply) override { to.show(text, wantReply); }
    void showMessage(const std::string& code, const std::string& text, bool wantReply) override {
        if (frmQRKWUPgm.Loaded())
            seen[code] = {frmQRKWUPgm->GCValue[1].Text(), frmQRKWUPgm->GCValue[8].Text()};
        to.showMessage(code, text, wantReply);
    }
    void plainBox(const std::string& text) override { to.plainBox(text); }
    void refreshForms() override { to.refreshForms(); }
};

} // namespace

TEST_F(ImportFix, TheCountersShowTheCountsAtTheEndAndBehindEveryMessage) {
    CounterWatch watch;
    newFamilyFile();
    import("MANY.GED", manyPersons(157), {"1", "Y", "N", "\r"});
    EXPECT_EQ(highestPerson(), 157);
    EXPECT_EQ(frmQRKWUPgm->GCValue[1].Text(), " 157");
    EXPECT_EQ(frmQRKWUPgm->GCValue[8].Text(), " 157");
    EXPECT_EQ(watch.seen["GDCMM036"], std::make_pair(std::string(" 157"), std::string(" 157")));

    // Room for 120 more records: the 121st person's event does not fit.
    newFamilyFile();
    OpenFamilyFile("WRITE");
    MiscHeader.Highest = RecNoFromLong(65534 - 120);
    putMiscHeader();
    CloseFamilyFile();
    import("MANY.GED", "", {"1", "Y", "N", "\r", "\r"});
    EXPECT_TRUE(s.wasShown("GDCMM075"));
    EXPECT_EQ(watch.seen["GDCMM077"], std::make_pair(std::string(" 121"), std::string(" 120")));
}

TEST_F(ImportFix, FamiliesAndChildrenKeepTheFileOrderAndEveryFamilyIsReached) {
    newFamilyFile();
    // John lists his first wife, then his second; Ann's record names no family, the family
    // of Kid names no partner, and Sam is married to himself.
    import("ORDER.GED",
           "0 HEAD\n1 GEDC\n2 VERS 5.5\n"
           "0 @I1@ INDI\n1 NAME John /A/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n"
           "0 @I2@ INDI\n1 NAME Mary /B/\n1 SEX F\n1 FAMS @F1@\n"
           "0 @I3@ INDI\n1 NAME Ann /C/\n1 SEX F\n"
           "0 @I4@ INDI\n1 NAME Second /A/\n0 @I5@ INDI\n1 NAME First /A/\n"
           "0 @I6@ INDI\n1 NAME Third /A/\n0 @I7@ INDI\n1 NAME Kid /X/\n"
           "0 @I8@ INDI\n1 NAME Sam /S/\n1 FAMS @F4@\n"
           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I5@\n1 CHIL @I4@\n"
           "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I6@\n1 NOTE second\n"
           "0 @F3@ FAM\n1 CHIL @I7@\n1 NOTE nobody's\n"
           "0 @F4@ FAM\n1 HUSB @I8@\n1 WIFE @I8@\n0 TRLR\n",
           {"1", "Y", "N", "\r"});
    ASSERT_EQ(highestPerson(), 8);
    const NameREC john = person(1);
    const FamilyREC first = family(john.FirstFamily);
    EXPECT_EQ(first.Partner2, 2);
    ASSERT_NE(first.Partner1Next, 0);
    EXPECT_EQ(family(first.Partner1Next).Partner2, 3);
    EXPECT_EQ(person(3).FirstFamily, first.Partner1Next);
    const auto d = kvtest::familyDump();
    EXPECT_NE(d.at("John A").find("children First A Second A Third A"), std::string::npos);
    EXPECT_NE(d.at("Mary B").find("children First A Second A family"), std::string::npos);
    EXPECT_EQ(person(7).Father + person(7).Mother, 0);
    EXPECT_NE(family(person(8).FirstFamily).Partner1, 0);
    EXPECT_EQ(family(person(8).FirstFamily).Partner2, 0);
    const std::string log = logText();
    const size_t f3 = log.find("0 @F3@ FAM\r\n");
    ASSERT_NE(f3, std::string::npos);
    EXPECT_EQ(trim(log.substr(f3 + 12, log.find('\r', f3 + 12) - f3 - 12)),
              "(a family without partners: not imported)");
    EXPECT_NE(log.find("1 NOTE nobody's"), std::string::npos);
    EXPECT_NE(log.find("(the same person as both partners"), std::string::npos);
    EXPECT_EQ(kvtest::pointerFindings(s), std::vector<std::string>{});
}

TEST_F(ImportFix, AFamilyMadeForParentsWithoutARecordLinksItsChildrenAndMakesNoRecord) {
    newFamilyFile();
    // Ian's families: one made for him and Una (child Cy) between his marriages to Meg
    // (child Bo) and to Liv; Una has only the made one.
    import("MADE.GED",
           "0 HEAD\n1 GEDC\n2 VERS 5.5\n"
           "0 @I1@ INDI\n1 NAME Ian /I/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n"
           "0 @I2@ INDI\n1 NAME Meg /M/\n1 SEX F\n1 FAMS @F1@\n"
           "0 @I3@ INDI\n1 NAME Una /U/\n1 SEX F\n1 FAMS @F2@\n"
           "0 @I4@ INDI\n1 NAME Liv /L/\n1 SEX F\n1 FAMS @F3@\n"
           "0 @I5@ INDI\n1 NAME Bo /I/\n1 FAMC @F1@\n"
           "0 @I6@ INDI\n1 NAME Cy /I/\n1 FAMC @F2@\n"
           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I5@\n"
           "0 @F2@ FAM\n1 _NMR\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I6@\n1 NOTE kept out\n"
           "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n0 TRLR\n",
           {"1", "Y", "N", "\r"});
    ASSERT_EQ(highestPerson(), 6);
    EXPECT_EQ(person(6).Father, 1);
    EXPECT_EQ(person(6).Mother, 3);
    EXPECT_EQ(person(3).FirstChild, 6);
    EXPECT_EQ(person(3).FirstFamily, 0);
    // Ian's chain of family records runs from Meg's to Liv's; his children Bo, then Cy.
    const NameREC ian = person(1);
    EXPECT_EQ(family(ian.FirstFamily).Partner2, 2);
    EXPECT_EQ(family(family(ian.FirstFamily).Partner1Next).Partner2, 4);
    EXPECT_EQ(family(person(4).FirstFamily).Partner1Next, 0);
    EXPECT_EQ(ian.FirstChild, 5);
    EXPECT_EQ(person(5).NextFatherChild, 6);
    const auto d = kvtest::familyDump();
    EXPECT_EQ(d.at("Una U").find("family("), std::string::npos);
    // Only the line the made family cannot carry is logged.
    const std::string log = logText();
    EXPECT_NE(log.find("1 NOTE kept out"), std::string::npos);
    EXPECT_EQ(log.find("_NMR"), std::string::npos);
    EXPECT_EQ(log.find("1 CHIL @I6@"), std::string::npos);
    EXPECT_EQ(kvtest::linkFaults(), std::vector<std::string>{});
    EXPECT_EQ(kvtest::pointerFindings(s), std::vector<std::string>{});
}

TEST_F(ImportFix, APartnerInBothRolesGivesChildChainsThatEnd) {
    newFamilyFile();
    // Pat is the father of Kid in one family and the mother of Kid in the other.
    import("ROLES.GED",
           "0 HEAD\n1 GEDC\n2 VERS 5.5\n"
           "0 @I1@ INDI\n1 NAME Pat /P/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n"
           "0 @I2@ INDI\n1 NAME Wyn /W/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F3@\n"
           "0 @I3@ INDI\n1 NAME Hal /H/\n1 SEX M\n1 FAMS @F2@\n1 FAMS @F3@\n"
           "0 @I4@ INDI\n1 NAME Kid /K/\n1 FAMC @F1@\n1 FAMC @F2@\n"
           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I4@\n"
           "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I1@\n1 CHIL @I4@\n"
           "0 @F3@ FAM\n1 HUSB @I3@\n1 WIFE @I2@\n0 TRLR\n",
           {"1", "Y", "N", "\r"});
    ASSERT_EQ(highestPerson(), 4);
    EXPECT_EQ(person(4).Father, 1);
    EXPECT_EQ(person(4).Mother, 2);
    EXPECT_EQ(kvtest::linkFaults(), std::vector<std::string>{});
    EXPECT_EQ(kvtest::pointerFindings(s), std::vector<std::string>{});
    EXPECT_NE(logText().find("a partner in both roles"), std::string::npos);
}

TEST_F(ImportFix, DatesAreStoredAsWrittenOrLoggedWithWhatBecameOfThem) {
    const char* const Refused = "a date that cannot be read: not stored";
    const char* const Calendar = "a date of another calendar: not stored";
    const char* const BC = "a date before Christ: not stored";
    const char* const Range = "a range: its first date stored, its end not";
    const char* const Julian = "a Julian date: stored as written, without its calendar";
    const char* const Dual = "a dual year: its first year stored";
    struct Case {
        const char* text;
        int year, monthDay;
        bool uncertain;
        const char* note; // the log's note after the line, "" when the line is not logged
    };
    const Case cases[] = {
        {"12 JAN 1900", 1900, 112, false, ""},
        {"12 jan 1900", 1900, 112, false, ""},
        {"JAN 1900", 1900, 100, false, ""},
        {"1900", 1900, 0, false, ""},
        {"12/25/1900", 1900, 1225, false, ""},
        {"25.12.1900", 1900, 1225, false, ""},
        {"December 25, 1900", 1900, 1225, false, ""},
        {"29 FEB 1904", 1904, 229, false, ""},
        {"@#DGREGORIAN@ 2 FEB 1700", 1700, 202, false, ""},
        {"@#DJULIAN@ 12 JAN 1700", 1700, 112, false, Julian},
        {"@#DJULIAN@ 29 FEB 1700", 1700, 229, false, Julian},
        {"@#DHEBREW@ 1 TSH 5760", 0, 0, false, Calendar},
        {"@#DFRENCH R@ 1 VEND 10", 0, 0, false, Calendar},
        {"@#DROMAN@ 753", 0, 0, false, Calendar},
        {"@#DUNKNOWN@ 1900", 0, 0, false, Calendar},
        {"ABT 1901", 1901, 0, true, ""},
        {"abt 1902", 1902, 0, true, ""},
        {"Abt 12 Jan 1903", 1903, 112, true, ""},
        {"ABT. 1904", 1904, 0, true, ""},
        {"AFT 1905", 1905, 0, true, ""},
        {"aft 1906", 1906, 0, true, ""},
        {"Aft 3 Mar 1907", 1907, 303, true, ""},
        {"BEF 1908", 1908, 0, true, ""},
        {"bef 1909", 1909, 0, true, ""},
        {"Bef JAN 1910", 1910, 100, true, ""},
        {"EST 1911", 1911, 0, true, ""},
        {"est 1912", 1912, 0, true, ""},
        {"Est 1913", 1913, 0, true, ""},
        {"CAL 1914", 1914, 0, true, ""},
        {"cal 1915", 1915, 0, true, ""},
        {"Cal 1916", 1916, 0, true, ""},
        {"TO 1917", 1917, 0, true, ""},
        {"FROM 1918", 1918, 0, true, ""},
        {"INT 1919 (about then)", 1919, 0, false, "the date's phrase is not stored"},
        {"int 1920 (a guess)", 1920, 0, false, "the date's phrase is not stored"},
        {"Int 1921 (so they say)", 1921, 0, false, "the date's phrase is not stored"},
        {"BET 1922 AND 1930", 1922, 0, true, Range},
        {"bet 1923 and 1930", 1923, 0, true, Range},
        {"Bet 5 May 1924 And 1930", 1924, 505, true, Range},
        {"FROM 1925 TO 1930", 1925, 0, true, Range},
        {"from 1926 to 1930", 1926, 0, true, Range},
        {"From 1927 To 1930", 1927, 0, true, Range},
        {"BET @#DJULIAN@ 1700 AND @#DJULIAN@ 1710", 1700, 0, true, Range},
        {"1699/00", 1699, 0, false, Dual},
        {"25 JAN 1532/33", 1532, 125, false, Dual},
        {"Abt 25 Jan 1532-1533", 1532, 125, true, "the text after the date is not stored"},
        {"12 XYZ 1900", 0, 0, false, Refused},
        {"31 FEB 1900", 0, 0, false, Refused},
        {"29 FEB 1900", 0, 0, false, Refused},
        {"31 APR 1900", 0, 0, false, Refused},
        {"40 JAN 1900", 0, 0, false, Refused},
        {"12 JAN 99999", 0, 0, false, Refused},
        {"Stillborn", 0, 0, false, Refused},
        {"ABT 710 BC", 0, 0, false, BC},
        {"44 B.C.", 0, 0, false, BC},
        {"(no date known)", 0, 0, false, "the date's phrase is not stored"},
        {"UNKNOWN", 0, 0, false, "an unknown date: not stored"},
        {"unknown", 0, 0, false, "an unknown date: not stored"},
    };
    std::string file = "0 HEAD\n1 GEDC\n2 VERS 5.5\n";
    int n = 0;
    for (const auto& c : cases) {
        const std::string id = std::to_string(++n);
        file += "0 @I" + id + "@ INDI\n1 NAME P" + id + " /Date/\n1 BIRT\n2 DATE " + c.text + "\n";
    }
    newFamilyFile();
    import("DATES.GED", file + "0 TRLR\n", {"1", "Y", "N", "\r"});
    ASSERT_EQ(highestPerson(), n);
    // The logged date lines, each with the note on the line below it.
    std::map<std::string, std::string> logged;
    std::istringstream log(logText());
    std::string date;
    for (std::string l; std::getline(log, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        l = rtrim(l);
        const size_t at = l.find("2 DATE ");
        if (at != std::string::npos) {
            date = l.substr(at + 7);
            logged[date] = "";
        } else if (!date.empty() && trim(l).rfind("(", 0) == 0) {
            logged[date] = trim(l).substr(1, trim(l).size() - 2);
            date.clear();
        }
    }
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NameREC p = person(++n);
        EXPECT_EQ(p.BirthYear, c.year);
        EXPECT_EQ(p.BirthMD, c.monthDay);
        EXPECT_EQ((asc(p.Qualifier) & 0x10) != 0, c.uncertain);
        const auto it = logged.find(c.text);
        if (*c.note == '\0') {
            EXPECT_TRUE(it == logged.end()) << it->second;
        } else {
            ASSERT_TRUE(it != logged.end());
            EXPECT_EQ(it->second, c.note);
        }
    }
}

TEST_F(ImportFix, TheFirstBirthAndDeathAreKeptAndTheOthersLogged) {
    newFamilyFile();
    import("TWICE.GED",
           "0 HEAD\n1 GEDC\n2 VERS 5.5\n0 @I1@ INDI\n1 NAME Ann /Lee/\n"
           "1 BIRT\n2 DATE 1900\n2 PLAC Boston\n1 BIRT\n2 DATE 1901\n2 PLAC Salem\n"
           "1 DEAT\n2 DATE 1980\n1 DEAT\n2 DATE ABT 1981\n2 PLAC Far Away\n"
           "1 CHR\n2 DATE 1900\n1 CHR\n2 DATE 1902\n0 TRLR\n",
           {"1", "Y", "N", "\r"});
    const NameREC p = person(1);
    EXPECT_EQ(p.BirthYear, 1900);
    EXPECT_EQ(p.DeathYear, 1980);
    EXPECT_EQ(asc(p.Qualifier) & 0x50, 0);
    EXPECT_EQ(places(p.PlaceChain), std::make_pair(std::string("Boston"), std::string()));
    // Christenings are events: each is kept.
    const std::string d = kvtest::familyDump().at("Ann Lee");
    EXPECT_NE(d.find("event(CHRISTEN 1900/0"), std::string::npos) << d;
    EXPECT_NE(d.find("event(CHRISTEN 1902/0"), std::string::npos) << d;
    const std::string log = logText();
    for (const char* l : {"1 BIRT\r\n", "(another birth: the first is kept)", "2 DATE 1901",
                          "2 PLAC Salem", "(another death: the first is kept)", "2 PLAC Far Away"})
        EXPECT_NE(log.find(l), std::string::npos) << l;
}

TEST(GedcomImportDialect, TheDialectTheHeaderNamesDecidesTheTagsWhateverColumnIsAnswered) {
    kvtest::ExportSession s;
    s.exportAs(3, "1", false, "PAF"); // PAFV20, whose pointer lines only its column reads
    const bool longPlaces = SysState.LongPlaces == -1;
    auto importAs = [&](const std::string& column) {
        kvtest::freshFamilyFile(s, longPlaces, false);
        std::vector<std::string> replies = {column, "Y"};
        if (!longPlaces) replies.push_back("N");
        replies.push_back("\r");
        kvtest::runImport(s, "PAF.GED", "", replies);
        EXPECT_EQ(kvtest::linkFaults(), std::vector<std::string>{});
        EXPECT_EQ(kvtest::pointerFindings(s), std::vector<std::string>{});
        return kvtest::familyDump();
    };
    const auto right = importAs("3");
    ASSERT_NE(right.at("Ann Smith").find("father John Henry Smith"), std::string::npos);
    for (const char* column : {"1", "2"}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(importAs(column), right);
    }
}

TEST_F(ImportFix, AFileOfAHeaderOnlySaysSoAndAFullFileThatFailsSaysOnlyThat) {
    newFamilyFile();
    const std::string before = datasets(s);
    import("HEAD.GED", "0 HEAD\n1 SOUR X\n1 GEDC\n2 VERS 5.5\n", {"1", "\r"});
    EXPECT_TRUE(s.wasShown("GDCMM079"));
    EXPECT_EQ(datasets(s), before);

    // The third person does not fit, then the family finds no room for its record: the
    // import stops, and no message says that the others are linked.
    OpenFamilyFile("WRITE");
    NameHeader.Highest = 32764;
    putNameHeader();
    MiscHeader.Highest = RecNoFromLong(65534 - 2);
    putMiscHeader();
    CloseFamilyFile();
    s.msgs().log.clear();
    import("FULL.GED",
           "0 HEAD\n0 @I1@ INDI\n1 NAME A /A/\n1 EVEN\n2 TYPE X\n0 @I2@ INDI\n1 NAME B /B/\n"
           "1 EVEN\n2 TYPE X\n0 @I3@ INDI\n1 NAME C /C/\n"
           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 TRLR\n",
           {"\r", "1", "Y", "N", "\r", "\r"});
    EXPECT_FALSE(s.wasShown("GDCMM072"));
    EXPECT_TRUE(s.wasShown("GDCMM077"));
    EXPECT_TRUE(s.wasShown("GDCMM075"));
}

TEST_F(ImportFix, NotesKeepTheirBackslashesBlanksAndLinesInTheCommentsStoredForm) {
    newFamilyFile();
    import("NOTES.GED",
           "0 HEAD\n1 GEDC\n2 VERS 5.5\n0 @I1@ INDI\n1 NAME Ann /Lee/\n"
           "1 NOTE Kept in C:\\DOCS\\TREE here\n2 CONC  and more\n2 CONT a second line\n"
           "2 CONT \n2 CONT after an empty one\n1 NOTE @N9@\n0 TRLR\n",
           {"1", "Y", "N", "\r"});
    // A typed "\\" is stored as 0x81, a line break as "\\": the comments form shows
    // the note as the file wrote it.
    const std::string stored = comments(person(1).FirstComment);
    EXPECT_EQ(stored, "Kept in C:\x81"
                      "DOCS\x81TREE here and more\\a second line\\\\after an empty one");
    EXPECT_EQ(commentTypedText(stored),
              "Kept in C:\\DOCS\\TREE here and more\r\na second line\r\n\r\n"
              "after an empty one");
    const std::string log = logText();
    const size_t at = log.find("1 NOTE @N9@\r\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(trim(log.substr(at + 13, log.find('\r', at + 13) - at - 13)),
              "(a note record the file does not hold)");
}

TEST_F(ImportFix, NoteRecordsAreTheNotesOfWhatPointsToThem) {
    newFamilyFile();
    import(
        "SHARED.GED",
        "0 HEAD\n1 GEDC\n2 VERS 5.5\n0 @N2@ NOTE Of the family\n"
        "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMS @F1@\n1 NOTE @N1@\n1 EVEN\n2 TYPE X\n"
        "2 DATE 1900\n2 NOTE @n1@\n0 @I2@ INDI\n1 NAME Bo /Lee/\n1 FAMS @F1@\n"
        "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 NOTE @N2@\n1 MARR\n"
        "0 @N1@ NOTE Shared by\n1 CONC  two\n1 CONT lines\n0 @N3@ NOTE Of nobody\n1 CONT at all\n"
        "0 TRLR\n",
        {"1", "Y", "N", "\r"});
    const std::string d = kvtest::familyDump().at("Ann Lee");
    EXPECT_NE(d.find("note(Of the family)"), std::string::npos) << d;
    EXPECT_NE(d.find(") note(Shared by two\\lines) event("), std::string::npos) << d;
    EXPECT_NE(d.find("event(X 1900/0   0  note(Shared by two\\lines))"), std::string::npos) << d;
    // What no note points to is listed as not taken; the records taken are not.
    const std::string log = logText();
    EXPECT_NE(log.find("0 @N3@ NOTE Of nobody"), std::string::npos);
    EXPECT_NE(log.find("1 CONT at all"), std::string::npos);
    EXPECT_EQ(log.find("Shared by"), std::string::npos);
    EXPECT_EQ(log.find("Of the family"), std::string::npos);
}

namespace {

// Notes where the header dialog and the message window are when GDCMM024 asks about the
// header.
struct HeaderWatch : CounterWatch {
    int dialogBottom = -1, questionTop = -1;
    void showMessage(const std::string& code, const std::string& text, bool wantReply) override {
        if (code == "GDCMM024" && frmQRKWMsgD.Loaded()) {
            dialogBottom = frmQRKWMsgD->Top() + frmQRKWMsgD->Height();
            questionTop = messageWindowTop();
        }
        CounterWatch::showMessage(code, text, wantReply);
    }
};

} // namespace

TEST_F(ImportFix, TheQuestionAboutTheHeaderLeavesTheHeaderInSight) {
    HeaderWatch watch;
    newFamilyFile();
    import("SMALL.GED", SmallFile, {"1", "Y", "N", "\r"});
    ASSERT_GT(watch.questionTop, 0);
    EXPECT_LE(watch.dialogBottom, watch.questionTop);
}

TEST_F(ImportFix, TheLogListsEachLineNotTakenOnce) {
    newFamilyFile();
    import("ONCE.GED",
           "0 HEAD\n0 @S1@ SOUR\n1 TITL Parish book\n0 @I1@ INDI\n1 NAME A /B/\n1 FOO bar\n"
           "0 @I1@ INDI\n1 NAME Again /B/\n0 TRLR\n",
           {"1", "Y", "N", "\r"});
    const std::string log = logText();
    for (const char* l : {"0 HEAD", "0 @S1@ SOUR", "1 TITL Parish book", "1 FOO bar", "0 @I1@ INDI",
                          "1 NAME Again /B/"}) {
        size_t n = 0;
        for (size_t at = log.find(l); at != std::string::npos; at = log.find(l, at + 1))
            ++n;
        EXPECT_EQ(n, std::string(l) == "0 HEAD" ? 0u : 1u) << l;
    }
}

// The tag table marks slots without a tag by dots: a line of that tag is no line of theirs.
TEST_F(ImportFix, ALineTaggedLikeAnEmptySlotIsLoggedNotTaken) {
    newFamilyFile();
    import("DOTS.GED",
           "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 .... dotted\n1 BIRT\n2 .... dotted birth\n"
           "0 @F1@ FAM\n1 HUSB @I1@\n1 .... dotted family\n0 TRLR\n",
           {"1", "Y", "N", "\r"});
    const std::string log = logText();
    for (const char* l : {"1 .... dotted", "2 .... dotted birth", "1 .... dotted family"})
        EXPECT_NE(log.find(l), std::string::npos) << l;
    EXPECT_EQ(highestPerson(), 1);
}
