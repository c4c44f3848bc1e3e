// Pass 2 of the GEDCOM import: every person and family record of the file becomes records
// of the family file, with dates, places, events, education, occupation, military and
// medical records, addresses and notes. Each record is kept in memory while its lines are
// read and written once: a record of a chain is written when the next one of the chain, or
// the end of its owner, gives its last link.
#include "base/msg.h"
#include "base/state.h"
#include "exchange/gedcom.h"
#include "exchange/gedcomfile.h"
#include "exchange/gedcomrules.h"
#include "exchange/gedimport.h"
#include "exchange/gedimportrun.h"
#include "exchange/gedvalues.h"
#include "platform/text.h"
#include "store/commenttext.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"

#include <algorithm>
#include <unordered_map>

namespace kv::gedimport {

namespace {

bool have = false; // a line is in hand
bool cut = false;  // a value of the line in hand did not fit its field

// Uses up the line in hand (printing it to the log when skipped or cut) and reads the next.
void step(bool skip = false) {
    if (skip || cut) skipLine();
    cut = false;
    if (CurRun.stop != Stop::None) {
        have = false;
        return;
    }
    have = nextLine();
    if (have && !afterLine(2)) have = false;
}

int level() {
    return have ? GedcomInLevel : 0;
}

// A value into a field of w characters; a longer value is cut and its line logged.
std::string fit(const std::string& v, size_t w) {
    if (v.size() > w) cut = true;
    return padTo(v, w);
}

std::string one(int code) {
    return std::string(1, static_cast<char>(code));
}

void addBits(std::string& byte, int bits) {
    byte = one(static_cast<unsigned char>(byte.empty() ? 0 : byte[0]) | bits);
}

bool option(int bit) {
    return (GedcomOptions & bit) != 0;
}

// An address line: the dialect's tag, or ADDR, which GEDCOM 5.5 gives address structures
// and other programs also write below persons.
bool isAddress() {
    return tagIs(A010) || tagIs("ADDR");
}

// The log's note on a date not stored as it was written.
std::string dateNote(DateLoss loss) {
    switch (loss) {
    case DateLoss::None:
        return "";
    case DateLoss::Refused:
        return importText("DTREFUSE", "a date that cannot be read: not stored");
    case DateLoss::Unknown:
        return importText("DTUNKNWN", "an unknown date: not stored");
    case DateLoss::BeforeChrist:
        return importText("DTBC", "a date before Christ: not stored");
    case DateLoss::Calendar:
        return importText("DTCALNDR", "a date of another calendar: not stored");
    case DateLoss::Phrase:
        return importText("DTPHRASE", "the date's phrase is not stored");
    case DateLoss::Range:
        return importText("DTRANGE", "a range: its first date stored, its end not");
    case DateLoss::DualYear:
        return importText("DTDUAL", "a dual year: its first year stored");
    case DateLoss::Cut:
        return importText("DTCUT", "the text after the date is not stored");
    case DateLoss::Julian:
        return importText("DTJULIAN", "a Julian date: stored as written, without its calendar");
    }
    return "";
}

// A date into year and month-day; a refused value leaves the fields alone. Either way a
// date not stored as written is logged with its line and what became of it.
void dateInto(const std::string& text, int& year, int& md, char& mark) {
    int y = year, m = 0;
    char k = mark;
    DateLoss loss = DateLoss::None;
    const bool ok = ParseGedcomDate(text, y, m, k, GedcomDialect, &loss);
    if (loss != DateLoss::None) {
        cut = true;
        GedcomLogNote = dateNote(loss);
    }
    if (!ok) {
        cut = true;
        ++CurRun.refused;
        return;
    }
    year = y;
    md = m;
    mark = k;
}

void timeInto(const std::string& text, int& hhmm) {
    int t = 0;
    if (!ParseGedcomTime(text, t)) {
        cut = true;
        ++CurRun.refused;
        return;
    }
    hhmm = t;
}

// The first and second date of a "from ... until ..." (or FROM ... TO ...) phrase.
void phraseDates(const std::string& v, int& y1, int& md1, int& y2, int& md2) {
    const std::string u = ucase(v);
    auto after = [&](const char* word) -> std::string {
        const size_t at = u.find(word);
        if (at == std::string::npos) return "";
        std::string rest = v.substr(at + std::string(word).size());
        for (const char* end : {" UNTIL ", " TO "}) {
            const size_t e = ucase(rest).find(end);
            if (e != std::string::npos) rest = rest.substr(0, e);
        }
        return trim(rest);
    };
    char mark = ' ';
    if (u.find("FROM ") == std::string::npos && u.find("UNTIL ") == std::string::npos &&
        u.find(" TO ") == std::string::npos && u.rfind("TO ", 0) != 0)
        return dateInto(v, y1, md1, mark); // one date: the start
    const std::string from = after("FROM ");
    if (!from.empty()) dateInto(from, y1, md1, mark);
    std::string until = after("UNTIL ");
    if (until.empty()) until = after(" TO ");
    if (until.empty() && u.rfind("TO ", 0) == 0) until = trim(v.substr(3));
    if (!until.empty()) dateInto(until, y2, md2, mark);
}

// ---- allocating and writing ------------------------------------------------------------

int allocMisc(int kind) {
    MiscRecId.Kind = one(kind);
    GetMiscRec(0);
    if (RetCode != -1) {
        fail("GDCMM077");
        return 0;
    }
    CurRun.written = true;
    return MiscRecId.Id;
}

void checkWrite(bool written) {
    if (!written) CurRun.stop = Stop::Failed; // the store showed its message
}

void putMisc(int kind, int id) {
    MiscRecId.Kind = one(kind);
    MiscRecId.Id = id;
    checkWrite(PutMiscRec());
}

std::string& detailOf(int kind) {
    switch (kind) {
    case KindEducation:
        return EducationBuf;
    case KindOccupation:
        return OccupationBuf;
    case KindMilitary:
        return MilitaryBuf;
    default:
        return MedicalBuf;
    }
}

struct Event {
    int id = 0;
    EventREC rec;
};
struct Item {
    int id = 0;
    MiscKindREC rec;
    std::string detail = std::string(30, ' ');
};
struct Address {
    int id = 0;
    ADRRec head;
    AddrShort s;
    AddrLong l;
};

void writeEvent(const Event& e) {
    EventBuf = e.rec;
    putMisc(KindEvent, e.id);
}
void writeItem(int kind, const Item& m) {
    MiscItemBuf = m.rec;
    detailOf(kind) = m.detail;
    putMisc(kind, m.id);
}
void writeAddress(const Address& a) {
    AddrBuf = a.head;
    AddrShortBuf = a.s;
    AddrLongBuf = a.l;
    checkWrite(PutAddressRec());
}

// The owner of new records and notes.
struct Owner {
    int kind = 0;
    int no = 0;
};
Owner owner;

// ---- notes ---------------------------------------------------------------------------------

// The last record of each comment chain the run appended to, by the chain's head, so that
// an owner's notes are appended without walking its chain each time.
std::unordered_map<int, int> commentTails;

// Appends text to the comment chain of an owner in records of 38 characters; returns the
// chain's head.
int writeComments(const Owner& o, int head, const std::string& text) {
    const std::string t = rtrim(text);
    if (t.empty()) return head;
    int k = 0, last = 0;
    CommentREC lastRec;
    if (head != 0) {
        // The owner has a chain already: the new records go after its last one.
        GetMiscRec(head);
        if (RetCode != -1) return head;
        k = CommentBuf.LineCount;
        last = head;
        lastRec = CommentBuf;
        if (const auto tail = commentTails.find(head);
            tail != commentTails.end() && tail->second != head) {
            GetMiscRec(tail->second);
            if (RetCode != -1) return head;
            // Still the chain's end, of this owner: the walk below has nothing left to do.
            if (CommentBuf.Next == 0 && CommentBuf.Owner == o.no &&
                CommentBuf.OwnerKind == one(o.kind)) {
                last = tail->second;
                lastRec = CommentBuf;
            }
        }
        for (int guard = 0; lastRec.Next != 0 && guard < 65535; ++guard) {
            last = lastRec.Next;
            GetMiscRec(last);
            if (RetCode != -1) return head;
            lastRec = CommentBuf;
        }
    }
    const size_t pieces = (t.size() + 37) / 38;
    std::vector<int> ids;
    for (size_t i = 0; i < pieces; ++i) {
        const int id = allocMisc(KindComment);
        if (id == 0) return head;
        ids.push_back(id);
    }
    const int firstNew = ids.front();
    const int total = k + static_cast<int>(pieces);
    for (size_t i = 0; i < pieces; ++i) {
        CommentREC c;
        c.OwnerKind = one(o.kind);
        c.Owner = o.no;
        c.Next = i + 1 < pieces ? ids[i + 1] : 0;
        c.Prev = i == 0 ? last : ids[i - 1];
        c.LineCount = head == 0 && i == 0 ? total : k + static_cast<int>(i) + 1;
        c.Text = padTo(t.substr(i * 38, 38), 38);
        CommentBuf = c;
        putMisc(KindComment, ids[i]);
        GedcomCountItem = 10;
        CountGedcomItem();
    }
    commentTails[head != 0 ? head : firstNew] = ids.back();
    if (head != 0) {
        lastRec.Next = firstNew;
        if (last == head) lastRec.LineCount = total;
        CommentBuf = lastRec;
        putMisc(KindComment, last);
        if (last != head) {
            GetMiscRec(head);
            if (RetCode == -1) {
                CommentBuf.LineCount = total;
                putMisc(KindComment, head);
            }
        }
        return head;
    }
    return firstNew;
}

// A note that starts with the line in hand, with the continuation lines after it: another
// note line and a next line (CONT in the shipped columns) start a new line of the comment
// (the stored line break), a CONC line goes on directly. Leaves the first line that is not
// part of the note in hand; a note line that points to a note record ends the note.
int noteFromLines(int head) {
    if (!GedcomInPointerText.empty()) {
        // A pointer to a note record: its text, which pass 1 read, as a note of the owner.
        const auto rec = CurRun.noteRecords.find(ucase(GedcomInPointerText));
        if (rec == CurRun.noteRecords.end()) {
            GedcomLogNote = importText("NOTENONE", "a note record the file does not hold");
            step(true);
            return head;
        }
        const Owner o = owner;
        step();
        return writeComments(o, head, rec->second);
    }
    std::string text = noteValue();
    const Owner o = owner;
    step();
    while (have && CurRun.stop == Stop::None) {
        const bool another = tagIs(N000) || tagIs(X105) || tagIs(A018) || tagIs(F090);
        if (another && !GedcomInPointerText.empty()) break;
        if (another) {
            text = rtrim(text) + CommentBreak + noteValue();
        } else if (!joinNoteLine(text)) {
            break;
        }
        step();
    }
    return writeComments(o, head, text);
}

// A place too long for the field, kept whole as a note with its label.
int placeNote(int head, const std::string& label, const std::string& place) {
    return writeComments(owner, head, label + place);
}

// ---- places --------------------------------------------------------------------------------

struct Place {
    std::string text;
    size_t len = 0;
};

// A place line of a person or family block: the place, or a note when it is too long.
void placeLine(Place& p, int& commentHead, const std::string& label) {
    const std::string v = value();
    if (!option(ImPlaces) || v.empty()) return step(true);
    p.text = v;
    p.len = v.size();
    if (static_cast<int>(p.len) < CurRun.placeLimit) return step();
    if (CurRun.longPlacesAsNotes) {
        commentHead = placeNote(commentHead, label, v);
        return step();
    }
    step(true); // kept cut to the field, and printed in the log
}

// The places of a person (owner kind 1) or family (3) as one short record or a chain of
// long ones; the head of the chain, 0 when none.
int writePlaces(int ownerKind, int ownerNo, Place first, Place second, int sort1) {
    if (!option(ImPlaces) || (first.len == 0 && second.len == 0)) return 0;
    const bool longFile = SysState.LongPlaces == -1;
    int head = 0;
    if ((first.len < 23 && second.len < 23) || !longFile) {
        if (first.len > 22 && CurRun.longPlacesAsNotes) first.text = CurRun.seeNotes;
        if (second.len > 22 && CurRun.longPlacesAsNotes) second.text = CurRun.seeNotes;
        head = allocMisc(KindShortPlace);
        if (head == 0) return 0;
        ShortPlaceREC s;
        s.OwnerKind = one(ownerKind);
        s.Owner = ownerNo;
        s.Place1 = padTo(first.text, 22);
        s.Place2 = padTo(second.text, 22);
        PlacePairBuf = s;
        putMisc(KindShortPlace, head);
    } else {
        for (int k = 1; k >= 0; --k) {
            const Place& p = k == 0 ? first : second;
            if (p.len == 0) continue;
            const int id = allocMisc(KindLongPlace);
            if (id == 0) return 0;
            LongPlaceREC l;
            l.OwnerKind = one(ownerKind);
            l.Owner = ownerNo;
            l.Next = head;
            l.Sort = one(sort1 + k);
            l.Place = padTo(p.text, 41);
            LongPlaceBuf = l;
            putMisc(KindLongPlace, id);
            head = id;
        }
    }
    for (const Place* p : {&first, &second}) {
        if (p->len == 0) continue;
        GedcomCountItem = 2;
        CountGedcomItem();
    }
    return head;
}

// ---- addresses -----------------------------------------------------------------------------

// An address of the owner, opened by the line in hand; head is the owner's address head,
// last the owner's last address, kept until the next one or the owner's end gives its link.
void address(int& head, Address& last, int& lineState) {
    lineState = 15;
    if (!option(ImEvents)) return step(true);
    GetAddressRec(0);
    if (RetCode != -1) return fail("GDCMM077");
    CurRun.written = true;
    GedcomCountItem = 9;
    CountGedcomItem();
    Address a;
    a.id = AddrBuf.Id;
    a.head = AddrBuf;
    a.s = AddrShortBuf;
    a.l = AddrLongBuf;
    a.head.OwnerKind = one(owner.kind);
    a.head.Owner = owner.no;
    const bool lng = LongAddress != 0;
    // An address written on the line itself, as other programs write it.
    std::string* line1 = lng ? &a.l.Line1 : &a.s.Line1;
    std::string* line2 = lng ? &a.l.Line2 : &a.s.Line2;
    if (!value().empty()) *line1 = fit(value(), 30);
    const Owner saved = owner;
    owner = {2, a.id};
    const int sub = GedcomInLevel + 1;
    step();
    char mark = ' ';
    while (have && CurRun.stop == Stop::None && level() >= sub) {
        const std::string v = value();
        if (tagIs(E003)) {
            phraseDates(v, a.head.FromYear, a.head.FromMD, a.head.ToYear, a.head.ToMD);
        } else if (tagIs(X101)) {
            dateInto(v, a.head.FromYear, a.head.FromMD, mark);
        } else if (tagIs(X103)) {
            dateInto(v, a.head.ToYear, a.head.ToMD, mark);
        } else if (tagIs(A011)) {
            *line1 = fit(v, 30);
        } else if (tagIs(A012)) {
            *line2 = fit(v, 30);
        } else if (tagIs(A013)) {
            if (lng)
                a.l.City = fit(v, 20);
            else
                a.s.City = fit(v, 15);
        } else if (tagIs(A014)) {
            if (lng)
                a.l.State = fit(v, 12);
            else
                a.s.State = fit(v, 4);
        } else if (tagIs(A015)) {
            if (lng)
                a.l.Postal = fit(v, 12);
            else
                a.s.Zip = fit(v, 5);
        } else if (tagIs(A016) && lng) {
            a.l.Country = fit(v, 16);
        } else if (tagIs(A017)) {
            if (lng)
                a.l.Phone = fit(v, 14);
            else
                parsePhoneParts(v, a.s.AreaCode, a.s.Exchange, a.s.Number);
        } else if (tagIs(A018) && option(ImNotes)) {
            a.head.FirstComment = noteFromLines(a.head.FirstComment);
            continue;
        } else if (tagIs(N001) && rtrim(*line2).empty() && !rtrim(*line1).empty()) {
            *line2 = fit(v, 30); // the address's own next line
        } else {
            step(true);
            continue;
        }
        step();
    }
    owner = saved;
    if (last.id != 0) {
        last.head.Next = a.id;
        writeAddress(last);
    }
    last = a;
    if (head == 0) head = a.id;
}

// ---- events and the four kinds of record ---------------------------------------------------

// The person whose lines pass 2 reads.
struct PersonState {
    int rec = 0; // QK$PTR1 record
    int recLevel = 1;
    int state = 0;
    Event lastEvent;
    Item lastItem[4]; // kinds 7 to 10
    Address lastAddress;
    Place birth, death;
    bool born = false, died = false; // a birth or death block was taken

