// Creating, opening and closing the family-file set: INIT with its questions, the header
// checks and repairs, the unclosed-use warning, dataset paths and the close stamps.
#include "storefix.h"

#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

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
    for (const char* r : {"N", "3", "x", "2"})
        s.reply(r);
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
        EXPECT_TRUE(AppendNameRec());
        CloseFamilyFile();
        std::string oldNam = s.readFile(Nam), oldAdr = s.readFile(Adr), oldOth = s.readFile(Oth);
        ASSERT_EQ(oldNam.size(), 200u);
        kvtest::setStampLater();
        for (auto& r : c.replies)
            s.reply(r);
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

TEST(FamilyInit, FailedWriteLeavesTheOldSetInPlace) {
    kvtest::StoreSession s;
    s.useDefaultSetup();
    s.makeFamily();
    std::string oldNam = s.readFile(Nam), oldAdr = s.readFile(Adr), oldOth = s.readFile(Oth);
    for (const char* r : {"Y", "Y", "Y", "Y", "N", "Y", "2", "Y", "\x1b"})
        s.reply(r);
    injectWriteFault(2, ErrDiskFull);
    OpenFamilyFile("INIT");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(SysState.FamilyOpen, 0);
    EXPECT_TRUE(s.wasShown("XXXXM030"));
    EXPECT_EQ(MsgValues.Nvar1, ErrDiskFull);
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(s.readFile(Nam), oldNam);
    EXPECT_EQ(s.readFile(Adr), oldAdr);
    EXPECT_EQ(s.readFile(Oth), oldOth);
    for (const char* f : {Nam, Adr, Oth})
        EXPECT_FALSE(s.exists(std::string(f) + "$")) << f;
}

