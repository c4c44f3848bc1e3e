// The scroll bar control on the headless backend: its range and value, Change events, the
// keys that move it and the user's scrolling.
#include "platform/errors.h"
#include "platform/forms/forms.h"
#include "platform/forms/scrollbar.h"
#include "platform/headless/headless.h"
#include "support/session.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

std::vector<int> changes;

namespace forms {

class frmScroll : public Form {
  public:
    frmScroll() : Form("frmScroll") {
        setClientSize(4000, 2000);
        hsbPage.Move(100, 100, 2000, 255);
        hsbPage.onChange = [this] { changes.push_back(hsbPage.Value()); };
    }
    ScrollBar hsbPage{*this, "hsbPage"};
};

} // namespace forms

FormRef<forms::frmScroll> frmScroll;

} // namespace

TEST(ScrollBar, RangeValueAndChanges) {
    kvtest::Session s;
    changes.clear();
    frmScroll.Show();
    auto& bar = frmScroll->hsbPage;
    bar.setMin(1);
    bar.setMax(10);
    EXPECT_EQ(bar.Value(), 1); // brought into the range
    bar.setValue(4);
    bar.setValue(4); // no change, no event
    try {
        bar.setValue(11);
        ADD_FAILURE() << "a value beyond Max was taken";
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number, 380);
    }
    bar.setMax(3); // a narrowed range moves the value
    EXPECT_EQ(bar.Value(), 3);
    bar.userScrolled(99);
    EXPECT_EQ(bar.Value(), 3);
    bar.userScrolled(-5);
    EXPECT_EQ(bar.Value(), 1);
    EXPECT_EQ(changes, (std::vector<int>{1, 4, 3, 1}));
}

TEST(ScrollBar, KeysMoveBySmallAndLargeChanges) {
    kvtest::Session s;
    changes.clear();
    frmScroll.Show();
    auto& bar = frmScroll->hsbPage;
    bar.setMax(100);
    bar.setSmallChange(10);
    bar.setLargeChange(30);
    headless::focus(bar);
    headless::pressKey(vbKeyRight);
    headless::pressKey(vbKeyPageDown);
    headless::pressKey(vbKeyLeft);
    headless::pressKey(vbKeyEnd);
    headless::pressKey(vbKeyPageDown); // at the end already
    headless::pressKey(vbKeyHome);
    EXPECT_EQ(changes, (std::vector<int>{10, 40, 30, 100, 0}));
}
