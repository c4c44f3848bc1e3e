// The vertical box chart's printing: the options, the page, the strips and the output, and
// the contents of each column's box line by line.
#include "charts/vbox.h"

#include "base/langtables.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/printerstore.h"
#include "output/reffile.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "output/rptvars.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reports/relr.h"
#include "reports/reportblocks.h"
#include "store/fambuffers.h"
#include "store/recno.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// What a column prints besides the walk's lists.
struct Column {
    char connector = ' ';
    int indent = 0;     // box text of the following lines starts after this position
    int nameColumn = 0; // position of the name on the first name line
    std::string birthDate, birthPlace, deathDate, deathPlace; // of the current subject
    std::string marrDate, marrPlace, endDate, endPlace;       // of the current marriage
    bool marrPlaceShown = false, endPlaceShown = false;
    int longest = 0; // no-box form: longest text line of the box so far
};

struct Chart {
    int w = 0, s = 0;
    bool compact = false, split = false, upper = false, noBox = false, dates = false;
    bool endDates = false, places = false, combine = false, combineAfterPlace = false;
    bool head = false, wholeBoxes = false, surnameFirst = false, ids = false;
    bool ahnen = false, parentCodes = false, textFile = false, lineNumbers = false;
    std::string unknown, sameAs;
    char hLine = '-', rTee = '+', vLine = '|', tlCorner = '+', blCorner = '+', dTee = '+',
         lTee = '+', trCorner = '+', brCorner = '+';
    std::string boxTop, boxBottom, noBoxLine;
    int longestText = 0;
    int stripStart = 0, tw = 0, m = 0, firstColumn = 0;
    int lineCount = 0, linesLeft = 0;
    bool moreStrips = false;
    bool ownMargin = false; // the chart lines carry the margin (line numbers, text file)
    std::vector<Column> cols;
    std::string line; // the chart line being built
    int errLine = 0;
};

Chart C;

int opt(const std::string& code) {
    int v = 0;
    GetRptOption(code, v);
    return Found == -1 ? v : 0;
}

char symbol(int position, char fallback) {
    const std::string& s = CurPrinter.LineSymbols;
    if (position < 1 || position > static_cast<int>(s.size())) return fallback;
    const char c = s[static_cast<size_t>(position - 1)];
    return c == ' ' || c == '\0' ? fallback : c;
}

// The box text of one line, 1-based positions; it grows with what is written.
struct TextLine {
    std::string t;
    void put(int pos, const std::string& text) {
        if (pos < 1) pos = 1;
        const size_t need = static_cast<size_t>(pos - 1) + text.size();
        if (t.size() < need) t.resize(need, ' ');
        t.replace(static_cast<size_t>(pos - 1), text.size(), text);
    }
    int length() const { return static_cast<int>(rtrim(t).size()); }
    // Position of the first run of n blanks from pos on.
    int blanks(int pos, int n) const {
        for (int p = std::max(pos, 1);; ++p) {
            bool free = true;
            for (int i = 0; i < n && free; ++i) {
                const size_t at = static_cast<size_t>(p - 1 + i);
                free = at >= t.size() || t[at] == ' ';
            }
            if (free) return p;
        }
    }
};

int lastDigitsWidth(double n) {
    return static_cast<int>(trim(ahnentafelText(n)).size());
}

bool hasNextGeneration(int d) {
    if (VBoxDirection != 2) return DepthFirstChild[static_cast<size_t>(d)] > 0;
    return DepthFather[static_cast<size_t>(d)] > 0 || DepthMother[static_cast<size_t>(d)] > 0;
}

// The name part with SPLT: the surname (20) or the given names (30), upper-cased surname
// with SURU.
std::string namePart(bool surname) {
    if (surname) {
        const std::string sn = rtrim(PersonBuf.Surname);
        return C.upper ? rtrim(TranslateName(sn)) : sn;
    }
    return rtrim(PersonBuf.Given);
}

