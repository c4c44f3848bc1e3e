// The name index: key parts, the build and the sort engine (one segment, several segments,
// a count that is a multiple of the segment size), the sort work file's failures, and the
// index form's option editing.
#include "support/session.h"
#include "support/shipped.h"

#include "base/mainstate.h"
#include "base/state.h"
#include "forms/frmQRKWINDX.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "relations/indexbuild.h"
#include "relations/indexsort.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace kv;
using namespace kvtest;

namespace {

struct Person {
    std::string surname, given, sex;
    int year = 0, md = 0;
};

// A session with the shipped definitions and a family file of the given persons.
class IndexSession : public Session {
  public:
    explicit IndexSession(const std::vector<Person>& persons) : Session(true) {
        loadShippedDefinitions();
        useDefaultSetup();
        makeFamilyFile(*this);
        OpenFamilyFile("WRITE");
        EXPECT_EQ(RetCode, -1);
        for (const Person& p : persons) {
            EXPECT_TRUE(AppendNameRec());
            PersonBuf.Surname = padTo(p.surname, 20);
            PersonBuf.Given = padTo(p.given, 30);
            PersonBuf.Sex = padTo(p.sex, 1);
            PersonBuf.BirthYear = p.year;
            PersonBuf.BirthMD = p.md;
            EXPECT_TRUE(PutNameRec());
        }
        CloseFamilyFile();
        msgs().log.clear();
    }
};

// Sort fields by field number 1..9: position, descending, length; the id last.
void keys(std::vector<std::tuple<int, int, bool, int>> fields, int options = 0) {
    SortSpec.assign(10, 0);
    for (auto [field, position, descending, length] : fields)
        SortSpec[static_cast<size_t>(field)] = position * 256 + (descending ? 128 : 0) + length;
    SysState.IndexOptions = options;
    SysState.HusbandSurname = (options & 32) ? -1 : 0;
}

std::vector<int> builtOrder(Session& s) {
    s.reply(" "); // the index is built
    BuildIndex();
    EXPECT_EQ(RetCode, -1) << "the index was not written";
    OpenFamilyFile("READ");
    OpenIndexFile("READ");
    CloseFamilyFile();
    std::vector<int> out;
    for (size_t i = 1; i < OrderList.size() && OrderList[i] != 0; ++i)
        out.push_back(OrderList[i]);
    return out;
}

TEST(IndexKeys, PartsOfNamesAndDates) {
    Session s;
    SysState.IndexOptions = 0;
    EXPECT_EQ(NameSortKey("  ", 4, true), std::string("\xff   ", 4)) << "a blank name sorts last";
    EXPECT_EQ(NameSortKey("", 3, false), "   ") << "descending, the blanks become 255";
    EXPECT_EQ(NameSortKey(" Smith ", 8, true), " Smith  ") << "the text as given";
    SysState.IndexOptions = 2; // SNDX
    EXPECT_EQ(NameSortKey("Meyer", 4, true).size(), 4u);
    EXPECT_EQ(NameSortKey("Meyer", 4, true), NameSortKey("Meier", 4, true));
    SysState.IndexOptions = 0; // YMD
    EXPECT_EQ(DateSortKey(512, 1900, true), std::string("\x13\x00\x05\x0c", 4));
    EXPECT_EQ(DateSortKey(0, 0, true), std::string(4, '\xff')) << "an undated person last";
    EXPECT_LT(DateSortKey(0, 1900, true), DateSortKey(101, 1900, true))
        << "a year alone before the dated entries of that year";
    SysState.IndexOptions = 4 * 5; // Y
    EXPECT_EQ(DateSortKey(512, 1900, true), std::string("\x13\x00", 2));
}

TEST(IndexKeys, SortSeqTableHasASlotForEveryCharacter) {
    Session s(true);
    loadShippedDefinitions();
    SortSeqTable("BUILD");
    ASSERT_EQ(SortSeqCodes.size(), 256u);
    std::string e = "\xe9t\xe9", E = "ETE", plain = "ete";
    SortSeqTable("TRAN", &e, 3);
    SortSeqTable("TRAN", &E, 3);
    SortSeqTable("TRAN", &plain, 3);
    EXPECT_EQ(e, plain) << "an accented letter sorts with its base letter";
    EXPECT_EQ(E, plain) << "case is ignored";
    std::string a = "Eva", b = "\xc9te";
    SortSeqTable("TRAN", &a, 3);
    SortSeqTable("TRAN", &b, 3);
    EXPECT_LT(b, a) << "\xc9te sorts as ETE, before EVA";
    std::string odd = "O'Neil";
    SortSeqTable("TRAN", &odd, 6);
    EXPECT_EQ(odd, std::string("ONEIL\0", 6)) << "unlisted characters close up, zeros fill";
}

TEST(IndexBuild, OrdersBySurnameGivenBirthThenId) {
    IndexSession s({{"Smith", "John", "M", 1900, 101},
                    {"", "Anna", "F", 1890, 101},
                    {"Adams", "Zoe", "F", 1950, 101},
                    {"Smith", "John", "M", 1880, 101},
                    {"Smith", "Amy", "F", 0, 0},
                    {"Smith", "Amy", "F", 1900, 0},
                    {"Smith", "John", "M", 1880, 101}});
    keys({{1, 1, false, 10}, {2, 2, false, 15}, {3, 3, false, 4}, {9, 4, false, 2}});
    EXPECT_EQ(builtOrder(s), (std::vector<int>{3, 6, 5, 4, 7, 1, 2}))
        << "blank surname last, undated last, ties by id";
    keys({{1, 1, true, 10}, {2, 2, false, 15}, {3, 3, false, 4}, {9, 4, false, 2}});
    s.reply("Y"); // replace the index
    EXPECT_EQ(builtOrder(s), (std::vector<int>{6, 5, 4, 7, 1, 3, 2}))
        << "descending surnames, the blank one still last";
    EXPECT_TRUE(s.wasShown("INDXM003"));
}

// Given names take their key as stored: a leading blank sorts before any letter.
TEST(IndexBuild, GivenNamesKeepTheirLeadingBlanks) {
    IndexSession s({{"Smith", "Amy", "F", 0, 0}, {"Smith", " Zed", "M", 0, 0}});
    keys({{2, 1, false, 10}, {9, 2, false, 2}});
    EXPECT_EQ(builtOrder(s), (std::vector<int>{2, 1}));
}

// The husband's-surname option of the index form, whatever the shared flag says when the
// index is built (the name list clears it), is what the header records and readers take.
TEST(IndexBuild, TheHeaderRecordsTheMarriedNameSettingOfTheSort) {
    IndexSession s({{"Zeta", "Anna", "F", 1900, 101}, {"Able", "Bob", "M", 1890, 101}});
    for (int options : {32, 0}) {
        SCOPED_TRACE(options);
        keys({{1, 1, false, 10}, {9, 2, false, 2}}, options);
        SysState.HusbandSurname = options ? 0 : -1; // left by the name list or by SURH
        if (options == 0) s.reply("Y"); // replace the index
        builtOrder(s);
        EXPECT_EQ(SysState.HusbandSurname, options ? -1 : 0);
    }
}

// Names from a fixed generator, so that many persons need several segments.
std::vector<Person> many(int n) {
    std::vector<Person> out;
    unsigned x = 12345;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        std::string sur(6, 'a');
        for (char& c : sur) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>('A' + (x >> 16) % 4);
        }
        out.push_back({sur, "G", "M", 1800 + static_cast<int>((x >> 8) % 200), 101});
    }
    return out;
}

