// The file layer: classic paths on the two drives, names found without regard to case,
// opens by kind, byte positions, sequential fields and the classic error numbers.
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "support/session.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RunError& e) {
        return e.Number;
    }
    return 0;
}

} // namespace

TEST(Files, DrivesAndFolders) {
    kvtest::Session s;
    EXPECT_EQ(curDir(), "C:\\start");
    EXPECT_EQ(curDrive(), 'C');
    EXPECT_EQ(curDir('Z').substr(0, 3), "Z:\\");
    EXPECT_EQ(fullPath("a\\..\\b\\c.txt"), "C:\\start\\b\\c.txt");
    EXPECT_EQ(fullPath("C:\\"), "C:\\");
    EXPECT_EQ(nativePath("C:\\start\\x"), s.start() + "/x");
    EXPECT_EQ(classicPath("/etc/hosts"), "Z:\\etc\\hosts");
    EXPECT_EQ(errorOf([] { chDrive('Q'); }), ErrDeviceUnavailable);
    EXPECT_EQ(errorOf([] { chDir("nowhere"); }), ErrPathNotFound);
    mkDir("Sub");
    EXPECT_EQ(errorOf([] { mkDir("Sub"); }), ErrPathFileAccess);
    chDir("sub");
    EXPECT_EQ(curDir(), "C:\\start\\Sub");
    chDir("\\");
    EXPECT_EQ(curDir(), "C:\\");
}

TEST(Files, ExistingNamesAreFoundWithoutRegardToCase) {
    kvtest::Session s;
    s.writeFile("QRKWIN-Help/GetStarted.html", "x");
    EXPECT_TRUE(fileExists("QRKWIN-HELP\\GETSTARTED.HTML"));
    EXPECT_EQ(nativePath("qrkwin-help\\getstarted.html"),
              s.start() + "/QRKWIN-Help/GetStarted.html");
    // A new file keeps the name as given.
    int fn = freeFile();
    openFile("New.Dat", OpenMode::Output, fn);
    closeFile(fn);
    EXPECT_TRUE(s.exists("New.Dat"));
}

TEST(Files, BlankPaddedNamesMeanTheTidyFile) {
    kvtest::Session s;
    s.writeFile("ABC.FDF", "x");
    EXPECT_TRUE(fileExists("ABC     .FDF"));
    int fn = freeFile();
    openFile("NEW  .PDF", OpenMode::Output, fn);
    closeFile(fn);
    EXPECT_TRUE(s.exists("NEW.PDF"));
    EXPECT_FALSE(s.exists("NEW  .PDF"));
}

TEST(Files, BinaryPositionsAndExactReads) {
    kvtest::Session s;
    int fn = freeFile();
    openFile("b.bin", OpenMode::Binary, fn);
    putBytes(fn, 1, "ABCDEF");
    putBytes(fn, 3, "xy");
    EXPECT_EQ(getBytes(fn, 1, 6), "ABxyEF");
    EXPECT_EQ(seekPos(fn), 7);
    EXPECT_TRUE(eof(fn));
    EXPECT_EQ(getBytes(fn, 5, 4), std::string("EF\0\0", 4));
    EXPECT_EQ(errorOf([&] { getBytesExact(fn, 5, 4); }), ErrInputPastEnd);
    EXPECT_EQ(lof(fn), 6);
    EXPECT_EQ(errorOf([&] { openFile("other", OpenMode::Binary, fn); }), ErrFileAlreadyOpen);
    closeAll();
    EXPECT_EQ(openCount(), 0);
}

TEST(Files, SequentialFieldsAndLines) {
    kvtest::Session s;
    s.writeFile("seq.txt", "3\r\n FILES , 120\r\n\"A, quoted\",  7 \nlast line\n");
    int fn = freeFile();
    openFile("seq.txt", OpenMode::Input, fn);
    EXPECT_EQ(inputNumber(fn), 3);
    EXPECT_EQ(inputField(fn), "FILES");
    EXPECT_EQ(inputNumber(fn), 120);
    EXPECT_EQ(inputField(fn), "A, quoted");
    EXPECT_EQ(inputField(fn), "7");
    EXPECT_EQ(lineInput(fn), "last line");
    EXPECT_TRUE(eof(fn));
    EXPECT_EQ(errorOf([&] { lineInput(fn); }), ErrInputPastEnd);
    EXPECT_EQ(errorOf([&] { putBytes(fn, 1, "x"); }), ErrBadFileMode);
    closeFile(fn);
    openFile("out.txt", OpenMode::Output, fn);
    printText(fn, "one");
    printText(fn, "two", false);
    closeFile(fn);
    EXPECT_EQ(s.readFile("out.txt"), "one\r\ntwo");
}

