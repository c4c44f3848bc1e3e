// The validation tests' family file and the run of a pass.
#include "vldfix.h"

#include "base/initfile.h"
#include "base/state.h"
#include "exchange/vldt.h"
#include "output/frmQRKWUPgm.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "support/reportfix.h"
#include "support/shipped.h"

#include <gtest/gtest.h>

namespace kvtest {

using namespace kv;

VldtSession::VldtSession() : Session(true) {
    loadRunSetups(*this);
    makeFamilyFile(*this);
}

void VldtSession::change(const std::function<void()>& edit) {
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    edit();
    CloseFamilyFile();
}

void VldtSession::setPerson(int id, const std::function<void(NameREC&)>& edit) {
    change([&] {
        GetNameRec(id);
        edit(PersonBuf);
        EXPECT_TRUE(PutNameRec());
    });
}

void VldtSession::selectAll() {
    OpenNameFile("READQ");
    CloseFamilyFile();
    const int highest = NameHeader.Highest;
    SelFlags.assign(static_cast<size_t>(highest) + 1, 1);
    SelFlags[0] = 1;
    SelCount = highest;
    SelLow = 1;
    SelHigh = highest;
    SelKind = 0;
}

std::vector<std::string> VldtSession::run(const std::string& setup, int paperChars) {
    UtilityCode = "VLDT";
    ReportCode = setup;
    RunValidation("INIT");
    EXPECT_TRUE(frmQRKWUPgm.Loaded());
    usePaper(paperChars, 60);
    toTextFile();
    RunValidation("PROCESS");
    return exists("OUT.TXT") ? reportLines(readFile("OUT.TXT")) : std::vector<std::string>{};
}

std::vector<int> VldtSession::saveFlagged() {
    setSelectLocator([](const std::string&, const std::string&) {
        FileNames[10] = padTo("FLAGGED.SEL", 12);
        return true;
    });
    headless::click(frmQRKWUPgm->CMDButton[5]);
    std::vector<int> saved;
    int count = 0;
    ReadSelectFile(saved, count, 0);
    setSelectLocator(nullptr);
    saved.resize(static_cast<size_t>(NameHeader.Highest) + 1, 0);
    return std::vector<int>(saved.begin() + 1, saved.end());
}

std::vector<std::string> VldtSession::errorLines(const std::vector<std::string>& report) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : report) {
        const std::string t = rtrim(l);
        if (!in) {
            in = t.rfind("-----  ---", 0) == 0;
            continue;
        }
        if (t.empty()) break;
        out.push_back(t);
    }
    return out;
}

} // namespace kvtest
