// Two copies of the program on one family file: the copy that opens it for change holds it,
// the second is told that it is in use and may only read it, the second's opens leave the
// first one's journal and changed marks alone, and a copy that ends or is killed leaves no
// lock behind. Datasets and folders that cannot be written keep changes off the same way.
#include "derivedfix.h"

#include "base/state.h"
#include "exchange/longaddr.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/familylock.h"
#include "store/recaccess.h"
#include "support/othercopy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kv;

namespace {

using Shown = std::vector<std::string>;

// Add Name and Save of a person; false when the family file did not open for change.
bool addNamed(const std::string& given) {
    OpenFamilyFile("WRITE");
    if (RetCode != -1) return false;
    kvtest::addPerson(given, "SMITH", "M");
    CloseFamilyFile();
    return true;
}

std::vector<std::string> givenNames() {
    std::vector<std::string> names;
    OpenFamilyFile("READQ");
    for (int id = 1; RetCode == -1 && id <= NameHeader.Highest; ++id) {
        GetNameRec(id);
        names.push_back(rtrim(PersonBuf.Given));
    }
    CloseFamilyFile();
    return names;
}

// A family file of the default setup that this process does not hold: the other copy may.
void familyOfNobody(kvtest::StoreSession& s) {
    s.useDefaultSetup();
    s.makeFamily();
    releaseFamilyFile();
    s.msgs().log.clear();
}

} // namespace

TEST(FamilyLock, ASecondCopyMayOnlyReadWhileTheFirstHoldsTheFamilyFile) {
    kvtest::StoreSession s;
    familyOfNobody(s);
    {
        // Both copies add a person; only the one holding the file may save.
        kvtest::OtherCopy first([] { return addNamed("ANNA") && (OpenFamilyFile("WRITE"), true); },
                                [] { return addNamed("CARL"); });
        s.reply("\r");
        EXPECT_FALSE(addNamed("BERT"));
        EXPECT_EQ(s.takeShown(), Shown{"XXXXM175"});
        EXPECT_EQ(rtrim(MsgValues.FileName), s.startDir() + "KINVAULT.NAM");
        EXPECT_EQ(givenNames(), Shown{"ANNA"}) << "reading stays possible";
        EXPECT_TRUE(s.takeShown().empty());
        // A conversion of the file is refused too.
        s.reply("\r");
        EXPECT_EQ(ConvertToLongAddresses(), 0);
        EXPECT_EQ(s.takeShown(), Shown{"XXXXM175"});
        EXPECT_TRUE(first.finish());
    }
    // The first copy has ended: its lock went with it.
    EXPECT_TRUE(addNamed("BERT"));
    EXPECT_EQ(givenNames(), (Shown{"ANNA", "CARL", "BERT"}));
    releaseFamilyFile();

    // A copy that is killed leaves no lock behind either.
    kvtest::OtherCopy killed([] { return (OpenFamilyFile("WRITE"), RetCode == -1); });
    s.reply("\r");
    EXPECT_FALSE(addNamed("DORA"));
    killed.kill();
    EXPECT_TRUE(addNamed("DORA"));
    EXPECT_EQ(givenNames().size(), 4u);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM175"});
}

TEST(FamilyLock, AnOpenLeavesTheJournalAndTheMarksOfTheCopyThatHoldsTheFile) {
    kvtest::StoreSession s;
    familyOfNobody(s);
    const std::string beingWritten = "KINVAULT.NAM.JNL$";
    kvtest::OtherCopy first([&s, beingWritten] {
        // A person written (the changed mark on disk), and a change's journal under way.
        OpenFamilyFile("WRITE");
        if (RetCode != -1) return false;
        kvtest::addPerson("ANNA", "SMITH", "F");
        s.writeFile(beingWritten, "KVJ1");
        return true;
    });
    OpenFamilyFile("READ");
    EXPECT_EQ(RetCode, -1);
    CloseFamilyFile();
    EXPECT_TRUE(s.exists(beingWritten)) << "the other copy's journal is its own";
    EXPECT_TRUE(s.takeShown().empty()) << "its changes are no unclosed use";
    EXPECT_TRUE(first.finish());
    // Once no copy holds the file, the next open clears what the first one left.
    s.reply("\r");
    OpenFamilyFile("READ");
    EXPECT_EQ(RetCode, -1);
    CloseFamilyFile();
    EXPECT_FALSE(s.exists(beingWritten));
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM073"});
}

TEST(FamilyLock, AFamilyFileOrFolderThatCannotBeWrittenOpensForReadingOnly) {
    kvtest::StoreSession s;
    familyOfNobody(s);
    struct Case {
        const char* name;
        mode_t datasets, folder;
        const char* message;
    } cases[] = {{"read-only datasets", 0444, 0777, "XXXXM176"},
                 {"read-only folder", 0666, 0555, "XXXXM177"}};
    for (const Case& c : cases) {
        for (const char* f : {"KINVAULT.NAM", "KINVAULT.ADR", "KINVAULT.OTH"})
            ::chmod((s.start() + "/" + f).c_str(), c.datasets);
        ::chmod(s.start().c_str(), c.folder);
        EXPECT_TRUE(kvtest::withoutRootRights(s.start().c_str(), [&s, &c] {
            s.reply("\r");
            const bool refused = !addNamed("ANNA") && s.takeShown() == Shown{c.message};
            return refused && givenNames().empty() && s.takeShown().empty();
        })) << c.name;
        ::chmod(s.start().c_str(), 0755);
    }
}
