// GEDCOM runs with their files held in memory: the same bytes as runs without, and a
// failure when they are written back puts the family file back (cancels and failures during
// the passes are in import_test.cpp).
#include "gedfix.h"
#include "support/filesave.h"
#include "importfix.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <fstream>
#include <sstream>

using namespace kv;
using kvtest::ImportFix;

namespace {

std::string nativeBytes(const std::string& path) {
    std::ifstream in(nativePath(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string datasets() {
    return nativeBytes(setupFilePath(1)) + "|" + nativeBytes(setupFilePath(2)) + "|" +
           nativeBytes(setupFilePath(3));
}

const char* const SmallFile =
    "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 1900\n"
    "2 PLAC Boston\n1 NOTE A long note\n2 CONT on two lines\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Paul /Smith/\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1925\n0 TRLR\n";

} // namespace

TEST(GedcomBuffers, ExportAndImportWriteTheBytesOfARunWithoutBuffers) {
    kvtest::ExportSession s;
    setStampClock([] { return DayStamp{2026, 1229, 1200}; });
    std::string exported[2], imported[2];
    for (int held = 0; held <= 1; ++held) {
        SCOPED_TRACE(held ? "with buffers" : "without buffers");
        allowFileBuffers(held == 1);
        if (s.exists("RUN.GED")) killFile(s.startDir() + "RUN.GED");
        s.exportAs(1, "1", false, "RUN");
        exported[held] = s.readFile("RUN.GED");
        ASSERT_FALSE(exported[held].empty());
    }
    EXPECT_EQ(exported[1], exported[0]);
    for (int held = 0; held <= 1; ++held) {
        allowFileBuffers(held == 1);
        kvtest::freshFamilyFile(s, true, true);
        kvtest::runImport(s, "RUN.GED", "", {"1", "Y", "\r"});
        imported[held] = datasets();
    }
    EXPECT_EQ(imported[1], imported[0]);
    EXPECT_GT(imported[1].size(), 1000u);
}

TEST_F(ImportFix, AFailedWriteBackAtTheEndPutsTheFamilyFileBack) {
    newFamilyFile();
    import("SMALL.GED", SmallFile, {"1", "Y", "N", "\r"});
    const std::string before = datasets();
    s.msgs().log.clear();
    // No line of the file is skipped, so nothing is written to disk during the link passes:
    // the first write after the last of them began is the write-back.
    bool armed = false;
    setChangeHook([this, &armed] {
        if (!armed && !s.msgs().log.empty() && s.msgs().log.back().code == "GDCMM035") {
            armed = true;
            injectWriteFault(1, ErrDiskFull);
        }
    });
    import("SMALL.GED", "", {"\r", "1", "Y", "N", "\r", "\r"});
    setChangeHook(nullptr);
    EXPECT_TRUE(s.wasShown("XXXXM030"));
    EXPECT_TRUE(s.wasShown("GDCMM075"));
    EXPECT_FALSE(s.wasShown("GDCMM036"));
    EXPECT_EQ(datasets(), before);
    EXPECT_FALSE(s.exists("KINVAULT.NAM$G"));
}

TEST(GedcomBuffers, AFailedWriteBackOfTheExportKeepsTheEarlierFile) {
    kvtest::ExportSession s;
    s.writeFile("FAMILY.GED", "earlier");
    // The records are written to memory: the first write on disk after they began is the
    // file's write-back.
    bool armed = false;
    setChangeHook([&s, &armed] {
        if (!armed && s.wasShown("GDCMM008")) {
            armed = true;
            injectWriteFault(1, ErrDiskFull);
        }
    });
    s.exportAs(1, "1", false, "FAMILY", {"Y", "\r", "\r"});
    setChangeHook(nullptr);
    EXPECT_TRUE(armed);
    EXPECT_TRUE(s.wasShown("GDCMM042"));
    EXPECT_FALSE(s.wasShown("GDCMM009"));
    EXPECT_EQ(s.readFile("FAMILY.GED"), "earlier");
    EXPECT_FALSE(s.exists("FAMILY.GED$"));
}

TEST(KilledSave, GedcomExportLeavesTheOldFileOrTheNewOne) {
    kvtest::ExportSession s;
    kvtest::checkFileSave(s, {"GEDCOM export", "FAMILY.GED", [&s](int v) {
                                  s.takeShown();
                                  std::vector<std::string> later;
                                  if (s.exists("FAMILY.GED")) later.push_back("Y");
                                  later.insert(later.end(), {"\r", "\r", "\r"});
                                  s.exportAs(v ? 5 : 1, "1", false, "FAMILY", later);
                                  if (s.wasShown("XXXXM080")) return kvtest::Other;
                                  return s.wasShown("GDCMM009") ? kvtest::Saved : kvtest::Failed;
                              }});
}