    // The state of a new person. A kept record counts only once its id is set, and is then
    // set whole, so the records keep their strings' storage from person to person.
    void restart(int record) {
        rec = record;
        recLevel = 1;
        state = 0;
        lastEvent.id = 0;
        for (Item& m : lastItem)
            m.id = 0;
        lastAddress.id = 0;
        for (Place* p : {&birth, &death}) {
            p->text.clear();
            p->len = 0;
        }
        born = died = false;
    }
};
PersonState CurPerson;

void event(const std::string& code) {
    const int id = allocMisc(KindEvent);
    if (id == 0) return;
    Event e;
    e.id = id;
    e.rec = EventBuf;
    e.rec.OwnerKind = one(owner.kind);
    e.rec.Owner = owner.no;
    if (!code.empty()) e.rec.Code = padTo(code, 8);
    GedcomCountItem = 8;
    CountGedcomItem();
    const int sub = GedcomInLevel + 1;
    const Owner saved = owner;
    owner = {KindEvent, id};
    step();
    while (have && CurRun.stop == Stop::None && level() >= sub) {
        const std::string v = value();
        if (tagIs(E001)) {
            e.rec.Code = fit(v, 8);
        } else if (tagIs(E002)) {
            const double imp = val(v);
            e.rec.Importance = one(imp < 0 ? 0 : imp > 255 ? 255 : static_cast<int>(imp));
        } else if (tagIs(E003)) {
            char mark = e.rec.DateMark.empty() ? ' ' : e.rec.DateMark[0];
            dateInto(v, e.rec.Year, e.rec.MD, mark);
            e.rec.DateMark = std::string(1, mark);
        } else if (tagIs(E004)) {
            e.rec.DateMark = v.empty() ? " " : v.substr(0, 1);
        } else if (tagIs(E006)) {
            if (CurRun.longPlacesAsNotes && static_cast<int>(v.size()) >= CurRun.placeLimit) {
                e.rec.Place = padTo(CurRun.seeNotes, 22);
                if (!option(ImNotes)) {
                    step(true);
                    continue;
                }
                e.rec.FirstComment = noteFromLines(e.rec.FirstComment);
                continue;
            }
            e.rec.Place = padTo(v, 22);
            if (v.size() > 22 && SysState.LongPlaces == -1) {
                const int lp = allocMisc(KindLongPlace);
                if (lp == 0) break;
                LongPlaceREC l;
                l.OwnerKind = one(KindEvent);
                l.Owner = id;
                l.Place = fit(v, 41);
                LongPlaceBuf = l;
                putMisc(KindLongPlace, lp);
                e.rec.LongPlace = lp;
            } else if (v.size() > 22) {
                cut = true;
            }
        } else if (tagIs(N000) && option(ImNotes)) {
            e.rec.FirstComment = noteFromLines(e.rec.FirstComment);
            continue;
        } else {
            step(true);
            continue;
        }
        step();
    }
    owner = saved;
    if (PersonBuf.FirstEvent == 0) PersonBuf.FirstEvent = id;
    if (CurPerson.lastEvent.id != 0) {
        CurPerson.lastEvent.rec.Next = id;
        writeEvent(CurPerson.lastEvent);
    }
    CurPerson.lastEvent = e;
}

// Education (7), occupation (8), military (9) or medical (10) record.
void item(int kind) {
    const int id = allocMisc(kind);
    if (id == 0) return;
    Item m;
    m.id = id;
    m.rec = MiscItemBuf;
    m.detail = padTo(detailOf(kind), 30);
    m.rec.OwnerKind = one(owner.kind);
    m.rec.Owner = owner.no;
    GedcomCountItem = kind - 3; // counters 4 to 7
    CountGedcomItem();
    auto put = [&](size_t at, size_t width, const std::string& v) {
        m.detail.replace(at, width, fit(v, width));
    };
    // The value of the opening line, as other programs write it ("1 OCCU Farmer").
    if (!value().empty()) {
        if (kind == KindEducation)
            put(0, 8, value());
        else if (kind == KindOccupation)
            put(0, 30, value());
        else
            put(0, 22, value());
    }
    const int sub = GedcomInLevel + 1;
    const Owner saved = owner;
    owner = {kind, id};
    int majors = 0;
    Address lastAddr;
    int lineState = 0;
    step();
    while (have && CurRun.stop == Stop::None && level() >= sub) {
        const std::string v = value();
        char mark = ' ';
        if (tagIs(E003)) {
            phraseDates(v, m.rec.FromYear, m.rec.FromMD, m.rec.ToYear, m.rec.ToMD);
        } else if (tagIs(X101)) {
            dateInto(v, m.rec.FromYear, m.rec.FromMD, mark);
        } else if (tagIs(X103)) {
            dateInto(v, m.rec.ToYear, m.rec.ToMD, mark);
        } else if (kind == KindEducation && tagIs(X121)) {
            if (majors >= 2) {
                step(true);
                continue;
            }
            put(majors == 0 ? 8 : 17, 9, v);
            ++majors;
        } else if (kind == KindEducation && tagIs(X122)) {
            put(0, 8, v);
        } else if (kind == KindEducation && tagIs(X123)) {
            put(26, 4, v);
        } else if (kind == KindOccupation && tagIs(X131)) {
            put(0, 30, v);
        } else if (kind == KindMilitary && tagIs(X141)) {
            put(0, 22, v);
        } else if (kind == KindMedical && tagIs(X151)) {
            put(0, 22, v);
        } else if ((kind == KindMilitary || kind == KindMedical) && tagIs(X104)) {
            put(22, 8, v);
        } else if (isAddress()) {
            address(m.rec.FirstAddress, lastAddr, lineState);
            continue;
        } else if ((tagIs(N000) || tagIs(X105)) && option(ImNotes)) {
            m.rec.FirstComment = noteFromLines(m.rec.FirstComment);
            continue;
        } else {
            step(true);
            continue;
        }
        step();
    }
    owner = saved;
    if (lastAddr.id != 0) writeAddress(lastAddr);
    int* heads[4] = {&PersonBuf.FirstEducation, &PersonBuf.FirstOccupation,
                     &PersonBuf.FirstMilitary, &PersonBuf.FirstMedical};
    const int k = kind - KindEducation;
    if (*heads[k] == 0) *heads[k] = id;
    if (CurPerson.lastItem[k].id != 0) {
        CurPerson.lastItem[k].rec.Next = id;
        writeItem(kind, CurPerson.lastItem[k]);
    }
    CurPerson.lastItem[k] = m;
}

// ---- persons -------------------------------------------------------------------------------

void addQualifier(int bits) {
    addBits(PersonBuf.Qualifier, bits);
}

// I040 in LDSV55 and PAFV21: the person's families in the order of its lines, which the
// link passes keep.
void familyOrder() {
    const int ptr = ImportFamilyXrefs.find(GedcomInPointerText);
    const int f = ptr > 0 && ptr < static_cast<int>(ImportFamilyIndex.size())
                      ? ImportFamilyIndex[static_cast<size_t>(ptr)]
                      : 0;
    if (f <= 0) return;
    std::vector<int>& fams = CurRun.personFams[static_cast<size_t>(CurPerson.rec)];
    if (std::find(fams.begin(), fams.end(), f) == fams.end()) fams.push_back(f);
}

bool namedEvent(std::string& code) {
    const std::string t = left(rtrim(GedcomInTag), 3);
    if (t == "BAP")
        code = "BAPTISM";
    else if (t == "CHR")
        code = "CHRISTEN";
    else if (t == "BUR")
        code = "BURIAL";
    else if (t == "ENG")
        code = "ENGAGED";
    else
        return false;
    return true;
}

// The fields of the birth (1) or the death (2) of the person in hand: the year preset before
// a date (9999 stands for "died" without a date) and the qualifier bits of its marks.
struct Vital {
    int *year, *md, *hm;
    Place* place;
    int preset, uncertain, certain;
    const std::string* label;
};
Vital vital(int which) {
    NameREC& p = PersonBuf;
    if (which == 1)
        return {&p.BirthYear, &p.BirthMD, &p.BirthHM,  &CurPerson.birth, 0,
                0x10,         0x20,       &CurRun.born};
    return {&p.DeathYear, &p.DeathMD, &p.DeathHM, &CurPerson.death, 9999, 0x40, 0x80, &CurRun.died};
}

void personLine() {
    NameREC& p = PersonBuf;
    // The value in a kept string: the line passes are not entered again while it is used.
    static std::string v;
    v.assign(rtrimView(GedcomInValue));
    const int d = GedcomDialect;
    const bool qrk1 = d == QRKV1, qrk = d == QRKV1 || d == QRKV2;
    int& state = CurPerson.state;
    std::string code;
    char mark = ' ';
    if (tagIs("CHEC") || (tagIs(I001) && GedcomInLevel == 1)) {
    } else if (tagIs(I010)) {
        if (SplitGedcomName(v, p.Surname, p.Given)) cut = true;
    } else if (tagIs(I011)) {
        addBits(p.Status, StatusSNU);
    } else if (tagIs(I015)) {
        p.Sex = v.empty() ? " " : v.substr(0, 1);
    } else if (qrk1 && (tagIs(I021) || tagIs(I031))) {
        const Vital w = vital(tagIs(I021) ? 1 : 2);
        *w.year = w.preset;
        dateInto(v, *w.year, *w.md, mark);
        if (mark == '?') addQualifier(w.uncertain);
        if (mark == '!') addQualifier(w.certain);
    } else if (qrk1 && (tagIs(I023) || tagIs(I033))) {
        timeInto(v, *vital(tagIs(I023) ? 1 : 2).hm);
    } else if (qrk1 && (tagIs(I025) || tagIs(I035))) {
        Place& place = *vital(tagIs(I025) ? 1 : 2).place;
        place.len = v.size();
        if (!option(ImPlaces) || v.empty()) return step(true);
        place.text = v;
    } else if (tagIs(I020) || tagIs(I030)) {
        const bool birth = tagIs(I020);
        bool& taken = birth ? CurPerson.born : CurPerson.died;
        if (taken) {
            // The first is the preferred one; the others and their lines go to the log.
            state = 8;
            GedcomLogNote = birth ? importText("BIRTHTWO", "another birth: the first is kept")
                                  : importText("DEATHTWO", "another death: the first is kept");
            return step(true);
        }
        taken = true;
        state = birth ? 1 : 2;
        if (state == 2) p.DeathYear = 9999; // died, without a date
    } else if ((state == 1 || state == 2) &&
               (tagIs(E003) || tagIs(E004) || tagIs(E005) || tagIs(E006))) {
        const Vital w = vital(state);
        if (tagIs(E003)) {
            *w.year = w.preset;
            dateInto(v, *w.year, *w.md, mark);
            if (mark == 'A' || mark == 'B' || mark == 'F') addQualifier(w.uncertain);
        } else if (tagIs(E004)) {
            const char m = dateMarkOf(v);
            if (m == DateMarkUncertain) addQualifier(w.uncertain);
            if (m == DateMarkCertain) addQualifier(w.certain);
        } else if (tagIs(E005)) {
            timeInto(v, *w.hm);
        } else {
            return placeLine(*w.place, p.FirstComment, *w.label);
        }
    } else if (tagIs(I040)) {
        if (d == PAFV20)
            state = 3;
        else if (d == PAFV21 || d == LDSV55)
            familyOrder();
        else
            return step(true);
    } else if (state == 3 && tagIs(I001)) {
    } else if (tagIs(I044) && (d == PAFV20 || d == LDSV55 || d == PAFV21)) {
        state = 4;
    } else if (state == 4 && tagIs(I001)) {
    } else if (state != 8 && namedEvent(code)) {
        if (!option(ImEvents)) {
            state = 8;
            return step(true);
        }
        state = 0;
        return event(code);
    } else if (state == 8) {
        return step(true);
    } else if (tagIs(I045)) {
    } else if (d == PAFV20 && (tagIs(PafAdoptiveFatherCode) || tagIs(PafAdoptiveMotherCode))) {
    } else if (d == PAFV20 && tagIs(I048)) {
        state = 99;
    } else if (d == PAFV20 && tagIs(I049)) {
    } else if (qrk && (tagIs(I050) || tagIs(I052) || tagIs(I054) || tagIs(I041) || tagIs(I051) ||
                       tagIs(I053))) {
    } else if (tagIs(X120) && option(ImEducation)) {
        return item(KindEducation);
    } else if (tagIs(X130) && option(ImOccupation)) {
        return item(KindOccupation);
    } else if (tagIs(X140) && option(ImMilitary)) {
        return item(KindMilitary);
    } else if (tagIs(X150) && option(ImMedical)) {
        return item(KindMedical);
    } else if (tagIs(E000) && option(ImEvents)) {
        return event("");
    } else if (isAddress()) {
        return address(p.FirstAddress, CurPerson.lastAddress, state);
    } else if (tagIs(N000) && option(ImNotes)) {
        state = 0;
        p.FirstComment = noteFromLines(p.FirstComment);
        return;
    } else {
        return step(true);
    }
    step();
}

void endPerson() {
    if (CurPerson.lastEvent.id != 0) writeEvent(CurPerson.lastEvent);
    for (int k = 0; k < 4; ++k)
        if (CurPerson.lastItem[k].id != 0) writeItem(KindEducation + k, CurPerson.lastItem[k]);
    if (CurPerson.lastAddress.id != 0) writeAddress(CurPerson.lastAddress);
    if (CurRun.stop != Stop::None) return;
    PersonBuf.PlaceChain = writePlaces(1, PersonBuf.Id, CurPerson.birth, CurPerson.death, 1);
    // Written by the link passes, once its links are known.
    PersonRecs[static_cast<size_t>(CurPerson.rec)] = PersonBuf;
}

void personRecord() {
    const int n = ImportPersonXrefs.find(GedcomInXrefText);
    const int rec = n > 0 && n < static_cast<int>(ImportPersonIndex.size())
                        ? ImportPersonIndex[static_cast<size_t>(n)]
                        : 0;
    // A repeated cross-reference was numbered once in pass 1, and is skipped here too.
    if (rec == 0 || CurRun.personDone[static_cast<size_t>(rec)]) return step(true);
    // Said at the end of a run that ends well (GDCMM072), once the others are linked.
    if (CurRun.fullFrom == 0 && NameHeader.Highest > 32765) CurRun.fullFrom = rec;
    if (CurRun.fullFrom != 0) return step(true);
    if (NameHeader.Highest + 1 != ImportIdBase + rec) {
        // Persons and pass-1 numbers out of step would link the wrong persons.
        fail("GDCMM078");
        have = false;
        return;
    }
    if (!AppendNameRec()) {
        CurRun.stop = Stop::Failed;
        have = false;
        return;
    }
    CurRun.written = true;
    CurRun.personDone[static_cast<size_t>(rec)] = 1;
    GedcomLogRecord = n;
    GedcomLogSubRecord = 0;
    GedcomCountItem = 1;
    CountGedcomItem();
    CurPerson.restart(rec);
    owner = {1, PersonBuf.Id};
    step();
    while (have && CurRun.stop == Stop::None) {
        const int l = GedcomInLevel;
        if (l == 0) break;
        const int e = CurPerson.recLevel + (CurPerson.state != 0 ? 1 : 0);
        if (l > e) {
            step(true);
            continue;
        }
        if (l < e) {
            CurPerson.recLevel = l;
            CurPerson.state = 0;
        }
        personLine();
    }
    if (CurRun.stop == Stop::None) endPerson();
}

// ---- families ------------------------------------------------------------------------------

// The family whose lines pass 2 reads.
struct FamilyState {
    int f = 0;
    int id = 0;
    int recLevel = 1;
    int state = 0;
    FamilyREC rec;
    Place marriage, end;
    Address lastAddress;

