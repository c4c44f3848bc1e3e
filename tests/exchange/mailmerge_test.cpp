// The mail-merge export and listing on the GEDCOM test family: the columns the options
// choose, text fields a standard CSV reader reads back, couples on one line, the spouse
// step, and a file of that name from before kept on a refusal or a failure.
#include "exchange/mailmerge.h"

#include "base/msg.h"
#include "base/programentry.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "gedfix.h"
#include "support/filesave.h"
#include "output/frmQRKWUPgm.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "relations/workbuild.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/workfile.h"
#include "support/reportfix.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace kv;
using namespace kvtest;

const char* const AllOptions[] = {"00MM", "01MM", "02MM", "03MM", "04MM", "05MM",
                                  "06MM", "07MM", "08MM", "09MM", "10MM", "11MM"};

class MailSession : public ExportSession {
  public:
    MailSession() { msgs().log.clear(); }
    // Only the options given are on.
    void only(const std::vector<std::string>& onOptions) {
        for (const char* o : AllOptions) {
            bool want = false;
            for (const std::string& w : onOptions)
                want = want || w == o;
            setOption("MMEX", o, want ? 1 : 2);
        }
    }
    // Runs the export from the utility form as a user does: the answers before the file
    // dialog, the file name typed, the answers after it.
    void run(const std::vector<std::string>& before, const std::vector<std::string>& after = {"\r"},
             const std::string& name = "PEOPLE") {
        UtilityCode = "MLMG";
        ReportCode = "MMEX";
        callProgramEntry("MLMG", "INIT");
        ASSERT_TRUE(frmQRKWUPgm.Loaded());
        for (const std::string& r : before)
            reply(r);
        headless::expectModal("frmQRKWFile", [name](Form&) {
            frmQRKWFile->txtFileName.setText("");
            headless::type(frmQRKWFile->txtFileName, name);
            headless::click(frmQRKWFile->cmdButton[0]);
        });
        for (const std::string& r : after)
            reply(r);
        headless::click(frmQRKWUPgm->CMDButton[2]);
    }
    void setGiven(int id, const std::string& given) {
        OpenFamilyFile("WRITE");
        GetNameRec(id);
        PersonBuf.Given = padTo(given, 30);
        EXPECT_TRUE(PutNameRec());
        CloseFamilyFile();
    }
};

// The rows of a CSV file as Python's csv module reads them, fields joined by "|".
std::vector<std::string> csvRows(const std::string& native) {
    const std::string cmd = "python3 -c \"import csv,sys\n"
                            "for r in csv.reader(open(sys.argv[1], newline='', encoding='cp1252')):"
                            " print(len(r), '|'.join(r))\" '" +
                            native + "'";
    std::vector<std::string> rows;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return rows;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        std::string s = buf;
        if (!s.empty() && s.back() == '\n') s.pop_back();
        rows.push_back(s);
    }
    pclose(p);
    return rows;
}

bool pythonInstalled() {
    return std::system("python3 -c 'import csv' >/dev/null 2>&1") == 0;
}

