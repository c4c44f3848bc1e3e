// The conversion of the ADDRESS dataset to long records: the records read back as long ones,
// the old file kept under its OAF name, and every refusal or failure leaving the dataset as
// it was.
#include "exchange/longaddr.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/famrecords.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/setupstore.h"
#include "support/session.h"
#include "support/shipped.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace kv;

struct Short {
    int area, exchange, number;
    std::string line1, line2, city, state, zip;
};

const Short Addresses[] = {
    {978, 555, 1234, "12 Elm Street", "Apt 3", "Salem", "MA", "01970"},
    {0, 0, 0, "Rue de la Paix 1", "", "Montreal-Nord X", "QC", "H1G"},
    {-1, 7, 42, "P.O. Box 9", "", "Nome", "AK", "99762"},
};

// A family file in the start folder, or in a sub-folder of it, with the addresses above in
// short records.
class ConvertSession : public kvtest::Session {
  public:
    explicit ConvertSession(const std::string& folder = "") : Session(true) {
        kvtest::loadShippedDefinitions();
        kvtest::useDefaultSetup();
        if (!folder.empty()) {
            std::filesystem::create_directory(start() + "/" + folder);
            FamilyPath = startDir() + folder + "\\";
        }
        kvtest::makeFamilyFile(*this);
        OpenFamilyFile("WRITE");
        EXPECT_EQ(RetCode, -1);
        for (const Short& a : Addresses) {
            GetAddressRec(0);
            AddrBuf.OwnerKind = chr(1);
            AddrBuf.Owner = 1;
            AddrBuf.FromYear = 1990;
            AddrShortBuf.AreaCode = a.area;
            AddrShortBuf.Exchange = a.exchange;
            AddrShortBuf.Number = a.number;
            AddrShortBuf.Line1 = padTo(a.line1, 30);
            AddrShortBuf.Line2 = padTo(a.line2, 30);
            AddrShortBuf.City = padTo(a.city, 15);
            AddrShortBuf.State = padTo(a.state, 4);
            AddrShortBuf.Zip = padTo(a.zip, 5);
            EXPECT_TRUE(PutAddressRec());
            EXPECT_EQ(RetCode, -1);
        }
        CloseFamilyFile();
        dataset = setupFilePath(2);
        before = readDataset();
        msgs().log.clear();
    }
    std::string readDataset() const { return readClassic(dataset); }
    std::string readClassic(const std::string& path) const {
        std::string native = nativePath(path);
        std::ifstream in(native, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string dataset, before;
};

TEST(LongAddresses, TheOldNameIsCutInTheFileNameOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\FAM\\KINVAULT.ADR", "C:\\FAM\\KINVAULT.OAF"},
        {"C:\\MY.DIR\\KINVAULT.ADR", "C:\\MY.DIR\\KINVAULT.OAF"},
        {"C:\\MY.DIR\\KINVAULT", "C:\\MY.DIR\\KINVAULT.OAF"},
        {"C:\\FAM\\A.B.C", "C:\\FAM\\A.OAF"},
        {"A:ADDRESS", "A:ADDRESS.OAF"},
    };
    for (const auto& [path, old] : cases)
        EXPECT_EQ(oldAddressName(path), old) << path;
}

TEST(LongAddresses, EveryRecordIsReadBackAsALongOneAndTheOldFileKeepsTheShortOnes) {
    for (const std::string folder : {"", "MY.DIR"}) {
        SCOPED_TRACE("folder " + folder);
        ConvertSession s(folder);
        s.reply("Y");  // GDCMM051
        s.reply("\r"); // the rename message
        s.reply("\r"); // GDCMM054
        EXPECT_EQ(ConvertToLongAddresses(), -1);
        EXPECT_TRUE(s.wasShown("GDCMM054"));
        const std::string old = oldAddressName(s.dataset);
        EXPECT_EQ(s.readClassic(old), s.before);

        const std::string after = s.readDataset();
        const int highest = static_cast<int>(std::size(Addresses));
        ASSERT_EQ(after.size(), static_cast<size_t>(AddrLongLen * (highest + 1)));
        // The header whole but for the low flag byte; zeros after it.
        std::string header = s.before.substr(0, 19);
        header[1] = '\x01';
        EXPECT_EQ(after.substr(0, 19), header);
        EXPECT_EQ(after.substr(19, AddrLongLen - 19), std::string(AddrLongLen - 19, '\0'));
        for (int n = 1; n <= highest; ++n)
            EXPECT_EQ(after.substr(static_cast<size_t>(n) * AddrLongLen, 18),
                      s.before.substr(static_cast<size_t>(n) * AddrShortLen, 18));

        OpenFamilyFile("READ");
        ASSERT_EQ(RetCode, -1);
        EXPECT_EQ(AddrHeader.Flags & 0xFF, 1);
        const char* phones[] = {"978-555-1234  ", "000-000-0000  ", "65535-007-0042"};
        for (int n = 1; n <= highest; ++n) {
            const Short& a = Addresses[n - 1];
            GetAddressRec(n);
            ASSERT_EQ(RetCode, -1);
            EXPECT_EQ(AddrLongBuf.Phone, phones[n - 1]);
            EXPECT_EQ(AddrLongBuf.Line1, padTo(a.line1, 30));
            EXPECT_EQ(AddrLongBuf.Line2, padTo(a.line2, 30));
            EXPECT_EQ(AddrLongBuf.City, padTo(a.city, 20));
            EXPECT_EQ(AddrLongBuf.State, padTo(a.state, 12));
            EXPECT_EQ(AddrLongBuf.Postal, padTo(a.zip, 12));
            EXPECT_EQ(AddrLongBuf.Country, std::string(16, ' '));
            EXPECT_EQ(AddrBuf.FromYear, 1990);
        }
        CloseFamilyFile();
        // The start folder holds no other file of the conversion.
        EXPECT_FALSE(fileExists(s.dataset + "$"));
    }
}

TEST(LongAddresses, ARefusalOrALongDatasetLeavesEverythingAsItWas) {
    const struct {
        std::vector<std::string> replies;
        std::string last;
    } cases[] = {
        {{"N"}, "GDCMM051"},
        {{"Y", std::string(1, '\x1B')}, "GDCMM059"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        ConvertSession s;
        for (const std::string& r : c.replies)
            s.reply(r);
        EXPECT_EQ(ConvertToLongAddresses(), 0);
        EXPECT_EQ(s.shown().back(), c.last);
        EXPECT_EQ(s.readDataset(), s.before);
        EXPECT_FALSE(fileExists(oldAddressName(s.dataset)));
    }

    ConvertSession s;
    s.reply("Y");
    s.reply("\r");
    s.reply("\r");
    ASSERT_EQ(ConvertToLongAddresses(), -1);
    const std::string converted = s.readDataset();
    s.msgs().log.clear();
    s.reply("\r");
    EXPECT_EQ(ConvertToLongAddresses(), 0);
    EXPECT_EQ(s.shown(), std::vector<std::string>{"GDCMM050"});
    EXPECT_EQ(s.readDataset(), converted);
}

TEST(LongAddresses, AFailedWritePutsTheOldDatasetBack) {
    // The first write is the kept copy, the next the header, then the records.
    for (int nth : {1, 2, 4}) {
        SCOPED_TRACE(nth);
        ConvertSession s;
        s.reply("Y");
        s.reply("\r");
        s.reply("\r"); // GDCMM052
        injectWriteFault(nth, 61);
        EXPECT_EQ(ConvertToLongAddresses(), 0);
        injectWriteFault(0, 0);
        s.msgs().replies.clear(); // a failed copy asks nothing more
        EXPECT_TRUE(s.wasShown("GDCMM052"));
        EXPECT_EQ(s.readDataset(), s.before);
        EXPECT_FALSE(fileExists(oldAddressName(s.dataset)));
        EXPECT_FALSE(fileExists(s.dataset + "$"));
        OpenFamilyFile("READ");
        EXPECT_EQ(RetCode, -1);
        EXPECT_EQ(AddrHeader.Flags & 0xFF, 0);
        CloseFamilyFile();
    }
}

TEST(LongAddresses, RecordsAboveTheSignedLimitAreConvertedToo) {
    ConvertSession s;
    // 40,000 short records: numbers above 32,767 are stored as negative 16-bit values.
    constexpr int Count = 40000;
    std::string bytes = s.before.substr(0, AddrShortLen);
    bytes.resize(static_cast<size_t>(Count + 1) * AddrShortLen, ' ');
    const int stored = RecNoFromLong(Count);
    bytes[3] = static_cast<char>(stored & 0xFF);
    bytes[4] = static_cast<char>((stored >> 8) & 0xFF);
    for (int n = 1; n <= Count; ++n) {
        const size_t at = static_cast<size_t>(n) * AddrShortLen;
        bytes.replace(at, AddrHeadLen, std::string(AddrHeadLen, '\0'));
        bytes[at] = '\x02';
        const int id = RecNoFromLong(n);
        bytes[at + 1] = static_cast<char>(id & 0xFF);
        bytes[at + 2] = static_cast<char>((id >> 8) & 0xFF);
    }
    s.writeFile("KINVAULT.ADR", bytes);
    s.reply("Y");
    s.reply("\r");
    s.reply("\r");
    ASSERT_EQ(ConvertToLongAddresses(), -1);
    const std::string after = s.readDataset();
    ASSERT_EQ(after.size(), static_cast<size_t>(Count + 1) * AddrLongLen);
    for (int n : {1, 32767, 32768, Count})
        EXPECT_EQ(after.substr(static_cast<size_t>(n) * AddrLongLen, AddrHeadLen),
                  bytes.substr(static_cast<size_t>(n) * AddrShortLen, AddrHeadLen))
            << n;
}

TEST(LongAddresses, AnEarlierCopyIsKeptAndTheNewOneNamed) {
    ConvertSession s;
    s.writeFile("KINVAULT.OAF", "an earlier copy");
    s.reply("Y");
    s.reply("\r");
    s.reply("\r");
    ASSERT_EQ(ConvertToLongAddresses(), -1);
    EXPECT_EQ(s.readFile("KINVAULT.OAF"), "an earlier copy");
    EXPECT_EQ(s.readFile("KINVAULT.OA2"), s.before);
    const std::string said = s.msgs().log.back().text;
    EXPECT_NE(said.find("KINVAULT.OA2"), std::string::npos) << said;
}

} // namespace
