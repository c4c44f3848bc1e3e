// Helpers of the data-entry form tests: the family every form test starts from, opening
// the update form as the main menu does, and driving its boxes and buttons as a user does.
#pragma once

#include "entryfix.h"

#include "base/state.h"
#include "forms/frmQRKWUPDT.h"
#include "main/mnuQRKWMain.h"
#include "platform/headless/headless.h"
#include "store/familyfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvtest {

using namespace kv;
namespace hl = kv::headless;

// The family of every case: two parents with three children, and one person on their own.
enum : int { John = 1, Mary = 2, Al = 3, Bo = 4, Cy = 5, Ed = 6 };

struct UpdateSession : kvtest::EntrySession {
    explicit UpdateSession(bool longAddresses = false) : EntrySession(false, longAddresses) {
        using kvtest::addPerson;
        addPerson({"John", "Smith", 1820, 512, 0, 0, "M"});
        addPerson({"Mary", "Brown", 1825, 101, 0, 0, "F"});
        addPerson({"Al", "Smith", 1850, 301, John, Mary, "M"});
        addPerson({"Bo", "Smith", 1852, 704, John, Mary, "M"});
        addPerson({"Cy", "Smith", 1854, 1111, John, Mary, "F"});
        addPerson({"Ed", "Jones", 1800, 0, 0, 0, "M"});
        CloseFamilyFile();
        takeShown();
    }
    // The form as the main menu opens it.
    void open() {
        Updating = -1;
        frmQRKWUPDT.Load();
        ASSERT_TRUE(frmQRKWUPDT.Loaded());
    }
    // Closes the form (which closes the family file) and opens the file again to read it.
    void closeAndReopen() {
        if (frmQRKWUPDT.Loaded()) hl::click(frmQRKWUPDT->cmdNRMNU[5]);
        ASSERT_FALSE(frmQRKWUPDT.Loaded());
        OpenFamilyFile("WRITE");
        ASSERT_EQ(RetCode, -1);
        takeShown();
    }
};

inline forms::frmQRKWUPDT& form() {
    return *frmQRKWUPDT;
}
inline TextBox& box(int n) {
    return frmQRKWUPDT->NRValue[n];
}
inline CommandButton& button(int i) {
    return frmQRKWUPDT->cmdBUTTON[i];
}
inline std::string text(int n) {
    return box(n).Text();
}

// Selects the whole text of a box and types over it, as a user does.
inline void retype(TextBox& t, const std::string& s) {
    hl::focus(t);
    t.setSelStart(0);
    t.setSelLength(static_cast<int>(t.Text().size()));
    hl::type(s);
}

inline void showId(const std::string& id) {
    retype(form().newRID, id);
    hl::click(form().cmdSHOW);
}

inline int shownId() {
    return form().currentId();
}

// Update, then Change: the boxes open for editing.
inline void startEditing() {
    hl::click(button(1));
    ASSERT_EQ(button(1).Caption(), "Change");
    hl::click(button(1));
    ASSERT_EQ(form().mode(), 3);
}

inline std::vector<std::string> captions() {
    std::vector<std::string> out;
    for (int i = 1; i <= 5; ++i)
        out.push_back(button(i).Visible() ? button(i).Caption() : "-");
    return out;
}

} // namespace kvtest