TEST(FamilyOpen, HeaderChecksAndRepairs) {
    struct Case {
        const char* name;
        const char* file;
        size_t off;
        std::string bytes;
        const char* request;
        std::vector<std::string> replies;
        int ret;
        Shown shown;
        std::function<void()> after;
    };
    const std::string wrongStamp = rawLE16(kvtest::NowHM + 7);
    const Case cases[] = {
        {"NAME letter wrong", Nam, 0, "X", "READ", {"Y"}, 0, {"XXXXM085"}, nullptr},
        {"NAME letter wrong, quiet", Nam, 0, "X", "READQ", {}, 0, {}, nullptr},
        {"NAME highest negative", Nam, 3, rawLE16(-3), "READ", {"Y"}, 0, {"XXXXM085"}, nullptr},
        {"NAME flag bits repaired, also when quiet",
         Nam,
         1,
         rawLE16(0x03),
         "READQ",
         {"Y"},
         -1,
         {"XXXXM036"},
         [] {
             EXPECT_EQ(NameHeader.Flags, 1);
             EXPECT_EQ(SysState.LongPlaces, -1);
         }},
        {"NAME flag repair for writing sets the changed bit",
         Nam,
         1,
         rawLE16(0x02),
         "VLDT",
         {"Y"},
         -1,
         {"XXXXM036"},
         [] { EXPECT_EQ(NameHeader.Flags, 0x100); }},
        {"NAME flag bits refused", Nam, 1, rawLE16(0x04), "READ", {"N"}, 0, {"XXXXM036"}, nullptr},
        {"NAME left changed: long places off, warned",
         Nam,
         1,
         rawLE16(0x100),
         "READ",
         {"\r"},
         -1,
         {"XXXXM073"},
         [] { EXPECT_EQ(SysState.LongPlaces, 0); }},
        {"NAME left changed, validation open",
         Nam,
         1,
         rawLE16(0x101),
         "VLDT",
         {},
         -1,
         {},
         [] { EXPECT_EQ(SysState.LongPlaces, -1); }},
        {"ADDRESS letter wrong asks also when quiet",
         Adr,
         0,
         "X",
         "READQ",
         {"Y"},
         -1,
         {"XXXXM046"},
         [] { EXPECT_EQ(AddrHeader.Letter, "A"); }},
        {"ADDRESS letter refused", Adr, 0, "X", "READ", {"N"}, 0, {"XXXXM046"}, nullptr},
        {"ADDRESS unknown format accepted",
         Adr,
         1,
         rawLE16(0x02),
         "READ",
         {"Y"},
         -1,
         {"XXXXM036"},
         [] { EXPECT_EQ(LongAddress, 2); }},
        {"ADDRESS stamp differs asks also when quiet",
         Adr,
         9,
         wrongStamp,
         "READQ",
         {"Y"},
         -1,
         {"XXXXM047"},
         [] { EXPECT_EQ(AddrHeader.CreateHM, NameHeader.CreateHM); }},
        {"ADDRESS stamp refused", Adr, 9, wrongStamp, "READ", {"N"}, 0, {"XXXXM047"}, nullptr},
        {"MISCINFO stamp differs, quiet: refused silently",
         Oth,
         9,
         wrongStamp,
         "READQ",
         {},
         0,
         {},
         nullptr},
        {"MISCINFO stamp repaired",
         Oth,
         9,
         wrongStamp,
         "READ",
         {"Y"},
         -1,
         {"XXXXM047"},
         [] { EXPECT_EQ(MiscHeader.CreateHM, kvtest::NowHM); }},
        {"MISCINFO letter refused", Oth, 0, "X", "READ", {"N"}, 0, {"XXXXM046"}, nullptr},
        {"MISCINFO flags repaired for writing",
         Oth,
         1,
         rawLE16(0x05),
         "VLDT",
         {"Y"},
         -1,
         {"XXXXM036"},
         [] { EXPECT_EQ(MiscHeader.Flags, 0x100); }},
        {"MISCINFO flags, quiet: refused silently",
         Oth,
         1,
         rawLE16(0x05),
         "READQ",
         {},
         0,
         {},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::StoreSession s;
        s.useDefaultSetup();
        s.makeFamily();
        kvtest::patchFile(s, c.file, c.off, c.bytes);
        std::string before = s.readFile(c.file);
        for (auto& r : c.replies)
            s.reply(r);
        OpenFamilyFile(c.request);
        EXPECT_EQ(RetCode, c.ret);
        EXPECT_EQ(SysState.FamilyOpen, c.ret);
        EXPECT_EQ(s.takeShown(), c.shown);
        if (c.after) c.after();
        if (c.ret != -1) {
            EXPECT_EQ(openCount(), 0);
        }
        // A repair stays in memory until something is written.
        CloseFamilyFile();
        EXPECT_EQ(s.readFile(c.file), before);
    }
}

TEST(FamilyOpen, RepairReachesTheDiskWithTheFirstWrite) {
    kvtest::StoreSession s;
    s.useDefaultSetup();
    s.makeFamily();
    kvtest::patchFile(s, Oth, 9, rawLE16(kvtest::NowHM + 7));
    s.reply("Y");
    OpenFamilyFile("VLDT");
    ASSERT_EQ(RetCode, -1);
    MiscRecId.Kind = std::string(1, '\x05');
    GetMiscRec(0);
    EXPECT_TRUE(PutMiscRec());
    ASSERT_EQ(RetCode, -1);
    CloseFamilyFile();
    std::string oth = s.readFile(Oth);
    EXPECT_EQ(rawI16(oth, 9), kvtest::NowHM);
    EXPECT_EQ(rawI16(oth, 1), 0); // the changed bit cleared by the close
}

TEST(FamilyOpen, MissingDatasetIsReportedAndRetriedOnlyWhenTheDiskWasNotReady) {
    kvtest::StoreSession s;
    s.useDefaultSetup();
    s.makeFamily();
    int notReady = 2;
    setOpenHook([&](const std::string& native, OpenMode mode) {
        if (mode == OpenMode::Input && native.find(".NAM") != std::string::npos && notReady-- > 0)
            throw RunError(ErrDiskNotReady);
    });
    s.reply("\r");
    s.reply("\r");
    OpenFamilyFile("READ");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM035", "XXXXM035"}));
    CloseFamilyFile();
    notReady = 1;
    s.reply("\x1b");
    OpenFamilyFile("READ");
    EXPECT_EQ(RetCode, 0);
    s.takeShown();

    std::remove((s.start() + "/" + Adr).c_str());
    s.reply("\r"); // any key but Esc: a missing file is not tried again
    OpenFamilyFile("READ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM030"}));
    EXPECT_EQ(MsgValues.Nvar1, ErrFileNotFound);
    EXPECT_EQ(MsgValues.Nvar2, 0);
    EXPECT_EQ(openCount(), 0);
    OpenFamilyFile("READQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_TRUE(s.takeShown().empty());
}