// Writes the name (and the id with PRID) from pos; person 0 or -1 is the unknown person.
void writeName(TextLine& text, int& pos, int person, int d, bool mainBox) {
    const int w = C.w;
    if (C.ids && person > 0) {
        std::string id = "(" + trim(RecNoText(person, 5));
        if (C.compact) {
            text.put(pos, trim(RecNoText(person, 5)));
            pos += static_cast<int>(trim(RecNoText(person, 5)).size());
            return;
        }
        if (VBoxDirection != 2 && mainBox && d > 0 && VBoxMarriages != 0) {
            const int parent = DepthParent[static_cast<size_t>(d)];
            const bool viaFather = PersonBuf.Father == parent;
            const int other = viaFather ? PersonBuf.Mother : PersonBuf.Father;
            if (other > 0)
                id += ":" + trim(RecNoText(other, 5)) +
                      rtrim(QualifierMark(viaFather ? "MID" : "FID"));
        }
        id += ")";
        text.put(pos, id);
        pos += static_cast<int>(id.size());
    }
    if (C.compact || pos >= w + 4) return;
    Column& col = C.cols[static_cast<size_t>(d)];
    if (person <= 0) {
        text.put(pos, "(" + C.unknown + ")");
        col.nameColumn = pos;
        return;
    }
    if (C.split) {
        col.nameColumn = pos;
        text.put(pos, namePart(C.surnameFirst));
    } else {
        text.put(pos, rtrim(FormatName(0)));
    }
}

void readVitals(Column& col) {
    std::string bd(12, ' '), bp(41, ' '), dd(12, ' '), dp(41, ' '), age;
    GetVitals(bd, bp, dd, dp, age);
    const bool trimDates = C.noBox || C.combine;
    col.birthDate = trimDates ? trim(bd) : rtrim(bd);
    col.deathDate = trimDates ? trim(dd) : rtrim(dd);
    col.birthPlace = C.places ? trim(BirthPlace) : "";
    col.deathPlace = C.places ? trim(DeathPlace) : "";
    if (!C.dates) col.birthDate = col.deathDate = "";
}

// A label and its value from pos: the label in up to 14 (birth date) or 3 characters, the
// value after it (directly after a label ending in "."); pos moves past the value.
void writeItem(TextLine& text, int& pos, int label, const std::string& value, int width) {
    std::string l = rtrim(left(labelText(label), label == 1 ? 14 : 3));
    text.put(pos, l);
    int at = pos + static_cast<int>(l.size());
    if (!l.empty() && l.back() != '.') ++at;
    const std::string v = width > 0 ? rtrim(left(value, width)) : rtrim(value);
    text.put(at, v);
    pos = at + static_cast<int>(v.size());
}

int itemLength(int label, const std::string& value) {
    return static_cast<int>(rtrim(left(labelText(label), label == 1 ? 14 : 3)).size() +
                            rtrim(value).size()) +
           1;
}

// The item of a box state 5 to 7, empty when it shows nothing.
std::string itemValue(const Column& col, int state) {
    if (state == 5) return col.birthPlace;
    if (state == 6) return col.deathDate;
    if (state == 7) return col.deathPlace;
    return "";
}
int itemLabel(int state) {
    return state == 5 ? 2 : state == 6 ? 7 : 8;
}

// Combining: the first of the states from..to with a value goes on this line when it fits.
// Returns the state written, or 0.
int combineNext(TextLine& text, int& pos, const Column& col, int from, int to) {
    for (int st = from; st <= to; ++st) {
        const std::string v = itemValue(col, st);
        if (v.empty()) continue;
        if (itemLength(itemLabel(st), v) < C.w - pos) {
            pos += 1;
            writeItem(text, pos, itemLabel(st), v, st == 6 ? 12 : 0);
            return st;
        }
        return 0;
    }
    return 0;
}

// The repeat reference and the record of an occurrence at a box's state 4. True when the
// line shows the reference.
bool repeatReference(TextLine& text, int pos, int person, int d, bool spouse) {
    if (person <= 0) return false;
    bool shown = false;
    const size_t p = static_cast<size_t>(person);
    if (p < ShownLine.size() && ShownLine[p] > 0) {
        std::string r = "(" + C.sameAs + " " + numText(ShownLine[p]) + ":" +
                        numText(std::abs(ShownDepth[p])) + ")";
        text.put(pos, left(r, 28));
        shown = true;
    }
    if (p < ShownLine.size()) {
        ShownLine[p] = C.lineCount - (C.split ? 1 : 0);
        ShownDepth[p] = spouse ? -d : d;
        if (d == 0 && !spouse) ShownDepth[p] = 1; // depth 0 counts as a main box
    }
    if (CurOptions.RefsOn != 0) {
        if (VBoxDirection == 2)
            RefEntryBuf.Info1 = d;
        else
            RefEntryBuf.Info2 = d;
        int page = CurPage.PageNo;
        if (!C.textFile && C.linesLeft <= 0) ++page;
        RefText = numText(page) + "-" + numText(C.lineCount + 1) + ":" + numText(d);
        CurPage.LastPage = page;
        CurPage.LastLine = 0;
        CurPage.RefPerson = person;
        CurPage.RefKind = spouse ? 3 : 1;
        QueueReference();
        FlushReferences();
    }
    return shown;
}

