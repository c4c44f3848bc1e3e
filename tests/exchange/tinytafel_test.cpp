// The Tiny Tafel program on the GEDCOM test family: the surname groups in index order, the
// married names, the minimum level and group size, the surname table's keys, the saving of
// the interest levels and the Tiny Tafel file against its expected file.
#include "exchange/tinytafel.h"

#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWMsgD.h"
#include "gedfix.h"
#include "output/frmQRKWTTFL.h"
#include "platform/forms/keys.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "relations/indexbuild.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "support/reportfix.h"

#include <gtest/gtest.h>

namespace {

using namespace kv;
using namespace kvtest;

class TafelSession : public ExportSession {
  public:
    TafelSession() {
        // The index by surname (15 characters) and given names, married names on.
        SortSpec.assign(10, 0);
        SortSpec[1] = 1 * 256 + 15;
        SortSpec[2] = 2 * 256 + 15;
        SortSpec[9] = 3 * 256 + 2;
        SysState.IndexOptions = 32;
        SysState.HusbandSurname = -1;
        ReportCode = "TTFL";
        reply(" ");
        BuildIndex();
        EXPECT_EQ(RetCode, -1);
        msgs().log.clear();
    }
    void setPerson(int id, const std::function<void(NameREC&)>& change) {
        OpenFamilyFile("WRITE");
        GetNameRec(id);
        change(PersonBuf);
        EXPECT_TRUE(PutNameRec());
        CloseFamilyFile();
    }
    int status(int id) {
        OpenFamilyFile("READ");
        GetNameRec(id);
        const int s = asc(PersonBuf.Status);
        CloseFamilyFile();
        return s;
    }
    // Builds the table; the surname table is left with Return.
    void build() {
        headless::expectModal("frmQRKWTTFL",
                              [](Form&) { headless::click(frmQRKWTTFL->cmdButton[1]); });
        RunTTFL("BUILD");
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int g = 1; g <= TTGroups; ++g)
            out.push_back(rtrim(TTRows[static_cast<size_t>(g)].substr(1)));
        return out;
    }
};

TEST(TinyTafel, GroupsFollowTheIndexAndMarriedWomenTakeTheirHusbandsName) {
    TafelSession s;
    s.build();
    // Eve is not selected; Mary is grouped under Smith, Dora (no family) under her own name.
    EXPECT_EQ(s.rows(), (std::vector<std::string>{
                            "    21920 1945 Dubois",
                            "    41950 1977 Smith",
                            "    11922 1922 Stra\xDF"
                            "er",
                        }));
    EXPECT_EQ(TTEarliest[2], John);
    EXPECT_EQ(TTLatest[2], Bob);
}

TEST(TinyTafel, TheHusbandsSurnameGoesByTheFemaleCodeAndTheMark) {
    const struct {
        std::string femaleCode;
        int status;
        int option;
        std::string surname;
    } cases[] = {
        {"F", 0, -1, "Smith"},
        {"W", 0, -1, "Smith"},       // another GENDER table's female code
        {"F", 128, -1, "M\xFCller"}, // the surname-not-used mark
        {"F", 0, 0, "M\xFCller"},    // married names off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.femaleCode + " " + std::to_string(c.status));
        TafelSession s;
        GenderCodes[2] = c.femaleCode;
        s.setPerson(Mary, [&](NameREC& p) {
            p.Sex = c.femaleCode;
            p.Status = chr(c.status);
        });
        SysState.HusbandSurname = c.option;
        OpenFamilyFile("READ");
        GetNameRec(Mary);
        GetTTSurname();
        EXPECT_EQ(rtrim(TTSurname), c.surname);
        EXPECT_EQ(PersonBuf.Id, Mary);
        CloseFamilyFile();
    }
}

