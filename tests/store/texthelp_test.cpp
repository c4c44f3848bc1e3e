// Text helpers: dates, times, ages and record numbers as texts, names in every style with
// the married-name rule, vitals from the person and its events, capitals, Soundex,
// qualifier marks and the phase timer.
#include "derivedfix.h"

#include "base/state.h"
#include "output/rptoptions.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/texthelp.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

void setDateDigit(char d) {
    Config.DateDigit = std::string(1, d);
}

} // namespace

TEST(TextHelpers, DateTextsInTheThreeFormats) {
    kvtest::StoreSession s;
    struct Case {
        const char* text;
        int format, year, monthDay;
    };
    const Case reads[] = {
        {"12-31-1999", 0, 1999, 1231},
        {"31.12.1999", 1, 1999, 1231},
        {"1999.12.31", 2, 1999, 1231},
        {"12-31-1999", 3, 1999, 1231},
        {"", 0, 0, 0},
        {"", 2, 0, 0},
        {"07-04-  50", 0, 50, 704},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(std::string(c.text) + " format " + std::to_string(c.format));
        EXPECT_EQ(DateYear(c.text, c.format), c.year);
        EXPECT_EQ(DateMonthDay(c.text, c.format), c.monthDay);
    }

    struct Field {
        char digit;
        int monthDay, year;
        const char* text;
    };
    const Field fields[] = {
        {'0', 704, 1850, "07-04-1850"}, {'1', 704, 1850, "04.07.1850"},
        {'2', 704, 1850, "1850.07.04"}, {'3', 704, 1850, "      1850"},
        {'0', 0, 0, "00-00-0000"},      {'2', 0, 0, "0000.00.00"},
        {'0', 1225, 99, "12-25-0099"},  {' ', 1231, 1999, "12-31-1999"},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.text);
        setDateDigit(f.digit);
        EXPECT_EQ(DateFieldText(f.monthDay, f.year), f.text);
    }

    EXPECT_EQ(TimeText(905), "09:05");
    EXPECT_EQ(TimeText(0), "00:00");
    EXPECT_EQ(TimeText(1405), "14:05");
    EXPECT_EQ(TimeToHHMM("09:05"), 905);
    EXPECT_EQ(TimeToHHMM(""), 0);
}

TEST(TextHelpers, DatesWithMonthNames) {
    kvtest::StoreSession s;
    struct Case {
        int monthDay, year;
        const char* kept;
        const char* trimmed;
    };
    const Case cases[] = {
        {704, 1850, " 4 Jul 1850", "4 Jul 1850"},
        {1231, 1999, "31 Dec 1999", "31 Dec 1999"},
        {0, 1850, "       1850", "1850"},
        {0, 9999, "   Yes     ", "Yes"}, // the text of entry 14
        {704, 9999, " 4 Jul     ", "4 Jul"},
        {704, 0, " 4 Jul     ", "4 Jul"},
        {1400, 1850, "       1850", "1850"}, // no month 14: the blank entry
        {0, 0, "           ", ""},
        {-5, 9999, "           ", ""}, // a damaged date shows nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.monthDay) + "/" + std::to_string(c.year));
        EXPECT_EQ(DateMonthText(c.monthDay, c.year, 1), c.kept);
        EXPECT_EQ(DateMonthText(c.monthDay, c.year, 0), c.trimmed);
    }
}

TEST(TextHelpers, AgesAndRecordNumbers) {
    kvtest::StoreSession s; // today is 15 March 2024
    struct Case {
        int bmd, by, smd, sy;
        const char* age;
    };
    const Case ages[] = {
        {704, 1850, 703, 1900, "49"}, {704, 1850, 704, 1900, "50"}, {704, 1900, 101, 1850, " --"},
        {704, 0, 704, 1900, " ??"},   {704, 1850, 0, 9999, " ??"},  {0, 1850, 101, 1900, "50"},
        {704, 1850, 0, 1900, "49"},   {316, 2000, 0, 0, "23"},      {315, 2000, 0, 0, "24"},
    };
    for (const auto& a : ages) {
        SCOPED_TRACE(std::to_string(a.by) + " to " + std::to_string(a.sy));
        EXPECT_EQ(AgeText(a.bmd, a.by, a.smd, a.sy), a.age);
    }

    EXPECT_EQ(RecNoText(7, 5), "    7");
    EXPECT_EQ(RecNoZeroText(7, 4), "0007");
    EXPECT_EQ(RecNoText(-1, 3), "65534");
    EXPECT_EQ(RecNoZeroText(12345, 3), "12345");
    EXPECT_EQ(RecNoText(RecNoFromLong(40000), 6), " 40000");
}