// The first name line's prefix of a main box; pos is where the id or the name goes.
void writePrefix(TextLine& text, int& pos, int d, Column& col) {
    if (VBoxDirection != 2) {
        if (d == 0) return;
        const std::string no = right(numText(DepthChildNo[static_cast<size_t>(d)]), 3);
        text.put(1, no);
        col.indent = static_cast<int>(no.size()) + 1;
        const bool viaFather = PersonBuf.Father == DepthParent[static_cast<size_t>(d)];
        text.put(col.indent, padTo(QualifierMark(viaFather ? "FID" : "MID"), 1));
        const int dot = text.blanks(col.indent, 1);
        text.put(dot, ".");
        pos = dot + 1;
        return;
    }
    std::string mark;
    if (d > 0) {
        const std::string& marks = DepthLinkMarks[static_cast<size_t>(d - 1)];
        const bool father = DepthPerson[static_cast<size_t>(d)] == DepthFather[static_cast<size_t>(d - 1)];
        mark = std::string(1, marks.size() > 1 ? marks[father ? 0 : 1] : ' ');
    }
    if (C.ahnen) {
        const std::string n = trim(ahnentafelText(DepthAhnen[static_cast<size_t>(d)])) + rtrim(mark);
        text.put(1, n);
        const int blank = text.blanks(1, 1);
        col.indent = blank > 3 ? 2 : blank;
        pos = blank + (C.ids ? 0 : 1);
        return;
    }
    if (d == 0) return;
    if (C.parentCodes) {
        const bool father = DepthPerson[static_cast<size_t>(d)] == DepthFather[static_cast<size_t>(d - 1)];
        const size_t slot = father ? 3 : 4;
        std::string word = slot < RelationNames.size() ? rtrim(mid(RelationNames[slot], 3)) : "";
        const std::string code = left(word + rtrim(mark), 4);
        text.put(1, code);
        const int dot = text.blanks(1, 1);
        text.put(dot, ".");
        pos = dot + 1;
        return;
    }
    text.put(1, mark.empty() ? " " : mark);
    pos = text.blanks(1, 1);
}

// A marriage or end date, with its place on the same line when it fits.
void dateAndPlace(TextLine& text, int& pos, int dateLabel, const std::string& date,
                  int placeLabel, const std::string& place, bool& placeShown) {
    writeItem(text, pos, dateLabel, date, 12);
    if (!place.empty() &&
        pos + static_cast<int>(labelText(placeLabel).size() + place.size()) + 1 < C.w) {
        pos += 1;
        writeItem(text, pos, placeLabel, place, 22);
        placeShown = true;
    }
}

