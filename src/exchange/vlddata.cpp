// The data check (setup DVLD): the options, the report head by sections, the first pass
// over every person for birth years and sex codes (the latter in the work file QK$VDTMP),
// and the second pass over the selected persons with their families, children, addresses,
// records and events; the date test and the error line writer of the check.
#include "exchange/vlddata.h"

#include "base/langtables.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "exchange/vldt.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "relations/relwords.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/famrecords.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "store/stampclock.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

std::vector<int> DataErrGroups;
std::vector<int> BirthYears;

namespace {

const bool registered = (registerStateReset([] {
                             DataErrGroups.clear();
                             BirthYears.clear();
                         }),
                         true);

constexpr int SexFileNo = 10;
const char* const SexFileName = "QK$VDTMP";
const char* const Group = "DATVLDT";

enum Kind {
    InvalidDate = 1,
    PersonAge,
    MarriageAge,
    SpouseAgeGap,
    ParentAge,
    UnmarriedParents,
    BlankMarriage,
    FatherSurname,
    SexCode,
    ParentSex,
    SpouseSex,
};
// The counter group of each kind.
const int KindGroup[] = {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 8};

enum RecType { RtPerson = 1, RtFamily, RtEducation, RtOccupation, RtMilitary, RtMedical, RtEvent };

struct Options {
    bool nd = false, md = false, ad = false, od = false;
    bool ag = false, ma = false, sa = false, ab = false;
    int up = 0; // 1 children of another known parent, 4 also of no recorded parent
    bool bm = false, fs = false, sn = false;
    bool sx = false, ps = false, ss = false;
    int hiAG = 0, mDIF = 0, loMA = 0, hiMA = 0, loAB = 0, hiAB = 0;
    bool sexFile() const { return ps || ss; }
    bool firstPass() const { return ag || ma || sa || ab || ps || ss; }
    bool familyStep() const { return md || ad || ma || sa || up != 0 || bm || ss; }
};

// What the run needs besides the options.
struct Run {
    Options o;
    std::string typeText[8], addressText, dateText[5];
    std::string male, female, third;
    std::string fatherWord, motherWord;
    int currentYear = 0;
    bool sexFileOpen = false;
    std::string sexPath;
};
Run g;

int currentYear() {
    return stampNow().Year;
}

// A year that stands for a real year: 9999 means the year is not known.
bool knownYear(int year) {
    return year > 0 && year < 9999;
}

void stats(int counter, int value) {
    ShowVldtStats(Group, counter, numText(value));
}

int option(const std::string& code) {
    int v = 0;
    GetRptOption(code, v);
    return v;
}

// A named text of the setup with one blank after it; empty when the setup has none.
std::string labelWord(const std::string& key) {
    int index = 0;
    FindRptText(key, index);
    if (Found != -1) return "";
    return namedText(key) + " ";
}

void readOptions(Options& o) {
    o.nd = option("CKND") == 1;
    o.md = option("CKMD") == 1;
    o.ad = option("CKAD") == 1;
    o.od = option("CKOD") == 1;
    o.ag = option("CKAG") == 1;
    if (o.ag) {
        o.ma = option("CKMA") == 1;
        o.sa = option("CKSA") == 1;
        o.ab = option("CKAB") == 1;
    }
    const int up = option("CKUP");
    o.up = up == 1 || up == 4 ? up : 0;
    o.bm = option("CKBM") == 1;
    o.fs = option("CKFS") == 1;
    if (o.fs) o.sn = option("CKSN") == 1;
    o.sx = option("CKSX") == 1;
    if (o.sx) {
        o.ps = option("CKPS") == 1;
        o.ss = option("CKSS") == 1;
    }
    o.hiAG = option("HIAG");
    o.mDIF = option("MDIF");
    o.loMA = option("LOMA");
    o.hiMA = option("HIMA");
    o.loAB = option("LOAB");
    o.hiAB = option("HIAB");
}

std::string genderCode(size_t k) {
    return k < GenderCodes.size() ? padTo(GenderCodes[k], 1) : std::string();
}

void prepare() {
    for (int t = 1; t <= 7; ++t)
        g.typeText[t] = labelWord("RT" + numText(t));
    g.addressText = labelWord("ADDRESS");
    for (int d = 1; d <= 4; ++d)
        g.dateText[d] = labelWord("DT" + numText(d));
    readOptions(g.o);
    g.male = genderCode(1);
    g.female = genderCode(2);
    g.third = genderCode(3);
    g.fatherWord = rtrim(RelationshipText("L", g.male, -1, -1, RelationNames));
    g.motherWord = rtrim(RelationshipText("L", g.female, -1, -1, RelationNames));
    g.currentYear = currentYear();
}

void section(const std::string& code) {
    OutDest.Section = code;
    StartSection();
}

void blankLine() {
    LineBuf.assign(LineBuf.size(), ' ');
    PrintLine();
}

void reportHead() {
    const Options& o = g.o;
    OutDest.Section = "0";
    StartPage();
    section("W");
    if (o.nd || o.md || o.ad || o.od) section("1");
    if (o.ag) {
        MsgValues.Nvar1 = o.hiAG;
        section("2");
    }
    if (o.ma) {
        MsgValues.Nvar1 = o.loMA;
        MsgValues.Nvar2 = o.hiMA;
        section("3");
    }
    if (o.sa) {
        MsgValues.Nvar1 = o.mDIF;
        section("4");
    }
    if (o.ab) {
        MsgValues.Nvar1 = o.loAB;
        MsgValues.Nvar2 = o.hiAB;
        section("5");
    }
    if (o.up != 0) section("6");
    if (o.bm) section("7");
    if (o.fs) section("8");
    if (o.sx) section("9");
    if (o.ps) section("A");
    if (o.ss) section("B");
    blankLine();
    section("X");
}

void setMvar(const std::string& text) {
    MsgValues.Mvar = padTo(text, 50);
}
void setSubject(const std::string& text) {
    MsgValues.Subject = padTo(text, 52);
}

void error(int kind) {
    ReportDataError(KindGroup[kind], kind);
}

// The start and end dates of a record of type t (an address of an owner of type t when
// address is set); an event has no end date.
void recordDates(int t, bool address, int startMD, int startYear, int endMD, int endYear) {
    const std::string kindText = g.typeText[t] + (address ? g.addressText : "");
    CheckDate(startMD, startYear);
    if (RetCode == 0 || startYear == 9999) {
        setMvar(DateFieldText(startMD, startYear));
        setSubject(kindText + g.dateText[1]);
        error(InvalidDate);
    }
    if (t == RtEvent && !address) return;
    CheckDate(endMD, endYear);
    if (RetCode == 0 || (endYear > 0 && knownYear(startYear) && endYear < startYear)) {
        setMvar(DateFieldText(endMD, endYear));
        setSubject(kindText + g.dateText[2]);
        error(InvalidDate);
    }
}

// Each step of a chain is a record of the dataset at most once.
int chainLimit(int highest) {
    return std::max<int>(RecNoToLong(highest), 1);
}

void addressWalk(int t, int link) {
    for (int steps = chainLimit(AddrHeader.Highest); link != 0 && steps > 0; --steps) {
        if (ReplyKey == 27) return;
        GetAddressRec(link);
        if (RetCode != -1 || AddrBuf.Mark != "\x02") return;
        const ADRRec a = AddrBuf;
        recordDates(t, true, a.FromMD, a.FromYear, a.ToMD, a.ToYear);
        link = a.Next;
    }
}

bool readMisc(int link, int kind) {
    GetMiscRec(link);
    if (RetCode != -1) return false;
    const int k = miscKindOf(asc(MiscRecId.Kind));
    return k == kind || (kind == KindEvent && k == KindEventOld);
}

// The education, occupation, military or medical chain of the person.
void recordWalk(int t, int kind, int link) {
    for (int steps = chainLimit(MiscHeader.Highest); link != 0 && steps > 0; --steps) {
        if (ReplyKey == 27 || !readMisc(link, kind)) return;
        const MiscKindREC r = MiscItemBuf;
        recordDates(t, false, r.FromMD, r.FromYear, r.ToMD, r.ToYear);
        if (g.o.ad) addressWalk(t, r.FirstAddress);
        link = r.Next;
    }
}

void eventWalk(int link) {
    for (int steps = chainLimit(MiscHeader.Highest); link != 0 && steps > 0; --steps) {
        if (ReplyKey == 27 || !readMisc(link, KindEvent)) return;
        const EventREC e = EventBuf;
        recordDates(RtEvent, false, e.MD, e.Year, 0, 0);
        link = e.Next;
    }
}

std::string sexOf(int id) {
    if (!g.sexFileOpen || id < 1 || id > NameHeader.Highest) return "";
    return getBytes(SexFileNo, id, 1);
}

int birthYearOf(int id) {
    return id > 0 && id < static_cast<int>(BirthYears.size()) ? BirthYears[static_cast<size_t>(id)]
                                                              : 0;
}

bool selected(int id) {
    return id > 0 && id < static_cast<int>(SelFlags.size()) &&
           SelFlags[static_cast<size_t>(id)] != 0;
}

std::string soundex(const std::string& name) {
    std::string code(4, '0');
    SoundexCode(name, code);
    return code;
}

void personChecks(const NameREC& p) {
    const Options& o = g.o;
    if (o.nd) {
        CheckDate(p.BirthMD, p.BirthYear);
        if (RetCode == 0) {
            setSubject(g.dateText[3]);
            error(InvalidDate);
        }
        CheckDate(p.DeathMD, p.DeathYear);
        if (RetCode == 0 ||
            (p.DeathYear > 0 && knownYear(p.BirthYear) && p.DeathYear < p.BirthYear)) {
            setMvar(DateFieldText(p.DeathMD, p.DeathYear));
            setSubject(g.dateText[4]);
            error(InvalidDate);
        }
    }
    if (o.sx && p.Sex != g.male && p.Sex != g.female && p.Sex != g.third) {
        setMvar(p.Sex);
        error(SexCode);
    }
    if (o.ps) {
        const struct {
            int id;
            const std::string& code;
            const std::string& word;
        } parents[] = {{p.Father, g.male, g.fatherWord}, {p.Mother, g.female, g.motherWord}};
        for (const auto& parent : parents) {
            if (parent.id <= 0) continue;
            const std::string code = sexOf(parent.id);
            if (code != parent.code) {
                setSubject(parent.word);
                setMvar(code);
                error(ParentSex);
            }
        }
    }
    if (o.ag && knownYear(p.BirthYear) && p.DeathYear < 9999) {
        const int age = (p.DeathYear > 0 ? p.DeathYear : g.currentYear) - p.BirthYear;
        if (age < 0 || age > o.hiAG) {
            MsgValues.Nvar1 = age;
            error(PersonAge);
        }
    }
    if (o.ab && knownYear(p.BirthYear)) {
        const struct {
            int id;
            const std::string& word;
        } parents[] = {{p.Father, g.fatherWord}, {p.Mother, g.motherWord}};
        for (const auto& parent : parents) {
            const int year = birthYearOf(parent.id);
            if (!knownYear(year)) continue;
            const int age = p.BirthYear - year;
            if (age < o.loAB || age > o.hiAB) {
                setSubject(parent.word);
                MsgValues.Nvar1 = age;
                error(ParentAge);
            }
        }
    }
}

constexpr int MaxFamilies = 50;

// The person's families, at most fifty; the spouses are left in spouses.
void familyStep(const NameREC& p, std::vector<int>& spouses) {
    const Options& o = g.o;
    int link = p.FirstFamily;
    while (link != 0 && static_cast<int>(spouses.size()) < MaxFamilies && ReplyKey != 27) {
        if (!readMisc(link, KindFamily)) return;
        const FamilyREC f = FamilyBuf;
        const bool first = f.Partner1 == p.Id;
        const int spouse = first ? f.Partner2 : f.Partner1;
        const int next = first ? f.Partner1Next : f.Partner2Next;
        spouses.push_back(spouse);
        const int j = static_cast<int>(spouses.size());
        if (o.md) recordDates(RtFamily, false, f.MarrMD, f.MarrYear, f.EndMD, f.EndYear);
        if (o.bm && spouse == 0 && f.MarrYear == 0 && f.MarrMD == 0 && f.EndYear == 0 &&
            f.EndMD == 0 && f.PlaceChain == 0 && f.FirstComment == 0 && f.FirstAddress == 0) {
            MsgValues.Nvar1 = j;
            error(BlankMarriage);
        }
        if (o.ma && knownYear(p.BirthYear) && knownYear(f.MarrYear)) {
            const int age = f.MarrYear - p.BirthYear;
            if (age < o.loMA || age > o.hiMA) {
                MsgValues.Nvar1 = spouse;
                MsgValues.Nvar2 = age;
                error(MarriageAge);
            }
        }
        // A pair of selected spouses is compared once, from the lower id.
        if (p.Id <= spouse || !selected(spouse)) {
            const int spouseYear = birthYearOf(spouse);
            if (o.sa && knownYear(p.BirthYear) && knownYear(spouseYear)) {
                const int diff = std::abs(p.BirthYear - spouseYear);
                if (diff > o.mDIF) {
                    MsgValues.Nvar1 = spouse;
                    MsgValues.Nvar2 = diff;
                    error(SpouseAgeGap);
                }
            }
            if (o.ss && spouse > 0 && sexOf(spouse) == p.Sex) {
                MsgValues.Nvar1 = spouse;
                error(SpouseSex);
            }
        }
        if (o.ad) addressWalk(RtFamily, f.FirstAddress);
        link = next;
    }
}

// The person's children: born to none of the person's marriages, or (for a father) with
// another surname. Runs whether or not the person has a family record.
void childrenStep(const NameREC& p, const std::vector<int>& spouses, const std::string& code) {
    const Options& o = g.o;
    const bool surnames = o.fs && p.Sex == g.male;
    if (o.up == 0 && !surnames) return;
    int link = p.FirstChild;
    for (int steps = chainLimit(NameHeader.Highest); link > 0 && steps > 0; --steps) {
        if (ReplyKey == 27) return;
        GetNameRec(link);
        if (RetCode != -1) return;
        const NameREC c = PersonBuf;
        const bool fathered = c.Father == p.Id;
        const int other = fathered ? c.Mother : c.Father;
        const std::string& otherWord = fathered ? g.motherWord : g.fatherWord;
        const int next = fathered ? c.NextFatherChild : c.NextMotherChild;
        if (o.up == 4 || (o.up == 1 && other != 0)) {
            if (std::find(spouses.begin(), spouses.end(), other) == spouses.end()) {
                MsgValues.Nvar1 = c.Id;
                setMvar(otherWord);
                error(UnmarriedParents);
            }
        }
        if (surnames && (asc(c.Qualifier) & 1) == 0) {
            const bool differ =
                o.sn ? soundex(c.Surname) != code : padTo(c.Surname, 20) != padTo(p.Surname, 20);
            if (differ) {
                MsgValues.Nvar1 = c.Id;
                setMvar(otherWord);
                error(FatherSurname);
            }
        }
        link = next;
    }
}

void examine(int id) {
    const Options& o = g.o;
    GetNameRec(id);
    if (RetCode != -1) return;
    const NameREC p = PersonBuf;
    SurnameText = p.Surname;
    std::string code;
    if (o.fs && o.sn && p.Sex == g.male && p.FirstChild != 0) code = soundex(p.Surname);
    personChecks(p);
    std::vector<int> spouses;
    if (p.FirstFamily != 0 && o.familyStep()) familyStep(p, spouses);
    childrenStep(p, spouses, code);
    GetNameRec(id);
    if (o.ad) addressWalk(RtPerson, p.FirstAddress);
    if (o.od) {
        recordWalk(RtEducation, KindEducation, p.FirstEducation);
        recordWalk(RtOccupation, KindOccupation, p.FirstOccupation);
        recordWalk(RtMilitary, KindMilitary, p.FirstMilitary);
        recordWalk(RtMedical, KindMedical, p.FirstMedical);
        eventWalk(p.FirstEvent);
    }
}

// Birth years of every person and, for the sex code checks, their codes in QK$VDTMP.
bool firstPass() {
    const int highest = NameHeader.Highest;
    if (g.o.sexFile()) {
        g.sexPath = WorkPath + SexFileName;
        MsgValues.FileName = padTo(g.sexPath, 100);
        try {
            if (fileExists(g.sexPath)) killFile(g.sexPath);
            openFile(g.sexPath, OpenMode::Binary, SexFileNo);
            g.sexFileOpen = true;
        } catch (const RunError& e) {
            ShowErrMsg("VLDTM040", e.Number, 1);
            return false;
        }
    }
    ShowMsg("VLDTM018");
    std::string codes;
    // The byte of person id is at position id, so every id gets one, read or not.
    for (int id = 1; id <= highest; ++id) {
        GetNameRec(id);
        const bool read = RetCode == -1;
        if (read) BirthYears[static_cast<size_t>(id)] = PersonBuf.BirthYear;
        if (g.sexFileOpen) codes += read ? padTo(PersonBuf.Sex, 1) : " ";
        // Esc here lets the pass finish; the run then ends before the second pass.
        CheckInterrupt();
    }
    if (g.sexFileOpen && !codes.empty()) {
        try {
            putBytes(SexFileNo, 1, codes);
        } catch (const RunError& e) {
            ShowErrMsg("VLDTM040", e.Number, 2);
            return false;
        }
    }
    ClearMsg();
    return true;
}

void summary() {
    const int total = ErrorCounts[12];
    MsgValues.Nvar1 = total;
    MsgValues.Nvar2 = ErrorCounts[0];
    if (total > 0) ShowMsg("VLDTM019");
    if (ReplyKey == 27) return;
    blankLine();
    MsgValues.Nvar1 = total;
    MsgValues.Nvar2 = ErrorCounts[0];
    section("Y");
    if (total <= 0) return;
    blankLine();
    section("Z");
    for (int k = 1; k <= 11 && ReplyKey != 27; ++k) {
        const int n = ErrorCounts[static_cast<size_t>(k)];
        const std::string key = "ET" + RecNoZeroText(k, 2);
        int index = 0;
        FindRptText(key, index);
        if (n <= 0 || Found != -1) continue;
        std::string count = numText(n);
        if (count.size() < 6) count = std::string(6 - count.size(), ' ') + count;
        LineBuf = padTo(count + "  " + namedText(key), LineBuf.size());
        FlushLine();
    }
}

// Every way out: the report ended when its output is open, every file closed, the work
// file removed and the counters left shown when anyone was found in error.
void endRun() {
    if (OutDest.OpenMark == std::string(1, '\xff')) EndReport();
    CloseFamilyFile();
    g.sexFileOpen = false;
    ShowMsg("");
    if (!g.sexPath.empty()) {
        try {
            if (fileExists(g.sexPath)) killFile(g.sexPath);
        } catch (const RunError&) {
            // A work file that cannot be removed is left behind.
        }
    }
    g.sexPath.clear();
    const bool flagged = !ErrorFlags.empty() && ErrorFlags[0] >= 1;
    ShowVldtStats(Group, 99, flagged ? "DataErrs" : "");
}

void run() {
    ErrorCounts.assign(13, 0);
    DataErrGroups.assign(13, 0);
    ShowVldtStats(Group, -1, "");
    MsgValues.Subject = padTo(CurSetup.Name, 52);
    BeginReport("DVLD");
    if (RetCode != -1) return;
    OpenFamilyFile("READ");
    if (RetCode != -1) return;
    const size_t size = static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1;
    ErrorFlags.assign(size, 0);
    BirthYears.assign(size, 0);
    OpenReportOutput();
    if (RetCode != -1) return;
    ErrPersonText = std::string(5, ' ');
    LastErrPerson = 0;
    OutDest.PageChars = CurPage.TotalWidth;

    prepare();
    reportHead();
    if (ReplyKey == 27) return;
    if (g.o.firstPass() && (!firstPass() || ReplyKey == 27)) return;

    int examined = 0;
    for (int id = 1; id <= NameHeader.Highest; ++id) {
        if (!selected(id)) continue;
        stats(11, ++examined);
        ErrPerson = id;
        ErrPersonText = right(std::string(5, ' ') + numText(id), 5);
        CheckInterrupt();
        if (ReplyKey == 27) break;
        examine(id);
        if (ReplyKey == 27) break;
    }
    if (ReplyKey != 27) summary();
}

} // namespace

