// The GEDCOM import run: its start and questions, the header and the dialect it names, pass
// 1 (numbering the records and gathering their pointers), the trailer check and the end.
// Before anything is written the three datasets are copied beside themselves; a cancelled
// or failed run puts the copies back, so the family file is as it was before the import.
#include "exchange/gedimport.h"

#include "base/formbits.h"
#include "base/langtables.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWMsgD.h"
#include "exchange/gedcom.h"
#include "exchange/gedcomfile.h"
#include "exchange/gedcomrules.h"
#include "exchange/gedimportrun.h"
#include "exchange/gedptr.h"
#include "output/frmQRKWUPgm.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/forms/screen.h"
#include "platform/text.h"
#include "store/commenttext.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kv {

GedcomXrefMap ImportPersonXrefs, ImportFamilyXrefs;
std::vector<int> ImportPersonIndex, ImportFamilyIndex, ImportFamilyRecs;
int ImportIdBase = 0;
int HeaderPersons = 0, HeaderFamilies = 0;

namespace gedimport {

Run CurRun;
std::vector<GedPersonLinks> Persons(1);

std::string importText(const char* key, const char* fallback) {
    int index = 0;
    FindRptText(key, index);
    if (!Found || index <= 0 || static_cast<size_t>(index) >= NamedTexts.size()) return fallback;
    std::string t = rtrim(NamedTexts[static_cast<size_t>(index)]);
    return t.empty() ? fallback : t;
}
std::vector<GedFamilyLinks> Families(1);

namespace {

int linesSinceTotals = 0;

const char* const EnglishMonths =
    " 0    1JAN 2FEB 3MAR 4APR 5MAY 6JUN 7JUL 8AUG 9SEP10OCT11NOV12DEC13???";

// ---- start, header and end ---------------------------------------------------------------

struct Saved {
    std::vector<std::string> months;
};
Saved saved;

void restoreMonths() {
    for (size_t k = 1; k <= 14 && k < saved.months.size() && k < MonthNames.size(); ++k)
        MonthNames[k] = saved.months[k];
}

void cancelExit() {
    KeepGedcomLines(false);
    ClearMsg();
    if (familyChangeOpen()) endFamilyChange(false);
    closeAll();
    frmQRKWUPgm->ShowStats("GEDCOM", 99, "");
    restoreMonths();
}

// Reads the header after its first line. False at the cancel exit; true with the first
// line after the header in hand.
bool readHeader() {
    GedcomLogRecord = GedcomLogSubRecord = 0;
    // Pass 2 starts after the header, also when the HEAD line stands alone.
    CurRun.resumePos = GedcomLinePosition();
    CurRun.resumeLines = GedcomLineCount;
    int field = 0, lastField = 0;
    for (;;) {
        if (escaped()) return false;
        if (!nextLine()) return false;
        if (GedcomInLevel == 0 && !tagIs(H020)) return true;
        CurRun.resumePos = GedcomLinePosition();
        CurRun.resumeLines = GedcomLineCount;
        auto store = [&](int index) {
            field = index;
            if (field < static_cast<int>(GedcomHeaderFields.size()))
                GedcomHeaderFields[static_cast<size_t>(field)] = value();
            lastField = field;
        };
        if (tagIs(H020) || tagIs(H040) || tagIs("CHEC") || tagIs(H050) || tagIs(H060)) {
        } else if (tagIs(H021)) {
            store(1);
        } else if (tagIs(H030)) {
            store(2);
        } else if (tagIs(H031) && lastField == 2) {
            store(3); // the second address line
        } else if (tagIs(H032)) {
            store(4);
        } else if (tagIs(H041)) {
            store(5);
        } else if (tagIs(H045)) {
            store(6);
        } else if (tagIs(H090)) {
            store(7);
        } else if (tagIs(H091) && lastField == 7) {
            store(8); // the second comment line
        } else if (tagIs(H061)) {
            HeaderPersons = static_cast<int>(std::min(val(value()), 65534.0));
        } else if (tagIs(H062)) {
            HeaderFamilies = static_cast<int>(std::min(val(value()), 65534.0));
        } else if (tagIs(H063)) {
            for (int d = LDSV55; d <= QRKV2; ++d)
                if (value() == GedcomDialectName(d)) GedcomDialect = d;
        } else if (tagIs(TagChar)) {
            // The character set: the reader took it from this line when the file opened.
        } else if (tagIs(TagGedc)) {
            if (!nextLine()) return false;
            // A record's level-0 line right after GEDC ends the header; it is not a VERS line.
            if (GedcomInLevel == 0) return true;
            if (tagIs(TagVers)) GedcomDialect = LDSV55;
            CurRun.resumePos = GedcomLinePosition();
            CurRun.resumeLines = GedcomLineCount;
        } else {
            GedcomCountItem = 99;
            CountGedcomItem();
        }
    }
}

// Fills fields 1 to 10 of MonthNames from the English table or keeps the program's own,
// in capitals either way.
void setImportMonths() {
    MonthNames.resize(std::max<size_t>(MonthNames.size(), 15));
    const bool own = GedcomColumn >= 4 && (GedcomOptions & ImOwnMonths);
    for (size_t k = 1; k <= 14; ++k) {
        if (!own) MonthNames[k] = std::string(EnglishMonths).substr((k - 1) * 5, 5);
        MonthNames[k] = TranslateName(MonthNames[k]);
    }
}

void endLog() {
    if (!CurRun.logOpen) return;
    if (GedcomUnmappedChars() > 0 && OutDest.Kind != 0) {
        LineBuf = numText(GedcomUnmappedChars()) + " " +
                  importText("NOFORM", "characters of the file have no Windows-1252 form and "
                                       "were read as \"?\".");
        FlushLine();
    }
    EndReport();
    // The log is one pass; another pass of a duplex print or a strip has nothing to add.
    if (OutDest.NextPass == -1) {
        OutDest.NextPass = 0;
        CloseReportOutput();
    }
    CurRun.logOpen = false;
}

// The trailer question and the link passes; false when the user stopped the import.
bool trailerAndLinks() {
    if (!tagIs(T000)) {
        for (;;) {
            ShowMsg("No Trailer Record...Continue? (Y/N)");
            if (escaped() || LastReply == answerKey(2)) {
                CurRun.stop = Stop::Cancelled;
                ClearMsg();
                return false;
            }
            if (yes()) break;
        }
        ClearMsg();
        LastReply.clear();
    }
    try {
        runLinkPasses();
    } catch (const RunError& e) {
        ShowGedcomTotals();
        ShowErrMsg("GDCMM037", e.Number, 4);
        CurRun.stop = Stop::Failed;
        return false;
    }
    return CurRun.stop == Stop::None;
}

void endOfRun() {
    KeepGedcomLines(false);
    // The whole import lands in one change before the log's end, which may close the family
    // file; a run that stopped drops it, and the family file stays as it was.
    if (familyChangeOpen()) {
        endFamilyChange(CurRun.stop == Stop::None);
        // A journal left in place is finished by the next open: the import lands then.
        if (CurRun.stop == Stop::None && RetCode != -1 && !fileExists(familyJournal()))
            CurRun.stop = Stop::Failed;
    }
    endLog();
    const bool imported = GedcomCounts[1] > 0;
    if (SysState.FamilyOpen) CloseFamilyFile();
    closeAll();
    if (CurRun.stop != Stop::None && CurRun.written) {
        // The headers in memory are those of the import; read the ones on disk.
        OpenFamilyFile("READQ");
        const bool back = SysState.FamilyOpen != 0;
        if (SysState.FamilyOpen) CloseFamilyFile();
        ShowMsg(back ? (CurRun.stop == Stop::Cancelled ? "GDCMM074" : "GDCMM075") : "GDCMM076");
    } else if (imported) {
        SelFlags.resize(static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1, 0);
    }
    restoreMonths();
    // The main window shows the persons the import added (or, put back, the earlier count).
    mainCountsChanged();
    if (GedcomLineCount < CurRun.pass1Lines) {
        GedcomLineCount = CurRun.pass1Lines;
        ShowGedcomTotals();
    }
    if (CurRun.stop == Stop::None && CurRun.fullFrom != 0) {
        MsgValues.Nvar1 = GedcomPersonTotal - CurRun.fullFrom + 1;
        ShowMsg("GDCMM072");
    }
    if (CurRun.stop == Stop::None || !CurRun.written) {
        MsgValues.Nvar1 = GedcomCounts[1];
        MsgValues.Nvar2 = GedcomCounts[3];
        ShowMsg("GDCMM036");
    }
    ClearMsg();
    frmQRKWUPgm->ShowStats("GEDCOM", 99, "");
}

} // namespace

// ---- the line in hand ----------------------------------------------------------------------

bool tagIsAfterFirst(const std::string& t) {
    const size_t n = t.size();
    if (n == 4) {
        // Tags of the import's width: compared, and against the filler, as words.
        uint32_t slot, tag;
        std::memcpy(&slot, t.data(), 4);
        std::memcpy(&tag, GedcomInTag.data(), 4);
        if (slot != tag) return false;
        const std::string& filler = GedcomTagTable[0];
        if (filler.size() != 4) return true;
        uint32_t blank;
        std::memcpy(&blank, filler.data(), 4);
        return blank != slot;
    }
    for (size_t i = 1; i < n; ++i)
        if (t[i] != GedcomInTag[i]) return false;
    const std::string& filler = GedcomTagTable[0];
    if (filler.size() != n) return true;
    for (size_t i = 0; i < n; ++i)
        if (filler[i] != t[i]) return true;
    return false;
}

bool tagIs(const char* literal) {
    // A tag of another first letter is passed without trimming.
    if (literal[0] != '\0' && (GedcomInTag.empty() || GedcomInTag[0] != literal[0])) return false;
    return rtrimView(GedcomInTag) == literal;
}

std::string value() {
    return rtrim(GedcomInValue);
}

bool escaped() {
    return ReplyKey == 27 || (LastReply.size() == 1 && LastReply[0] == '\x1B');
}

bool yes() {
    return !LastReply.empty() && LastReply == answerKey(1);
}

bool nextLine() {
    for (;;) {
        if (escaped()) return false;
        ReadGedcomLine();
        if (RetCode == 0) return false;
        if (GedcomInLine.find_first_not_of(' ') != std::string::npos) return true;
    }
}

void skipLine() {
    GedcomCountItem = 99;
    CountGedcomItem();
}

bool afterLine(int pass) {
    if (++linesSinceTotals > 200) {
        linesSinceTotals = 0;
        if (pass == 1 || OutDest.Kind != 1) ShowGedcomTotals();
        DoEvents();
    }
    if (!LastReply.empty()) {
        if (escaped()) {
            CurRun.stop = Stop::Cancelled;
            return false;
        }
        if (pass == 1) {
            ShowMsg("GDCMM021");
        } else if (OutDest.Kind == 1) {
            MsgValues.Nvar1 = GedcomLogRecord;
            MsgValues.Nvar2 = GedcomLogSubRecord;
            ShowMsg("GDCMM026");
        }
        if (escaped()) {
            CurRun.stop = Stop::Cancelled;
            return false;
        }
        LastReply.clear();
        linesSinceTotals = 201;
    }
    return CurRun.stop == Stop::None;
}

// The value of a note line as the file gives it: after the one blank that follows the tag
// (a CONC line's value may start with the blank between two words), with each "\" in the
// stored form of a typed one.
std::string noteValue() {
    std::string v = GedcomInValue;
    const std::string tag = rtrim(GedcomInTag);
    const size_t at =
        tag.empty() || !GedcomInPointerText.empty() ? std::string::npos : GedcomInLine.find(tag);
    if (at != std::string::npos) {
        size_t from = at + tag.size();
        if (from < GedcomInLine.size() && GedcomInLine[from] == ' ') ++from;
        v = GedcomInLine.substr(std::min(from, GedcomInLine.size()));
    }
    std::replace(v.begin(), v.end(), '\\', StoredBackslash);
    return v;
}

bool joinNoteLine(std::string& text) {
    if (tagIs(N001) || tagIs(X106) || tagIs(A019) || tagIs(F091)) {
        text = rtrim(text) + CommentBreak + noteValue();
    } else if (tagIs("CONC")) {
        text += noteValue();
    } else {
        return false;
    }
    return true;
}

void fail(const std::string& code) {
    if (CurRun.stop != Stop::None) return;
    ShowMsg(code);
    CurRun.stop = Stop::Failed;
}

// ---- pass 1 --------------------------------------------------------------------------------

namespace {

// PAFV20 writes its pointers on lines of one tag below the line that says what they point
// to (RIN below FAMS, FAMC and SIBL; PTR below HUSB, WIFE and CHIL), so the line above
// decides what a pointer line means.
enum Context {
    None = 0,
    Person = 1,
    PersonFams = 2,
    PersonFamc = 3,
    PersonSibling = 4,
    Family = 5,
    Husb = 6,
    Wife = 7,
    FamilyChild = 8,
    NoteRecord = 20,
};

// Index tables grow to the number met plus 100, as far as the numbers go.
void grow(std::vector<int>& table, int n) {
    if (static_cast<int>(table.size()) <= n)
        table.resize(static_cast<size_t>(std::min(n + 100, GedcomXrefMax)) + 1, 0);
}

int personRef() {
    return ImportPersonXrefs.number(GedcomInPointerText);
}
int familyRef() {
    return ImportFamilyXrefs.number(GedcomInPointerText);
}

// Qualifier bits of a HUSB, WIFE or BOTH value.
int adoptionBits(const std::string& v) {
    if (v.rfind("HUSB", 0) == 0 || v.rfind("FATH", 0) == 0) return 1;
    if (v.rfind("WIFE", 0) == 0 || v.rfind("MOTH", 0) == 0) return 4;
    if (v.rfind("BOTH", 0) == 0) return 5;
    return 0;
}

void addQualifier(GedPersonLinks& p, int bits) {
    p.Qualifier =
        std::string(1, static_cast<char>(static_cast<unsigned char>(p.Qualifier[0]) | bits));
}

struct Pass1 {
    int context = None;
    int lastChild = 0;           // person number of the last child line of the family
    std::string* note = nullptr; // the text of the note record in hand
    std::vector<int> laterBits;  // adoption bits for persons whose record comes later

