// Saves that a kill cannot cut in half: the setup editor's Save of the family definition
// file and INIT of a family file, each killed before every change it makes on disk; the
// next load or open must find the old state or the new one, never a third.
#include "storefix.h"

#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWMsgD.h"
#include "forms/frmQRKWFFDF.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/openfdf.h"
#include "store/setupstore.h"
#include "support/killtest.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kv;

namespace {

std::vector<std::string> setupNames() {
    std::vector<std::string> out;
    for (int n = 1; n <= SetupSlots; ++n)
        out.push_back(rtrim(SetupRecs[static_cast<size_t>(n)].Name));
    return out;
}

} // namespace

TEST(KilledSave, SetupEditorSaveLeavesTheOldOrTheNewDefinitionFile) {
    kvtest::StoreSession s;
    const std::string old = s.readFile("QRKFILES.FDF");
    std::string saved;
    auto prepare = [&] {
        s.writeFile("QRKFILES.FDF", old);
        std::remove((s.start() + "/QRKFILES.FDF$").c_str());
        OpenFdfFile("INITQ");
        ASSERT_EQ(RetCode, -1);
    };
    auto save = [] {
        kv::frmQRKWFFDF.Show();
        forms::frmQRKWFFDF& f = *kv::frmQRKWFFDF.get();
        headless::expectModal("frmQRKWMsgD", [](Form&) {
            headless::type("ADAMS");
            headless::pressKey(vbKeyReturn);
        });
        headless::click(f.cmdADD);
        headless::expectModal("frmQRKWFile",
                              [](Form&) { headless::click(frmQRKWFile.get()->cmdButton[0]); });
        scriptedMessages().replies.push_back("Y");
        headless::click(f.cmdSAVE);
        if (RetCode != -1) throw std::runtime_error("not saved");
    };
    kvtest::killAtEveryChange(prepare, save, [&](int n, bool finished) {
        const std::string now = s.readFile("QRKFILES.FDF");
        if (n == 0) saved = now;
        EXPECT_TRUE(now == old || now == saved) << "a third state at change " << n;
        if (finished) {
            EXPECT_EQ(now, saved);
        }
        // The next start loads what is there.
        OpenFdfFile("INITQ");
        ASSERT_EQ(RetCode, -1) << n;
        EXPECT_EQ(setupNames(), now == saved ? (std::vector<std::string>{"ADAMS", "DEFAULT"})
                                             : std::vector<std::string>{"DEFAULT"})
            << n;
    });
    EXPECT_NE(saved, old);
}