// One line of the current marriage from state ms on; true when something was written.
// Sets the box state to 9 when the marriages are done.
bool marriageLine(TextLine& text, int d, int& boxState) {
    Column& col = C.cols[static_cast<size_t>(d)];
    const size_t i = static_cast<size_t>(d);
    int& ms = DepthMarrState[i];
    const int32_t limit = RecNoToLong(MiscHeader.Highest) + 1;
    for (int guard = 0; guard < 40; ++guard) {
        int pos = col.indent + 1;
        const int spouse = DepthSpouse[i];
        switch (ms) {
        case -1: {
            const int fam = DepthNextFamily[i];
            if (fam == 0 || DepthFamily[i] == fam) {
                ms = 0;
                break;
            }
            GetMiscRec(fam);
            if (RetCode != -1) {
                ms = 0;
                break;
            }
            const int person = DepthPerson[i];
            const bool first = FamilyBuf.Partner1 == person;
            int sp = first ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
            DepthNextFamily[i] =
                CurOptions.MarriedMode == 2 ? (first ? FamilyBuf.Partner1Next : FamilyBuf.Partner2Next) : 0;
            if (limit > 0 && DepthNextFamily[i] == fam) DepthNextFamily[i] = 0;
            DepthSpouse[i] = sp == 0 ? -1 : sp;
            DepthFamily[i] = fam;
            col.marrDate = C.dates && (FamilyBuf.MarrYear || FamilyBuf.MarrMD)
                               ? (C.combine ? trim(DateMonthText(FamilyBuf.MarrMD, FamilyBuf.MarrYear, 0))
                                            : DateMonthText(FamilyBuf.MarrMD, FamilyBuf.MarrYear, 1))
                               : "";
            col.endDate = C.endDates && (FamilyBuf.EndYear || FamilyBuf.EndMD)
                              ? (C.combine ? trim(DateMonthText(FamilyBuf.EndMD, FamilyBuf.EndYear, 0))
                                           : DateMonthText(FamilyBuf.EndMD, FamilyBuf.EndYear, 1))
                              : "";
            std::string mp, ep;
            if (C.places) familyPlaces(mp, ep);
            col.marrPlace = trim(mp);
            col.endPlace = C.endDates ? trim(ep) : "";
            col.marrPlaceShown = col.endPlaceShown = false;
            col.birthDate = col.birthPlace = col.deathDate = col.deathPlace = "";
            ms = 1;
            break;
        }
        case 0:
            boxState = 9;
            return false;
        case 1: {
            const int len = C.noBox ? std::min(col.longest, C.w) : C.w;
            text.put(1, std::string(static_cast<size_t>(std::max(len, 0)), C.hLine));
            col.indent = 0;
            ms = 2;
            return true;
        }
        case 2: {
            std::string l = rtrim(left(labelText(3), 3));
            text.put(pos, l);
            int at = pos + static_cast<int>(l.size());
            if (!l.empty() && l.back() != '.') ++at;
            col.indent = at - 1;
            if (spouse > 0) {
                GetNameRec(spouse);
                if (RetCode != -1) PersonBuf = NameREC{};
            }
            writeName(text, at, spouse, d, false);
            if (C.noBox) col.longest = 0;
            ms = 3;
            return true;
        }
        case 3:
            ms = 4;
            if (C.split && spouse > 0) {
                GetNameRec(spouse);
                text.put(col.nameColumn, namePart(!C.surnameFirst));
                return true;
            }
            break;
        case 4: {
            ms = 5;
            if (spouse <= 0) break;
            GetNameRec(spouse);
            if (RetCode != -1) break;
            if (repeatReference(text, pos, spouse, d, true)) {
                ms = -1;
                return true;
            }
            if (C.dates || C.places) readVitals(col);
            if (!col.birthDate.empty()) {
                writeItem(text, pos, 1, col.birthDate, 12);
                // A spouse's birth date line takes only the spouse's birth place, so that
                // the marriage's own lines always print.
                if (C.combine && !col.birthPlace.empty() &&
                    itemLength(2, col.birthPlace) < C.w - pos) {
                    pos += 1;
                    writeItem(text, pos, 2, col.birthPlace, 0);
                    ms = 6;
                }
                return true;
            }
            break;
        }
        case 5:
            ms = 6;
            if (!col.birthPlace.empty()) {
                writeItem(text, pos, 2, col.birthPlace, 0);
                return true;
            }
            break;
        case 6:
            ms = 7;
            if (!col.marrDate.empty()) {
                dateAndPlace(text, pos, 4, col.marrDate, 5, col.marrPlace, col.marrPlaceShown);
                return true;
            }
            break;
        case 7:
            ms = 8;
            if (!col.marrPlace.empty() && !col.marrPlaceShown) {
                writeItem(text, pos, 5, col.marrPlace, 22);
                return true;
            }
            break;
        case 8:
            ms = 9;
            if (!col.endDate.empty()) {
                dateAndPlace(text, pos, 11, col.endDate, 12, col.endPlace, col.endPlaceShown);
                return true;
            }
            break;
        case 9:
            ms = 10;
            if (!col.endPlace.empty() && !col.endPlaceShown) {
                writeItem(text, pos, 12, col.endPlace, 22);
                return true;
            }
            break;
        case 10:
            ms = 11;
            if (spouse > 0 && !col.deathDate.empty()) {
                writeItem(text, pos, 7, col.deathDate, 12);
                return true;
            }
            break;
        default:
            ms = -1;
            if (spouse > 0 && !col.deathPlace.empty()) {
                writeItem(text, pos, 8, col.deathPlace, 0);
                return true;
            }
            break;
        }
    }
    boxState = 9;
    return false;
}