    GedPersonLinks& person() { return Persons.back(); }
    GedFamilyLinks& family() { return Families.back(); }

    void personLine() {
        GedPersonLinks& p = person();
        if (tagIs(I001) && !GedcomInPointerText.empty() && context != Person) {
            if (context == PersonFams)
                p.FamilyHead = familyRef();
            else if (context == PersonFamc)
                p.ChildOf = familyRef();
            else if (context == PersonSibling)
                p.NextByFather = p.NextByMother = personRef();
        } else if (tagIs(I001)) {
        } else if (GedcomDialect == PAFV20 && tagIs(I048)) {
            context = PersonSibling;
        } else if (tagIs(I015)) {
            p.Sex = left(GedcomInValue, 1);
            if (p.Sex.empty()) p.Sex = " ";
        } else if (tagIs(I040)) {
            if (GedcomDialect == PAFV20) context = PersonFams;
        } else if (tagIs(I041)) {
            p.FamilyHead = familyRef();
        } else if (tagIs(I044)) {
            if (GedcomDialect == LDSV55 || GedcomDialect == PAFV20) context = PersonFamc;
        } else if (tagIs(I045)) {
            addQualifier(p, adoptionBits(value()));
        } else if (tagIs(PafAdoptiveFatherCode)) {
            addQualifier(p, 1);
        } else if (tagIs(PafAdoptiveMotherCode)) {
            addQualifier(p, 4);
        } else if (tagIs(I049)) {
            p.NextByFather = p.NextByMother = personRef();
        } else if (tagIs(I050)) {
            p.FirstChild = personRef();
        } else if (tagIs(I051)) {
            p.Father = personRef();
            addQualifier(p, GedcomInStatus == "*" ? 1 : GedcomInStatus == "?" ? 2 : 0);
        } else if (tagIs(I052)) {
            p.NextByFather = personRef();
        } else if (tagIs(I053)) {
            p.Mother = personRef();
            addQualifier(p, GedcomInStatus == "*" ? 4 : GedcomInStatus == "?" ? 8 : 0);
        } else if (tagIs(I054)) {
            p.NextByMother = personRef();
        }
    }