TEST(MailMerge, TheOptionsChooseTheColumns) {
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> lines; // the first lines of the file
    } cases[] = {
        {{"00MM"}, {"\"ID\",\"Surname\",\"GivenNames\"", "1,\"Smith\",\"John Henry\""}},
        {{"00MM", "10MM", "08MM"},
         {"\"ID\",\"Surname\",\"GivenNames\",\"Sex\"", "1,\"Smith\",\"John Henry\",\"M\""}},
        {{"01MM", "02MM", "03MM"}, {"1,0,0,2,\"Smith\",\"John Henry\",19500305,20100000,19740601"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.front() + " " + std::to_string(c.options.size()));
        MailSession s;
        s.only(c.options);
        s.run({"1"});
        const std::vector<std::string> got = s.lines("PEOPLE.CSV");
        ASSERT_GE(got.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(got[i], c.lines[i]);
        EXPECT_TRUE(s.wasShown("MLMGM006"));
    }

    // With "10MM" an empty text is two quotation marks.
    MailSession s;
    s.only({"10MM", "04MM"});
    s.run({"1"});
    EXPECT_EQ(s.lines("PEOPLE.CSV")[1], "2,\"M\xFCller\",\"Mary\",\"Bremen\",\"\"");
}

TEST(MailMerge, QuotesAreDoubledAndEveryRowHasTheHeaderColumns) {
    if (!pythonInstalled()) GTEST_SKIP() << "python3 is not installed";
    MailSession s;
    s.setGiven(Ann, "Ann \"Annie\", Jr");
    setOption("MMEX", "04MM", 1);
    setOption("MMEX", "08MM", 1);
    setOption("MMEX", "01MM", 1);
    s.run({"N", "1"});
    const std::vector<std::string> rows = csvRows(s.start() + "/PEOPLE.CSV");
    ASSERT_GT(rows.size(), 3u);
    const std::string width = rows[0].substr(0, rows[0].find(' '));
    for (const std::string& r : rows)
        EXPECT_EQ(r.substr(0, r.find(' ')), width) << r;
    bool annFound = false;
    for (const std::string& r : rows)
        if (r.find("|Ann \"Annie\", Jr|") != std::string::npos) annFound = true;
    EXPECT_TRUE(annFound);
    // Short addresses: six names and six fields.
    EXPECT_NE(rows[0].find("|Phone|Address1|Address2|City|State|PostalCode"), std::string::npos);
    EXPECT_EQ(rows[0].find("Country"), std::string::npos);
}

TEST(MailMerge, ACoupleIsOneLineAndTheSpouseStepAddsTheWife) {
    MailSession s;
    addMarriage(Rene, Dora, 1944);
    s.only({"07MM", "11MM"});
    // Only René selected: the spouse step adds Dora.
    SelFlags.assign(Gus + 1, 0);
    SelFlags[Rene] = 1;
    SelCount = 1;
    s.run({"Y", "N", "\r", "1"});
    EXPECT_TRUE(s.wasShown("MLMGM014"));
    EXPECT_EQ(MsgValues.Nvar1, 1);
    EXPECT_EQ(SelFlags[Dora], 1);
    EXPECT_EQ(s.lines("PEOPLE.CSV"),
              (std::vector<std::string>{"6,\"Mr. and Mrs.\",\"Dubois\",\"Ren\xE9\",\"Dora\""}));
}

TEST(MailMerge, AFileFromBeforeIsKeptOnARefusalOrAFailedWrite) {
    MailSession s;
    s.writeFile("PEOPLE.CSV", "old\r\n");
    s.only({"00MM"});
    // A refusal at XXXXM002.
    s.run({"1"}, {"N"});
    EXPECT_TRUE(s.wasShown("XXXXM002"));
    EXPECT_EQ(s.readFile("PEOPLE.CSV"), "old\r\n");

    // A failed write: the old file stays and nothing is left beside it.
    s.takeShown();
    const std::vector<int> selection = SelFlags;
    injectWriteFault(3, 61);
    s.run({"N", "1"}, {"Y", "\r"});
    injectWriteFault(0, 0);
    EXPECT_TRUE(s.wasShown("MLMGM009"));
    EXPECT_EQ(s.readFile("PEOPLE.CSV"), "old\r\n");
    EXPECT_FALSE(s.exists("PEOPLE.CSV.NEW"));
    EXPECT_EQ(SelFlags, selection);

    // Replaced after a yes.
    s.run({"N", "1"}, {"Y", "\r"});
    EXPECT_EQ(s.lines("PEOPLE.CSV")[0], "\"ID\",\"Surname\",\"GivenNames\"");
}

TEST(MailMerge, AnErrorBeforeWritingLeavesTheSelection) {
    MailSession s;
    const std::vector<int> selection = SelFlags;
    const int count = SelCount;
    // A folder where the file beside the chosen one would go: the open fails.
    std::filesystem::create_directory(s.start() + "/PEOPLE.CSV.NEW");
    s.run({"N", "1"}, {"\r"});
    EXPECT_TRUE(s.wasShown("XXXXM030"));
    EXPECT_FALSE(s.wasShown("MLMGM006"));
    EXPECT_FALSE(s.exists("PEOPLE.CSV"));
    EXPECT_EQ(SelFlags, selection);
    EXPECT_EQ(SelCount, count);
}

TEST(MailMerge, AQuietReadOfAnEmptyFileEnds) {
    MailSession s;
    s.writeFile("MAILMERG.CSV", "");
    MailMergeName = "MAILMERG.CSV";
    s.reply("\r");
    OpenMailMergeFile("READQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.shown(), std::vector<std::string>{"MLMGM007"});
}

TEST(MailMerge, TheListingBreaksLongLinesIntoIndentedPieces) {
    const struct {
        std::string line;
        std::vector<std::string> pieces;
    } cases[] = {
        {"0123456789", {"0123456789"}},
        {"0123456789A", {"0123456789", "    A"}},
        {"0123456789 B   ", {"0123456789", "    B"}},
        {"0123456789abcdefghij", {"0123456789", "    abcdef", "    ghij"}},
        {"   ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mailMergePieces(c.line, 10), c.pieces) << c.line;
}

} // namespace

namespace {

TEST(MailMerge, TheRelationshipColumnNamesTheBasePersonsRelatives) {
    MailSession s;
    WorkHeader.MaxGL = 20;
    WorkHeader.MaxLevel = 20;
    WorkHeader.Options = 1;
    RWRKBuild(3, Ann, 0, 0); // Ann's relatives
    ASSERT_EQ(RetCode, -1);
    s.takeShown();
    s.only({"09MM"});
    s.run({"1"});
    const std::vector<std::string> lines = s.lines("PEOPLE.CSV");
    ASSERT_GE(lines.size(), 3u);
    // John is Ann's adoptive father, whom the work file leaves out by its rules.
    EXPECT_EQ(lines[0], "1,\"Smith\",\"John Henry\",");
    EXPECT_EQ(lines[1], "2,\"M\xFCller\",\"Mary\",\"Mother\"");
    EXPECT_EQ(lines[2], "3,\"Smith\",\"Ann\",");
    EXPECT_EQ(lines[3], "4,\"Smith\",\"Bob\",\"Brother\"");
}

} // namespace

TEST(KilledSave, MailMergeExportLeavesTheOldFileOrTheNewOne) {
    MailSession s;
    kvtest::checkFileSave(s, {"mail-merge file", "PEOPLE.CSV", [&s](int v) {
                                  s.takeShown();
                                  s.only(v ? std::vector<std::string>{"00MM", "01MM"}
                                           : std::vector<std::string>{"00MM"});
                                  std::vector<std::string> after;
                                  if (s.exists("PEOPLE.CSV")) after.push_back("Y");
                                  after.insert(after.end(), {"\r", "\r"});
                                  s.run({"N", "1"}, after);
                                  if (s.wasShown("XXXXM080")) return kvtest::Other;
                                  return s.wasShown("MLMGM006") ? kvtest::Saved : kvtest::Failed;
                              }});
}
