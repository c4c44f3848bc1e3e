// Helpers of the address, misc and spouse form tests: the ways into the forms from the update
// form, typing into their fields as a user does, and the chains they keep, read back through
// the record access.
#pragma once

#include "formfix.h"

#include "forms/frmQRKWAdrs.h"
#include "forms/frmQRKWMisc.h"
#include "forms/frmQRKWNote.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"
#include "store/recno.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kvtest {

inline forms::frmQRKWAdrs& addresses() {
    return *frmQRKWAdrs;
}
inline forms::frmQRKWMisc& misc() {
    return *frmQRKWMisc;
}

// Shows the person and opens its addresses: Other, then Res.
inline void openAddresses(int person) {
    showId(std::to_string(person));
    hl::click(button(5));
    ASSERT_EQ(button(1).Caption(), "Res");
    hl::click(button(1));
    ASSERT_TRUE(frmQRKWAdrs.Loaded());
    ASSERT_FALSE(form().Enabled()) << "the update form waits";
}

// Shows the person and opens its records of a kind: Other, Other, then Educ, Work, Military
// or Medical.
inline void openMisc(int person, int kind) {
    showId(std::to_string(person));
    hl::click(button(5));
    hl::click(button(4));
    ASSERT_EQ(button(1).Caption(), "Educ");
    hl::click(button(kind - 6));
    ASSERT_TRUE(frmQRKWMisc.Loaded());
    ASSERT_EQ(misc().kind(), kind);
}

// Types over a field from its start, as a user who clicked into it does.
inline void typeInto(TextBox& t, const std::string& keys) {
    hl::focus(t);
    hl::type(keys);
}

// The user's address: From date digits (MMDDYYYY), phone digits, line 1, city.
struct TypedAddress {
    std::string from, phone, line1, city;
};

// Fills the open address entry and saves it.
inline void enterAddress(const TypedAddress& a) {
    auto& f = addresses();
    typeInto(f.ARValue[0], a.from);
    if (!a.phone.empty()) typeInto(f.ARValue[2], a.phone);
    typeInto(f.ARValue[3], a.line1);
    typeInto(f.ARValue[5], a.city);
    ASSERT_EQ(f.cmdButton[0].Caption(), "Save");
    hl::click(f.cmdButton[0]);
    ASSERT_EQ(f.mode(), 1);
}

// Update, then Add: a blank entry.
inline void addAddress(const TypedAddress& a) {
    auto& f = addresses();
    hl::click(f.cmdButton[0]);
    hl::click(f.cmdButton[1]);
    ASSERT_EQ(f.mode(), 3);
    enterAddress(a);
}

// Record numbers of an address chain in link order; a loop fails the test.
inline std::vector<int> addressChain(int head) {
    std::vector<int> out;
    std::set<int> seen;
    for (int r = head; r != 0; r = AddrBuf.Next) {
        if (!seen.insert(r).second) {
            ADD_FAILURE() << "the chain loops at " << RecNoToLong(r);
            break;
        }
        GetAddressRec(r);
        if (RetCode != -1) break;
        out.push_back(RecNoToLong(r));
    }
    return out;
}

// From years of an address chain in link order.
inline std::vector<int> addressYears(int head) {
    std::vector<int> out;
    for (int r : addressChain(head)) {
        GetAddressRec(RecNoFromLong(r));
        out.push_back(AddrBuf.FromYear);
    }
    return out;
}

// The shown "n of N".
inline std::string shownOf(TextBox& n, TextBox& count) {
    return n.Text() + " of " + count.Text();
}

} // namespace kvtest
