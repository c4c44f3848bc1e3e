// The field tables of the definition files' records: every field of each table kept through
// an encode and a decode, both ways.
#include "base/config.h"
#include "base/deffile.h"
#include "base/msgstore.h"
#include "base/tables.h"
#include "support/layoutcheck.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(RecordTables, DefinitionFileRecordsKeepTheirFieldsBothWays) {
    kvtest::expectRoundTrip(ConfigRecLayout, "ConfigRec");
    kvtest::expectRoundTrip(DefFileHdrLayout, "DefFileHdr");
    kvtest::expectRoundTrip(MsgDirRecLayout, "MsgDirRec");
    kvtest::expectRoundTrip(TableDirRecLayout, "TableDirRec");
}