TEST(Files, ErrorNumbers) {
    kvtest::Session s;
    struct Case {
        const char* name;
        std::function<void()> op;
        int err;
    } cases[] = {
        {"missing input", [] { openFile("none.txt", OpenMode::Input, 1); }, ErrFileNotFound},
        {"missing folder", [] { openFile("no\\x.txt", OpenMode::Output, 1); }, ErrPathNotFound},
        {"bad number", [] { openFile("x.txt", OpenMode::Output, 0); }, ErrBadFileNameOrNumber},
        {"empty name", [] { openFile("  ", OpenMode::Output, 1); }, ErrBadFileNameOrNumber},
        {"kill missing", [] { killFile("none.txt"); }, ErrFileNotFound},
        {"read closed", [] { getBytes(9, 1, 1); }, ErrBadFileNameOrNumber},
        {"bad record",
         [] {
             openFile("r.dat", OpenMode::Random, 2, Access::ReadWrite, 10);
             getRecord(2, 0);
         },
         ErrBadRecordNumber},
    };
    for (auto& c : cases) {
        EXPECT_EQ(errorOf(c.op), c.err) << c.name;
        closeAll();
    }
    s.writeFile("a", "1");
    s.writeFile("b", "2");
    EXPECT_EQ(errorOf([] { nameFile("a", "b"); }), ErrFileExists);
    EXPECT_EQ(errnoToErrNo(ENOSPC), ErrDiskFull);
    EXPECT_EQ(errnoToErrNo(EACCES), ErrPermissionDenied);
}

TEST(Files, InjectedWriteFault) {
    kvtest::Session s;
    int fn = freeFile();
    openFile("f.bin", OpenMode::Binary, fn);
    injectWriteFault(2, ErrDiskFull);
    putBytes(fn, 1, "a");
    EXPECT_EQ(errorOf([&] { putBytes(fn, 2, "b"); }), ErrDiskFull);
    putBytes(fn, 2, "c");
    EXPECT_EQ(getBytes(fn, 1, 2), "ac");
}

TEST(Files, ReplaceFileRenamesOverTheOldFile) {
    kvtest::Session s;
    s.writeFile("Old.Dat", "old");
    s.writeFile("new.dat$", "new");
    replaceFile("NEW.DAT$", "OLD.DAT");
    EXPECT_EQ(s.readFile("Old.Dat"), "new");
    EXPECT_FALSE(s.exists("new.dat$"));
    EXPECT_EQ(errorOf([] { replaceFile("missing", "Old.Dat"); }), ErrFileNotFound);
    // An open file is not replaced under its reader.
    s.writeFile("x$", "x");
    int fn = freeFile();
    openFile("Old.Dat", OpenMode::Input, fn);
    EXPECT_EQ(errorOf([] { replaceFile("x$", "Old.Dat"); }), ErrPathFileAccess);
    closeFile(fn);
    replaceFile("x$", "fresh");
    EXPECT_EQ(s.readFile("fresh"), "x");
}

TEST(Files, WriteBatchHoldsWritesUntilTheJournalCarriesThemOut) {
    kvtest::Session s;
    s.writeFile("a.dat", "aaaa");
    s.writeFile("b.dat", "bbbb");
    int a = freeFile();
    openFile("a.dat", OpenMode::Binary, a);
    int b = freeFile();
    openFile("b.dat", OpenMode::Binary, b);
    beginWriteBatch({"a.dat", "b.dat"});
    putBytes(a, 2, "XY");
    putBytes(b, 4, "123456"); // past the end
    putBytes(a, 3, "Z");
    // Reads, lengths and the end test see the held writes; the disk does not.
    EXPECT_EQ(getBytes(a, 1, 4), "aXZa");
    EXPECT_EQ(lof(b), 9);
    EXPECT_EQ(getBytesExact(b, 1, 9), "bbb123456");
    EXPECT_EQ(s.readFile("a.dat"), "aaaa");
    commitWriteBatch("a.jnl");
    EXPECT_FALSE(writeBatchOpen());
    EXPECT_EQ(s.readFile("a.dat"), "aXZa");
    EXPECT_EQ(s.readFile("b.dat"), "bbb123456");
    EXPECT_FALSE(s.exists("a.jnl"));
    EXPECT_FALSE(s.exists("a.jnl$"));

    // A discarded batch writes nothing.
    beginWriteBatch({"a.dat"});
    putBytes(a, 1, "Q");
    discardWriteBatch();
    EXPECT_EQ(getBytes(a, 1, 1), "a");
    EXPECT_EQ(s.readFile("a.dat"), "aXZa");
}

