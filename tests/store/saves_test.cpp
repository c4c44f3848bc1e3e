// Saves that a kill cannot cut in half: the setup editor's Save of the family definition
// file, INIT of a family file, the select file and the name index, each killed before every
// change it makes on disk; the next load or open must find the old state or the new one,
// never a third.
#include "derivedfix.h"
#include "storefix.h"

#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWMsgD.h"
#include "forms/frmQRKWFFDF.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/openfdf.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "support/filesave.h"
#include "support/killtest.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kv;

namespace {

std::vector<std::string> setupNames() {
    std::vector<std::string> out;
    for (int n = 1; n <= SetupSlots; ++n)
        out.push_back(rtrim(SetupRecs[static_cast<size_t>(n)].Name));
    return out;
}

} // namespace

TEST(KilledSave, SetupEditorSaveLeavesTheOldOrTheNewDefinitionFile) {
    kvtest::StoreSession s;
    const std::string old = s.readFile("QRKFILES.FDF");
    std::string saved;
    auto prepare = [&] {
        s.writeFile("QRKFILES.FDF", old);
        std::remove((s.start() + "/QRKFILES.FDF$").c_str());
        OpenFdfFile("INITQ");
        ASSERT_EQ(RetCode, -1);
    };
    auto save = [] {
        kv::frmQRKWFFDF.Show();
        forms::frmQRKWFFDF& f = *kv::frmQRKWFFDF.get();
        headless::expectModal("frmQRKWMsgD", [](Form&) {
            headless::type("ADAMS");
            headless::pressKey(vbKeyReturn);
        });
        headless::click(f.cmdADD);
        headless::expectModal("frmQRKWFile",
                              [](Form&) { headless::click(frmQRKWFile.get()->cmdButton[0]); });
        scriptedMessages().replies.push_back("Y");
        headless::click(f.cmdSAVE);
        if (RetCode != -1) throw std::runtime_error("not saved");
    };
    kvtest::killAtEveryChange(prepare, save, [&](int n, bool finished) {
        const std::string now = s.readFile("QRKFILES.FDF");
        if (n == 0) saved = now;
        EXPECT_TRUE(now == old || now == saved) << "a third state at change " << n;
        if (finished) {
            EXPECT_EQ(now, saved);
        }
        // The next start loads what is there.
        OpenFdfFile("INITQ");
        ASSERT_EQ(RetCode, -1) << n;
        EXPECT_EQ(setupNames(), now == saved ? (std::vector<std::string>{"ADAMS", "DEFAULT"})
                                             : std::vector<std::string>{"DEFAULT"})
            << n;
    });
    EXPECT_NE(saved, old);
}

TEST(KilledSave, InitLeavesTheWholeOldSetOrTheWholeNewSet) {
    kvtest::StoreSession s;
    s.useDefaultSetup();
    s.makeFamily();
    OpenFamilyFile("WRITE");
    EXPECT_TRUE(AppendNameRec());
    EXPECT_TRUE(PutNameRec());
    CloseFamilyFile();
    const char* const sets[] = {"KINVAULT.NAM", "KINVAULT.ADR", "KINVAULT.OTH"};
    std::vector<std::string> old, made;
    for (const char* f : sets)
        old.push_back(s.readFile(f));
    kvtest::setStampLater();
    auto onDisk = [&] {
        std::vector<std::string> now;
        for (const char* f : sets)
            now.push_back(s.exists(f) ? s.readFile(f) : "missing");
        return now;
    };
    auto prepare = [&] {
        for (size_t i = 0; i < 3; ++i) {
            s.writeFile(sets[i], old[i]);
            std::remove((s.start() + "/" + sets[i] + "$").c_str());
        }
        std::remove((s.start() + "/KINVAULT.NAM.JNL").c_str());
        std::remove((s.start() + "/KINVAULT.NAM.JNL$").c_str());
    };
    auto init = [] {
        for (const char* r : {"Y", "Y", "Y", "Y", "N", "Y", "2", "Y"})
            scriptedMessages().replies.push_back(r);
        OpenFamilyFile("INIT");
        if (RetCode != -1) throw std::runtime_error("not made");
        CloseFamilyFile();
    };
    const int changes = kvtest::killAtEveryChange(prepare, init, [&](int n, bool) {
        // The next open settles the set, asks nothing and finds one whole set.
        OpenFamilyFile("READQ");
        EXPECT_EQ(RetCode, -1) << n;
        CloseFamilyFile();
        const auto now = onDisk();
        if (n == 0) made = now;
        EXPECT_TRUE(now == old || now == made) << "a mixed set at change " << n;
        for (const char* f : sets)
            EXPECT_FALSE(s.exists(std::string(f) + "$")) << f << " at change " << n;
        EXPECT_FALSE(s.exists("KINVAULT.NAM.JNL")) << n;
        EXPECT_TRUE(s.msgs().unexpected.empty()) << "asked at change " << n;
        s.msgs().unexpected.clear();
    });
    // Made, written, journal made, written and renamed, three renames, journal removed.
    EXPECT_GE(changes, 10);
    EXPECT_NE(made, old);
    EXPECT_EQ(made[1].size(), 152u);
}

TEST(KilledSave, SelectFileAndIndexLeaveTheOldFileOrTheNewOne) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 5);
    CloseFamilyFile();
    setSelectLocator([](const std::string&, const std::string&) {
        FileNames[10] = padTo("CHOSEN.SEL", 12);
        return true;
    });
    kvtest::checkFileSave(s, {"select file", "CHOSEN.SEL", [&s](int v) {
                                  OpenFamilyFile("VLDT");
                                  if (s.exists("CHOSEN.SEL")) s.reply("Y");
                                  s.reply("\x1b");
                                  WriteSelectFile(v ? std::vector<int>{0, 2, 3, 5}
                                                    : std::vector<int>{0, 1},
                                                  v ? 3 : 1, 1);
                                  return RetCode == -1 ? kvtest::Saved : kvtest::Failed;
                              }});
    kvtest::checkFileSave(s, {"name index", "KINVAULT.NDX", [&s](int v) {
                                  OpenFamilyFile("VLDT");
                                  SortSpec.assign(10, 0);
                                  SortSpec[1] = 1 * 256 + 10;
                                  BuildIndexKeys();
                                  OrderList = v ? std::vector<int>{0, 5, 4, 3, 2, 1}
                                                : std::vector<int>{0, 1, 2, 3, 4, 5};
                                  if (s.exists("KINVAULT.NDX")) s.reply("Y");
                                  s.reply("\x1b");
                                  OpenIndexFile("CREATE");
                                  const int end = RetCode == -1 ? kvtest::Saved : kvtest::Failed;
                                  CloseFamilyFile();
                                  return end;
                              }});
}
