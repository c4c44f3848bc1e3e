// The family file summary and the file table report of the fixture family, printed to a
// text file and compared with expected pages; the summary's counts with free records in
// ADDRESS and MISCINFO.
#include "support/relrfix.h"

#include "base/state.h"
#include "output/outstate.h"
#include "platform/text.h"
#include "reports/famsummary.h"
#include "reports/filetable.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/famrecords.h"
#include "store/recaccess.h"

#include "store/setupstore.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

using namespace kv;

// Two addresses and two comments of Gus, of which one each is freed again.
void addFreeRecords() {
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    GetNameRec(Gus);
    int kept = 0;
    for (int i = 0; i < 2; ++i) {
        GetAddressRec(0);
        AddrBuf.OwnerKind = std::string(1, '\1');
        AddrBuf.Owner = Gus;
        AddrBuf.FromYear = 1960 + i;
        EXPECT_TRUE(PutAddressRec());
        if (i == 0) kept = AddrBuf.Id;
        if (i == 1) {
            EXPECT_TRUE(FreeAddressRec(AddrBuf.Id));
        }
    }
    for (int i = 0; i < 2; ++i) {
        MiscRecId.Kind = std::string(1, static_cast<char>(KindComment));
        GetMiscRec(0);
        CommentBuf.OwnerKind = std::string(1, '\2');
        CommentBuf.Owner = kept;
        EXPECT_TRUE(PutMiscRec());
        if (i == 1) {
            EXPECT_TRUE(FreeMiscRec(MiscRecId.Id));
        }
    }
    GetNameRec(Gus);
    PersonBuf.FirstAddress = kept;
    EXPECT_TRUE(PutNameRec());
    CloseFamilyFile();
}

TEST(FamilySummary, CountsEveryRecordAndTheFreeChains) {
    ReportSession s;
    addFreeRecords();
    ReportCode = "FSUM";
    PrintFamilySummary();
    expectFile(s.out(), "fsum.txt");
}

TEST(FileTable, PrintsTheDefinitionFileSharedSlotsAndEverySetup) {
    ReportSession s;
    // Drives and folders, so that a label is seen apart from its drive letter.
    for (FamSetup& f : SetupRecs) {
        f.TransferDrive = "C";
        f.TransferFolder = padTo("\\GEDCOM\\", 25);
    }
    PrintFileTable();
    expectFile(s.out(), "filetable.txt");
}

} // namespace
} // namespace kvtest