TEST(IndexBuild, SeveralSegmentsMergeIntoOneOrder) {
    // Keys of 35 + 35 + 2 bytes: segments of 500000 / 82 = 6098 keys.
    const int k = 35 + 35 + 2;
    const int s = indexSegmentSize(1000000, k);
    ASSERT_EQ(s, 6098);
    for (int n : {s + 137, 2 * s}) {
        SCOPED_TRACE(n);
        IndexSession session(many(n));
        keys({{1, 1, false, 35}, {2, 2, false, 35}, {9, 3, false, 2}});
        const std::vector<int> order = builtOrder(session);
        ASSERT_EQ(static_cast<int>(order.size()), n);
        std::vector<Person> p = many(n);
        for (size_t i = 1; i < order.size(); ++i) {
            const Person &a = p[static_cast<size_t>(order[i - 1] - 1)],
                         &b = p[static_cast<size_t>(order[i] - 1)];
            ASSERT_TRUE(a.surname < b.surname ||
                        (a.surname == b.surname && order[i - 1] < order[i]))
                << "position " << i;
        }
        EXPECT_FALSE(fileExists(WorkPath + "$ORTWORK")) << "the sort work file is removed";
    }
}

TEST(IndexBuild, AFullDiskIsFoundBeforeAnyPersonIsRead) {
    IndexSession s(many(7000));
    keys({{1, 1, false, 35}, {2, 2, false, 35}, {9, 3, false, 2}});
    // No work file can be made in either folder: nothing is read or written.
    setOpenHook([&](const std::string& native, OpenMode) {
        if (native.find("$ORTWORK") != std::string::npos) throw RunError(ErrPathFileAccess);
    });
    s.reply(" ");
    s.reply(" ");
    BuildIndex();
    setOpenHook(nullptr);
    EXPECT_EQ(RetCode, 0);
    EXPECT_TRUE(s.wasShown("XXXXM004"));
    EXPECT_FALSE(s.exists("KINVAULT.NDX"));
    // The disk fills while the work file is made: said before the first person.
    s.msgs().log.clear();
    injectWriteFault(1, ErrDiskFull);
    s.reply(" ");
    s.reply(" ");
    BuildIndex();
    EXPECT_TRUE(s.wasShown("INDXM008"));
    EXPECT_EQ(RetCode, -1) << "the temporary folder takes the work file";
}

