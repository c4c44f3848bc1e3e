// Creating, opening and closing the family-file set: INIT with its questions, the header
// checks and repairs, the unclosed-use warning, dataset paths and the close stamps.
#include "storefix.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "shell/state.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::rawI16;
using kvtest::rawLE16;

namespace {
const char* const Nam = "KINVAULT.NAM";
const char* const Adr = "KINVAULT.ADR";
const char* const Oth = "KINVAULT.OTH";
using Shown = std::vector<std::string>;
} // namespace

TEST(FamilyInit, NewSetAsksOnlyTheTwoQuestionsAndSharesOneStamp) {
    for (bool longFormat : {false, true}) {
        SCOPED_TRACE(longFormat);
        kvtest::StoreSession s;
        s.useDefaultSetup();
        s.reply(longFormat ? "Y" : "N");
        s.reply(longFormat ? "2" : "1");
        OpenFamilyFile("INIT");
        EXPECT_EQ(RetCode, -1);
        EXPECT_EQ(SysState.FamilyOpen, -1);
        EXPECT_EQ(SysState.LongPlaces, longFormat ? -1 : 0);
        EXPECT_EQ(LongAddress, longFormat ? 1 : 0);
        EXPECT_EQ(s.takeShown(), (Shown{"XXXXM056", "XXXXM053"}));
        CloseFamilyFile();

        std::string nam = s.readFile(Nam), adr = s.readFile(Adr), oth = s.readFile(Oth);
        ASSERT_EQ(nam.size(), 100u);
        ASSERT_EQ(adr.size(), longFormat ? 152u : 108u);
        ASSERT_EQ(oth.size(), 19u);
        EXPECT_EQ(nam[0], 'N');
        EXPECT_EQ(adr[0], 'A');
        EXPECT_EQ(oth[0], 'M');
        EXPECT_EQ(rawI16(nam, 1), longFormat ? 1 : 0);
        EXPECT_EQ(rawI16(adr, 1), longFormat ? 1 : 0);
        for (const std::string* f : {&nam, &adr, &oth}) {
            EXPECT_EQ(rawI16(*f, 5), kvtest::TodayYear);
            EXPECT_EQ(rawI16(*f, 7), kvtest::TodayMD);
            EXPECT_EQ(rawI16(*f, 9), kvtest::NowHM);
        }
        EXPECT_EQ(nam.substr(23), std::string(77, '\0'));
        EXPECT_EQ(adr.substr(19), std::string(adr.size() - 19, '\0'));
        EXPECT_FALSE(s.exists(std::string(Nam) + "$"));
    }
}

TEST(FamilyInit, AddressFormatQuestionRepeatsUntilOneOrTwo) {
    kvtest::StoreSession s;
    s.useDefaultSetup();
    for (const char* r : {"N", "3", "x", "2"}) s.reply(r);
    OpenFamilyFile("INITQ");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM056", "XXXXM053", "XXXXM053", "XXXXM053"}));
    CloseFamilyFile();
    EXPECT_EQ(s.readFile(Adr).size(), 152u);
}

TEST(FamilyInit, OverExistingSetEveryQuestionComesBeforeAnythingIsReplaced) {
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        Shown shown;
        bool made;
    };
    const Case cases[] = {
        {"refused at the first question", {"N"}, {"XXXXM051"}, false},
        {"refused replacing the MISCINFO dataset",
         {"Y", "Y", "Y", "Y", "Y", "Y", "1", "N"},
         {"XXXXM051", "XXXXM051", "XXXXM051", "XXXXM002", "XXXXM056", "XXXXM002", "XXXXM053",
          "XXXXM002"},
         false},
        {"Esc at the address format",
         {"Y", "Y", "Y", "Y", "N", "Y", "\x1b"},
         {"XXXXM051", "XXXXM051", "XXXXM051", "XXXXM002", "XXXXM056", "XXXXM002", "XXXXM053"},
         false},
        {"Esc at the long-place question",
         {"Y", "Y", "Y", "Y", "\x1b"},
         {"XXXXM051", "XXXXM051", "XXXXM051", "XXXXM002", "XXXXM056"},
         false},
        {"all answered",
         {"Y", "Y", "Y", "Y", "Y", "Y", "2", "Y"},
         {"XXXXM051", "XXXXM051", "XXXXM051", "XXXXM002", "XXXXM056", "XXXXM002", "XXXXM053",
          "XXXXM002"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::StoreSession s;
        s.useDefaultSetup();
        s.makeFamily();
        // A person in the old set shows whether it survived.
        OpenFamilyFile("WRITE");
        AppendNameRec();
        CloseFamilyFile();
        std::string oldNam = s.readFile(Nam), oldAdr = s.readFile(Adr), oldOth = s.readFile(Oth);
        ASSERT_EQ(oldNam.size(), 200u);
        kvtest::setStampLater();
        for (auto& r : c.replies) s.reply(r);
        OpenFamilyFile("INIT");
        EXPECT_EQ(RetCode, c.made ? -1 : 0);
        EXPECT_EQ(s.takeShown(), c.shown);
        CloseFamilyFile();
        if (c.made) {
            EXPECT_EQ(s.readFile(Nam).size(), 100u);
            EXPECT_EQ(s.readFile(Adr).size(), 152u);
            EXPECT_EQ(rawI16(s.readFile(Oth), 9), kvtest::NowHM + 1);
        } else {
            EXPECT_EQ(s.readFile(Nam), oldNam);
            EXPECT_EQ(s.readFile(Adr), oldAdr);
            EXPECT_EQ(s.readFile(Oth), oldOth);
        }
        EXPECT_EQ(openCount(), 0);
    }
}
