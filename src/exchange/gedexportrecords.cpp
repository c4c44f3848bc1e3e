// What the GEDCOM export writes: the header (with the submitter record) and the trailer, the
// values and pieces that records share (dates, times, places, date phrases, notes,
// addresses), the individual records and the family records.
#include "base/msg.h"
#include "base/state.h"
#include "exchange/gedcom.h"
#include "exchange/gedcomfile.h"
#include "exchange/gedcomrules.h"
#include "exchange/gedcomslots.h"
#include "exchange/gedexportparts.h"
#include "exchange/gedptr.h"
#include "platform/text.h"
#include "store/commenttext.h"
#include "store/fambuffers.h"
#include "store/famrecords.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/stampclock.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

namespace gedexport {

namespace {

void line(int code, const std::string& value = "", const std::string& xref = "") {
    WriteGedcomLine(code, xref, value);
}

bool blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

bool qrkv() {
    return GedcomDialect == QRKV1 || GedcomDialect == QRKV2;
}

bool digitDates() {
    return GedcomDialect == PAFV20 || GedcomDialect == QRKV1;
}

// Place line: counted as a place and written when not blank.
void placeLine(int code, const std::string& place) {
    if (blank(place)) return;
    GedcomCountItem = 2;
    CountGedcomItem();
    line(code, place);
}

bool hasDate(int year, int monthDay) {
    return year > 0 || monthDay > 0;
}

// "from <date> until <date>" with E003; X101 and X103 in QRKV1 and QRKV2.
void datePhrase(int fromYear, int fromMD, int toYear, int toMD) {
    if (qrkv()) {
        if (hasDate(fromYear, fromMD)) line(X101, dateText(fromYear, fromMD));
        if (hasDate(toYear, toMD)) line(X103, dateText(toYear, toMD));
        return;
    }
    std::string phrase;
    if (hasDate(fromYear, fromMD)) phrase = "from " + trim(dateText(fromYear, fromMD)) + " ";
    if (hasDate(toYear, toMD)) phrase += "until " + trim(dateText(toYear, toMD));
    if (!phrase.empty()) line(E003, phrase);
}

// A note line longer than this goes on in CONC lines.
constexpr size_t NoteLineWidth = 70;

// Where a long note line is cut for its CONC line: inside a word, so that neither side of the
// cut is a blank (the writer drops the blanks at a line's end, the reader those at its
// start); the last such place within the width, else the first after it, else none.
size_t concCut(const std::string& text) {
    for (size_t p = std::min(NoteLineWidth, text.size() - 1); p >= 1; --p)
        if (text[p - 1] != ' ' && text[p] != ' ') return p;
    for (size_t p = NoteLineWidth + 1; p < text.size(); ++p)
        if (text[p - 1] != ' ' && text[p] != ' ') return p;
    return std::string::npos;
}

// The notes of a comment chain: its text as stored, each stored line break a new line and a
// stored typed backslash a "\"; the first line with code c, the next lines with c + 1 one level
// deeper (at the same level in PAFV20 and QRKV1), a long line cut into CONC lines (QRKV1,
// whose two-letter tags have no CONC, writes each line whole).
void notes(int head, int code) {
    if (!(GedcomOptions & GdNotes) || !GedcomTagDefined(code) || head == 0) return;
    std::string stored;
    int rec = head;
    for (int steps = 0; rec != 0 && steps <= RecNoToLong(MiscHeader.Highest) + 1; ++steps) {
        GedcomCountItem = 10;
        CountGedcomItem();
        GetMiscRec(rec);
        if (RetCode != -1) break;
        stored += padTo(CommentBuf.Text, CommentPieceLen);
        rec = CommentBuf.Next;
    }
    if (ReplyKey == 27) return;
    stored = rtrim(stored);
    const int level = GedcomOutLevel;
    const bool deeper = GedcomDialect != PAFV20 && GedcomDialect != QRKV1;
    const bool cut = GedcomDialect != QRKV1;
    GedcomTagTable[SlotConc] = TagConc;
    // Mixed case is applied to each whole line here, not to its pieces by the writer.
    struct MixedCaseOff {
        int was = GedcomMixedCase;
        MixedCaseOff() { GedcomMixedCase = 0; }
        ~MixedCaseOff() { GedcomMixedCase = was; }
    } mixed;
    GedcomSentencePos = 0;
    int lineCode = code;
    for (size_t start = 0;;) {
        const size_t brk = stored.find(CommentBreak, start);
        std::string text = commentLineText(
            stored.substr(start, brk == std::string::npos ? std::string::npos : brk - start));
        if (mixed.was) {
            if (lineCode != code) GedcomSentencePos = 0;
            ToMixedCase("TEXT", text, GedcomSentencePos);
        }
        int pieceCode = lineCode;
        for (size_t at;
             cut && text.size() > NoteLineWidth && (at = concCut(text)) != std::string::npos;) {
            line(pieceCode, text.substr(0, at));
            text.erase(0, at);
            if (deeper) GedcomOutLevel = level + 1;
            pieceCode = SlotConc;
        }
        line(pieceCode, text);
        if (deeper) GedcomOutLevel = level + 1;
        lineCode = code + 1;
        if (brk == std::string::npos) break;
        start = brk + 1;
    }
    GedcomOutLevel = level;
}

std::string digits(int value, int width) {
    std::string t = numText(value < 0 ? 0 : value);
    if (static_cast<int>(t.size()) < width)
        t = std::string(static_cast<size_t>(width) - t.size(), '0') + t;
    return t;
}

// The addresses of an address chain, each with its date phrase, detail and notes.
void addresses(int head) {
    if (!(GedcomOptions & GdAddresses) || !GedcomTagDefined(A010)) return;
    const int level = GedcomOutLevel;
    int rec = head;
    for (int steps = 0; rec != 0 && steps <= RecNoToLong(AddrHeader.Highest) + 1; ++steps) {
        GedcomCountItem = 9;
        CountGedcomItem();
        GedcomOutLevel = level;
        line(A010);
        GedcomOutLevel = level + 1;
        GetAddressRec(rec);
        if (RetCode != -1) break;
        const ADRRec head = AddrBuf;
        rec = head.Next;
        datePhrase(head.FromYear, head.FromMD, head.ToYear, head.ToMD);
        std::string l1, l2, city, state, postal, country, phone;
        if (AddrHeader.Flags & 1) {
            const AddrLong& a = AddrLongBuf;
            l1 = a.Line1, l2 = a.Line2, city = a.City, state = a.State, postal = a.Postal;
            country = a.Country, phone = a.Phone;
        } else {
            const AddrShort& a = AddrShortBuf;
            l1 = a.Line1, l2 = a.Line2, city = a.City, state = a.State, postal = a.Zip;
            if (a.AreaCode >= 1 || a.Exchange >= 1 || a.Number >= 1) {
                phone = GedcomDialect == QRKV1
                            ? digits(a.AreaCode, 3) + "-" + digits(a.Exchange, 3) + "-" +
                                  digits(a.Number, 4)
                            : "(" + digits(a.AreaCode, 3) + ") " + digits(a.Exchange, 3) + "-" +
                                  digits(a.Number, 4);
            }
        }
        if (!blank(l1)) line(A011, l1);
        if (!blank(l1) && !blank(l2)) line(A012, l2);
        if (!blank(city)) line(A013, city);
        if (!blank(state)) line(A014, state);
        if (!blank(postal)) line(A015, postal);
        if (!blank(country)) line(A016, country);
        if (!blank(phone)) line(A017, phone);
        notes(head.FirstComment, A018);
    }
    GedcomOutLevel = level;
}

// Places of a place chain into BirthPlace/DeathPlace or MarriagePlace/EndPlace.
void readPlaces(int chain) {
    GetMiscRec(chain);
    if (RetCode == -1 && miscKindOf(asc(MiscRecId.Kind)) == KindLongPlace && LongPlaceBuf.Next != 0)
        GetMiscRec(LongPlaceBuf.Next);
}

std::string headerField(int i) {
    const std::string v = rtrim(GedcomHeaderFields[static_cast<size_t>(i)]);
    return v == "(000) 000-0000" ? "" : v;
}

void field(int code, int i) {
    const std::string v = headerField(i);
    if (!v.empty()) line(code, v);
}

// The file's own name, without the folders: the header goes to others.
std::string fileNameOnly(const std::string& path) {
    const size_t at = path.find_last_of("\\/:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string today() {
    const DayStamp d = stampNow();
    return dateText(d.Year, d.MonthDay);
}

void counts() {
    if (GedcomTagDefined(H061)) line(H061, numText(GedcomPersonTotal));
    if (GedcomTagDefined(H062)) line(H062, numText(GedcomFamilyTotal));
    if (GedcomTagDefined(H063)) line(H063, GedcomDialectName(GedcomDialect));
}

// The header of standard GEDCOM 5.5: what 5.5 requires (source, GEDC with version and form,
// character set, the submitter) besides the Part's lines.
void writeHeader55() {
    GedcomTagTable[SlotGedc] = TagGedc;
    GedcomTagTable[SlotVers] = TagVers;
    GedcomTagTable[SlotForm] = TagForm;
    GedcomTagTable[SlotChar] = TagChar;
    GedcomTagTable[SlotEndType] = TagEndType;
    GedcomOutLevel = 1;
    const std::string source = headerField(5);
    line(H041, source.empty() ? GedcomSystemId : source);
    field(H045, 6);
    line(H050, today());
    line(H060, fileNameOnly(GedcomPath));
    counts();
    line(SlotGedc);
    GedcomOutLevel = 2;
    line(SlotVers, Gedcom55Version);
    line(SlotForm, Gedcom55Form);
    GedcomOutLevel = 1;
    line(SlotChar, GedcomCharSet);
    line(H020, SubmitterXref);
    // 5.5 keeps comments in the header, not in the submitter record.
    field(H090, 7);
    GedcomOutLevel = 2;
    field(H091, 8);
    GedcomOutLevel = 0;
    line(H020, "", SubmitterXref);
    GedcomOutLevel = 1;
    // 5.5 wants the submitter's name, also when the dialog left it empty.
    line(H021, headerField(1));
    field(H030, 2);
    GedcomOutLevel = 2;
    field(H031, 3);
    GedcomOutLevel = 1;
    field(H032, 4);
    GedcomOutLevel = 0;
}

} // namespace

std::string dateText(int year, int monthDay) {
    if (digitDates()) {
        std::string t = "00000000";
        if (year == 0 && monthDay == 0) return t;
        if (year >= 1) t.replace(0, 4, right(digits(year, 4), 4));
        if (monthDay / 100 > 0) t.replace(4, 2, digits(monthDay / 100, 2));
        if (monthDay % 100 > 0) t.replace(6, 2, digits(monthDay % 100, 2));
        return t;
    }
    return DateMonthText(monthDay, year, 0); // keep 0 gives it trimmed
}

std::string timeText(int hhmm) {
    if (GedcomDialect == QRKV1) return RecNoZeroText(hhmm, 4);
    return digits(hhmm / 100, 2) + ":" + digits(hhmm % 100, 2);
}

void writeHeader() {
    GedcomOutLevel = 0;
    line(H000);
    if (GedcomDialect == LDSV55) {
        writeHeader55();
        return;
    }
    GedcomOutLevel = 1;
    if (GedcomDialect == PAFV21 || GedcomDialect == QRKV2) {
        field(H041, 5);
        field(H045, 6);
        line(H050, today());
        line(H060, fileNameOnly(GedcomPath));
    }
    counts();
    int deeper = 1; // the second address and comment lines
    if (GedcomDialect == PAFV21) {
        GedcomOutLevel = 0;
        line(H020, "", SubmitterXref);
        GedcomOutLevel = 1;
    } else if (GedcomDialect == PAFV20) {
        line(H020);
        GedcomOutLevel = 2;
    }
    if (GedcomDialect == PAFV20 || GedcomDialect == QRKV1) deeper = 0;
    const int at = GedcomOutLevel;
    field(H021, 1);
    field(H030, 2);
    GedcomOutLevel = at + deeper;
    field(H031, 3);
    GedcomOutLevel = at;
    field(H032, 4);
    field(H090, 7);
    GedcomOutLevel = at + deeper;
    field(H091, 8);
    GedcomOutLevel = at;
    if (GedcomDialect == PAFV20) {
        GedcomOutLevel = 1;
        line(H040);
        GedcomOutLevel = 2;
        field(H041, 5);
        field(H045, 6);
    } else if (GedcomDialect == QRKV1) {
        GedcomOutLevel = 1;
        field(H041, 5);
        field(H045, 6);
    }
    GedcomOutLevel = 0;
}

void writeTrailer() {
    if (GedcomEnd) return;
    GedcomOutLevel = 0;
    line(T000);
}

// ---- individual records ----

namespace {

// The name as the dialect writes it: "Surname, Given" in QRKV1, else "Given/Surname/". A
// QRKV1 surname holding a comma is written in slashes too, which every reader takes first.
std::string nameValue(const std::string& given, const std::string& surname) {
    const std::string g = rtrim(given), sur = rtrim(surname);
    if (GedcomDialect == QRKV1 && sur.find(',') == std::string::npos) return sur + ", " + g;
    return g + "/" + sur + "/";
}

// Birth (death): the event line, the date with its mark, time and place.
void vital(bool death, int year, int md, int hm, const std::string& place, int q) {
    const int mark = death ? q & 0xC0 : q & 0x30;
    const bool q1 = GedcomDialect == QRKV1;
    const int dateCode = q1 ? (death ? I031 : I021) : E003;
    const int timeCode = q1 ? (death ? I033 : I023) : E005;
    const int placeCode = q1 ? (death ? I035 : I025) : E006;
    const bool timed = hm != 0 && GedcomTagDefined(timeCode);
    if (!(year != 0 || md != 0 || timed || !blank(place) || mark)) return;
    if (!q1) {
        line(death ? I030 : I020);
        ++GedcomOutLevel;
    }
    // A mark without a date goes on its own line where the dialect has one; QRKV1 and PAFV20
    // append it to the date.
    const bool markLine = !q1 && GedcomTagDefined(E004);
    const bool markInDate = mark && (q1 || GedcomDialect == PAFV20);
    const bool dated =
        death ? md > 0 || (year >= 1 && year <= 9998) || (year == 9999 && q1) || markInDate
              : year > 0 || md > 0 || markInDate;
    const std::string markChar = mark == 0 ? ""
                                 : (mark & (death ? 0x40 : 0x10))
                                     ? std::string(1, DateMarkUncertain)
                                     : std::string(1, DateMarkCertain);
    if (dated) {
        std::string text = dateText(year, md);
        if (GedcomDialect == PAFV20)
            text += (q & (death ? 0x40 : 0x10)) ? "A" : " ";
        else if (q1)
            text += markChar.empty() ? " " : markChar;
        line(dateCode, text);
    }
    // PAFV20's "A" carries only "?": the mark line follows there too.
    if (mark && markLine) line(E004, markChar);
    if (hm >= 1 && GedcomTagDefined(timeCode)) line(timeCode, timeText(hm));
    placeLine(placeCode, place);
    if (!q1) --GedcomOutLevel;
}

std::string adoptionWord(int q) {
    const bool father = q & 0x01, mother = q & 0x04;
    return father && mother ? "BOTH" : father ? "HUSB" : "WIFE";
}

void events(int head) {
    if (!(GedcomOptions & GdEvents) || !GedcomTagDefined(E000)) return;
    int rec = head;
    for (int steps = 0; rec != 0 && steps <= RecNoToLong(MiscHeader.Highest) + 1; ++steps) {
        GedcomCountItem = 8;
        CountGedcomItem();
        GetMiscRec(rec);
        if (RetCode != -1) break;
        const EventREC ev = EventBuf;
        rec = ev.Next;
        line(E000);
        ++GedcomOutLevel;
        line(E001, padTo(ev.Code, 8));
        const int importance =
            ev.Importance.empty() ? 0 : static_cast<unsigned char>(ev.Importance[0]);
        line(E002, " " + numText(importance));
        if (hasDate(ev.Year, ev.MD)) line(E003, dateText(ev.Year, ev.MD));
        if (!blank(ev.DateMark) && GedcomTagDefined(E004)) line(E004, ev.DateMark.substr(0, 1));
        if (!blank(ev.Place)) line(E006, ev.Place);
        notes(ev.FirstComment, N000);
        --GedcomOutLevel;
    }
}

struct MiscKindLine {
    int option, code, item;
    int NameREC::*chain;
};

void miscRecords(const NameREC& person) {
    const MiscKindLine kinds[] = {{GdEducation, X120, 4, &NameREC::FirstEducation},
                                  {GdOccupation, X130, 5, &NameREC::FirstOccupation},
                                  {GdMilitary, X140, 6, &NameREC::FirstMilitary},
                                  {GdMedical, X150, 7, &NameREC::FirstMedical}};
    for (const MiscKindLine& k : kinds) {
        if (!(GedcomOptions & k.option) || !GedcomTagDefined(k.code)) continue;
        int rec = person.*k.chain;
        for (int steps = 0; rec != 0 && steps <= RecNoToLong(MiscHeader.Highest) + 1; ++steps) {
            GedcomCountItem = k.item;
            CountGedcomItem();
            GetMiscRec(rec);
            if (RetCode != -1) break;
            const MiscKindREC item = MiscItemBuf;
            rec = item.Next;
            std::string detail;
            std::vector<std::pair<int, std::string>> details;
            if (k.code == X120) {
                detail = padTo(EducationBuf, 30);
                details = {{X122, detail.substr(0, 8)},
                           {X121, detail.substr(8, 9)},
                           {X121, detail.substr(17, 9)},
                           {X123, detail.substr(26, 4)}};
            } else if (k.code == X130) {
                details = {{X131, padTo(OccupationBuf, 30)}};
            } else {
                detail = padTo(k.code == X140 ? MilitaryBuf : MedicalBuf, 30);
                details = {{k.code == X140 ? X141 : X151, detail.substr(0, 22)},
                           {X104, detail.substr(22, 8)}};
            }
            line(k.code);
            ++GedcomOutLevel;
            datePhrase(item.FromYear, item.FromMD, item.ToYear, item.ToMD);
            for (auto& [code, text] : details)
                if (!blank(text)) line(code, text);
            notes(item.FirstComment, X105);
            addresses(item.FirstAddress);
            --GedcomOutLevel;
        }
    }
}

} // namespace

void writePerson(int n) {
    const GedPersonLinks p = getPersonLinks(n);
    GetNameRec(p.PersonId);
    // Kept from person to person, so that its strings keep their storage.
    static NameREC person;
    person = PersonBuf;
    const int q = person.Qualifier.empty() ? 0 : static_cast<unsigned char>(person.Qualifier[0]);
    const int status = person.Status.empty() ? 0 : static_cast<unsigned char>(person.Status[0]);
    GedcomOutLevel = 0;
    GedcomCountItem = 1;
    CountGedcomItem();
    line(I000, "", GedcomPersonXref(n));
    GedcomOutLevel = 1;
    line(I001, numText(p.PersonId));
    static std::string given, surname;
    given = person.Given;
    surname = person.Surname;
    if (GedcomMixedCase) {
        int pos = 0;
        ToMixedCase("NAME", given, pos);
        ToMixedCase("NAME", surname, pos);
    }
    line(I010, nameValue(given, surname));
    if ((status & 0x80) && GedcomTagDefined(I011)) line(I011, "Y");
    if (!blank(person.Sex)) line(I015, person.Sex);

    BirthPlace.assign(41, ' ');
    DeathPlace.assign(41, ' ');
    if ((GedcomOptions & GdPlaces) && person.PlaceChain != 0) readPlaces(person.PlaceChain);
    static const std::string noPlace;
    const std::string& birthPlace = (GedcomOptions & GdPlaces) ? BirthPlace : noPlace;
    const std::string& deathPlace = (GedcomOptions & GdPlaces) ? DeathPlace : noPlace;
    vital(false, person.BirthYear, person.BirthMD, person.BirthHM, birthPlace, q);
    vital(true, person.DeathYear, person.DeathMD, person.DeathHM, deathPlace, q);

    PersonBuf = person; // the marks below read the person
    if (qrkv()) {
        const std::pair<int, std::pair<int, std::string>> links[] = {
            {I051, {p.Father, QualifierMark("FID")}},
            {I053, {p.Mother, QualifierMark("MID")}},
            {I052, {p.NextByFather, ""}},
            {I054, {p.NextByMother, ""}},
            {I050, {p.FirstChild, ""}}};
        for (const auto& [code, link] : links)
            if (link.first != 0) line(code, GedcomPersonXref(link.first) + link.second);
        if ((GedcomOptions & GdFamilies) && person.FirstFamily != 0)
            line(I041, GedcomFamilyXref(familyNumberOf(person.FirstFamily)));
    } else {
        if (p.ChildOf != 0) {
            if (GedcomDialect == PAFV20) {
                line(I044);
                ++GedcomOutLevel;
                line(I001, GedcomFamilyXref(p.ChildOf));
                if ((q & 0x01) && GedcomTagDefined(PafAdoptiveFatherCode))
                    line(PafAdoptiveFatherCode);
                if ((q & 0x04) && GedcomTagDefined(PafAdoptiveMotherCode))
                    line(PafAdoptiveMotherCode);
                --GedcomOutLevel;
            } else {
                line(I044, GedcomFamilyXref(p.ChildOf));
                if (GedcomDialect == LDSV55 && (q & 0x05) && GedcomTagDefined(I045)) {
                    ++GedcomOutLevel;
                    line(I045, adoptionWord(q));
                    --GedcomOutLevel;
                }
            }
        }
        int f = std::abs(p.FamilyHead);
        for (int steps = 0; f > 0 && f <= GedcomFamilyTotal && steps <= GedcomFamilyTotal;
             ++steps) {
            if (GedcomDialect == PAFV20) {
                line(I040);
                ++GedcomOutLevel;
                line(I001, GedcomFamilyXref(f));
                --GedcomOutLevel;
                break;
            }
            line(I040, GedcomFamilyXref(f));
            const GedFamilyLinks fam = getFamilyLinks(f);
            f = std::abs(fam.Husband == n ? fam.HusbandNext : fam.WifeNext);
        }
        if (GedcomDialect == PAFV20 && (p.Father || p.Mother)) {
            const bool byFather = p.Father != 0;
            int c = byFather ? p.NextByFather : p.NextByMother;
            for (int steps = 0; c != 0 && steps <= GedcomPersonTotal; ++steps) {
                const GedPersonLinks sib = getPersonLinks(c);
                if (sib.Father == p.Father && std::abs(sib.Mother) == p.Mother) {
                    line(I048);
                    ++GedcomOutLevel;
                    line(I049, "@" + numText(c) + "@");
                    --GedcomOutLevel;
                    break;
                }
                c = byFather ? sib.NextByFather : sib.NextByMother;
            }
        }
    }
    notes(person.FirstComment, N000);
    addresses(person.FirstAddress);
    events(person.FirstEvent);
    miscRecords(person);
    GedcomOutLevel = 0;
}

// ---- family records ----

void writeFamily(int f) {
    GedcomCountItem = 3;
    CountGedcomItem();
    const GedFamilyLinks fam = getFamilyLinks(f);
    // Next words outside this export's families are no links.
    auto known = [](int f) { return f >= 1 && f <= GedcomFamilyTotal ? f : 0; };
    const int husbandNext = known(std::abs(fam.HusbandNext)),
              wifeNext = known(std::abs(fam.WifeNext));
    FamilyREC rec;
    const bool hasRecord = fam.MarriageRec != 0;
    if (hasRecord) {
        GetMiscRec(fam.MarriageRec);
        if (RetCode == -1) rec = FamilyBuf;
    }
    GedcomOutLevel = 0;
    line(F000, "", GedcomFamilyXref(f));
    GedcomOutLevel = 1;
    if (!hasRecord && GedcomTagDefined(F001)) line(F001);
    const std::pair<int, std::pair<int, int>> partners[] = {{112, {fam.Husband, husbandNext}},
                                                            {115, {fam.Wife, wifeNext}}};
    for (const auto& [code, who] : partners) {
        if (who.first == 0) continue;
        if (GedcomDialect == PAFV20) {
            line(code);
            ++GedcomOutLevel;
            line(F011, GedcomPersonXref(who.first));
            if (who.second >= 1) line(F012, "@" + numText(who.second) + "@");
            --GedcomOutLevel;
        } else {
            line(code, GedcomPersonXref(who.first));
        }
    }
    if (qrkv()) {
        if (husbandNext > 0) line(F030, GedcomFamilyXref(husbandNext));
        if (wifeNext > 0) line(F031, GedcomFamilyXref(wifeNext));
    }
    if (fam.FirstChild != 0) {
        if (GedcomDialect == PAFV20) {
            line(F040);
            ++GedcomOutLevel;
            line(F041, GedcomPersonXref(fam.FirstChild));
            --GedcomOutLevel;
        } else if (!qrkv()) {
            auto childLine = [](int c, const GedPersonLinks& child) {
                line(F040, GedcomPersonXref(c));
                const int cq =
                    child.Qualifier.empty() ? 0 : static_cast<unsigned char>(child.Qualifier[0]);
                if (GedcomDialect == PAFV21 && (cq & 0x05) && GedcomTagDefined(F042)) {
                    ++GedcomOutLevel;
                    line(F042, adoptionWord(cq));
                    --GedcomOutLevel;
                }
            };
            const int walker = fam.Husband ? fam.Husband : fam.Wife;
            if (walker == 0 && f < static_cast<int>(PartnerlessChildren.size())) {
                // The children of parents left out of the export.
                for (int c : PartnerlessChildren[static_cast<size_t>(f)])
                    childLine(c, getPersonLinks(c));
            }
            int c = walker == 0 ? 0 : fam.FirstChild;
            for (int steps = 0; c != 0 && steps <= GedcomPersonTotal; ++steps) {
                const GedPersonLinks child = getPersonLinks(c);
                // The parents in either order: a father whose sex code is not the male code
                // is the family's wife.
                const bool ours = c == fam.FirstChild ||
                                  (child.Father == fam.Husband && child.Mother == fam.Wife) ||
                                  (child.Father == fam.Wife && child.Mother == fam.Husband);
                if (ours) childLine(c, child);
                c = child.Father == walker   ? child.NextByFather
                    : child.Mother == walker ? child.NextByMother
                                             : 0;
            }
        }
    }
    if (hasRecord) {
        MarriagePlace = EndPlace = std::string(41, ' ');
        if ((GedcomOptions & GdPlaces) && rec.PlaceChain != 0) readPlaces(rec.PlaceChain);
        const std::string mp = (GedcomOptions & GdPlaces) ? MarriagePlace : "";
        const std::string ep = (GedcomOptions & GdPlaces) ? EndPlace : "";
        const bool endDated = rec.EndMD > 0 || (rec.EndYear >= 1 && rec.EndYear <= 9998);
        if (qrkv()) {
            if (!blank(rec.MarrType)) line(F021, rec.MarrType);
            if (hasDate(rec.MarrYear, rec.MarrMD)) line(F022, dateText(rec.MarrYear, rec.MarrMD));
            placeLine(F024, mp);
            if (!blank(rec.EndType)) line(F027, rec.EndType);
            if (rec.EndYear >= 1 || rec.EndMD >= 1) line(F028, dateText(rec.EndYear, rec.EndMD));
            placeLine(F029, ep);
        } else {
            // The marriage as MARR (F020), with its type below it.
            const bool typed = !blank(rec.MarrType) && GedcomTagDefined(E001);
            if (hasDate(rec.MarrYear, rec.MarrMD) || !blank(mp) || typed) {
                line(F020);
                ++GedcomOutLevel;
                if (typed) line(E001, rec.MarrType);
                if (hasDate(rec.MarrYear, rec.MarrMD))
                    line(E003, dateText(rec.MarrYear, rec.MarrMD));
                placeLine(E006, mp);
                --GedcomOutLevel;
            }
            if (GedcomDialect == LDSV55) {
                if (hasDate(rec.EndYear, rec.EndMD) || !blank(rec.EndType) || !blank(ep)) {
                    line(E000);
                    ++GedcomOutLevel;
                    line(E001, EndMarkType);
                    if (!blank(rec.EndType)) line(SlotEndType, rec.EndType);
                    if (endDated) line(E003, dateText(rec.EndYear, rec.EndMD));
                    placeLine(E006, ep);
                    --GedcomOutLevel;
                }
            } else if (left(TranslateName(rec.EndType), 7) == "DIVORCE") {
                if (GedcomTagDefined(F025)) {
                    line(F025);
                    ++GedcomOutLevel;
                    if (GedcomTagDefined(E001)) line(E001, rec.EndType);
                    if (endDated) line(E003, dateText(rec.EndYear, rec.EndMD));
                    placeLine(E006, ep);
                    --GedcomOutLevel;
                } else if (GedcomTagDefined(F026)) {
                    line(F026, "Y");
                }
            }
        }
        notes(rec.FirstComment, F090);
        addresses(rec.FirstAddress);
    }
    GedcomOutLevel = 0;
}

} // namespace gedexport

} // namespace kv