    // The state of a new family, as PersonState::restart; rec is set whole by the caller.
    void restart(int family, int record) {
        f = family;
        id = record;
        recLevel = 1;
        state = 0;
        for (Place* p : {&marriage, &end}) {
            p->text.clear();
            p->len = 0;
        }
        lastAddress.id = 0;
    }
};
FamilyState CurFamily;

void familyLine() {
    FamilyREC& fam = CurFamily.rec;
    // The value in a kept string: the line passes are not entered again while it is used.
    static std::string v;
    v.assign(rtrimView(GedcomInValue));
    const bool qrk = GedcomDialect == QRKV1 || GedcomDialect == QRKV2;
    int& state = CurFamily.state;
    char mark = ' ';
    if (tagIs("CHEC")) {
    } else if (tagIs(F010) || tagIs(F015)) {
        if (GedcomDialect == PAFV20) state = 99; // the partners were taken in pass 1
    } else if (tagIs(F011) || tagIs(F012)) {
    } else if (qrk && tagIs(F021)) {
        fam.MarrType = fit(v, 12);
    } else if (qrk && tagIs(F022)) {
        fam.MarrYear = 0;
        dateInto(v, fam.MarrYear, fam.MarrMD, mark);
    } else if (qrk && (tagIs(F024) || tagIs(F029))) {
        Place& p = tagIs(F024) ? CurFamily.marriage : CurFamily.end;
        p.len = v.size();
        if (!option(ImPlaces) || v.empty()) return step(true);
        p.text = v;
    } else if (qrk && tagIs(F027)) {
        fam.EndType = fit(v, 12);
    } else if (qrk && tagIs(F028)) {
        fam.EndYear = 9999;
        dateInto(v, fam.EndYear, fam.EndMD, mark);
    } else if (tagIs(E000) || tagIs(F020)) {
        state = 13;
    } else if (state == 13 && tagIs(E001)) {
        if (v == EndMarkType)
            state = 14;
        else
            fam.MarrType = fit(v, 12);
    } else if (state == 13 && tagIs(E003)) {
        fam.MarrYear = 0;
        dateInto(v, fam.MarrYear, fam.MarrMD, mark);
    } else if (state == 13 && tagIs(E006)) {
        return placeLine(CurFamily.marriage, fam.FirstComment, withColon(CurRun.married));
    } else if (tagIs(F025) || tagIs(F026)) {
        fam.EndType = padTo("Divorced", 12);
        fam.EndYear = 9999;
        state = 14;
    } else if (state == 14 && (tagIs(E001) || tagIs(TagEndType))) {
        fam.EndType = fit(v, 12);
    } else if (state == 14 && tagIs(E003)) {
        fam.EndYear = 9999;
        dateInto(v, fam.EndYear, fam.EndMD, mark);
    } else if (state == 14 && tagIs(E006)) {
        return placeLine(CurFamily.end, fam.FirstComment, "");
    } else if (tagIs(F030) || tagIs(F031)) {
    } else if (tagIs(F040)) {
        state = 99;
    } else if (tagIs(F041) || tagIs(F042)) {
    } else if (isAddress()) {
        return address(fam.FirstAddress, CurFamily.lastAddress, state);
    } else if (tagIs(F090)) {
        state = 0;
        if (!option(ImNotes)) return step(true);
        fam.FirstComment = noteFromLines(fam.FirstComment);
        return;
    } else {
        return step(true);
    }
    step();
}

// A partner that is, or will be, a person of the family file.
bool partnerFits(int xref) {
    const int k = xref > 0 && xref < static_cast<int>(ImportPersonIndex.size())
                      ? ImportPersonIndex[static_cast<size_t>(xref)]
                      : 0;
    return k > 0 && (CurRun.fullFrom == 0 || k < CurRun.fullFrom);
}

void familyRecord() {
    const int n = ImportFamilyXrefs.find(GedcomInXrefText);
    const int f = n > 0 && n < static_cast<int>(ImportFamilyIndex.size())
                      ? ImportFamilyIndex[static_cast<size_t>(n)]
                      : 0;
    if (!option(ImFamilies) || f == 0 || Families[static_cast<size_t>(f)].MarriageRec != 0)
        return step(true);
    GedcomLogSubRecord = n;
    GedFamilyLinks& links = Families[static_cast<size_t>(f)];
    if (links.Wife != 0 && links.Wife == links.Husband) {
        // One person as both partners: kept as the first, so that one chain reaches the family.
        links.Wife = 0;
        GedcomLogNote = importText(
            "FAMSELF", "the same person as both partners: kept as the first partner only");
        skipLine();
    }
    if (!partnerFits(links.Husband) && !partnerFits(links.Wife)) {
        // Nothing of the family file could reach the record: it and its lines are left out.
        GedcomLogNote = importText("FAMNONE", "a family without partners: not imported");
        return step(true);
    }
    if (links.Marks & MadeFamily) {
        // Made by an export for parents without a family record: pass 1 took its partners
        // and children, the link passes link them; any other line goes to the log.
        step();
        while (have && CurRun.stop == Stop::None && GedcomInLevel > 0) {
            const bool taken = tagIs(F001) || tagIs(F010) || tagIs(F011) || tagIs(F012) ||
                               tagIs(F015) || tagIs(F040) || tagIs(F041) || tagIs(F042);
            step(!taken);
        }
        return;
    }
    const int id = allocMisc(KindFamily);
    if (id == 0) {
        have = false;
        return;
    }
    GedcomCountItem = 3;
    CountGedcomItem();
    Families[static_cast<size_t>(f)].MarriageRec = id;
    ImportFamilyRecs[static_cast<size_t>(f)] = id;
    CurFamily.restart(f, id);
    CurFamily.rec = FamilyBuf;
    CurFamily.rec.OwnerKind = one(1);
    CurFamily.rec.MarrType = padTo(CurRun.married, 12);
    CurFamily.rec.EndType = std::string(12, ' ');
    owner = {KindFamily, id};
    step();
    while (have && CurRun.stop == Stop::None) {
        const int l = GedcomInLevel;
        if (l == 0) break;
        if (l <= CurFamily.recLevel) CurFamily.state = 0;
        const int e = CurFamily.recLevel + (CurFamily.state != 0 ? 1 : 0);
        if (l > e) {
            step(true);
            continue;
        }
        familyLine();
    }
    if (CurFamily.lastAddress.id != 0) writeAddress(CurFamily.lastAddress);
    if (CurRun.stop != Stop::None) return;
    CurFamily.rec.PlaceChain = writePlaces(KindFamily, id, CurFamily.marriage, CurFamily.end, 3);
    FamilyBuf = CurFamily.rec;
    putMisc(KindFamily, id);
    FamilyRecs[static_cast<size_t>(f)] = CurFamily.rec;
}

} // namespace

std::vector<NameREC> PersonRecs;
std::vector<FamilyREC> FamilyRecs;

void runPass2() {
    have = true;
    cut = false;
    commentTails.clear();
    CurRun.personDone.assign(static_cast<size_t>(GedcomPersonTotal) + 1, 0);
    CurRun.personFams.assign(static_cast<size_t>(GedcomPersonTotal) + 1, {});
    PersonRecs.assign(static_cast<size_t>(GedcomPersonTotal) + 1, NameREC{});
    FamilyRecs.assign(static_cast<size_t>(GedcomFamilyTotal) + 1, FamilyREC{});
    while (have && CurRun.stop == Stop::None) {
        if (tagIs(T000)) return;
        if (GedcomInLevel == 0 && !GedcomInXrefText.empty()) {
            if (tagIs(N000) && CurRun.notesReferred.count(ucase(GedcomInXrefText))) {
                // A note record that notes point to: taken with them.
                step();
                while (have && GedcomInLevel > 0)
                    step();
                continue;
            }
            if (tagIs(F000)) {
                familyRecord();
                continue;
            }
            if (tagIs(I000)) {
                personRecord();
                continue;
            }
        }
        step(true);
    }
}

} // namespace kv::gedimport
