// The shared text helpers: dates, times, ages, record numbers, names, vitals, capitals,
// Soundex, qualifier marks and the index build's phase timer.
#include "store/texthelp.h"

#include "base/langtables.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/famrecords.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/stampclock.h"

#include <chrono>
#include <climits>
#include <ctime>

namespace kv {

std::function<int()> ReportSurnameStyle;

std::string SurnameText;
int SortPhase = 0;
std::vector<float> SortTimes(11, 0.0f);

namespace {

std::function<double()> g_timingClock;

const bool registered = (registerStateReset([] {
                             SurnameText.clear();
                             SortPhase = 0;
                             SortTimes.assign(11, 0.0f);
                             g_timingClock = nullptr;
                         }),
                         true);

// The leading numeric value of a text as a whole number (blanks and an empty text give 0).
int wholeValue(const std::string& s) {
    double v = val(s);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(roundHalfEven(v));
}

std::string twoDigits(int n) {
    return right("00" + numText(n), 2);
}

// The configured date format: "0" to "3"; any other digit counts as 0.
int configuredFormat() {
    char c = Config.DateDigit.empty() ? '0' : Config.DateDigit[0];
    return c >= '0' && c <= '3' ? c - '0' : 0;
}

// Blank-padded or cut on the right (a text placed left-aligned in its width).
std::string leftIn(const std::string& s, size_t width) {
    return padTo(s, width);
}

// Right-aligned in width: blanks in front, or the first width characters of a longer text.
std::string rightIn(const std::string& s, size_t width, char pad = ' ') {
    if (s.size() >= width) return s.substr(0, width);
    return std::string(width - s.size(), pad) + s;
}

int byteOf(const std::string& s) {
    return s.empty() ? 0 : static_cast<unsigned char>(s[0]);
}

bool isFemale(const NameREC& p) {
    return GenderCodes.size() > 2 && !rtrim(GenderCodes[2]).empty() && p.Sex == GenderCodes[2];
}

// The married-name rule: the surname of the first family's partner, read from the family
// file. False when the family or the partner cannot be read; PersonBuf then stays as it was.
bool spouseSurname(std::string& surname) {
    NameREC self = PersonBuf;
    GetMiscRec(self.FirstFamily);
    if (RetCode != -1 || miscKindOf(byteOf(MiscRecId.Kind)) != KindFamily) return false;
    int spouse = FamilyBuf.Partner1 == self.Id ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
    if (spouse <= 0) return false;
    GetNameRec(spouse);
    if (RetCode != -1) {
        PersonBuf = self;
        return false;
    }
    surname = trim(PersonBuf.Surname);
    GetNameRec(self.Id);
    // A person who cannot be read back keeps the buffer as the caller had it.
    if (RetCode != -1) PersonBuf = self;
    return true;
}

double systemSecondsSinceMidnight() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    double frac = duration<double>(now.time_since_epoch()).count();
    frac -= static_cast<double>(static_cast<long long>(frac));
    return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + frac;
}

} // namespace

// ---- dates and times ----------------------------------------------------------------

int DateYear(const std::string& text, int format) {
    return wholeValue(format == 2 ? mid(text, 1, 4) : mid(text, 7, 4));
}

int DateMonthDay(const std::string& text, int format) {
    long monthPos = 1, dayPos = 4;
    if (format == 1) {
        monthPos = 4;
        dayPos = 1;
    } else if (format == 2) {
        monthPos = 6;
        dayPos = 9;
    }
    return wholeValue(mid(text, monthPos, 2)) * 100 + wholeValue(mid(text, dayPos, 2));
}

int TimeToHHMM(const std::string& text) {
    return wholeValue(mid(text, 1, 2)) * 100 + wholeValue(mid(text, 4, 2));
}

std::string TimeText(int hhmm) {
    return twoDigits(hhmm / 100) + ":" + twoDigits(hhmm % 100);
}

std::string DateFieldText(int monthDay, int year) {
    std::string mm = twoDigits(monthDay / 100);
    std::string dd = twoDigits(monthDay % 100);
    std::string yyyy = right("000" + numText(year), 4);
    switch (configuredFormat()) {
    case 1:
        return dd + "." + mm + "." + yyyy;
    case 2:
        return yyyy + "." + mm + "." + dd;
    case 3:
        return std::string(6, ' ') + yyyy;
    default:
        return mm + "-" + dd + "-" + yyyy;
    }
}

