// Start-up's loads for tests.
#include "support/shipped.h"
#include "fuzz/readers.h"

#include "base/initfile.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "store/familyfile.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <gtest/gtest.h>

namespace kvtest {

using namespace kv;

void loadShippedDefinitions() {
    int tables = 0, messages = 0;
    kvfuzz::loadStartupDefinitions(tables, messages);
    EXPECT_EQ(tables, -1) << "the shipped tables did not load";
    EXPECT_EQ(messages, -1) << "the shipped messages did not load";
    closeAll();
    setStampClock([] { return DayStamp{TodayYear, TodayMD, NowHM}; });
}

void useDefaultSetup() {
    buildDefaultSetup();
    SelectSetup("DEFAULT");
    EXPECT_EQ(RetCode, -1);
}

void makeFamilyFile(Session& s, bool longPlaces, bool longAddresses) {
    s.reply(longPlaces ? "Y" : "N");
    s.reply(longAddresses ? "2" : "1");
    OpenFamilyFile("INIT");
    EXPECT_EQ(RetCode, -1) << "the family file was not made";
    CloseFamilyFile();
    s.msgs().log.clear();
}

void loadRunSetups(Session& s) {
    loadShippedDefinitions();
    setReportCodes(readCodeSection("REPORTS"));
    LoadRptDef("INITIAL");
    LoadPrinterSetups();
    useDefaultSetup();
    TransferPath = WorkPath = ReportPath = s.startDir();
}

} // namespace kvtest
