// The masked-field keystroke editor: keys typed over the date, time and telephone masks,
// inserted into number, capital-letter and free-text fields, and the keys that are passed
// on to the control or consumed.
#include "base/dates.h"
#include "base/maskkey.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kv;

namespace {

constexpr int kNoFormat = -1;

// One key and the field as it must stand after it.
struct Step {
    int key;
    int shift;
    const char* text;
    int caret;
    int keyOut; // the key value handed back: 0 consumed
    int sel = 0;
};

struct Case {
    const char* name;
    int kind;
    int dateFormat; // for the date kind
    const char* text;
    int caret;
    int sel;
    std::vector<Step> steps;
    bool typedChar = false;
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitDates(0, c.dateFormat == kNoFormat ? 0 : c.dateFormat);
        std::string text = c.text;
        int caret = c.caret, sel = c.sel;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("key " + std::to_string(i + 1));
            int key = s.key;
            MaskKey(key, s.shift, c.kind, caret, sel, text, c.typedChar);
            EXPECT_EQ(text, s.text);
            EXPECT_EQ(caret, s.caret);
            EXPECT_EQ(key, s.keyOut);
            EXPECT_EQ(sel, s.sel);
        }
    }
}

} // namespace

TEST(MaskKey, TypingOverMasks) {
    kvtest::Session s;
    runCases({
        {"time: digits overwrite, caret jumps the colon, stops at the end",
         EditTime,
         kNoFormat,
         "12:30",
         0,
         0,
         {{'0', 0, "02:30", 1, 0},
          {'9', 0, "09:30", 3, 0},
          {'4', 0, "09:40", 4, 0},
          {'5', 0, "09:45", 5, 0},
          {'7', 0, "09:45", 5, 0}}},
        {"time: a blank moves on and keeps the digit",
         EditTime,
         kNoFormat,
         "12:30",
         1,
         0,
         {{' ', 0, "12:30", 3, 0}, {' ', 0, "12:30", 4, 0}}},
        {"time: a letter is consumed",
         EditTime,
         kNoFormat,
         "12:30",
         0,
         0,
         {{'A', 0, "12:30", 0, 0}}},
        {"date MM-DD-YYYY: letter, blank and a digit on the separator change nothing",
         EditDate,
         0,
         "01-15-2000",
         0,
         0,
         {{'A', 0, "01-15-2000", 0, 0}, {' ', 0, "01-15-2000", 0, 0}}},
        {"date MM-DD-YYYY: digit on the hyphen",
         EditDate,
         0,
         "01-15-2000",
         2,
         0,
         {{'5', 0, "01-15-2000", 2, 0}}},
        {"date MM-DD-YYYY: month then day",
         EditDate,
         0,
         "01-15-2000",
         0,
         0,
         {{'1', 0, "11-15-2000", 1, 0},
          {'2', 0, "12-15-2000", 3, 0},
          {'3', 0, "12-35-2000", 4, 0}}},
        {"telephone: ten digits fill every digit position",
         EditPhone,
         kNoFormat,
         "(   )    -    ",
         1,
         0,
         {{'5', 0, "(5  )    -    ", 2, 0},
          {'5', 0, "(55 )    -    ", 3, 0},
          {'5', 0, "(555)    -    ", 6, 0},
          {'1', 0, "(555) 1  -    ", 7, 0},
          {'2', 0, "(555) 12 -    ", 8, 0},
          {'3', 0, "(555) 123-    ", 10, 0},
          {'4', 0, "(555) 123-4   ", 11, 0},
          {'5', 0, "(555) 123-45  ", 12, 0},
          {'6', 0, "(555) 123-456 ", 13, 0},
          {'7', 0, "(555) 123-4567", 14, 0},
          {'8', 0, "(555) 123-4567", 14, 0}}},
        {"telephone: a blank is consumed",
         EditPhone,
         kNoFormat,
         "(555) 123-4567",
         1,
         0,
         {{' ', 0, "(555) 123-4567", 1, 0}}},
        {"date DD MMM YYYY: the month is completed from its first letters",
         EditDate,
         5,
         "01 JAN 1900",
         3,
         0,
         {{'M', 0, "01 MAR 1900", 4, 0},
          {'A', 0, "01 MAR 1900", 5, 0},
          {'Y', 0, "01 MAY 1900", 7, 0}}},
        {"date DD MMM YYYY: a letter no month begins with changes nothing",
         EditDate,
         5,
         "01 JAN 1900",
         3,
         0,
         {{'X', 0, "01 JAN 1900", 3, 0},
          {'J', 0, "01 JAN 1900", 4, 0},
          {'U', 0, "01 JUN 1900", 5, 0},
          {'L', 0, "01 JUL 1900", 7, 0}}},
        {"date DD MMM YYYY: a digit on the month is consumed",
         EditDate,
         5,
         "01 JAN 1900",
         3,
         0,
         {{'1', 0, "01 JAN 1900", 3, 0}}},
        {"date MMM DD,YYYY: the month from the first position",
         EditDate,
         4,
         "JAN 01,1900",
         0,
         0,
         {{'D', 1, "DEC 01,1900", 1, 0}, {'0', 0, "DEC 01,1900", 1, 0}}},
        {"date: a text longer than the mask only moves the caret on",
         EditDate,
         0,
         "01-15-2000xx",
         11,
         0,
         {{'1', 0, "01-15-2000xx", 12, 0}, {'1', 0, "01-15-2000xx", 12, 0}}},
        {"time: a text shorter than the mask gets its separators",
         EditTime,
         kNoFormat,
         "",
         0,
         0,
         {{'1', 0, "1 :  ", 1, 0}, {'2', 0, "12:  ", 3, 0}}},
    });
}