std::string DateMonthText(int monthDay, int year, int keep) {
    std::string t(11, ' ');
    if (monthDay > 0 || year > 0) {
        int m = monthDay / 100;
        int d = monthDay % 100;
        if (monthDay == 0 && year == 9999)
            m = 13;
        else if (m > 13 || m < 0)
            m = 0;
        if (year > 0 && year < 9999) {
            std::string y = numText(year);
            t.replace(11 - y.size(), y.size(), y);
        }
        if (monthDay > 0 || year == 9999) {
            ensureMonthNames();
            std::string entry = static_cast<size_t>(m + 1) < MonthNames.size()
                                    ? MonthNames[static_cast<size_t>(m + 1)]
                                    : std::string();
            t.replace(3, 3, padTo(mid(entry, 3, 3), 3));
        }
        if (d > 0) t.replace(0, 2, RecNoText(d, 2).substr(0, 2));
    }
    return keep != 0 ? t : trim(t);
}

std::string AgeText(int birthMD, int birthYear, int secondMD, int secondYear) {
    if (secondYear == 0 && secondMD == 0) {
        DayStamp today = stampNow();
        secondYear = today.Year;
        secondMD = today.MonthDay;
    }
    if (birthYear == 0 || secondYear == 0 || secondYear == 9999) return " ??";
    int age = secondYear - birthYear;
    if (secondMD < birthMD) age -= 1;
    if (age < 0) return " --";
    return numText(age);
}

std::string RecNoText(int stored, int width) {
    std::string s = numText(RecNoToLong(stored, 1));
    if (static_cast<int>(s.size()) > width) return s;
    return rightIn(s, static_cast<size_t>(width < 0 ? 0 : width));
}

std::string RecNoZeroText(int stored, int width) {
    std::string s = numText(RecNoToLong(stored, 1));
    if (static_cast<int>(s.size()) > width) return s;
    return rightIn(s, static_cast<size_t>(width < 0 ? 0 : width), '0');
}

// ---- names --------------------------------------------------------------------------

std::string FormatName(int style) {
    if (style == 0) style = (ReportSurnameStyle ? ReportSurnameStyle() : 0) + 1;
    std::string given = trim(PersonBuf.Given);
    SurnameText = trim(PersonBuf.Surname);
    std::string married;
    if (isFemale(PersonBuf) && SysState.HusbandSurname != 0 && PersonBuf.FirstFamily != 0 &&
        !(byteOf(PersonBuf.Status) & StatusSNU) && spouseSurname(married)) {
        given = given + " " + SurnameText;
        SurnameText = married;
    }
    if (style == 3 || style == 4) SurnameText = TranslateName(SurnameText);
    if (style == 2 || style == 4) return SurnameText + ", " + given;
    return given + " " + SurnameText;
}

// ---- vitals -------------------------------------------------------------------------