namespace {

// The same writes to a file written directly and to a buffered copy of it.
void mixedWrites(int fn) {
    putBytes(fn, 10, "abc");
    putBytes(fn, 11, "XYZW");                  // over the last write
    putBytes(fn, 65530, std::string(20, 'k')); // across a block boundary
    putRecord(fn, 3, "rec");
    seekTo(fn, 70001);
    printText(fn, "line");
    putBytes(fn, 200001, "end"); // past the end, leaving a gap
}

// A file of the given bytes, open and buffered.
int bufferedFile(kvtest::Session& s, const std::string& name, const std::string& bytes) {
    s.writeFile(name, bytes);
    const int fn = freeFile();
    openFile(name, OpenMode::Binary, fn);
    bufferFile(fn);
    return fn;
}

} // namespace

TEST(Files, ABufferedFileIsWrittenBackAsDirectWritesWouldHaveLeftIt) {
    kvtest::Session s;
    std::string start(70000, '\0');
    for (size_t i = 0; i < start.size(); ++i)
        start[i] = static_cast<char>('a' + i % 26);
    s.writeFile("plain.dat", start);
    s.writeFile("held.dat", start);
    const int plain = freeFile();
    openFile("plain.dat", OpenMode::Binary, plain, Access::ReadWrite, 16);
    const int held = freeFile();
    openFile("held.dat", OpenMode::Binary, held, Access::ReadWrite, 16);
    bufferFile(held);
    EXPECT_TRUE(fileBuffered(held));
    mixedWrites(plain);
    mixedWrites(held);
    // Reads, lengths and the end test see the writes; the disk is as it was.
    EXPECT_EQ(lof(held), lof(plain));
    for (long long at : {1LL, 9LL, 65525LL, 69990LL, 199990LL})
        EXPECT_EQ(getBytes(held, at, 40), getBytes(plain, at, 40)) << "at " << at;
    EXPECT_EQ(s.readFile("held.dat"), start);
    flushFile(held);
    EXPECT_EQ(s.readFile("held.dat"), s.readFile("plain.dat"));
    // Closing writes back what is left.
    putBytes(plain, 5, "close");
    putBytes(held, 5, "close");
    closeAll();
    EXPECT_EQ(s.readFile("held.dat"), s.readFile("plain.dat"));

    // A file opened for output starts empty in memory.
    openFile("out.txt", OpenMode::Output, held);
    bufferFile(held);
    printText(held, "one");
    printText(held, "two");
    EXPECT_EQ(s.readFile("out.txt"), "");
    flushFile(held);
    EXPECT_EQ(s.readFile("out.txt"), "one\r\ntwo\r\n");
    // A long output goes to disk in chunks as it is written.
    std::string all = "one\r\ntwo\r\n";
    for (int i = 0; i < 40000; ++i) {
        const std::string line = "line " + std::to_string(i);
        printText(held, line);
        all += line + "\r\n";
    }
    EXPECT_EQ(lof(held), static_cast<long long>(all.size()));
    const std::string early = s.readFile("out.txt");
    EXPECT_GT(early.size(), 100000u);
    EXPECT_EQ(early, all.substr(0, early.size()));
    closeFile(held);
    EXPECT_EQ(s.readFile("out.txt"), all);
}