TEST(TextHelpers, NamesInEveryStyle) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 0);
    int mary = kvtest::addPerson("Mary Ann", "Smith", "F");
    GetNameRec(mary);
    EXPECT_EQ(FormatName(1), "Mary Ann Smith");
    EXPECT_EQ(FormatName(2), "Smith, Mary Ann");
    EXPECT_EQ(FormatName(3), "Mary Ann SMITH");
    EXPECT_EQ(SurnameText, "SMITH");
    EXPECT_EQ(FormatName(4), "SMITH, Mary Ann");
    CurOptions.SurnameStyle = 3; // surname first, in capitals
    EXPECT_EQ(FormatName(0), "SMITH, Mary Ann");
    CurOptions.SurnameStyle = 0;
    EXPECT_EQ(FormatName(0), "Mary Ann Smith");

    kvtest::addPerson("", "Strau\xDF", "M");
    EXPECT_EQ(FormatName(1), " Strau\xDF");
    EXPECT_EQ(FormatName(4), "STRAUSS, ");
}

TEST(TextHelpers, MarriedNameRule) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 0);
    int john = kvtest::addPerson("John", "Jones", "M");
    int mary = kvtest::addPerson("Mary Ann", "Smith", "F");
    int ann = kvtest::addPerson("Ann", "Brown", "F");
    int both = kvtest::addMisc(KindFamily, [&] {
        FamilyBuf.Partner1 = john;
        FamilyBuf.Partner2 = mary;
    });
    int alone = kvtest::addMisc(KindFamily, [&] { FamilyBuf.Partner1 = ann; });
    GetNameRec(mary);
    PersonBuf.FirstFamily = both;
    EXPECT_TRUE(PutNameRec());
    GetNameRec(ann);
    PersonBuf.FirstFamily = alone;
    EXPECT_TRUE(PutNameRec());
    GetNameRec(john);
    PersonBuf.FirstFamily = both;
    EXPECT_TRUE(PutNameRec());

    SysState.HusbandSurname = -1;
    GetNameRec(mary);
    EXPECT_EQ(FormatName(1), "Mary Ann Smith Jones");
    EXPECT_EQ(SurnameText, "Jones");
    EXPECT_EQ(PersonBuf.Id, mary) << "the person is read back after the spouse";
    EXPECT_EQ(FormatName(4), "JONES, Mary Ann Smith");
    GetNameRec(john);
    EXPECT_EQ(FormatName(1), "John Jones") << "the rule is for women only";
    GetNameRec(ann);
    EXPECT_EQ(FormatName(1), "Ann Brown") << "a family without a spouse";

    GetNameRec(mary);
    PersonBuf.Status = SetQualifier("SNU", "Y");
    EXPECT_TRUE(PutNameRec());
    EXPECT_EQ(FormatName(1), "Mary Ann Smith") << "surname not used";
    PersonBuf.Status = SetQualifier("SNU", "N");
    SysState.HusbandSurname = 0;
    EXPECT_EQ(FormatName(1), "Mary Ann Smith");

    // A first family that points at a record of another kind is not followed.
    SysState.HusbandSurname = -1;
    int comment = kvtest::addMisc(KindComment, [] {});
    GetNameRec(mary);
    PersonBuf.Status = SetQualifier("SNU", "N");
    PersonBuf.FirstFamily = comment;
    EXPECT_EQ(FormatName(1), "Mary Ann Smith");
    EXPECT_TRUE(s.shown().empty());
}