TEST(MaskKey, InsertingKinds) {
    kvtest::Session s;
    runCases({
        {"number: a letter is consumed, a digit replaces the selection",
         EditNumber,
         kNoFormat,
         "123",
         1,
         1,
         {{'A', 0, "123", 1, 0, 1}, {'7', 0, "173", 2, '7'}, {'8', 0, "1783", 3, '8'}}},
        {"capitals: lower-case character consumed, key code inserts a capital",
         EditCapitals,
         kNoFormat,
         "",
         0,
         0,
         {{109, 0, "", 0, 0},
          {'M', 0, "M", 1, 'M'},
          {'M', 1, "MM", 2, 'M'},
          {' ', 0, "MM ", 3, ' '},
          {'1', 0, "MM ", 3, 0}}},
        {"free text: a selection past the end replaces the rest",
         EditFreeText,
         kNoFormat,
         "abcdef",
         2,
         10,
         {{'X', 1, "abX", 3, 'X'}, {'X', 0, "abXx", 4, 'x'}}},
        {"free text: characters that are refused",
         EditFreeText,
         kNoFormat,
         "ab",
         2,
         0,
         {{':', 0, "ab", 2, 0},
          {'[', 0, "ab", 2, 0},
          {'{', 0, "ab", 2, 0},
          {150, 0, "ab", 2, 0},
          {0xe9, 0, "ab\xe9", 3, 0xe9},
          {'!', 0, "ab\xe9!", 4, '!'}},
         true},
        {"another kind acts as free text", 9, kNoFormat, "", 0, 0, {{'Q', 1, "Q", 1, 'Q'}}},
        {"backspace at the start does nothing, elsewhere only moves left",
         EditNumber,
         kNoFormat,
         "1234",
         0,
         0,
         {{8, 0, "1234", 0, 0}}},
        {"backspace never deletes",
         EditFreeText,
         kNoFormat,
         "1234",
         3,
         0,
         {{8, 0, "1234", 2, 0}, {8, 0, "1234", 1, 0}}},
    });

    // At most 255 characters after the selection are kept.
    std::string text(300, 'a');
    int key = 'B', caret = 0, sel = 0;
    MaskKey(key, 1, EditFreeText, caret, sel, text);
    EXPECT_EQ(text, "B" + std::string(255, 'a'));
}

