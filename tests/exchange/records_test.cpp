// GEDCOM import pass 2 and the link passes: events, records, addresses, notes and places of
// a person; the children of a parent over every family; and the file listing.
#include "importfix.h"

#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "exchange/gedcom.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"

using namespace kv;
using kvtest::ImportFix;

namespace {

std::string longNote() {
    std::string t;
    for (int k = 0; t.size() < 250; ++k)
        t += "word" + std::to_string(k) + " ";
    return rtrim(t);
}

} // namespace

TEST_F(ImportFix, APersonsEventsRecordsAddressesAndNotes) {
    newFamilyFile(true, false); // long places, short addresses
    const std::string note = longNote();
    size_t split = 200; // inside a word: a CONC line's leading blanks are not part of it
    while (note[split] == ' ' || note[split - 1] == ' ')
        ++split;
    import("REC.GED",
           "0 HEAD\n1 GEDC\n2 VERS 5.5\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n"
           "1 BIRT\n2 DATE BET 1900 AND 1910\n1 DEAT\n2 DATE 5 MAY 1990\n2 _MRK !\n"
           "1 CHR\n2 DATE 40 JAN 1901\n"
           "1 BAPM\n2 DATE 3 MAR 1901\n2 PLAC St Mary's Church, Springfield, Illinois\n"
           "1 EVEN\n2 TYPE Emigration\n2 DATE 1920\n2 _IMP 5\n2 NOTE By ship\n"
           "1 OCCU Farmer\n2 DATE from 1 JAN 1930 until 31 DEC 1940\n2 ADDR\n3 ADR1 1 Farm Road\n"
           "1 ADDR\n2 ADR1 12 Main St\n2 CITY Springfield\n2 PHON (201) 555-1212\n"
           "1 EDUC\n2 _LEV College\n2 _MAJ History\n2 _MAJ Latin\n2 _MAJ Greek\n2 _DEG BA\n"
           "1 NOTE " +
               note.substr(0, split) + "\n2 CONC " + note.substr(split) +
               "\n2 CONT the end\n0 TRLR\n",
           {"1", "Y", "\r"});
    const std::string d = kvtest::familyDump().at("Ann Lee");
    // BET takes its first date as uncertain; the date-mark line reads "!"; 40 JAN is refused.
    EXPECT_NE(d.find("born 1900/0/0 died 1990/505/0 marks 144 "), std::string::npos) << d;
    EXPECT_NE(d.find("event(CHRISTEN 0/0   0  note())"), std::string::npos) << d;
    EXPECT_NE(d.find("event(BAPTISM 1901/303   0 St Mary's Church, Spri note())"),
              std::string::npos)
        << d;
    EXPECT_NE(d.find("event(Emigrati 1920/0   5  note(By ship))"), std::string::npos) << d;
    EXPECT_NE(d.find("item8(1930/101-1940/1231 Farmer note() addr(0/0-0/0 1 Farm Road||||"),
              std::string::npos)
        << d;
    EXPECT_NE(d.find("item7(0/0-0/0 College History  Latin    BA note()"), std::string::npos) << d;
    EXPECT_NE(d.find(" addr(0/0-0/0 12 Main St||Springfield|||201-555-1212 note())"),
              std::string::npos)
        << d;
    EXPECT_NE(d.find("note(" + note + "\\the end)"), std::string::npos) << d;
    // The event's whole place is in its long place record.
    OpenFamilyFile("READ");
    GetNameRec(1);
    GetMiscRec(PersonBuf.FirstEvent);
    GetMiscRec(EventBuf.Next);
    ASSERT_NE(EventBuf.LongPlace, 0);
    GetMiscRec(EventBuf.LongPlace);
    EXPECT_EQ(rtrim(LongPlaceBuf.Place), "St Mary's Church, Springfield, Illinois");
    CloseFamilyFile();
    const std::string log = logText();
    EXPECT_NE(log.find("2 DATE 40 JAN 1901"), std::string::npos);
    EXPECT_NE(log.find("2 _MAJ Greek"), std::string::npos);
}