    void familyLine() {
        GedFamilyLinks& f = family();
        const bool paf20 = GedcomDialect == PAFV20;
        if (tagIs(F010)) {
            if (paf20)
                context = Husb;
            else
                f.Husband = personRef();
        } else if (tagIs(F011) && context != FamilyChild) {
            if (context == Husb)
                f.Husband = personRef();
            else
                f.Wife = personRef();
        } else if (tagIs(F012)) {
            if (context == Husb)
                f.HusbandNext = familyRef();
            else
                f.WifeNext = familyRef();
        } else if (tagIs(F015)) {
            if (paf20)
                context = Wife;
            else
                f.Wife = personRef();
        } else if (tagIs(F001)) {
            f.Marks |= MadeFamily;
        } else if (tagIs(F030)) {
            f.HusbandNext = familyRef();
        } else if (tagIs(F031)) {
            f.WifeNext = familyRef();
        } else if (tagIs(F040)) {
            if (paf20) {
                context = FamilyChild;
                return;
            }
            // The children are kept in the order of the file for the link passes.
            const int c = personRef();
            if (c == 0) return;
            CurRun.familyChildren.back().push_back(c);
            lastChild = c;
            f.FirstChild = c;
        } else if (tagIs(F041)) {
            f.FirstChild = personRef();
        } else if (tagIs(F042)) {
            if (lastChild == 0) return;
            const int bits = adoptionBits(value());
            const int k = lastChild < static_cast<int>(ImportPersonIndex.size())
                              ? ImportPersonIndex[static_cast<size_t>(lastChild)]
                              : 0;
            if (k > 0) {
                addQualifier(Persons[static_cast<size_t>(k)], bits);
            } else {
                if (static_cast<int>(laterBits.size()) <= lastChild)
                    laterBits.resize(static_cast<size_t>(lastChild) + 1, 0);
                laterBits[static_cast<size_t>(lastChild)] |= bits;
            }
        }
    }