TEST(TinyTafel, MinimumLevelAndGroupSizeDropGroups) {
    const struct {
        int mnlv, mnsg;
        std::vector<std::string> names;
    } cases[] = {
        {0, 3, {"Smith"}}, // Dubois has two persons, Straßer one
        {0, 2, {"Dubois", "Smith"}},
        {2, 9, {"Smith"}}, // MNSG not read; Smith's latest person (Bob) has DIL 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mnlv) + " " + std::to_string(c.mnsg));
        TafelSession s;
        s.setPerson(Bob, [](NameREC& p) { p.Status = chr(0x02); });
        setOption("TTFL", "MNLV", c.mnlv);
        setOption("TTFL", "MNSG", c.mnsg);
        s.build();
        std::vector<std::string> names;
        for (const std::string& r : s.rows())
            names.push_back(rtrim(r.substr(15)));
        EXPECT_EQ(names, c.names);
    }
}

TEST(TinyTafel, SoundexNumbersShowAsALetterAndThreeDigits) {
    EXPECT_EQ(soundexOfNumber(2652), "B652");
    EXPECT_EQ(soundexOfNumber(2005), "B005");
    EXPECT_EQ(soundexOfNumber(19530), "S530");
}

TEST(TinyTafel, TheTableTakesOnlyLevelsAndExclusionsAndTheLevelsAreSaved) {
    TafelSession s;
    headless::expectModal("frmQRKWTTFL", [](Form&) {
        forms::frmQRKWTTFL& f = *frmQRKWTTFL;
        headless::click(f.cmdButton[0]); // Change Table: row 1, DEL
        Grid& g = f.grdTTFLTable;
        headless::pressKey(g, vbKeyDown);  // row 2 (Smith)
        headless::type(g, "x");            // DEL: X
        headless::pressKey(g, vbKeyRight); // AIL
        headless::type(g, "7");            // nothing
        headless::type(g, "q");            // nothing
        headless::type(g, "2");            // ":"
        headless::pressKey(g, vbKeyRight); // DIL
        headless::type(g, "*");
        headless::clickCell(g, 2, 3); // ABY: back to DIL
        EXPECT_EQ(g.Col(), 6);
        EXPECT_EQ(g.TextMatrix(2, 1), "X");
        EXPECT_EQ(g.TextMatrix(2, 4), ":");
        headless::click(f.cmdButton[1]); // End
        headless::click(f.cmdButton[1]); // Return
    });
    s.reply("Y"); // TTFLM013
    RunTTFL("BUILD");
    EXPECT_TRUE(s.wasShown("TTFLM013"));
    EXPECT_EQ(TTFlags[2] & 0x8F, 0x80 | (2 << 2) | 3);
    // The AIL goes to the earliest person (John), the DIL to the latest (Bob).
    EXPECT_EQ(s.status(John) & 0x0F, 2 << 2);
    EXPECT_EQ(s.status(Bob) & 0x0F, 3);
    EXPECT_EQ(TTChanges, 0);

    // The close box drops the edits of a show.
    s.takeShown();
    headless::expectModal("frmQRKWTTFL", [](Form&) {
        forms::frmQRKWTTFL& f = *frmQRKWTTFL;
        headless::click(f.cmdButton[0]);
        headless::type(f.grdTTFLTable, " ");
        headless::closeBox(f);
    });
    const std::vector<std::string> before = TTRows;
    RunTTFL("SHOW");
    EXPECT_EQ(TTRows, before);
    EXPECT_FALSE(s.wasShown("TTFLM013"));
}

TEST(TinyTafel, TheFileIsTheExpectedOne) {
    TafelSession s;
    s.setPerson(Bob, [](NameREC& p) { p.Status = chr(0x02); });
    s.setPerson(John, [](NameREC& p) { p.Status = chr(0x04); });
    setOption("TTFL", "TTCT", 1);
    s.build();
    usePaper(100, 60);
    toTextFile();
    s.reply("2"); // TTFLM010: by Soundex code
    headless::expectModal("frmQRKWMsgD", [](Form&) {
        forms::frmQRKWMsgD& d = *frmQRKWMsgD.get();
        d.TTHdrTxt[4].setText("(000)000-0000");
        d.TTHdrTxt[7].setText("Smiths of Salem");
        headless::click(d.cmdOK[1]);
    });
    RunTTFL("PRINT");
    expectReportFile(s.readFile("OUT.TXT"), "exchange", "tinytafel.txt");
}

} // namespace