TEST(FamilyClose, StampsOnlyTheHeadersThatWereWritten) {
    kvtest::StoreSession s;
    s.useDefaultSetup();
    s.makeFamily();
    OpenFamilyFile("WRITE");
    EXPECT_TRUE(AppendNameRec());
    EXPECT_TRUE(PutNameRec());
    CloseFamilyFile();
    std::string nam = s.readFile(Nam), adr = s.readFile(Adr), oth = s.readFile(Oth);
    EXPECT_EQ(rawI16(nam, 1), 0);

    // Reading only changes nothing on disk.
    OpenFamilyFile("READ");
    ASSERT_EQ(RetCode, -1);
    GetNameRec(1);
    CloseFamilyFile();
    EXPECT_EQ(s.readFile(Nam), nam);

    setStampClock([] { return DayStamp{2025, 1231, 2359}; });
    OpenFamilyFile("WRITE");
    GetNameRec(1);
    EXPECT_TRUE(PutNameRec());
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(rawI16(s.readFile(Nam), 1), 0x100); // on disk from the first write
    CloseFamilyFile();
    std::string after = s.readFile(Nam);
    EXPECT_EQ(rawI16(after, 1), 0);
    EXPECT_EQ(rawI16(after, 11), 2025);
    EXPECT_EQ(rawI16(after, 13), 1231);
    EXPECT_EQ(rawI16(after, 5), kvtest::TodayYear); // the creation stamp stays
    EXPECT_EQ(s.readFile(Adr), adr);
    EXPECT_EQ(s.readFile(Oth), oth);
    EXPECT_EQ(openCount(), 0);
    EXPECT_TRUE(s.shown().empty());
}

TEST(FamilyOpen, DatasetWithItsOwnDriveLetter) {
    kvtest::StoreSession s;
    std::string other = s.home() + "/other";
    std::filesystem::create_directories(other);
    s.useDefaultSetup();
    std::string onZ = "Z:" + other;
    for (char& c : onZ)
        if (c == '/') c = '\\';
    chDir(onZ);
    CurSetup.FileDrives = " Z  ";
    s.makeFamily();
    EXPECT_TRUE(s.exists(Nam));
    EXPECT_FALSE(s.exists(Adr));
    EXPECT_TRUE(std::filesystem::exists(other + "/" + Adr));
    EXPECT_EQ(rtrim(MsgValues.FileName), std::string(Oth).insert(0, s.startDir()));
}

TEST(FamilyChange, AWriteOutsideAChangeIsRefusedAndAChangeLandsWholeOrNotAtAll) {
    kvtest::StoreSession s;
    s.useDefaultSetup();
    s.makeFamily();
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    EXPECT_TRUE(AppendNameRec());
    EXPECT_TRUE(PutNameRec());
    CloseFamilyFile();
    const std::string before = s.readFile(Nam) + s.readFile(Oth);
    allowUnguardedWrites(false);

    // A save that forgets its change writes nothing and says so.
    OpenFamilyFile("WRITE");
    GetNameRec(1);
    PersonBuf.Given = padTo("Forgot", 30);
    s.reply(" ");
    EXPECT_FALSE(PutNameRec());
    EXPECT_TRUE(s.wasShown("XXXXM030"));
    EXPECT_EQ(MsgValues.Nvar1, ErrPermissionDenied);
    CloseFamilyFile();
    EXPECT_EQ(s.readFile(Nam) + s.readFile(Oth), before);

    // Dropped: nothing lands, the headers in memory are given back.
    OpenFamilyFile("WRITE");
    const MiscHDR misc = MiscHeader;
    beginFamilyChange();
    MiscRecId.Kind = std::string(1, static_cast<char>(KindComment));
    GetMiscRec(0);
    EXPECT_TRUE(PutMiscRec());
    // A change inside it that fails drops the whole change.
    beginFamilyChange();
    endFamilyChange(false);
    endFamilyChange(true);
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(MiscHeader.Highest, misc.Highest);
    CloseFamilyFile();
    EXPECT_EQ(s.readFile(Nam) + s.readFile(Oth), before);

    // Landed: the record and the header that counts it.
    OpenFamilyFile("WRITE");
    beginFamilyChange();
    MiscRecId.Kind = std::string(1, static_cast<char>(KindComment));
    GetMiscRec(0);
    EXPECT_TRUE(PutMiscRec());
    endFamilyChange(true);
    EXPECT_EQ(RetCode, -1);
    const std::string oth = s.readFile(Oth);
    EXPECT_EQ(oth.size(), static_cast<size_t>(2 * MiscRecLen));
    EXPECT_EQ(static_cast<unsigned char>(oth[3]), 1) << "the header counts the new record";
    CloseFamilyFile();
    allowUnguardedWrites(true);
    s.takeShown();
}