// The segment of column d for this line, and the column's state for the next line.
std::string segment(int d) {
    const size_t i = static_cast<size_t>(d);
    Column& col = C.cols[i];
    const int w = C.w, s = C.s;
    std::string seg(static_cast<size_t>(s), ' ');
    auto put = [&seg](int pos, const std::string& t) {
        for (size_t k = 0; k < t.size(); ++k) {
            const size_t at = static_cast<size_t>(pos - 1) + k;
            if (at < seg.size()) seg[at] = t[k];
        }
    };
    int& state = DepthState[i];
    const int person = DepthPerson[i];
    bool repeat = false;
    bool content = false;
    int dashesFrom = 0; // no-box form: where the line to the next column starts
    TextLine text;
    const bool nextPerson = DepthNextPerson[i] > 0;
    auto nameLineConnector = [&] {
        col.connector = col.connector != ' ' ? (nextPerson ? C.lTee : C.blCorner)
                                             : (nextPerson ? C.dTee : C.hLine);
    };
    // Without borders the first name line takes the top border's line, and its link.
    if (state == 1 && C.noBox) {
        state = 2;
        nameLineConnector();
    }
    while (state >= 1 && state <= 9) {
        int pos = col.indent + 1;
        if (state == 1) {
            put(3, C.boxTop);
            col.indent = 0;
            break;
        }
        if (state == 2) {
            if (person > 0) {
                GetNameRec(person);
                if (RetCode != -1) PersonBuf = NameREC{};
            } else {
                PersonBuf = NameREC{};
            }
            col.indent = 0;
            pos = 1;
            writePrefix(text, pos, d, col);
            writeName(text, pos, person, d, true);
            if (C.noBox) col.longest = 0;
            const bool next = hasNextGeneration(d);
            if (C.noBox) {
                put(2, std::string(2, C.hLine));
                if (next) dashesFrom = std::min(text.length() + 2, w + 4) + 3;
            } else {
                put(2, std::string(1, C.hLine) + C.rTee);
                if (next)
                    put(w + 4, std::string(1, C.lTee) + C.hLine);
                else
                    put(w + 4, std::string(1, C.vLine));
            }
            content = true;
            break;
        }
        if (state == 3) {
            if (C.split && !C.compact && person > 0) {
                GetNameRec(person);
                text.put(col.nameColumn, namePart(!C.surnameFirst));
                content = true;
                break;
            }
            state = 4;
            continue;
        }
        if (state == 4) {
            if (person > 0) {
                GetNameRec(person);
                if (RetCode == -1) {
                    if (repeatReference(text, pos, person, d, false)) {
                        repeat = true;
                        content = true;
                        break;
                    }
                    if (!C.compact && (C.dates || C.places)) readVitals(col);
                }
            }
            if (C.compact) {
                col.birthDate = col.birthPlace = col.deathDate = col.deathPlace = "";
            }
            if (!col.birthDate.empty() && person > 0) {
                writeItem(text, pos, 1, col.birthDate, 12);
                if (C.combine) {
                    const int st = combineNext(text, pos, col, 5, 7);
                    if (st > 0) state = st;
                    if (st == 5 && C.combineAfterPlace) {
                        const int st2 = combineNext(text, pos, col, 6, 7);
                        if (st2 > 0) state = st2;
                    }
                    // A death date moved up looks for its place as it does on its own line.
                    if (state == 6) {
                        const int st3 = combineNext(text, pos, col, 7, 7);
                        if (st3 > 0) state = st3;
                    }
                }
                content = true;
                break;
            }
            state = 5;
            continue;
        }
        if (state >= 5 && state <= 7) {
            const std::string v = person > 0 && !C.compact ? itemValue(col, state) : "";
            if (!v.empty()) {
                writeItem(text, pos, itemLabel(state), v, state == 6 ? 12 : 0);
                if (C.combine && state == 6) {
                    const int st = combineNext(text, pos, col, 7, 7);
                    if (st > 0) state = st;
                } else if (C.combine && C.combineAfterPlace && state == 5) {
                    const int st = combineNext(text, pos, col, 6, 7);
                    if (st > 0) state = st;
                }
                content = true;
                break;
            }
            ++state;
            continue;
        }
        if (state == 8) {
            if (VBoxMarriages != 0 && !C.compact && marriageLine(text, d, state)) {
                content = true;
                break;
            }
            state = 9;
            if (VBoxMarriages == 0 || C.compact) DepthMarrState[i] = 0;
            continue;
        }
        // state 9
        if (!C.noBox) put(3, C.boxBottom);
        state = 10;
        col.indent = 0;
        break;
    }
    if (content) {
        const int len = text.length();
        if (!C.compact) C.longestText = std::max(C.longestText, len);
        if (C.noBox) col.longest = std::max(col.longest, std::min(len, w));
        put(4, padTo(left(text.t, w), static_cast<size_t>(std::max(w, 0))).substr(0, static_cast<size_t>(std::max(w, 0))));
        if (!C.noBox) {
            put(3, std::string(1, state == 2 ? C.rTee : C.vLine));
            if (state != 2) put(w + 4, std::string(1, C.vLine));
        }
        if (state == 2 && C.noBox) put(2, std::string(2, C.hLine));
        // Over the copied text, which is padded with blanks to the box width.
        if (dashesFrom > 0) {
            put(dashesFrom, std::string(static_cast<size_t>(std::max(s - dashesFrom + 1, 0)), C.hLine));
            put(w + 4, std::string(2, C.hLine));
        }
    }
    seg[0] = col.connector;

    // The next line's state and connector.
    if (repeat && state == 4)
        state = 8;
    else if (state >= 1 && state <= 7)
        ++state;
    if (state == 2)
        nameLineConnector();
    else if (state >= 3)
        col.connector = nextPerson ? C.vLine : ' ';
    return seg;
}