    void take() {
        if (GedcomInLevel == 0) {
            if (tagIs(I000) && !GedcomInXrefText.empty()) {
                const int n = ImportPersonXrefs.number(GedcomInXrefText);
                if (n > 0) grow(ImportPersonIndex, n);
                if (n == 0 || ImportPersonIndex[static_cast<size_t>(n)] != 0) {
                    context = None; // a repeated cross-reference, logged by pass 2
                    return;
                }
                GedPersonLinks p;
                p.PersonId = n;
                p.Qualifier = std::string(1, '\0');
                if (n < static_cast<int>(laterBits.size()))
                    addQualifier(p, laterBits[static_cast<size_t>(n)]);
                Persons.push_back(p);
                GedcomPersonTotal = static_cast<int>(Persons.size()) - 1;
                ImportPersonIndex[static_cast<size_t>(n)] = GedcomPersonTotal;
                context = Person;
                return;
            }
            if (tagIs(F000) && !GedcomInXrefText.empty()) {
                const int n = ImportFamilyXrefs.number(GedcomInXrefText);
                if (n > 0) grow(ImportFamilyIndex, n);
                if (n == 0 || ImportFamilyIndex[static_cast<size_t>(n)] != 0) {
                    context = None;
                    return;
                }
                Families.push_back(GedFamilyLinks{});
                CurRun.familyChildren.emplace_back();
                GedcomFamilyTotal = static_cast<int>(Families.size()) - 1;
                ImportFamilyIndex[static_cast<size_t>(n)] = GedcomFamilyTotal;
                context = Family;
                lastChild = 0;
                return;
            }
            if (tagIs(N000) && !GedcomInXrefText.empty()) {
                // A note record: its text for the notes that point to it.
                std::string& text = CurRun.noteRecords[ucase(GedcomInXrefText)];
                text = noteValue();
                note = &text;
                context = NoteRecord;
                return;
            }
            // Any other record: its lines are taken as lines of the record in hand (of no
            // record after a note record). Pass 1 logs no line: pass 2 logs every line it does
            // not take.
            if (context == NoteRecord) context = None;
            return;
        }
        if (context == NoteRecord) {
            joinNoteLine(*note);
            return;
        }
        if (!GedcomInPointerText.empty() &&
            (tagIs(N000) || tagIs(X105) || tagIs(A018) || tagIs(F090)))
            CurRun.notesReferred.insert(ucase(GedcomInPointerText));
        if (context >= Person && context <= PersonSibling)
            personLine();
        else if (context >= Family)
            familyLine();
    }
};

} // namespace

void runPass1() {
    ImportPersonIndex.assign(static_cast<size_t>(std::max(HeaderPersons, 0)) + 1, 0);
    ImportFamilyIndex.assign(static_cast<size_t>(std::max(HeaderFamilies, 0)) + 1, 0);
    Persons.assign(1, GedPersonLinks{});
    Families.assign(1, GedFamilyLinks{});
    CurRun.familyChildren.assign(1, {});
    GedcomPersonTotal = GedcomFamilyTotal = 0;
    LastReply.clear();
    Pass1 p;
    for (;;) {
        if (tagIs(T000)) break;
        p.take();
        if (!nextLine()) break;
        if (!afterLine(1)) return;
    }
    ImportFamilyRecs.assign(static_cast<size_t>(GedcomFamilyTotal) + 1, 0);
    writePointerFiles();
    ClearMsg();
    ShowGedcomTotals();
}

} // namespace gedimport