void GetVitals(std::string& birthDate, std::string& birthPlace, std::string& deathDate,
               std::string& deathPlace, std::string& age) {
    std::string bm = QualifierMark("BD");
    std::string dm = QualifierMark("DD");
    BirthPlace = std::string(41, ' ');
    DeathPlace = std::string(41, ' ');

    if ((!birthPlace.empty() || !deathPlace.empty()) && PersonBuf.PlaceChain != 0) {
        int next = PersonBuf.PlaceChain;
        for (int read = 0; read < 2 && next != 0; ++read) {
            GetMiscRec(next);
            if (RetCode != -1) break;
            int kind = byteOf(MiscRecId.Kind);
            next = 0;
            if (miscKindOf(kind) == KindShortPlace) {
                if (read == 0) {
                    BirthPlace = padTo(PlacePairBuf.Place1, 41);
                    DeathPlace = padTo(PlacePairBuf.Place2, 41);
                }
            } else if (kind == KindLongPlace) {
                int sort = byteOf(LongPlaceBuf.Sort);
                if (sort == 1) BirthPlace = padTo(LongPlaceBuf.Place, 41);
                if (sort == 2) DeathPlace = padTo(LongPlaceBuf.Place, 41);
                next = LongPlaceBuf.Next;
            }
        }
    }

    // A chain that runs in a circle ends after as many records as the dataset holds.
    int32_t limit = RecNoToLong(MiscHeader.Highest);
    int event = PersonBuf.FirstEvent;
    for (int32_t steps = 0;
         (PersonBuf.BirthYear == 0 || PersonBuf.DeathYear == 0) && event != 0 && steps < limit;
         ++steps) {
        GetMiscRec(event);
        if (RetCode != -1) break;
        int kind = byteOf(MiscRecId.Kind);
        if (kind != KindEvent && kind != KindEventOld) break;
        std::string code = rtrim(EventBuf.Code);
        std::string place = padTo(EventBuf.Place, 41);
        if (PersonBuf.BirthYear == 0 && (code == "BIRTH" || code == "BAPTISM")) {
            PersonBuf.BirthYear = EventBuf.Year;
            PersonBuf.BirthMD = EventBuf.MD;
            if (rtrim(BirthPlace).empty()) BirthPlace = place;
            bm = code == "BIRTH" ? padTo(EventBuf.DateMark, 1) : "+";
        } else if (PersonBuf.DeathYear == 0 && (code == "DEATH" || code == "BURIAL")) {
            PersonBuf.DeathYear = EventBuf.Year;
            PersonBuf.DeathMD = EventBuf.MD;
            if (rtrim(DeathPlace).empty()) DeathPlace = place;
            dm = code == "DEATH" ? padTo(EventBuf.DateMark, 1) : "+";
        }
        event = EventBuf.Next;
    }

    auto dateText = [](std::string& arg, int md, int year, const std::string& mark) {
        if (arg.size() == 11) arg = DateFieldText(md, year) + mark;
        if (arg.size() == 12) arg = DateMonthText(md, year, 1) + mark;
    };
    dateText(birthDate, PersonBuf.BirthMD, PersonBuf.BirthYear, bm);
    dateText(deathDate, PersonBuf.DeathMD, PersonBuf.DeathYear, dm);
    if (!birthPlace.empty()) birthPlace = leftIn(BirthPlace, birthPlace.size());
    if (!deathPlace.empty()) deathPlace = leftIn(DeathPlace, deathPlace.size());
    if (!age.empty())
        age = rightIn(
            AgeText(PersonBuf.BirthMD, PersonBuf.BirthYear, PersonBuf.DeathMD, PersonBuf.DeathYear),
            age.size());
}

// ---- qualifiers ---------------------------------------------------------------------

std::string QualifierMark(const std::string& item) {
    int q = byteOf(PersonBuf.Qualifier);
    auto pick = [](int bits, const char* one, const char* two) {
        return std::string(bits == 1 ? one : bits == 2 ? two : " ");
    };
    if (item == "FID") return pick(q & 3, "*", "?");
    if (item == "MID") return pick((q >> 2) & 3, "*", "?");
    if (item == "BD") return pick((q >> 4) & 3, "?", "!");
    if (item == "DD") return pick((q >> 6) & 3, "?", "!");
    if (item == "SNU") {
        if (!(byteOf(PersonBuf.Status) & StatusSNU)) return " ";
        std::string yes = answerKey(1);
        return yes.empty() ? " " : yes.substr(0, 1);
    }
    return " ";
}

std::string SetQualifier(const std::string& item, const std::string& mark) {
    int q = byteOf(PersonBuf.Qualifier);
    if (item == "SNU") {
        int s = byteOf(PersonBuf.Status);
        s = mark == "Y" ? (s | StatusSNU) : (s & ~StatusSNU);
        return chr(s);
    }
    int shift = -1;
    const char* first = "*";
    const char* second = "?";
    if (item == "FID") shift = 0;
    if (item == "MID") shift = 2;
    if (item == "BD" || item == "DD") {
        shift = item == "BD" ? 4 : 6;
        first = "?";
        second = "!";
    }
    if (shift < 0) return chr(q);
    int bits = mark == first ? 1 : mark == second ? 2 : 0;
    q = (q & ~(3 << shift)) | (bits << shift);
    return chr(q);
}

// ---- phase timer --------------------------------------------------------------------

void AddTiming() {
    double now = g_timingClock ? g_timingClock() : systemSecondsSinceMidnight();
    if (SortTimes.size() < 11) SortTimes.resize(11, 0.0f);
    if (SortPhase > 0 && static_cast<size_t>(SortPhase) < SortTimes.size()) {
        double spent = now - SortTimes[0];
        // An interval that runs past midnight.
        if (spent < 0) spent += 86400.0;
        SortTimes[static_cast<size_t>(SortPhase)] += static_cast<float>(spent);
    }
    SortTimes[0] = static_cast<float>(now);
}

void setTimingClock(std::function<double()> clock) {
    g_timingClock = std::move(clock);
}

} // namespace kv