// Places a part of column g's segment into the line as the strip shows it.
void place(int g, const std::string& seg) {
    const int s = C.s;
    const int first = g * s + 1, last = g * s + s;
    const int S = C.stripStart;
    if (C.textFile) {
        C.line += seg;
        return;
    }
    if (first > S + C.tw) {
        C.moreStrips = true;
        return;
    }
    if (last <= S) return;
    int from = first > S ? 1 : S - g * s + 1;
    int count = s - from + 1;
    bool cut = from > 1;
    if (last > S + C.tw) {
        count = S + C.tw - g * s - from + 1;
        C.moreStrips = true;
        cut = true;
    }
    if (C.wholeBoxes && cut) return;
    if (count > 0) C.line += seg.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count));
}

std::string margin() {
    if (!C.ownMargin) return "";
    if (C.lineNumbers && (C.lineCount + 1) % 10 == 0 && C.m > 1)
        return RecNoText(C.lineCount + 1, C.m - 1) + ">";
    return space(static_cast<size_t>(std::max(C.m, 0)));
}

void printChartLine() {
    LineBuf = C.line;
    if (C.textFile) {
        printText(ReportFileNo, C.line);
        LineBuf = space(255);
        return;
    }
    PrintLine();
}

void closeEverything() {
    closeAll();
    CloseFamilyFile();
}

// The generation heading line of a strip; false after Esc.
bool generationHeading() {
    C.line = margin() + space(static_cast<size_t>(C.textFile ? 0 : C.firstColumn));
    for (int g = 0; g <= VBoxMaxGen; ++g) {
        std::string seg = "+" + std::string(static_cast<size_t>(C.w + 4), '-');
        const std::string n = numText(g);
        const int at = (C.w - static_cast<int>(n.size()) + 5) / 2 + 2;
        for (size_t k = 0; k < n.size(); ++k) {
            const size_t p = static_cast<size_t>(at - 1) + k;
            if (p < seg.size()) seg[p] = n[k];
        }
        place(g, seg);
    }
    ReplyKey = 0;
    printChartLine();
    --C.linesLeft;
    if (ReplyKey == 27) return false;
    if (C.noBox) {
        C.line.clear();
        printChartLine();
        --C.linesLeft;
    }
    return true;
}

// The chart lines of one strip, until the walk is complete or Esc.
void chartLines(int base) {
    C.lineCount = 0;
    C.moreStrips = false;
    C.cols.assign(static_cast<size_t>(VBoxMaxGen) + 2, Column{});
    DepthAhnen[0] = 1;
    int person = base, depth = 0;
    NextVBoxNode(0, person, depth);
    const int lastBody = CurPage.LastBodyLine;
    for (int guard = 0; guard < 1000000; ++guard) {
        C.errLine = C.lineCount + 1;
        C.line = margin();
        if (!C.textFile) C.line += space(static_cast<size_t>(C.firstColumn));
        int g = 0;
        try {
            while (g <= VBoxMaxGen && DepthState[static_cast<size_t>(g)] != 0) {
                const int before = DepthState[static_cast<size_t>(g)];
                const std::string seg = segment(g);
                place(g, seg);
                int next = g;
                if (DepthState[static_cast<size_t>(g)] == 10 && before != -1) {
                    int p = DepthPerson[static_cast<size_t>(g)];
                    NextVBoxNode(1, p, next);
                }
                g = std::max(g, next) + 1;
            }
        } catch (const RunError& e) {
            MsgValues.Mvar = space(50);
            ShowErrMsg("VBOXM009", e.Number, C.errLine);
            DepthState[0] = 0;
            g = 1;
        }
        if (g == 0) return;
        printChartLine();
        ++C.lineCount;
        if (C.linesLeft <= 0)
            C.linesLeft = lastBody - 1;
        else
            --C.linesLeft;
        if (ReplyKey == 27) return;
        if (DepthState[0] == 0) return;
    }
}

} // namespace