TEST(Files, AFailedWriteBackKeepsTheChangesForTheNextTry) {
    kvtest::Session s;
    const int fn = bufferedFile(s, "f.bin", "0123456789");
    // A write to the copy fails as the disk write would under the fault.
    injectWriteFault(1, ErrDiskFull);
    EXPECT_EQ(errorOf([&] { putBytes(fn, 1, "x"); }), ErrDiskFull);
    EXPECT_EQ(getBytes(fn, 1, 1), "0");
    putBytes(fn, 3, "ab");
    injectWriteFault(1, ErrDiskFull);
    EXPECT_EQ(errorOf([&] { flushFile(fn); }), ErrDiskFull);
    EXPECT_EQ(s.readFile("f.bin"), "0123456789");
    flushFile(fn);
    EXPECT_EQ(s.readFile("f.bin"), "01ab456789");

    // Without buffers allowed the file is written directly.
    closeFile(fn);
    allowFileBuffers(false);
    openFile("f.bin", OpenMode::Binary, fn);
    bufferFile(fn);
    EXPECT_FALSE(fileBuffered(fn));
    putBytes(fn, 1, "z");
    EXPECT_EQ(s.readFile("f.bin"), "z1ab456789");
}

TEST(Files, AWriteBatchWritesABufferedFileBackAndEndsItsBuffer) {
    kvtest::Session s;
    const int a = bufferedFile(s, "a.dat", "aaaa");
    putBytes(a, 1, "B");
    beginWriteBatch({"a.dat"});
    EXPECT_FALSE(fileBuffered(a));
    EXPECT_EQ(s.readFile("a.dat"), "Baaa");
    putBytes(a, 4, "C");
    bufferFile(a); // the batch holds the file's writes
    EXPECT_FALSE(fileBuffered(a));
    commitWriteBatch("a.jnl");
    EXPECT_EQ(s.readFile("a.dat"), "BaaC");
    EXPECT_EQ(getBytes(a, 1, 4), "BaaC");
}