TEST(IndexForm, TickingAndUntickingRenumbersTheKeys) {
    IndexSession s({{"Smith", "John", "M", 1900, 101}});
    frmQRKWINDX.Show();
    auto& f = *frmQRKWINDX;
    EXPECT_EQ(f.IFDate.Text(), "") << "no index yet";
    headless::click(f.CMDButton[0]); // Set Options
    ASSERT_TRUE(f.editing());
    auto positions = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < 9; ++i)
            out.push_back(f.SFSeq[i].Caption());
        return out;
    };
    EXPECT_EQ(positions(), (std::vector<std::string>{"1", "2", "3", "", "", "", "", "", "4"}));
    headless::click(f.SFSeq[1]); // untick the given names
    EXPECT_EQ(positions(), (std::vector<std::string>{"1", "", "2", "", "", "", "", "", "3"}));
    headless::click(f.SFSeq[7]); // tick the sex code
    EXPECT_EQ(positions(), (std::vector<std::string>{"1", "", "2", "", "", "", "", "3", "4"}));
    headless::type(f.SFOrd[0], "x");
    EXPECT_EQ(f.SFOrd[0].Text(), "A") << "only A or D";
    headless::click(f.CMDButton[2]); // Cancel
    EXPECT_EQ(positions(), (std::vector<std::string>{"1", "2", "3", "", "", "", "", "", "4"}));
    s.reply(" ");
    headless::click(f.CMDButton[1]); // Create
    EXPECT_TRUE(s.wasShown("INDXM003"));
    EXPECT_NE(f.IFDate.Text(), "");
    EXPECT_EQ(f.IFFlag.Text(), "=");
    headless::click(f.CMDButton[3]);
    EXPECT_FALSE(frmQRKWINDX.Loaded());
}

} // namespace