void PrintVBoxChart() {
    C = Chart{};
    BeginReport(ReportCode);
    if (RetCode != -1) {
        closeEverything();
        return;
    }
    const std::vector<std::string> reportTitles = TitleLines;
    ShowMsg("VBOXM002");
    if (ReplyKey == 27) {
        closeEverything();
        return;
    }
    C.compact = LastReply == "1";
    C.w = opt("DWTH");
    if (!C.compact) {
        C.split = opt("SPLT") == 1;
        C.upper = opt("SURU") == 1;
        C.noBox = opt("NBOX") == 2;
        const int date = opt("DATE");
        C.dates = date == 1 || date == 4;
        C.endDates = date == 4;
        C.places = CurOptions.PlaceMode != 0;
        VBoxMarriages = CurOptions.MarriedMode != 0 ? -1 : 0;
        const int cmbd = opt("CMBD");
        C.combine = cmbd != 2;
        C.combineAfterPlace = cmbd == 4;
    }
    C.head = opt("HEAD") != 0;
    C.wholeBoxes = opt("SPBX") != 1;
    VBoxNest = opt("NEST") == 1 ? -1 : 0;
    C.surnameFirst = opt("SURF") == 1;
    C.ids = opt("PRID") == 1;
    C.unknown = namedText("UNKNOWN");
    C.sameAs = namedText("SAMEAS");
    if (VBoxDirection != 2) {
        VBoxMaxGen = opt("MXDL");
        VBoxLineRule = opt("DLNS");
    } else {
        VBoxMaxGen = opt("MXAL");
        VBoxLineRule = opt("ALNS");
        C.ahnen = opt("ALIN") == 1;
        C.parentCodes = opt("PCOD") == 1;
    }
    VBoxMaxGen = std::clamp(VBoxMaxGen, 0, VBoxDeepest);
    if (VBoxLineRule < 1 || VBoxLineRule > 3) VBoxLineRule = 1;
    VBoxAdoptions = opt("ADOP") == 1 ? -1 : 0;

    OpenReportOutput();
    if (RetCode != -1) {
        closeEverything();
        return;
    }
    const int firstPage = CurPage.FirstPage;
    const int refsOn = CurOptions.RefsOn;
    const int placement = CurOptions.RefPlacement;
    if (CurOptions.RefsOn != 0) {
        RefReport.FirstPage = firstPage;
        RefEntryBuf.Info1 = RefEntryBuf.Info2 = 0;
    }
    const int insideChars = CurPage.InsideChars, outsideChars = CurPage.OutsideChars;

    auto finish = [&](bool ended) {
        if (!ended) {
            OutDest.NextPass = 0;
            EndReport();
        }
        TitleLines = reportTitles;
        CurOptions.RefsOn = refsOn;
        OutDest.NextPass = 0;
        CloseFamilyFile();
        CurOptions.RefPlacement = placement;
        CurPage.InsideChars = insideChars;
        CurPage.OutsideChars = outsideChars;
    };

    OpenFamilyFile("READ");
    if (RetCode != -1) {
        closeEverything();
        TitleLines = reportTitles;
        return;
    }
    const int base = ChartBaseId;
    GetNameRec(base);
    if (RetCode != -1 || base > NameHeader.Highest) {
        closeEverything();
        TitleLines = reportTitles;
        return;
    }
    MsgValues.Subject = padTo(rtrim(FormatName(1)), 52);
    SubstRptVars(SysState.Title, 1);
    LoadVBoxLabels();

    // The compact box holds the prefix (child number, mark and ".", or the ahnentafel
    // number or parent code) as well as the id.
    if (C.compact) {
        int prefix = 2;
        if (VBoxDirection != 2)
            prefix = std::min(3, static_cast<int>(numText(std::max(NameHeader.Highest, 1)).size())) + 2;
        else if (C.ahnen)
            prefix = lastDigitsWidth(std::pow(2.0, VBoxMaxGen)) + 1 + (C.ids ? 0 : 1);
        else if (C.parentCodes)
            prefix = 5;
        const int id = C.ids ? static_cast<int>(numText(std::max(NameHeader.Highest, 1)).size()) : 0;
        C.w = std::max(2, prefix + id);
    }
    C.w = std::clamp(C.w, 1, 250);
    C.s = C.w + 5;

    if (OutDest.Kind == OutTextFile) {
        ShowMsg("XXXXM070");
        if (ReplyKey == 27) {
            closeEverything();
            TitleLines = reportTitles;
            return;
        }
        if (LastReply != "1") {
            C.textFile = true;
            OutDest.Continuous = -1;
        }
    }

    C.hLine = symbol(7, '-');
    C.rTee = symbol(5, '+');
    C.vLine = symbol(4, '|');
    C.tlCorner = symbol(1, '+');
    C.blCorner = symbol(8, '+');
    C.dTee = symbol(9, '+');
    C.lTee = symbol(6, '+');
    C.trCorner = symbol(3, '+');
    C.brCorner = symbol(10, '+');
    C.boxTop = std::string(1, C.tlCorner) + std::string(static_cast<size_t>(C.w), C.hLine) + C.trCorner;
    C.boxBottom = std::string(1, C.blCorner) + std::string(static_cast<size_t>(C.w), C.hLine) + C.brCorner;
    C.noBoxLine = std::string(static_cast<size_t>(C.w + 4), C.hLine);

    const int colOffset = OutDest.ColOffset;
    C.stripStart = colOffset;
    OutDest.ColOffset = 0;
    for (int strip = 0; strip < 1000; ++strip) {
        SizeVBoxLists();
        // Every strip keeps the margin, the headings and the footers; line numbers stand
        // on the first only.
        C.lineNumbers = C.stripStart < 1 && (placement & 1) != 0;
        C.m = insideChars;
        if (C.lineNumbers) C.m = std::max(C.m, 6);
        if (C.textFile) C.m = C.lineNumbers ? std::max(insideChars, 6) : insideChars;
        C.ownMargin = C.lineNumbers || C.textFile;
        C.tw = CurReport.Width != 0 ? CurReport.Width : OutDest.PageChars - C.m;
        C.firstColumn = C.wholeBoxes && !C.textFile ? (C.tw % C.s) / 2 : 0;
        CurPage.FirstPage = firstPage;
        CurPage.PageNo = firstPage - 1;
        if (C.textFile) {
            const std::string first = rtrim(CurReport.Msg1);
            if (!first.empty()) ShowMsg("XXXX" + first);
        }
        if (C.head) {
            CurPage.InsideChars = CurPage.OutsideChars = C.m;
            StartPage();
            C.linesLeft = CurPage.LastBodyLine;
        } else {
            C.linesLeft = CurPage.LastBodyLine;
        }
        CurOptions.RefPlacement = 0;
        if (C.ownMargin) {
            CurPage.InsideChars = CurPage.OutsideChars = 0;
            CurPage.LeftMargin = 0;
        } else {
            // Headings, chart lines and footers share the page's margin.
            CurPage.InsideChars = CurPage.OutsideChars = C.m;
        }
        if (C.head && !generationHeading()) {
            // Esc on the heading: the output is ended as a cancelled report.
            OutDest.ColOffset = colOffset;
            finish(false);
            return;
        }
        chartLines(base);
        const bool escaped = ReplyKey == 27;
        if (CurPage.LineNo > 0 && !C.textFile) EndPage();
        if (CurOptions.RefsOn != 0) {
            CloseReportRef();
            CurOptions.RefsOn = 0;
        }
        if (escaped || C.textFile || !C.moreStrips) break;
        const int next = C.stripStart + (C.wholeBoxes ? (C.tw / C.s) * C.s : C.tw);
        MsgValues.Nvar1 = next;
        MsgValues.Nvar2 = C.lineCount;
        ShowMsg("VBOXM004");
        if (LastReply != answerKey(1)) break;
        C.stripStart = next;
    }
    if (!C.compact && C.longestText > C.w) {
        MsgValues.Nvar1 = C.longestText;
        MsgValues.Nvar2 = C.w;
        ShowMsg("VBOXM005");
    }
    if (VBoxCutBoxes > 0 && ReplyKey != 27) {
        MsgValues.Nvar1 = VBoxMaxGen;
        MsgValues.Nvar2 = VBoxCutBoxes;
        MsgValues.Mvar = fixed(VBoxDirection != 2 ? "MXDL" : "MXAL", 50);
        ShowMsg("VBOXM010");
    }
    OutDest.ColOffset = colOffset;
    finish(false);
}

} // namespace kv
