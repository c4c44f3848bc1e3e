// A person save that re-links children, and a move of a child on the children form, written
// whole or not at all: with a write fault at every write they make, and killed before every change
// it makes on disk, the family file opened again has sound child chains (each parent's chain holds
// exactly the children whose parent field names it, once each, and ends) and holds the old or the
// new save.
#include "formfix.h"

#include "forms/frmQRKWChld.h"
#include "forms/frmQRKWPare.h"

#include "base/msghost.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/famrecords.h"
#include "store/recaccess.h"
#include "support/killtest.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>

using namespace kvtest;

namespace {

using Ids = std::vector<int>;

const char* const Sets[] = {"KINVAULT.NAM", "KINVAULT.ADR", "KINVAULT.OTH"};

// What is wrong with the child chains of the open family file; empty when they are sound.
std::string chainFaults() {
    std::ostringstream out;
    const int highest = NameHeader.Highest;
    for (int p = 1; p <= highest; ++p) {
        std::set<int> expected;
        for (int c = 1; c <= highest; ++c) {
            GetNameRec(c);
            if (PersonBuf.Father == p || PersonBuf.Mother == p) expected.insert(c);
        }
        std::set<int> seen;
        GetNameRec(p);
        int cur = PersonBuf.FirstChild, steps = 0;
        while (cur != 0) {
            if (cur < 0 || cur > highest || ++steps > highest) {
                out << "chain of " << p << " leaves the file or does not end; ";
                break;
            }
            if (!seen.insert(cur).second) {
                out << "chain of " << p << " names " << cur << " twice; ";
                break;
            }
            GetNameRec(cur);
            if (PersonBuf.Father != p && PersonBuf.Mother != p) {
                out << "chain of " << p << " names " << cur << ", not its child; ";
                break;
            }
            cur = PersonBuf.Father == p ? PersonBuf.NextFatherChild : PersonBuf.NextMotherChild;
        }
        for (int c : expected)
            if (!seen.count(c)) out << c << " is missing from the chain of " << p << "; ";
    }
    return out.str();
}

// The records of the three datasets, without their headers, whose stamps and counts a
// close may write later.
std::vector<std::string> records(Session& s) {
    std::vector<std::string> out;
    const size_t headers[] = {NameRecLen, 0, MiscRecLen};
    for (size_t i = 0; i < 3; ++i) {
        std::string b = s.readFile(Sets[i]);
        out.push_back(b.size() > headers[i] ? b.substr(headers[i]) : "");
    }
    out[1].clear(); // the save writes no address
    return out;
}

// After a save that failed half-way, the forms open the family file again and its warning
// that the file was not closed properly is right: it is no question of the test.
void acceptUnclosedWarnings() {
    auto& m = scriptedMessages();
    for (const auto& shown : m.log)
        if (shown.code == "XXXXM073")
            m.unexpected.erase(std::remove(m.unexpected.begin(), m.unexpected.end(), shown.text),
                               m.unexpected.end());
}

struct Edit {
    const char* name;
    std::function<void()> change; // on the open update form
    std::vector<int> johns;       // John's children after it
};

// Cy (5) edited and saved on the update form.
std::function<void()> saveCy(std::function<void()> edit) {
    return [edit] {
        showId("5");
        startEditing();
        edit();
        hl::click(button(1)); // Save
    };
}

// Each save re-links Cy, and the two edits on the update form store a birth place too.
const Edit Edits[] = {
    {"a birth date that moves the child",
     saveCy([] {
         hl::focus(box(forms::BoxBirthDate));
         hl::type("04011851");
         retype(box(forms::BoxBirthPlace), "Dublin");
     }),
     {Al, Cy, Bo}},
    {"another father",
     saveCy([] {
         retype(box(forms::BoxFather), "6");
         retype(box(forms::BoxBirthPlace), "Cork");
     }),
     {Al, Bo}},
    {"a move on the children form of both parents",
     [] {
         showId("3");
         hl::click(button(2));                 // Parents
         hl::click(frmQRKWPare->CMDButton[3]); // their children
         forms::frmQRKWChld& c = *frmQRKWChld;
         hl::pick(c.lstBOX, 2);
         hl::click(c.CMDButton[1]);
         hl::pressKey(vbKeyUp);
         hl::pressKey(vbKeyUp);
         hl::click(c.CMDButton[0]); // Save Move
         hl::pressKey(vbKeyEscape);
     },
     {Cy, Al, Bo}},
};

} // namespace

