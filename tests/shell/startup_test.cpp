// Start-up on the shipped files and on fixture folders made from them: the fallback names of
// the family and printer definition files, the built-in setups, the failures that end the
// program, and the getting-started offer when the family file is not valid.
#include "base/config.h"
#include "base/helppages.h"
#include "base/state.h"
#include "main/mnuQRKWMain.h"
#include "main/startup.h"
#include "output/printerstore.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/text.h"
#include "store/familyfile.h"
#include "store/setupstore.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

using namespace kv;

namespace {

const char* const EnvVars[] = {"QRKCONFG", "QRKFILES", "QRKPRINT", "QRKLANG", "QRKDATE"};

class Startup : public ::testing::Test {
  public:
    void SetUp() override {
        for (const char* v : EnvVars)
            unsetenv(v);
        opened.clear();
        opens.clear();
        setDocumentOpener([this](const std::string& d) {
            opened.push_back(d);
            return true;
        });
        setOpenHook([this](const std::string& native, OpenMode) {
            opens.push_back(std::filesystem::path(native).filename().string());
        });
    }
    void TearDown() override {
        for (const char* v : EnvVars)
            unsetenv(v);
        setOpenHook(nullptr);
    }

    // The files of one extension that were opened, a file opened several times in a row
    // counted once (a test of existence, then the read).
    std::vector<std::string> tried(const std::string& ext) const {
        std::vector<std::string> out;
        for (const std::string& n : opens)
            if (n.size() >= ext.size() && ucase(n.substr(n.size() - ext.size())) == ext &&
                (out.empty() || out.back() != n))
                out.push_back(n);
        return out;
    }
    void patch(const std::string& name, size_t off, char byte) {
        std::string b = s.readFile(name);
        ASSERT_GT(b.size(), off);
        b[off] = byte;
        s.writeFile(name, b);
    }
    void remove(const std::string& name) { std::remove((s.start() + "/" + name).c_str()); }
    const ShownMessage* plainBox() const {
        for (const ShownMessage& m : kv::scriptedMessages().log)
            if (m.plainBox) return &m;
        return nullptr;
    }

    // A fresh start folder for the next case of a table.
    void renew() {
        TearDown();
        session_.reset();
        session_.emplace(true);
        SetUp();
    }