TEST_F(ImportFix, APlaceTooLongForTheFamilyFileIsANoteOrCutAndLogged) {
    const std::string file =
        "0 HEAD\n1 GEDC\n2 VERS 5.5\n0 @I1@ INDI\n1 NAME Bo /Ek/\n1 BIRT\n"
        "2 PLAC Springfield, Sangamon, Illinois\n1 DEAT\n2 PLAC Salem\n0 TRLR\n";
    newFamilyFile(); // short places
    import("P.GED", file, {"1", "Y", "Y", "\r"});
    NameREC p = person(1);
    EXPECT_EQ(places(p.PlaceChain), (std::pair<std::string, std::string>{"see notes", "Salem"}));
    EXPECT_EQ(comments(p.FirstComment), "Born:Springfield, Sangamon, Illinois");

    newFamilyFile();
    import("P.GED", "", {"1", "Y", "N", "\r"});
    p = person(1);
    EXPECT_EQ(places(p.PlaceChain).first, "Springfield, Sangamon,");
    EXPECT_EQ(p.FirstComment, 0);
    EXPECT_NE(logText().find("2 PLAC Springfield, Sangamon, Illinois"), std::string::npos);
}

TEST_F(ImportFix, AParentsChildrenComeFromEveryFamilyInBothRoles) {
    newFamilyFile();
    import("F.GED",
           "0 HEAD\n1 GEDC\n2 VERS 5.5\n"
           "0 @I1@ INDI\n1 NAME Dad /A/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n"
           "0 @I2@ INDI\n1 NAME One /B/\n1 SEX F\n1 FAMS @F1@\n"
           "0 @I3@ INDI\n1 NAME Two /C/\n1 SEX F\n1 FAMS @F2@\n"
           "0 @I4@ INDI\n1 NAME Three /D/\n1 SEX F\n1 FAMS @F3@\n"
           "0 @I5@ INDI\n1 NAME Kid1 /A/\n0 @I6@ INDI\n1 NAME Kid2 /A/\n"
           "0 @I7@ INDI\n1 NAME Kid3 /A/\n0 @I8@ INDI\n1 NAME Twice /A/\n"
           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I5@\n1 CHIL @I8@\n"
           "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I8@\n1 CHIL @I6@\n"
           "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n1 CHIL @I7@\n0 TRLR\n",
           {"1", "Y", "N", "\r"});
    const auto d = kvtest::familyDump();
    EXPECT_NE(d.at("Dad A").find("children Kid1 A Twice A Kid2 A Kid3 A family("),
              std::string::npos)
        << d.at("Dad A");
    EXPECT_NE(d.at("One B").find("children Kid1 A Twice A family"), std::string::npos);
    EXPECT_NE(d.at("Two C").find("children Kid2 A family"), std::string::npos);
    EXPECT_NE(d.at("Twice A").find("father Dad A mother One B"), std::string::npos);
    EXPECT_NE(d.at("Kid3 A").find("father Dad A mother Three D"), std::string::npos);
    EXPECT_TRUE(kvtest::linkFaults().empty());
}

TEST_F(ImportFix, TheListingIndentsByLevelOrNot) {
    s.writeFile("L.GED", "0 HEAD\n1 SOUR X\n2 VERS 1\n 1 LEADING\n0 TRLR\n");
    for (const char* indent : {"Y", "N"}) {
        SCOPED_TRACE(indent);
        s.reply(indent);
        headless::expectModal("frmQRKWFile", [](Form&) {
            frmQRKWFile->txtFileName.setText("L.GED");
            headless::click(frmQRKWFile->cmdButton[0]);
        });
        UtilityCode = "GDCM";
        ReportCode = "GDIM";
        RunGedcomProgram("INIT");
        ReportCode = "GDLS";
        RunGedcomProgram("PRINT");
        const std::string log = logText();
        const size_t head = log.find("0 HEAD");
        ASSERT_NE(head, std::string::npos);
        const size_t margin = head - log.rfind('\n', head) - 1;
        auto column = [&](const std::string& text) {
            const size_t at = log.find(text);
            return at == std::string::npos
                       ? -1L
                       : static_cast<long>(at - log.rfind('\n', at) - 1 - margin);
        };
        const bool yes = std::string(indent) == "Y";
        EXPECT_EQ(column("1 SOUR X"), yes ? 2 : 0);
        EXPECT_EQ(column("2 VERS 1"), yes ? 4 : 0);
        EXPECT_EQ(column(" 1 LEADING"), 0);
        EXPECT_EQ(column("0 TRLR"), 0);
        // The heading names the file listed.
        const std::string heading = log.substr(0, log.find("0 HEAD"));
        EXPECT_NE(heading.find("GEDCOM file "), std::string::npos) << heading;
        EXPECT_NE(heading.find("L.GED"), std::string::npos) << heading;
        EXPECT_EQ(heading.find("PRTSCRN"), std::string::npos) << heading;
    }
}