void CheckDate(int monthDay, int year) {
    RetCode = -1;
    if (monthDay == 0 && year == 0) return;
    const int month = monthDay / 100, day = monthDay % 100;
    bool valid;
    // Negative fields come only from a damaged record.
    if (monthDay < 0 || year < 0 || month > 12 || day >= 32 ||
        (year < 9999 && year > currentYear()))
        valid = false;
    else if (month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 ||
             month == 12)
        valid = true;
    else if (day > 30)
        valid = false;
    else if (month == 2)
        valid = day <= 28 || (day == 29 && year % 4 == 0 && (year % 400 == 0 || year % 100 != 0));
    else
        valid = true;
    if (!valid) {
        RetCode = 0;
        setMvar(DateFieldText(monthDay, year));
    }
}

void ReportDataError(int group, int kind) {
    if (ReplyKey != 27) CheckInterrupt();
    if (ReplyKey == 27) return;
    if (ErrorCounts.size() < 13) ErrorCounts.resize(13, 0);
    if (DataErrGroups.size() < 13) DataErrGroups.resize(13, 0);
    if (kind > 0 && kind <= 11) ErrorCounts[static_cast<size_t>(kind)] += 1;
    if (group > 0 && group <= 9) {
        DataErrGroups[static_cast<size_t>(group)] += 1;
        stats(group, DataErrGroups[static_cast<size_t>(group)]);
        ErrorCounts[12] += 1;
        stats(10, ErrorCounts[12]);
    }
    ErrPerson = static_cast<int>(val(ErrPersonText));
    // Persons in error, each counted once.
    const std::string column = vldtPersonColumn(Group);
    if (!ErrorFlags.empty()) ErrorCounts[0] = ErrorFlags[0];
    writeVldtErrorLine(column, kind);
}

void ValidateData() {
    g = Run{};
    try {
        run();
    } catch (const RunError& e) {
        ShowErrMsg("VLDTM027", e.Number, 1);
    }
    endRun();
}

} // namespace kv