    std::optional<kvtest::Session> session_{std::in_place, true};
    kvtest::Session& s = *session_;
    std::vector<std::string> opened, opens;
};

TEST_F(Startup, WithoutAnyFamilyDefinitionFileTheBuiltInSetupIsUsedAfterThreeNames) {
    remove("QRKFILES.FDF");
    s.reply("N");
    Main();
    EXPECT_EQ(tried(".FDF"),
              (std::vector<std::string>{"QRKFILES.FDF", "        .FDF", "QRKFILES.FDF"}));
    EXPECT_EQ(CurSetup.Name, "DEFAULT ");
    EXPECT_EQ(rtrim(CurSetup.Description), "QRK Default Values");
    ASSERT_TRUE(mnuQRKWMain.Loaded());
    EXPECT_EQ(mnuQRKWMain->MFSetup.Text(), "DEFAULT ");
    EXPECT_EQ(mnuQRKWMain->MFDesc.Text(), "QRK Default Values");
    EXPECT_EQ(plainBox(), nullptr);
}

TEST_F(Startup, AMissingFileNamedInTheEnvironmentFallsBackToTheConfiguredNameThenQRKFILES) {
    // A configuration naming FAMDEFS, which does not exist either.
    std::string cfg = s.readFile("QRKCONFG.CFG");
    ConfigRec rec = decodeConfigRec(cfg.substr(0, ConfigRecLen));
    rec.FilesName = "FAMDEFS ";
    s.writeFile("OTHER.CFG", encodeConfigRec(rec) + cfg.substr(ConfigRecLen));
    setenv("QRKCONFG", "OTHER", 1);
    setenv("QRKFILES", "MISSING", 1);
    s.reply("N");
    Main();
    // Names keep their blanks up to 8 characters; the blanks before the extension do not
    // reach the disk.
    EXPECT_EQ(tried(".FDF"),
              (std::vector<std::string>{"MISSING.FDF", "FAMDEFS.FDF", "QRKFILES.FDF"}));
    EXPECT_EQ(rtrim(CurSetup.Description), "Kinvault Default Family File");
    EXPECT_EQ(rtrim(SysState.PrevFilesName), "QRKFILES");
}

TEST_F(Startup, AFamilyDefinitionFileOfVersion2GivesTheBuiltInSetupWithoutOtherNames) {
    patch("QRKFILES.FDF", 3, '\x02');
    s.reply("N");
    Main();
    EXPECT_EQ(tried(".FDF"), std::vector<std::string>{"QRKFILES.FDF"});
    EXPECT_EQ(rtrim(CurSetup.Description), "QRK Default Values");
    EXPECT_EQ(SysState.SetupIndex, 1);
}

TEST_F(Startup, APrinterDefinitionFileWhoseStatusIsNot1GivesTheBuiltInPrinterSetup) {
    s.reply("N");
    Main();
    ASSERT_NE(rtrim(CurPrinter.Name), "QRKINIT") << "the shipped printer setups did not load";
    mnuQRKWMain.Unload();
    opens.clear();

    patch("QRKPRINT.PDF", 3, '\x00');
    s.reply("N");
    Main();
    EXPECT_EQ(tried(".PDF"), std::vector<std::string>{"QRKPRINT.PDF"});
    EXPECT_EQ(rtrim(CurPrinter.Name), "QRKINIT");
    EXPECT_EQ(rtrim(CurPrinter.Dest), "SCRN:");
    EXPECT_EQ(SysState.PrinterIndex, 1);
}

// Start-ups that end the program: the main menu never shows and no form is left.
TEST_F(Startup, FailuresBeforeTheMainMenuEndTheProgram) {
    struct Case {
        const char* name;
        std::function<void(Startup&)> make;
        std::vector<std::string> replies;
        std::string shownText; // a message that must have been shown (substring)
        std::string box;       // the plain box, empty for none
    };
    const std::vector<Case> cases = {
        {"no init file",
         [](Startup& t) { t.remove("QRKWINIT.DAT"); },
         {},
         "",
         "Error Code=53, Line=1"},
        {"no section SKEGTAB",
         [](Startup& t) {
             // Renamed in the section directory, so the section can no longer be found.
             std::string b = t.s.readFile("QRKWINIT.DAT");
             size_t at = b.find("\nSKEGTAB,");
             ASSERT_NE(at, std::string::npos);
             b.replace(at, 9, "\nSKEGTAX,");
             t.s.writeFile("QRKWINIT.DAT", b);
         },
         {"\r"},
         "Unable to Locate DATA for SKEGTAB...",
         ""},
        {"no message file",
         [](Startup& t) { t.remove("QRKMSGS.MDF"); },
         {"\x1b"},
         "Message XXXXM030 Not Found",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renew();
        c.make(*this);
        for (auto& r : c.replies)
            s.reply(r);
        Main();
        EXPECT_FALSE(mnuQRKWMain.Loaded());
        EXPECT_TRUE(Forms().empty());
        EXPECT_EQ(openCount(), 0);
        if (!c.shownText.empty()) {
            bool seen = false;
            for (const ShownMessage& m : kv::scriptedMessages().log)
                seen = seen || m.text.find(c.shownText) != std::string::npos;
            EXPECT_TRUE(seen) << c.shownText;
        }
        const ShownMessage* box = plainBox();
        EXPECT_EQ(box ? box->text : "", c.box);
    }
}

TEST_F(Startup, TheGettingStartedPageOpensOnlyOnTheYesKey) {
    struct Case {
        const char* reply;
        bool opens;
    };
    for (const Case& c : {Case{"Y", true}, Case{"y", true}, Case{"\r", false}, Case{"\x1b", false},
                          Case{"N", false}, Case{"Q", false}}) {
        SCOPED_TRACE(testing::PrintToString(c.reply));
        renew();
        s.reply(c.reply);
        Main();
        ASSERT_TRUE(mnuQRKWMain.Loaded());
        EXPECT_EQ(FamilyValid, 0);
        ASSERT_FALSE(s.shown().empty());
        EXPECT_EQ(s.shown().back(), "Would you like some help Getting Started?  (Y/N)");
        EXPECT_EQ(opened, c.opens
                              ? std::vector<std::string>{"QRKWIN-Help\\GETSTARTED\\Startup.html"}
                              : std::vector<std::string>{});
    }
}

TEST_F(Startup, AValidFamilyFileStartsWithoutAQuestion) {
    s.reply("N");
    Main();
    // Make the family file of the default setup, then start again.
    s.reply("N");
    s.reply("1");
    OpenFamilyFile("INIT");
    ASSERT_EQ(RetCode, -1);
    CloseFamilyFile();
    ASSERT_TRUE(mnuQRKWMain.Unload());
    kv::scriptedMessages().log.clear();

    Main();
    EXPECT_EQ(FamilyValid, -1);
    EXPECT_TRUE(mnuQRKWMain.Loaded());
    EXPECT_FALSE(s.wasShown(GettingStartedQuestion));
    EXPECT_TRUE(opened.empty());
}

TEST_F(Startup, TheRunStateIsSetForTheRestOfTheProgram) {
    s.reply("N");
    Main();
    EXPECT_EQ(BaseDir, s.startDir());
    EXPECT_EQ(SysState.Program, "QRKINIT ");
    EXPECT_EQ(MsgValues.PgmName, "QRKINIT ");
    EXPECT_EQ(SysState.FileSlots, 14);
    EXPECT_EQ(rtrim(FileNames[1]), "KINVAULT.NAM");
    EXPECT_EQ(HeightSample, "x\rx\rx\rx\rx\rx\rx\rx\rx\rx");
    EXPECT_EQ(openCount(), 0);
}

} // namespace