TEST(TextHelpers, VitalsFromThePersonAndItsEvents) {
    kvtest::StoreSession s;
    setDateDigit('0');
    kvtest::openFamilyWith(s, 0);
    int p = kvtest::addPerson("Anna", "Berg", "F");
    auto event = [](const char* code, int year, int md, const char* mark, const char* place,
                    int next) {
        return kvtest::addMisc(KindEvent, [=] {
            EventBuf.Code = padTo(code, 8);
            EventBuf.Year = year;
            EventBuf.MD = md;
            EventBuf.DateMark = mark;
            EventBuf.Place = padTo(place, 22);
            EventBuf.Next = next;
        });
    };
    int birth = event("BIRTH", 1849, 1101, "!", "Uppsala", 0);
    int burial = event("BURIAL", 1901, 203, " ", "Lund", birth);
    int baptism = event("BAPTISM", 1850, 105, " ", "", burial);
    int places = kvtest::addMisc(KindShortPlace, [] {
        PlacePairBuf.Place1 = padTo("Stockholm", 22);
        PlacePairBuf.Place2 = padTo("", 22);
    });
    GetNameRec(p);
    PersonBuf.FirstEvent = baptism;
    PersonBuf.PlaceChain = places;
    PersonBuf.Qualifier = SetQualifier("BD", "?");
    EXPECT_TRUE(PutNameRec());

    GetNameRec(p);
    std::string bd(11, ' '), bp(20, ' '), dd(11, ' '), dp(10, ' '), age(3, ' ');
    GetVitals(bd, bp, dd, dp, age);
    // The first of BIRTH and BAPTISM wins; a baptism or burial date is marked "+".
    EXPECT_EQ(bd, "01-05-1850+");
    EXPECT_EQ(dd, "02-03-1901+");
    EXPECT_EQ(bp, padTo("Stockholm", 20));
    EXPECT_EQ(dp, padTo("Lund", 10)) << "an event's place fills a blank place";
    EXPECT_EQ(age, " 51");
    EXPECT_EQ(PersonBuf.BirthYear, 1850) << "found dates stay in the buffer";

    // Dates of the person itself win over events, with its own marks; 12 characters give
    // month names; empty arguments are left empty.
    GetNameRec(p);
    PersonBuf.BirthYear = 1849;
    PersonBuf.BirthMD = 1101;
    std::string bd12(12, ' '), none, dd12(12, ' ');
    GetVitals(bd12, none, dd12, none, none);
    EXPECT_EQ(bd12, " 1 Nov 1849?");
    EXPECT_EQ(dd12, " 3 Feb 1901+");
    EXPECT_TRUE(none.empty());

    // Long place records: one per sort, the second one through the first one's link.
    int death = kvtest::addMisc(KindLongPlace, [] {
        LongPlaceBuf.Sort = "\x02";
        LongPlaceBuf.Place = padTo("Goteborg, Vastra Gotaland, Sweden", 41);
    });
    int born = kvtest::addMisc(KindLongPlace, [&] {
        LongPlaceBuf.Sort = "\x01";
        LongPlaceBuf.Place = padTo("Kiruna, Norrbotten, Sweden", 41);
        LongPlaceBuf.Next = death;
    });
    GetNameRec(p);
    PersonBuf.PlaceChain = born;
    std::string bp41(41, ' '), dp41(41, ' ');
    GetVitals(none, bp41, none, dp41, none);
    EXPECT_EQ(bp41, padTo("Kiruna, Norrbotten, Sweden", 41));
    EXPECT_EQ(dp41, padTo("Goteborg, Vastra Gotaland, Sweden", 41));
    EXPECT_TRUE(s.shown().empty());
}

TEST(TextHelpers, VitalsStopOnAnEventChainInACircle) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 0);
    int p = kvtest::addPerson("Erik", "Dahl", "M");
    int e1 = kvtest::addMisc(KindEvent, [] { EventBuf.Code = padTo("CENSUS", 8); });
    int e2 = kvtest::addMisc(KindEvent, [&] {
        EventBuf.Code = padTo("CENSUS", 8);
        EventBuf.Next = e1;
    });
    GetMiscRec(e1);
    EventBuf.Next = e2;
    EXPECT_TRUE(PutMiscRec());
    GetNameRec(p);
    PersonBuf.FirstEvent = e1;
    std::string bd(11, ' '), none;
    GetVitals(bd, none, none, none, none);
    EXPECT_EQ(bd, "00-00-0000 ");
}