TEST(Files, JournalsLeftByAStoppedCommitAreFinishedOrRefused) {
    kvtest::Session s;
    const std::vector<std::string> files{"one", "one$", "two"};
    std::vector<JournalStep> steps(2);
    steps[0].Op = 'R';
    steps[0].File = 1;
    steps[0].To = 0;
    steps[1].File = 2;
    steps[1].Pos = 1;
    steps[1].Bytes = "ZZ";
    const std::string journal = encodeJournal(steps);
    std::vector<JournalStep> back;
    ASSERT_TRUE(decodeJournal(journal, files.size(), back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Bytes, "ZZ");

    // Finished: the rename is done once, the write again, and the journal goes.
    auto lay = [&] {
        s.writeFile("one", "old");
        s.writeFile("one$", "new");
        s.writeFile("two", "abcd");
    };
    lay();
    s.writeFile("j", journal);
    EXPECT_EQ(replayJournal("j", files), 1);
    EXPECT_EQ(s.readFile("one"), "new");
    EXPECT_EQ(s.readFile("two"), "aZZd");
    EXPECT_FALSE(s.exists("one$"));
    EXPECT_FALSE(s.exists("j"));
    s.writeFile("j", journal); // stopped again after its rename
    EXPECT_EQ(replayJournal("j", files), 1);
    EXPECT_EQ(s.readFile("one"), "new");
    EXPECT_EQ(replayJournal("j", files), 0);

    // Never complete, or naming a file past the caller's list: removed, nothing done.
    struct Case {
        const char* name;
        std::string bytes;
        size_t files;
    } cases[] = {
        {"cut short", journal.substr(0, journal.size() - 1), 3},
        {"no end mark", journal.substr(0, journal.size() - 4), 3},
        {"file not in the list", journal, 2},
        {"count too high", journal.substr(0, 4) + std::string("\x03\0\0\0", 4) + journal.substr(8),
         3},
        {"empty", "", 3},
    };
    for (const auto& c : cases) {
        lay();
        s.writeFile("j", c.bytes);
        EXPECT_EQ(
            replayJournal("j", std::vector<std::string>(
                                   files.begin(), files.begin() + static_cast<long>(c.files))),
            -1)
            << c.name;
        EXPECT_EQ(s.readFile("one"), "old") << c.name;
        EXPECT_EQ(s.readFile("two"), "abcd") << c.name;
        EXPECT_FALSE(s.exists("j")) << c.name;
    }
    // A journal still beside its name was never put in place.
    lay();
    s.writeFile("j$", journal);
    EXPECT_EQ(replayJournal("j", files), 0);
    EXPECT_FALSE(s.exists("j$"));
    EXPECT_EQ(s.readFile("one"), "old");
}

TEST(Files, AJournalOfLargeMemoryCopiesHoldsTheOldOrTheNewFileAtEveryWriteFault) {
    kvtest::Session s;
    // Changed runs of every size the journal writes: a few bytes, a block, megabytes.
    std::string old(3 << 20, '\0');
    for (size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<char>('a' + i % 26);
    std::string wanted = old;
    auto change = [&](int fn, long long pos, const std::string& bytes) {
        putBytes(fn, pos, bytes);
        wanted.replace(static_cast<size_t>(pos - 1), bytes.size(), bytes);
    };
    bool sawJournal = false;
    for (int n = 1;; ++n) {
        s.writeFile("d.dat", old);
        const int fn = freeFile();
        openFile("d.dat", OpenMode::Binary, fn);
        bufferFileForJournal(fn);
        wanted = old;
        change(fn, 3, "XY");
        change(fn, 200000, std::string(70000, 'K'));
        change(fn, 400000, std::string(1 << 21, 'M'));
        change(fn, 3000000, "tail");
        injectWriteFault(n, ErrDiskFull);
        const int err = errorOf([] { commitFileBuffers("d.jnl", {"d.dat"}); });
        const bool faulted = writeFaultPending() == false && err == ErrDiskFull;
        injectWriteFault(0, 0);
        closeAll();
        if (!faulted) {
            EXPECT_EQ(err, 0) << "write " << n;
            EXPECT_TRUE(s.readFile("d.dat") == wanted) << "write " << n;
            EXPECT_FALSE(s.exists("d.jnl"));
            break;
        }
        EXPECT_FALSE(s.exists("d.jnl$")) << "write " << n;
        if (s.exists("d.jnl")) {
            sawJournal = true;
            EXPECT_EQ(replayJournal("d.jnl", {"d.dat"}), 1) << "write " << n;
            EXPECT_TRUE(s.readFile("d.dat") == wanted) << "write " << n;
        } else {
            EXPECT_TRUE(s.readFile("d.dat") == old) << "write " << n;
        }
        ASSERT_LT(n, 100);
    }
    EXPECT_TRUE(sawJournal);
}

TEST(Settings, KeysWithoutRegardToCaseAndRewrite) {
    kvtest::Session s;
    EXPECT_EQ(GetSetting("QRKWIN", "frmMSG", "Top", "0"), "0");
    SaveSetting("QRKWIN", "frmMSG", "Top", "1200");
    SaveSetting("QRKWIN", "frmMSG", "Center", "4000");
    EXPECT_EQ(GetSetting("QRKWIN", "FRMMSG", "TOP"), "1200");
    EXPECT_EQ(GetSettingInt("QRKWIN", "frmMSG", "center", 0), 4000);
    SaveSetting("QRKWIN", "frmMSG", "TOP", "15");
    EXPECT_EQ(GetSetting("QRKWIN", "frmMSG", "Top"), "15");
    DeleteSetting("QRKWIN", "frmMSG", "top");
    EXPECT_EQ(GetSetting("QRKWIN", "frmMSG", "Top", "none"), "none");
    EXPECT_EQ(GetSetting("BYTSCOP", "frmMSG", "Center", "x"), "x");
}

TEST(Files, NamesWithAccentsAreUtf8OnDiskAndOldBytesAreStillFound) {
    kvtest::Session s;
    // "MÜLLER.NAM" as the program holds it (Windows-1252) is written in UTF-8.
    int fn = freeFile();
    openFile("M\xDCLLER.NAM", OpenMode::Output, fn);
    closeFile(fn);
    EXPECT_TRUE(s.exists("M\xC3\x9CLLER.NAM"));
    EXPECT_FALSE(s.exists("M\xDCLLER.NAM"));
    EXPECT_TRUE(fileExists("m\xFCller.nam")) << "without regard to case, ü as Ü";
    // A file an earlier build wrote under the program's own bytes is found and listed.
    s.writeFile("\xC4RGER.ADR", "old");
    EXPECT_TRUE(fileExists("\xC4RGER.ADR"));
    EXPECT_EQ(fileLen("\xE4rger.adr"), 3);
    EXPECT_EQ(listFiles(curDir(), "*.*"),
              (std::vector<std::string>{"M\xDCLLER.NAM", "\xC4RGER.ADR"}));
    mkDir("G\xF6teborg");
    EXPECT_TRUE(s.exists("G\xC3\xB6teborg"));
    EXPECT_EQ(classicPath(s.start() + "/G\xC3\xB6teborg"), "C:\\start\\G\xF6teborg");
}
