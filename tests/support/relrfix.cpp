// Relationship report test helpers.
#include "support/relrfix.h"
#include "support/reportfix.h"
#include "support/shipped.h"

#include "base/initfile.h"
#include "base/msg.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWMsgD.h"
#include "output/outstate.h"
#include "output/printerstore.h"
#include "output/prtsetup.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "relations/indexbuild.h"
#include "relations/workbuild.h"
#include "store/chains.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/setupstore.h"
#include "store/stampclock.h"
#include "store/workfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kvtest {

using namespace kv;

int addPerson(const std::string& given, const std::string& sex, int born, int died, int father,
              int mother, const std::string& surname) {
    EXPECT_TRUE(AppendNameRec());
    EXPECT_EQ(RetCode, -1);
    PersonBuf.Given = padTo(given, 30);
    PersonBuf.Surname = padTo(surname, 20);
    PersonBuf.Sex = padTo(sex, 1);
    PersonBuf.BirthYear = born;
    PersonBuf.BirthMD = born ? 512 : 0;
    PersonBuf.DeathYear = died;
    PersonBuf.DeathMD = died ? 1103 : 0;
    PersonBuf.Father = father;
    PersonBuf.Mother = mother;
    PersonSave = PersonBuf;
    if (father > 0) ChainChild("ADD", father);
    if (mother > 0) ChainChild("ADD", mother);
    PersonBuf = PersonSave;
    EXPECT_TRUE(PutNameRec());
    EXPECT_EQ(RetCode, -1);
    return PersonBuf.Id;
}

void makeFixtureFamily(Session& s) {
    newFamilyFile(s);
    addPerson("Al", "M", 1850, 1920, 0, 0);
    addPerson("Bea", "F", 1855, 1930, 0, 0);
    addPerson("Carl", "M", 1880, 1950, Al, Bea);
    addPerson("Cleo", "F", 1883, 1960, Al, Bea);
    addPerson("Dora", "F", 1882, 0, 0, 0);
    addPerson("Hank", "M", 1878, 1940, 0, 0);
    addPerson("Ed", "M", 1910, 1975, Carl, Dora);
    addPerson("Fern", "F", 1912, 1990, Hank, Cleo);
    addPerson("Gus", "M", 1940, 0, Ed, Fern);
    addFamily(Al, Bea, 1875);
    addFamily(Carl, Dora, 1905);
    addFamily(Hank, Cleo, 1904);
    addFamily(Ed, Fern, 1935);
    CloseFamilyFile();
}

ReportSession::ReportSession(void (*family)(Session&)) : Session(true) {
    loadShippedDefinitions();
    setReportCodes(readCodeSection("REPORTS"));
    LoadRptDef("INITIAL");
    EXPECT_EQ(RetCode, -1) << "the shipped report definitions did not load";
    closeAll();
    substSources().timeOfDay = [] { return std::string("12:30:00"); };
    useDefaultSetup();
    family(*this);
    ReportPath = WorkPath = startDir();
    usePaper(80, 60);
    toTextFile();
    msgs().log.clear();
}

ReportSession::~ReportSession() {
    substSources().timeOfDay = nullptr;
}

void ReportSession::usePaper(int chars, int lines) {
    kvtest::usePaper(chars, lines);
}

void ReportSession::toTextFile() {
    kvtest::toTextFile();
}

void ReportSession::toPrinter() {
    kvtest::toPrinter();
}

void ReportSession::buildWork(int type, int base, int order, int deepest) {
    WorkHeader.MaxGL = type == 2 ? 0 : 20;
    WorkHeader.MaxLevel = type == 1 ? 0 : deepest;
    WorkHeader.Options = order;
    RWRKBuild(type, base, 0, 0);
    ASSERT_EQ(RetCode, -1) << "the work file was not built";
    msgs().log.clear();
}

void ReportSession::timeLine(int first, int last) {
    headless::expectModal("frmQRKWMsgD", [first, last](Form& f) {
        auto& d = static_cast<forms::frmQRKWMsgD&>(f);
        d.txtYEAR1.setText(numText(first));
        d.txtYEAR2.setText(numText(last));
        headless::click(d.Label[1]);
    });
}

void ReportSession::decades(const std::string& first, const std::string& count) {
    headless::expectModal("frmQRKWMsgD", [first, count](Form& f) {
        auto& d = static_cast<forms::frmQRKWMsgD&>(f);
        d.txtDECADE[0].setText(first);
        d.txtDECADE[1].setText(count);
        headless::pressKey(d.txtDECADE[1], vbKeyReturn);
    });
}

void ReportSession::buildIndex(const std::vector<std::pair<int, int>>& fields, int options) {
    SortSpec.assign(10, 0);
    for (auto [field, position] : fields)
        SortSpec[static_cast<size_t>(field)] = position * 256 + (field <= 2 ? 15 : 4);
    SortSpec[9] = (static_cast<int>(fields.size()) + 1) * 256 + 2;
    SysState.IndexOptions = options;
    reply(" ");
    BuildIndex();
    ASSERT_EQ(RetCode, -1) << "the index was not built";
    msgs().log.clear();
}

void expectFile(const std::string& actual, const std::string& name) {
    expectReportFile(actual, "reports", name);
}

std::string fixtureText(const std::string& name) {
    return sourceFile("tests/reports/fixtures/" + name);
}

} // namespace kvtest