TEST(TextHelpers, CapitalsAndSoundex) {
    kvtest::StoreSession s;
    EXPECT_EQ(TranslateName("Strau\xDF  "), "STRAUSS");
    EXPECT_EQ(TranslateName("\xC6r\xF8"), "AER\xD8");
    EXPECT_EQ(TranslateName("de la Cruz"), "DE LA CRUZ");
    EXPECT_EQ(TranslateName(std::string(120, 'a')), std::string(100, 'A'));
    EXPECT_EQ(TranslateName(std::string("a\0b", 3)), "A B");

    // The first letter's own digit is not remembered, and letters coded 0 never separate
    // equal digits.
    struct Case {
        const char* name;
        size_t length;
        const char* code;
    };
    const Case cases[] = {
        {"Jones", 4, "J520"},
        {"Lee", 4, "L000"},
        {"Ashcraft", 4, "A261"},
        {"Pfister", 4, "P123"},
        {"Tymczak", 4, "T520"},
        {"Smith-Jones", 4, "S530"},
        {"  Smith", 4, "S530"},
        {"Jones", 6, "J52000"},
        {"jones", 4, "J520"},
        {"\xD8lstad", 4,
         "\xD8"
         "423"},
        {"", 4, "0000"},
        {"--", 4, "0000"},
        {"Robert", 4, "R163"},
        {"Rupert", 4, "R163"},
        {"Washington", 2, "W2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string code(c.length, 'x');
        SoundexCode(c.name, code);
        EXPECT_EQ(code, c.code);
    }
}

TEST(TextHelpers, QualifierMarks) {
    kvtest::StoreSession s;
    struct Mark {
        int qualifier;
        const char *fid, *mid, *bd, *dd;
    };
    const Mark marks[] = {
        {0x00, " ", " ", " ", " "},
        {0x45, "*", "*", " ", "?"},
        {0xAA, "?", "?", "!", "!"},
        {0xFF, " ", " ", " ", " "},
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(m.qualifier);
        PersonBuf.Qualifier = chr(m.qualifier);
        EXPECT_EQ(QualifierMark("FID"), m.fid);
        EXPECT_EQ(QualifierMark("MID"), m.mid);
        EXPECT_EQ(QualifierMark("BD"), m.bd);
        EXPECT_EQ(QualifierMark("DD"), m.dd);
        EXPECT_EQ(QualifierMark("XYZ"), " ");
    }
    PersonBuf.Status = chr(0x80);
    EXPECT_EQ(QualifierMark("SNU"), "Y");
    PersonBuf.Status = chr(0x40);
    EXPECT_EQ(QualifierMark("SNU"), " ");

    struct Set {
        const char* item;
        const char* mark;
        int before, after;
    };
    const Set sets[] = {
        {"DD", "!", 0x45, 0x85}, {"FID", "x", 0x45, 0x44}, {"MID", "?", 0x45, 0x49},
        {"BD", "?", 0x00, 0x10}, {"FID", "*", 0xFC, 0xFD}, {"ABC", "*", 0x45, 0x45},
    };
    for (const auto& q : sets) {
        SCOPED_TRACE(std::string(q.item) + q.mark);
        PersonBuf.Qualifier = chr(q.before);
        EXPECT_EQ(asc(SetQualifier(q.item, q.mark)), q.after);
    }
    PersonBuf.Status = chr(0x40);
    EXPECT_EQ(asc(SetQualifier("SNU", "Y")), 0xC0);
    PersonBuf.Status = chr(0xC0);
    EXPECT_EQ(asc(SetQualifier("SNU", "N")), 0x40);
}

TEST(TextHelpers, PhaseTimer) {
    kvtest::StoreSession s;
    double clock = 1000.0;
    setTimingClock([&] { return clock; });
    AddTiming(); // no phase: only the interval starts
    EXPECT_FLOAT_EQ(SortTimes[0], 1000.0f);
    SortPhase = 3;
    clock = 1012.5;
    AddTiming();
    clock = 1020.0;
    AddTiming();
    EXPECT_FLOAT_EQ(SortTimes[3], 20.0f);
    EXPECT_FLOAT_EQ(SortTimes[0], 1020.0f);
    // An interval across midnight still counts forward.
    SortTimes[0] = 86390.0f;
    clock = 5.0;
    AddTiming();
    EXPECT_FLOAT_EQ(SortTimes[3], 35.0f);
}
