// The field tables of the store's records: every field of each table kept through an encode
// and a decode, both ways.
#include "store/famdefn.h"
#include "store/famrecords.h"
#include "store/indexfile.h"
#include "store/nodework.h"
#include "store/selectfile.h"
#include "store/workrecords.h"
#include "support/layoutcheck.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(RecordTables, DatasetRecordsKeepTheirFieldsBothWays) {
    kvtest::expectRoundTrip(NameHDRLayout, "NameHDR");
    kvtest::expectRoundTrip(NameRECLayout, "NameREC");
    kvtest::expectRoundTrip(SetHDRLayout, "SetHDR");
    kvtest::expectRoundTrip(ADRRecLayout, "ADRRec");
    kvtest::expectRoundTrip(AddrShortLayout, "AddrShort");
    kvtest::expectRoundTrip(AddrLongLayout, "AddrLong");
    kvtest::expectRoundTrip(MiscIdRECLayout, "MiscIdREC");
    kvtest::expectRoundTrip(FamilyRECLayout, "FamilyREC");
    kvtest::expectRoundTrip(ShortPlaceRECLayout, "ShortPlaceREC");
    kvtest::expectRoundTrip(CommentRECLayout, "CommentREC");
    kvtest::expectRoundTrip(EventRECLayout, "EventREC");
    kvtest::expectRoundTrip(MiscKindRECLayout, "MiscKindREC");
    kvtest::expectRoundTrip(LongPlaceRECLayout, "LongPlaceREC");
}

TEST(RecordTables, RelationshipWorkFileRecordsKeepTheirFieldsBothWays) {
    kvtest::expectRoundTrip(WorkHDRLayout, "WorkHDR");
    kvtest::expectRoundTrip(AncestorRECLayout, "AncestorREC");
    kvtest::expectRoundTrip(GenLevelRECLayout, "GenLevelREC");
    kvtest::expectRoundTrip(DescendantRECLayout, "DescendantREC");
}

TEST(RecordTables, NodeWorkFileRecordsKeepTheirFieldsBothWays) {
    kvtest::expectRoundTrip(NodeHDRLayout, "NodeHDR");
    kvtest::expectRoundTrip(GLRECLayout, "GLREC");
    kvtest::expectRoundTrip(NODERECLayout, "NODEREC");
}

TEST(RecordTables, IndexAndSelectFileRecordsKeepTheirFieldsBothWays) {
    kvtest::expectRoundTrip(IndexHDRLayout, "IndexHDR");
    kvtest::expectRoundTrip(SelectHDRLayout, "SelectHDR");
    kvtest::expectRoundTrip(SelectRuleRECLayout, "SelectRuleREC");
}

TEST(RecordTables, FamilyDefinitionFileRecordsKeepTheirFieldsBothWays) {
    kvtest::expectRoundTrip(FamDefnHDRLayout, "FamDefnHDR");
    kvtest::expectRoundTrip(FamDefnFileRECLayout, "FamDefnFileREC");
    kvtest::expectRoundTrip(FamSetupLayout, "FamSetup");
}