TEST(PersonSave, AWriteFaultAtAnyWriteLeavesSoundChainsAndTheOldOrTheNewPerson) {
    for (const Edit& e : Edits) {
        SCOPED_TRACE(e.name);
        bool faulted = true;
        for (int n = 1; faulted && n < 60; ++n) {
            UpdateSession s;
            const std::vector<std::string> old = records(s);
            s.open();
            injectWriteFault(n, ErrDiskFull);
            scriptedMessages().replies.push_back(" "); // XXXXM030
            e.change();
            injectWriteFault(0, 0);
            acceptUnclosedWarnings();
            faulted = s.wasShown("XXXXM030");
            if (!faulted) scriptedMessages().replies.clear();
            if (frmQRKWChld.Loaded()) frmQRKWChld.Unload();
            if (frmQRKWPare.Loaded()) frmQRKWPare.Unload();
            if (frmQRKWUPDT.Loaded()) hl::click(frmQRKWUPDT->cmdNRMNU[5]);
            OpenFamilyFile("VLDTQ");
            ASSERT_EQ(RetCode, -1) << "at write " << n;
            EXPECT_EQ(chainFaults(), "") << "at write " << n;
            // A fault before the journal is in place writes nothing; one after it is
            // finished by the open.
            const bool saved = childChain(John) == e.johns;
            EXPECT_TRUE(saved || records(s) == old) << "at write " << n;
            if (n == 1) {
                EXPECT_FALSE(saved);
            }
            CloseFamilyFile();
        }
        EXPECT_FALSE(faulted) << "the save never ran to its end";
    }
}

TEST(PersonSave, KilledAtAnyChangeLeavesSoundChainsAndTheOldOrTheNewPerson) {
    for (const Edit& e : Edits) {
        SCOPED_TRACE(e.name);
        UpdateSession s;
        std::vector<std::string> old, oldBytes, saved;
        for (const char* f : Sets)
            oldBytes.push_back(s.readFile(f));
        old = records(s);
        auto prepare = [&] {
            for (size_t i = 0; i < 3; ++i)
                s.writeFile(Sets[i], oldBytes[i]);
            std::remove((s.start() + "/KINVAULT.NAM.JNL").c_str());
            std::remove((s.start() + "/KINVAULT.NAM.JNL$").c_str());
        };
        auto save = [&] {
            s.open();
            e.change();
            if (frmQRKWChld.Loaded()) frmQRKWChld.Unload();
            if (frmQRKWPare.Loaded()) frmQRKWPare.Unload();
            hl::click(frmQRKWUPDT->cmdNRMNU[5]); // closing stamps the file
        };
        kvtest::killAtEveryChange(prepare, save, [&](int n, bool finished) {
            // The next open, asking nothing, finishes what the journal holds.
            OpenFamilyFile("VLDTQ");
            ASSERT_EQ(RetCode, -1) << n;
            const std::vector<std::string> now = records(s);
            if (n == 0) saved = now;
            EXPECT_EQ(chainFaults(), "") << "at change " << n;
            EXPECT_TRUE(now == old || now == saved) << "a third state at change " << n;
            EXPECT_EQ(childChain(John), now == old ? (Ids{Al, Bo, Cy}) : e.johns) << n;
            if (finished) {
                EXPECT_EQ(now, saved);
            }
            CloseFamilyFile();
            EXPECT_FALSE(s.exists("KINVAULT.NAM.JNL")) << n;
        });
        EXPECT_NE(saved, old);
    }
}
