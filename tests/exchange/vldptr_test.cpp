// The pointer validation on the GEDCOM test family with one damage each, checked without and
// with repair, then checked again; the copy of the datasets a repair leaves, a repair that
// fails part-way, a partial selection, the error lines' person column and the save of the
// flagged persons.
#include "exchange/vldt.h"

#include "base/programentry.h"
#include "base/state.h"
#include "gedfix.h"
#include "output/frmQRKWUPgm.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/chains.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "support/familyfix.h"
#include "support/reportfix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace kv;
using namespace kvtest;

// One error line of the report: the person it concerns (0 for "-----") and its number.
struct Line {
    int person, error;
    bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "{" << l.person << ", " << l.error << "}";
}

std::string nativeBytes(const std::string& classic) {
    std::ifstream in(nativePath(classic), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Datasets {
    std::string name, addr, misc;
    bool operator==(const Datasets&) const = default;
};
Datasets datasets(const std::string& suffix = "") {
    return {nativeBytes(setupFilePath(1) + suffix), nativeBytes(setupFilePath(2) + suffix),
            nativeBytes(setupFilePath(3) + suffix)};
}

class PtrSession : public ExportSession {
  public:
    PtrSession() {
        SelFlags.assign(Gus + 1, 1);
        SelFlags[0] = John;
        SelCount = Gus;
        SelKind = 0;
        NameHeader.Highest = Gus;
    }
    // Changes the family file as a fault would leave it.
    void damage(const std::function<void()>& change) {
        OpenFamilyFile("WRITE");
        ASSERT_EQ(RetCode, -1);
        change();
        CloseFamilyFile();
        msgs().log.clear();
    }
    // Runs the check from the utility form as a user does: the menu's call, the repair
    // question and the closing message.
    std::vector<Line> check(bool repair) {
        UtilityCode = "VLDT";
        ReportCode = "PVLD";
        callProgramEntry("VLDT", "INIT");
        EXPECT_TRUE(frmQRKWUPgm.Loaded());
        usePaper(110, 60);
        toTextFile();
        reply(repair ? "Y" : "N");
        reply("\r");
        headless::click(frmQRKWUPgm->CMDButton[2]);
        return errors();
    }
    std::vector<Line> errors() const {
        std::vector<Line> out;
        int person = 0;
        for (const std::string& l : reportLines(readFile("OUT.TXT"))) {
            if (l.size() < 10 || !std::isdigit(static_cast<unsigned char>(l[7])) ||
                !std::isdigit(static_cast<unsigned char>(l[8])) || l[9] != ' ')
                continue;
            const std::string col = l.substr(0, 5);
            if (col == "-----")
                person = 0;
            else if (!trim(col).empty())
                person = static_cast<int>(val(col));
            out.push_back({person, static_cast<int>(val(l.substr(7, 2)))});
        }
        return out;
    }
    std::string report() const { return readFile("OUT.TXT"); }
};

NameREC person(int id) {
    GetNameRec(id);
    return PersonBuf;
}
// Writes a person at its id, whatever own number the record holds.
void putPersonAt(const NameREC& p, int id) {
    std::string rec = encodeNameREC(p);
    putBytes(NameFileNo, static_cast<long long>(id) * NameRecLen + 1, rec);
}
void putPerson(const NameREC& p) {
    PersonBuf = p;
    EXPECT_TRUE(PutNameRec());
    EXPECT_EQ(RetCode, -1);
}
int allocMisc(int kind) {
    MiscRecId.Kind = chr(kind);
    MiscRecId.Id = 0;
    GetMiscRec(0);
    EXPECT_EQ(RetCode, -1);
    return MiscRecId.Id;
}

struct Damage {
    const char* name;
    std::function<void()> apply;
    std::vector<Line> found;     // without repair, and in the repair run
    std::vector<Line> afterward; // the check after the repair
    const char* says;            // a line of the report
    // What the repair must have written (the family file open), and the options of the run.
    std::function<void()> repaired = nullptr;
    std::function<void()> options = nullptr;
};

const Damage Damages[] = {
    {"mother link -5",
     [] {
         NameREC p = person(Ann);
         p.Mother = -5;
         putPerson(p);
     },
     // Mary's child chain holds Ann, who no longer names her: the chain is cut there and
     // Bob and Eve are no longer reached from their mother.
     {{Mary, 15}, {Ann, 3}, {Ann, 9}, {Bob, 58}, {Eve, 58}},
     {},
     "    2  15 Child chain: child 1 (3) has mother -5 and father 1."},
    {"child chain A to B and back to A",
     [] {
         NameREC p = person(Bob);
         p.NextFatherChild = Ann;
         putPerson(p);
     },
     {{John, 16}, {Eve, 57}},
     {},
     "    1  16 Child chain: runs back into itself after child 2 (4)."},
    {"a child chain in a circle of father's and mother's links",
     [] {
         NameREC p = person(Bob);
         p.Father = 0;
         p.Mother = John;
         p.NextFatherChild = 0;
         p.NextMotherChild = Ann;
         putPerson(p);
     },
     // Bob, reached as John's, is marked: Mary's chain meets him as a circle too.
     {{John, 16}, {Mary, 16}, {Eve, 57}, {Eve, 58}},
     {},
     "    1  16 Child chain: runs back into itself after child 8 (4)."},
    {"comment count 2 on 3 comments",
     [] {
         GetMiscRec(person(John).FirstComment);
         CommentBuf.LineCount = 2;
         EXPECT_TRUE(PutMiscRec());
     },
     {{John, 56}},
     {},
     "    1  56 Comments of Person 1: the count is 2, the chain holds 3."},
    {"two persons sharing a long-place record",
     [] {
         const int rec = allocMisc(KindLongPlace);
         LongPlaceBuf.OwnerKind = chr(1);
         LongPlaceBuf.Owner = Rene;
         LongPlaceBuf.Sort = chr(1);
         LongPlaceBuf.Place = padTo("Lyon", 41);
         EXPECT_TRUE(PutMiscRec());
         for (int id : {Rene, Dora}) {
             NameREC p = person(id);
             p.PlaceChain = rec;
             putPerson(p);
         }
     },
     {{Dora, 20}},
     {},
     "    7  20 Places: record 12 is claimed already (mark 3137)."},
    {"address free chain of 4 with a count of 5",
     [] {
         std::vector<int> recs;
         for (int i = 0; i < 4; ++i) {
             GetAddressRec(0);
             recs.push_back(AddrBuf.Id);
         }
         for (int r : recs)
             EXPECT_TRUE(FreeAddressRec(r));
         AddrHeader.FreeCount = 5;
     },
     {{0, 61}},
     {},
     "-----  61 Free addresses: the chain holds 4, the count says 5."},
    {"looping free chain",
     [] {
         std::vector<int> recs;
         for (int i = 0; i < 3; ++i)
             recs.push_back(allocMisc(KindComment));
         for (int r : recs)
             EXPECT_TRUE(FreeMiscRec(r));
         // The chain runs recs[2], recs[1], recs[0]: the last leads back to the first.
         GetMiscRec(recs[0]);
         MiscItemBuf.Next = recs[2];
         EXPECT_TRUE(PutMiscRec());
     },
     {{0, 65}},
     {},
     "-----  65 Free records: entry 4 of the chain is claimed already (mark 129)."},
    {"an address both owned and free",
     [] {
         AddrHeader.FreeHead = person(John).FirstAddress;
         AddrHeader.FreeCount = 1;
         AddrHeader.Flags |= ChangedBit;
         FileChanged = -1;
     },
     {{0, 60}, {0, 61}},
     {},
     "-----  60 Free addresses: entry 1 of the chain is claimed already (mark 577)."},
    {"an address free head past the last record with a count of 0",
     [] {
         AddrHeader.FreeHead = 999;
         AddrHeader.FreeCount = 0;
         AddrHeader.Flags |= ChangedBit;
         FileChanged = -1;
     },
     {{0, 59}},
     {},
     "-----  59 Free addresses: entry 1 of the chain, 999, lies beyond the addresses."},
    {"a comment naming another owner",
     [] {
         GetMiscRec(person(John).FirstComment);
         GetMiscRec(CommentBuf.Next);
         CommentBuf.Owner = Mary;
         EXPECT_TRUE(PutMiscRec());
     },
     // The chain is cut after the first comment; its other two are then free records.
     {{John, 54}, {John, 56}, {0, 68}, {0, 68}, {0, 69}},
     {},
     "    1  54 Comment 2 of Person 1: belongs to 2, not 1."},
    {"an address nobody owns",
     [] {
         NameREC p = person(John);
         p.FirstAddress = 0;
         putPerson(p);
     },
     {{0, 62}, {0, 63}},
     {},
     "-----  62 Address record 1 (status 2, owner 1, kind 1) is not referred to."},
    {"zero bytes in the names",
     [] {
         NameREC p = person(Bob);
         p.Given = padTo(std::string("Bo\0b", 4), 30);
         p.Surname = padTo(std::string("Sm\0ith", 6), 20);
         putPerson(p);
         p = person(Gus);
         p.Surname = padTo(std::string("Du\0bois", 7), 20);
         putPerson(p);
     },
     {{Bob, 70}, {Gus, 70}},
     {},
     "    4  70 The name holds a zero byte.",
     [] {
         EXPECT_EQ(person(Bob).Given, padTo("Bo b", 30));
         EXPECT_EQ(person(Bob).Surname, padTo("Sm", 20));
         EXPECT_EQ(person(Gus).Surname, padTo("Du", 20));
     }},
    {"a person record with a wrong type, own number and family link",
     [] {
         NameREC p = person(Rene);
         p.Mark = chr(7);
         p.Id = 99;
         p.FirstFamily = 700;
         putPersonAt(p, Rene);
     },
     {{Rene, 1}, {Rene, 2}, {Rene, 10}},
     {},
     "    6  01 The person's record type is 7, not 1.",
     [] {
         const NameREC p = person(Rene);
         EXPECT_EQ(p.Mark, chr(1));
         EXPECT_EQ(p.Id, Rene);
         EXPECT_EQ(p.FirstFamily, 0);
     }},
    {"a living person too old",
     [] {
         NameREC p = person(Rene);
         p.BirthYear = 1900;
         putPerson(p);
     },
     {{Rene, 12}},
     {},
     "    6  12 Born 124 years ago and no death date.",
     [] { EXPECT_EQ(person(Rene).DeathYear, 9999); },
     [] { setOption("PVLD", "CKDD", 1); }}, // Dora, 102 years old, is within HIAG 110
    {"an event of the older kind 11",
     [] {
         GetMiscRec(person(John).FirstEvent);
         MiscRecId.Kind = chr(KindEventOld);
         EXPECT_TRUE(PutMiscRec());
     },
     {},
     {},
     "",
     [] {
         GetMiscRec(person(John).FirstEvent);
         EXPECT_EQ(MiscRecId.Kind, chr(KindEvent));
     }},
    {"a family twice in one person's chain",
     [] {
         const int fam = person(John).FirstFamily;
         GetMiscRec(fam);
         FamilyBuf.Partner1Next = fam;
         EXPECT_TRUE(PutMiscRec());
     },
     {{John, 36}},
     {},
     "    1  36 Family 2: reached a second time in the family chain.",
     [] {
         GetMiscRec(person(John).FirstFamily);
         EXPECT_EQ(FamilyBuf.Partner1Next, 0);
     }},
    {"a marriage reached from one partner only",
     [] {
         NameREC p = person(Mary);
         p.FirstFamily = 0;
         putPerson(p);
     },
     {{0, 67}},
     {{0, 67}},
     "-----  67 The family of 1 and 2 is reached from one partner only (1)."},
};

TEST(PointerValidation, TheTestFamilyChecksClean) {
    PtrSession s;
    EXPECT_EQ(s.check(false), std::vector<Line>{});
    EXPECT_TRUE(s.wasShown("No Errors Found..."));
    // The report is ended: its totals and its footer are there.
    EXPECT_NE(s.report().find("Pointer Validation"), std::string::npos);
    EXPECT_FALSE(s.exists("QK$PTCK3"));
    EXPECT_FALSE(frmQRKWUPgm->CMDButton[5].Visible());
}

TEST(PointerValidation, EachDamageIsFoundAndRepairedAndTheRepairedFileChecksClean) {
    for (const Damage& d : Damages) {
        SCOPED_TRACE(d.name);
        PtrSession s;
        s.damage(d.apply);
        if (d.options) d.options();
        const Datasets damaged = datasets();
        EXPECT_EQ(s.check(false), d.found);
        EXPECT_NE(s.report().find(d.says), std::string::npos) << s.report();
        // Lines of the whole file alone are errors found too, though no person is flagged.
        const bool ofPersons =
            std::any_of(d.found.begin(), d.found.end(), [](const Line& l) { return l.person; });
        EXPECT_TRUE(s.wasShown(d.found.empty() ? "No Errors Found..."
                               : ofPersons     ? "VLDTM019"
                                               : "VLDTM053"));
        EXPECT_EQ(frmQRKWUPgm->PVStats.Visible(), !d.found.empty());
        EXPECT_EQ(datasets(), damaged) << "a check without repair changed the file";
        EXPECT_FALSE(s.exists("QK$PTCK3"));

        EXPECT_EQ(s.check(true), d.found);
        // When the repair changed the file, the copy beside the datasets is the file as it
        // was before, and the report says where it is.
        const bool changed = datasets() != damaged;
        EXPECT_EQ(changed, d.found != d.afterward || d.repaired != nullptr);
        if (changed) {
            EXPECT_EQ(datasets(".PVB"), damaged);
        }
        EXPECT_EQ(s.report().find(rtrim(setupFilePath(1)) + ".PVB") != std::string::npos, changed);
        EXPECT_EQ(s.exists("KINVAULT.NAM.PVB"), changed);
        EXPECT_FALSE(s.exists("KINVAULT.NAM.PV2"));
        if (d.repaired) {
            OpenFamilyFile("READ");
            d.repaired();
            CloseFamilyFile();
        }

        EXPECT_EQ(s.check(false), d.afterward);
    }
}

} // namespace

namespace {

TEST(PointerValidation, APartialSelectionIsSaidAndLeavesOutTheFileWidePhases) {
    PtrSession s;
    // A free-chain count only the file-wide phases see, and a damage of a selected person.
    s.damage([] {
        AddrHeader.FreeCount = 3;
        AddrHeader.Flags |= ChangedBit;
        FileChanged = -1;
        NameREC p = person(Gus);
        p.DeathYear = -4;
        putPerson(p);
    });
    SelFlags.assign(Gus + 1, 0);
    SelFlags[Gus] = SelFlags[Bob] = 1;
    SelCount = 2;
    s.reply(" "); // "Checking 2 of 8 records..."
    EXPECT_EQ(s.check(false), (std::vector<Line>{{Gus, 18}}));
    const std::vector<std::string> shown = s.shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Checking 2 of 8 records...");
    EXPECT_EQ(shown[1], "VLDTM002");
    EXPECT_FALSE(s.wasShown("VLDTM004"));
    EXPECT_EQ(frmQRKWUPgm->PVValue[11].Text(), "2");
    EXPECT_EQ(frmQRKWUPgm->PVValue[12].Text(), "1");
}

TEST(PointerValidation, AnAddressPastRecord32767IsNoError) {
    PtrSession s;
    // John's address moved to record 32770, which the link stores as a negative number.
    const int32_t far = 32770;
    s.damage([&] {
        NameREC p = person(John);
        GetAddressRec(p.FirstAddress);
        const ADRRec a = AddrBuf;
        const AddrShort detail = AddrShortBuf;
        AddrHeader.Highest = RecNoFromLong(far);
        AddrBuf = a;
        AddrShortBuf = detail;
        AddrBuf.Id = RecNoFromLong(far);
        EXPECT_TRUE(PutAddressRec());
        ASSERT_EQ(RetCode, -1);
        EXPECT_TRUE(FreeAddressRec(p.FirstAddress));
        p.FirstAddress = RecNoFromLong(far);
        putPerson(p);
    });
    ASSERT_LT(person(John).FirstAddress, 0);
    SelFlags.assign(Gus + 1, 0);
    SelFlags[John] = 1;
    SelCount = 1;
    s.reply(" ");
    EXPECT_EQ(s.check(false), std::vector<Line>{});
}

TEST(PointerValidation, ARepairThatFailsPartWayLeavesTheFileAsItWas) {
    // The repair of the child chain writes Bob, then Eve, between the copy, the check file
    // and the report's lines; each of the run's first writes fails in turn. Wherever it
    // fails, the family file is either as it was or repaired whole, never half.
    int restored = 0;
    for (int n = 1; n < 40; ++n) {
        SCOPED_TRACE(n);
        PtrSession s;
        s.damage(Damages[1].apply);
        const Datasets before = datasets();
        UtilityCode = "VLDT";
        ReportCode = "PVLD";
        callProgramEntry("VLDT", "INIT");
        usePaper(110, 60);
        toTextFile();
        s.reply("Y");
        for (int i = 0; i < 4; ++i)
            s.reply("\r");
        injectWriteFault(n, 61);
        headless::click(frmQRKWUPgm->CMDButton[2]);
        injectWriteFault(0, 0);
        s.msgs().replies.clear();
        bool faulted = false;
        for (const std::string& m : s.shown())
            faulted = faulted || m.rfind("XXXXM", 0) == 0 || m.rfind("VLDTM05", 0) == 0;
        if (s.wasShown("VLDTM051")) {
            ++restored;
            EXPECT_EQ(datasets(), before);
            EXPECT_FALSE(s.exists("KINVAULT.NAM.PVB")) << "no copy of a file left as it was";
            // The report was ended all the same: its footer closes the page.
            EXPECT_NE(s.report().find("Pointer Validation"), std::string::npos);
        }
        if (s.wasShown("VLDTM050")) {
            // The copy failed: nothing was changed, and no part of the copy is left.
            EXPECT_EQ(datasets(), before);
            for (const char* left : {"KINVAULT.NAM.PVB", "KINVAULT.ADR.PVB", "KINVAULT.OTH.PVB",
                                     "KINVAULT.NAM.PVB$", "KINVAULT.ADR.PVB$",
                                     "KINVAULT.OTH.PVB$"})
                EXPECT_FALSE(s.exists(left)) << left;
        }
        EXPECT_FALSE(s.exists("QK$PTCK3"));
        // Checked again, the file shows the damage or nothing.
        const std::vector<Line> again = s.check(false);
        EXPECT_TRUE(again == Damages[1].found || again.empty());
        if (!faulted) break; // the fault came after the last write of the run
    }
    EXPECT_GE(restored, 2);
}

TEST(PointerValidation, ThePersonColumnShowsEachRunOnceAndErrorFlagsCountPersons) {
    PtrSession s;
    BeginReport("PVLD");
    ASSERT_EQ(RetCode, -1);
    usePaper(110, 60);
    toTextFile();
    OpenReportOutput();
    ASSERT_EQ(RetCode, -1);
    LineBuf = std::string(100, ' ');
    ErrorFlags.assign(20, 0);
    ErrorCounts.assign(21, 0);
    LastErrPerson = -1;
    MsgValues.Mvar = std::string(50, ' ');
    const struct {
        int person, group, error;
    } lines[] = {{12, 1, 3}, {12, 1, 4}, {12, 4, 56}, {0, 9, 61},
                 {0, 0, 63}, {5, 1, 13}, {12, 1, 3}};
    for (const auto& l : lines) {
        ErrPerson = l.person;
        MsgValues.Nvar1 = 7;
        ReportPtrError(l.group, l.error);
    }
    EndReport();
    const std::vector<std::string> all = reportLines(s.readFile("OUT.TXT"));
    std::vector<std::string> body;
    for (const std::string& l : all)
        if (l.size() > 7 && l.substr(5, 2) == "  " && l[7] != ' ' && l[7] != '-')
            body.push_back(rtrim(l));
    EXPECT_EQ(body, (std::vector<std::string>{
                        "   12  03 The mother link 7 names no person.",
                        "       04 The father link 7 names no person.",
                        "       56 Comments of  0: the count is 0, the chain holds 0.",
                        "-----  61 Free addresses: the chain holds 7, the count says 0.",
                        "       63 7 address records are not referred to.",
                        "    5  Error Message EM13 Not Found",
                        "   12  03 The mother link 7 names no person.",
                    }));
    // Person 12 is one person, however its lines are split; group 0 is no part of the total.
    EXPECT_EQ(ErrorFlags[0], 2);
    EXPECT_EQ(ErrorFlags[12], 4);
    EXPECT_EQ(ErrorCounts[0], 1);
    EXPECT_EQ(ErrorCounts[1], 4);
    EXPECT_EQ(ErrorCounts[12], 6);
}

} // namespace

namespace {

// Enough persons for the window to be looked at during the pass, all selected, and a free
// count that only the file-wide phases see.
void addManyPersons(PtrSession& s) {
    s.damage([] {
        for (int i = 0; i < 80; ++i)
            addPerson({"Kid", "Many", 1990, 0, John, Mary, "M"});
        AddrHeader.FreeCount = 2; // seen only by the file-wide phases
        AddrHeader.Flags |= ChangedBit;
        FileChanged = -1;
    });
    SelFlags.assign(static_cast<size_t>(Gus + 81), 1);
    SelCount = Gus + 80;
    NameHeader.Highest = SelCount;
}

TEST(PointerValidation, CancelStopsThePassBeforeTheFileWidePhases) {
    PtrSession s;
    addManyPersons(s);
    const Datasets before = datasets();
    headless::atDoEvents([] { headless::click(frmQRKWUPgm->cmdCANCEL); });
    EXPECT_EQ(s.check(false), std::vector<Line>{});
    s.msgs().replies.clear(); // no closing message after a cancel
    EXPECT_TRUE(s.wasShown("XXXXM018"));
    EXPECT_FALSE(s.wasShown("VLDTM004"));
    EXPECT_FALSE(s.exists("QK$PTCK3"));
    EXPECT_EQ(datasets(), before);
    EXPECT_TRUE(frmQRKWUPgm.Loaded());
}

TEST(PointerValidation, ProcessPressedDuringThePassLeavesItsResultWhole) {
    PtrSession s;
    addManyPersons(s);
    const int last = Gus + 80;
    s.damage([last] {
        NameREC p = person(last);
        p.BirthYear = -3;
        putPerson(p);
    });
    headless::atDoEvents([] { headless::click(frmQRKWUPgm->CMDButton[2]); });
    EXPECT_EQ(s.check(false), (std::vector<Line>{{last, 17}, {0, 61}}));
    EXPECT_TRUE(s.wasShown("VLDTM019"));
    ASSERT_GT(ErrorFlags.size(), static_cast<size_t>(last));
    EXPECT_EQ(ErrorFlags[0], 1);
    EXPECT_EQ(ErrorFlags[static_cast<size_t>(last)], 1);
}

TEST(PointerValidation, ARepairCancelledAfterItsFirstFixNamesTheCopyInTheReport) {
    PtrSession s;
    addManyPersons(s);
    s.damage(Damages[1].apply); // found at the first person, before the window is looked at
    const Datasets damaged = datasets();
    headless::atDoEvents([] { headless::click(frmQRKWUPgm->cmdCANCEL); });
    s.check(true);
    s.msgs().replies.clear(); // no closing message after a cancel
    ASSERT_NE(datasets(), damaged);
    EXPECT_EQ(datasets(".PVB"), damaged);
    EXPECT_NE(s.report().find(setupFilePath(3) + ".PVB"), std::string::npos) << s.report();
}

TEST(PointerValidation, ReturnDuringThePassStopsItAndClosesTheFormAfterwards) {
    PtrSession s;
    addManyPersons(s);
    const Datasets before = datasets();
    bool loadedDuringPass = false;
    headless::atDoEvents([&] {
        headless::click(frmQRKWUPgm->CMDButton[4]); // "Return"
        loadedDuringPass = frmQRKWUPgm.Loaded();
    });
    EXPECT_EQ(s.check(false), std::vector<Line>{});
    s.msgs().replies.clear(); // no closing message after a stop
    EXPECT_TRUE(loadedDuringPass); // not unloaded under the running pass
    EXPECT_FALSE(s.wasShown("VLDTM004"));
    EXPECT_FALSE(s.exists("QK$PTCK3"));
    EXPECT_EQ(datasets(), before);
    EXPECT_FALSE(frmQRKWUPgm.Loaded()); // closed once the pass had stopped
}

} // namespace

namespace {

TEST(PointerValidation, ARepairThatChangesNothingKeepsTheCopyOfTheLastOne) {
    PtrSession s;
    s.damage(Damages[1].apply);
    const Datasets damaged = datasets();
    s.check(true);
    const Datasets repaired = datasets();
    ASSERT_NE(repaired, damaged);
    EXPECT_EQ(s.check(true), std::vector<Line>{});
    EXPECT_EQ(datasets(), repaired);
    EXPECT_EQ(datasets(".PVB"), damaged);
    EXPECT_EQ(s.report().find(".PVB"), std::string::npos);
}

TEST(PointerValidation, ARepairOfANewDamageKeepsTheCopyOfTheLastOneAndNamesItsOwn) {
    PtrSession s;
    s.damage(Damages[1].apply);
    const Datasets first = datasets();
    s.check(true);
    s.damage(Damages[0].apply);
    const Datasets second = datasets();
    s.check(true);
    EXPECT_EQ(datasets(".PVB"), first) << "the copy of the first repair is kept";
    EXPECT_EQ(datasets(".PV2"), second);
    EXPECT_NE(s.report().find(setupFilePath(1) + ".PV2"), std::string::npos) << s.report();
}

} // namespace

namespace {

// The address form gives an address of an education, occupation, military or medical record
// the owner kind 10, whatever the record's kind; the GEDCOM import gives it the record's own
// kind. A file made either way checks clean and a repair leaves it alone; any other kind is
// an error that the repair sets to the record's own kind.
TEST(PointerValidation, AnAddressOfAnOccupationMayCarryKind10OrTheRecordsOwnKind) {
    struct Case {
        int kind;
        std::vector<Line> found;
        int afterRepair;
    };
    const Case cases[] = {{10, {}, 10},
                          {KindOccupation, {}, KindOccupation},
                          {3, {{John, 47}}, KindOccupation}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PtrSession s;
        int addr = 0;
        s.damage([&] {
            GetAddressRec(0);
            addr = AddrBuf.Id;
            const int rec = allocMisc(KindOccupation);
            MiscItemBuf.OwnerKind = chr(1);
            MiscItemBuf.Owner = John;
            MiscItemBuf.Next = person(John).FirstOccupation;
            MiscItemBuf.FirstAddress = addr;
            EXPECT_TRUE(PutMiscRec());
            GetAddressRec(addr);
            AddrBuf.OwnerKind = chr(c.kind);
            AddrBuf.Owner = rec;
            AddrBuf.Next = 0;
            EXPECT_TRUE(PutAddressRec());
            NameREC p = person(John);
            p.FirstOccupation = rec;
            putPerson(p);
        });
        EXPECT_EQ(s.check(false), c.found);
        EXPECT_EQ(s.check(true), c.found);
        EXPECT_EQ(s.exists("KINVAULT.NAM.PVB"), !c.found.empty());
        OpenFamilyFile("READ");
        GetAddressRec(addr);
        EXPECT_EQ(AddrBuf.OwnerKind, chr(c.afterRepair));
        CloseFamilyFile();
        EXPECT_EQ(s.check(false), std::vector<Line>{});
    }
}

} // namespace