TEST(MaskKey, KeysPassedOrConsumed) {
    kvtest::Session s;
    InitDates(0, 0);
    const int kinds[] = {EditFreeText, EditNumber, EditDate, EditTime, EditCapitals, EditPhone, 0};
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        for (int key : {37, 39, 9, 13, 27}) { // Left, Right, Tab, Enter, Esc
            std::string text = "12:30";
            int k = key, caret = 2, sel = 0;
            MaskKey(k, 0, kind, caret, sel, text);
            EXPECT_EQ(k, key);
            EXPECT_EQ(text, "12:30");
            EXPECT_EQ(caret, 2);
        }
        for (int key : {38, 40}) { // Up, Down
            std::string text = "12:30";
            int k = key, caret = 2, sel = 0;
            MaskKey(k, 0, kind, caret, sel, text);
            EXPECT_EQ(k, 0);
            EXPECT_EQ(text, "12:30");
            EXPECT_EQ(caret, 2);
        }
        // Delete is the control's in the inserting kinds only.
        std::string text = "12:30";
        int k = 46, caret = 0, sel = 0;
        MaskKey(k, 0, kind, caret, sel, text);
        bool masked = kind == EditDate || kind == EditTime || kind == EditPhone;
        EXPECT_EQ(k, masked ? 0 : 46);
        EXPECT_EQ(text, "12:30");
    }

    // Typed characters with the codes of those keys are characters: free text inserts them,
    // a date takes none of them (they are no digits).
    for (char ch : {'%', '&', '\'', '(', '.'}) {
        SCOPED_TRACE(std::string(1, ch));
        std::string text = "Leeds";
        int k = static_cast<unsigned char>(ch), caret = 2, sel = 0;
        MaskKey(k, 0, EditFreeText, caret, sel, text, true);
        EXPECT_EQ(text, std::string("Le") + ch + "eds");
        EXPECT_EQ(caret, 3);
        EXPECT_EQ(k, static_cast<unsigned char>(ch));
        text = "01-15-2000";
        k = static_cast<unsigned char>(ch);
        caret = 0;
        MaskKey(k, 0, EditDate, caret, sel, text, true);
        EXPECT_EQ(text, "01-15-2000");
        EXPECT_EQ(caret, 0);
        EXPECT_EQ(k, 0);
    }
}

TEST(MaskKey, NumpadAndFunctionKeysInKeyDown) {
    kvtest::Session s;
    runCases({
        {"numpad digits type digits in a number field",
         EditNumber,
         kNoFormat,
         "",
         0,
         0,
         {{97, 0, "1", 1, '1'}, {105, 0, "19", 2, '9'}}},
        {"numpad digit over a date's digit",
         EditDate,
         5,
         "01 JAN 1900",
         0,
         0,
         {{100, 0, "41 JAN 1900", 1, 0}}},
        {"numpad keys and function keys type no month",
         EditDate,
         5,
         "01 JAN 1900",
         3,
         0,
         {{97, 0, "01 JAN 1900", 3, 0},    // numpad 1
          {106, 0, "01 JAN 1900", 3, 0},   // numpad *
          {115, 0, "01 JAN 1900", 3, 0}}}, // F4
        {"the event grid's typed lower-case letters do type a month",
         EditDate,
         5,
         "01 JAN 1900",
         3,
         0,
         {{'a', 0, "01 APR 1900", 4, 0}, {'u', 0, "01 AUG 1900", 5, 0}},
         true},
    });
}

TEST(MaskKey, DatesAndTimesNoCalendarHas) {
    kvtest::Session s;
    struct Case {
        int format;
        const char* text;
        bool impossible;
    };
    const Case cases[] = {
        {1, "31.02.1890", true},  {1, "28.02.1890", false}, {1, "29.02.1900", true},
        {1, "29.02.2000", false}, {1, "29.02.0000", false}, {1, "00.02.1890", false},
        {1, "15.00.1890", false}, {1, "32.00.1890", true},  {1, "00.00.0000", false},
        {0, "19-20-    ", true},  {0, "13-45-1900", true},  {0, "12-31-1900", false},
        {0, "04-31-1900", true},  {0, "  -  -    ", false}, {2, "1900.13.01", true},
        {2, "1900.06.31", true},  {2, "1900.06.30", false}, {3, "2001 366", false},
        {3, "2001 367", true},    {5, "31 FEB 1890", false}, // the calculator's month names
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SelectDateFormat(c.format);
        EXPECT_EQ(ImpossibleDate(c.text), c.impossible);
    }
    for (auto [text, impossible] : {std::pair{"23:59", false}, {"24:00", true}, {"12:60", true},
                                    {"  :  ", false}, {"00:00", false}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ImpossibleTime(text), impossible);
    }
}

TEST(MaskKey, AClickLandsOnTheNearestTypingPosition) {
    kvtest::Session s;
    SelectDateFormat(0); // MM-DD-YYYY
    const std::pair<int, int> dates[] = {{0, 0}, {2, 3}, {5, 6}, {10, 9}, {40, 9}, {4, 4}};
    for (auto [clicked, caret] : dates)
        EXPECT_EQ(NearestTypingPosition(EditDate, clicked), caret) << clicked;
    EXPECT_EQ(NearestTypingPosition(EditTime, 2), 3);
    EXPECT_EQ(NearestTypingPosition(EditTime, 5), 4);
    EXPECT_EQ(NearestTypingPosition(EditPhone, 0), 1);
    EXPECT_EQ(NearestTypingPosition(EditNumber, 7), 7) << "inserting kinds keep the caret";
}