using namespace gedimport;

void ImportGedcom() {
    CurRun = Run{};
    saved.months = MonthNames;
    HeaderPersons = HeaderFamilies = 0;
    ImportPersonXrefs.clear();
    ImportFamilyXrefs.clear();
    OpenGedcomFile("READ");
    if (RetCode == 0) return cancelExit();

    ImportIdBase = NameHeader.Highest;
    GedcomLogSkipped = 0;
    GedcomCounts.assign(GedcomCounts.size() < 14 ? 14 : GedcomCounts.size(), 0);
    GedcomHeaderFields.assign(11, "");

    BeginReport("GDIM");
    if (RetCode != -1) return cancelExit();
    CurRun.seeNotes = importText("SEENOTES", "see notes");
    CurRun.born = withColon(importText("BORN", "Born:"));
    CurRun.married = importText("MARRIED", "Married");
    CurRun.died = withColon(importText("DIED", "Died:"));
    GedcomOptions = ReadGedcomOptions();

    if (ImportIdBase > 0) {
        MsgValues.Nvar1 = ImportIdBase + 1;
        ShowMsg("GDCMM020");
        if (escaped()) return cancelExit();
    }
    LoadGedcomTags("IMPORT");
    if (RetCode == 0) return cancelExit();
    GedcomInTagWidth = static_cast<int>(GedcomTagTable[0].size());
    GedcomInStatusWidth = 1;
    GedcomInValueWidth = 0; // values are kept whole

    OpenFamilyFile("WRITE");
    if (RetCode == 0) return cancelExit();
    // Every write of the import is held in memory and lands at its end, or never.
    beginFamilyRun();
    ImportIdBase = NameHeader.Highest;
    LongAddress = AddrHeader.Flags & 1;
    CurRun.placeLimit = SysState.LongPlaces == -1 ? 42 : 23;

    OpenGedcomFile("READQ");
    if (RetCode == 0 || escaped()) return cancelExit();
    OpenPtrFiles("OPEN");
    if (RetCode == 0) return cancelExit();
    if (!nextLine()) return cancelExit();
    GedcomDialect = 0;
    CurRun.resumePos = 1;
    CurRun.resumeLines = 0;
    if (GedcomInLevel == 0 && tagIs(H000)) {
        if (!readHeader()) {
            if (!escaped()) ShowMsg("GDCMM079"); // the file ends with its header
            return cancelExit();
        }
    } else {
        // No header: the whole file is read as records, in the dialect of the column.
        ShowMsg("GDCMM022");
        if (!yes()) return cancelExit();
    }

    // A header that names its dialect decides the tags: the records are read with that
    // dialect's column whatever column was answered (the user column for QRKV2), from the
    // header's end again.
    if (GedcomDialect >= LDSV55 && GedcomDialect <= QRKV2 && GedcomDialect != GedcomColumn) {
        GedcomColumn = GedcomDialect;
        FillGedcomTags("IMPORT");
        if (RetCode == 0) return cancelExit();
        GedcomInTagWidth = static_cast<int>(GedcomTagTable[0].size());
        ResumeGedcomAt(CurRun.resumePos, CurRun.resumeLines);
        if (!nextLine()) return cancelExit();
    }

    frmQRKWUPgm->ShowStats("GEDCOM", -1, "");
    if (HeaderPersons > 0) {
        GedcomIndiCount = HeaderPersons;
        GedcomFamCount = HeaderFamilies;
        ShowGedcomTotals();
        GedcomIndiCount = GedcomFamCount = 0;
    }
    if (GedcomDialect == 0 && !ChooseGedcomDialect()) return cancelExit();
    setImportMonths();

    GetGCHdrInfo(GedcomHeaderFields, "SHOW");
    ShowMsg("GDCMM024");
    frmQRKWMsgD.Unload();
    if (escaped() || LastReply == answerKey(2)) return endOfRun();

    if (SysState.LongPlaces != -1 && GedcomDialect != QRKV1 && GedcomDialect != QRKV2 &&
        (GedcomOptions & ImNotes)) {
        ShowMsg("GDCMM023");
        if (escaped()) return cancelExit();
        CurRun.longPlacesAsNotes = yes();
    }
    GedcomLogSkipped = -1;
    OpenReportOutput();
    if (RetCode != -1) return cancelExit();
    CurRun.logOpen = true;
    // A log of many skipped lines is held in memory until the report output closes.
    if (OutDest.Kind != OutPrinter) bufferFile(ReportFileNo);
    MsgValues.FileName = fixed(GedcomPath, 100); // the log's heading names the file read

    try {
        ShowMsg("GDCMM025");
        // Pass 2 reads the same lines again, from memory where they fit.
        KeepGedcomLines(true);
        runPass1();
        CurRun.pass1Lines = GedcomLineCount;
        if (CurRun.stop != Stop::None) return endOfRun();

        if (!ReplayKeptGedcomLines()) {
            OpenGedcomFile("READQ");
            if (RetCode == 0) return endOfRun();
            ResumeGedcomAt(CurRun.resumePos, CurRun.resumeLines);
        }
        if (!nextLine()) return endOfRun();
        LastReply.clear();
        runPass2();
        if (CurRun.stop != Stop::None) return endOfRun();

        ShowGedcomTotals();
        if (GedcomCounts[1] > 0) trailerAndLinks();
    } catch (const RunError& e) {
        ShowGedcomTotals();
        ShowErrMsg("GDCMM037", e.Number, 3);
        CurRun.stop = Stop::Failed;
    }
    endOfRun();
}

} // namespace kv
