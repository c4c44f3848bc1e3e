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
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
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

// The chart being printed.
Chart CurChart;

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
        return CurChart.upper ? rtrim(TranslateName(sn)) : sn;
    }
    return rtrim(PersonBuf.Given);
}

// Writes the name (and the id with PRID) from pos; person 0 or -1 is the unknown person.
void writeName(TextLine& text, int& pos, int person, int d, bool mainBox) {
    const int w = CurChart.w;
    if (CurChart.ids && person > 0) {
        std::string id = "(" + trim(RecNoText(person, 5));
        if (CurChart.compact) {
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
    if (CurChart.compact || pos >= w + 4) return;
    Column& col = CurChart.cols[static_cast<size_t>(d)];
    if (person <= 0) {
        text.put(pos, "(" + CurChart.unknown + ")");
        col.nameColumn = pos;
        return;
    }
    if (CurChart.split) {
        col.nameColumn = pos;
        text.put(pos, namePart(CurChart.surnameFirst));
    } else {
        text.put(pos, rtrim(FormatName(0)));
    }
}

void readVitals(Column& col) {
    std::string bd(12, ' '), bp(41, ' '), dd(12, ' '), dp(41, ' '), age;
    GetVitals(bd, bp, dd, dp, age);
    const bool trimDates = CurChart.noBox || CurChart.combine;
    col.birthDate = trimDates ? trim(bd) : rtrim(bd);
    col.deathDate = trimDates ? trim(dd) : rtrim(dd);
    col.birthPlace = CurChart.places ? trim(BirthPlace) : "";
    col.deathPlace = CurChart.places ? trim(DeathPlace) : "";
    if (!CurChart.dates) col.birthDate = col.deathDate = "";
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
        if (itemLength(itemLabel(st), v) < CurChart.w - pos) {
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
        std::string r = "(" + CurChart.sameAs + " " + numText(ShownLine[p]) + ":" +
                        numText(std::abs(ShownDepth[p])) + ")";
        text.put(pos, left(r, 28));
        shown = true;
    }
    if (p < ShownLine.size()) {
        ShownLine[p] = CurChart.lineCount - (CurChart.split ? 1 : 0);
        ShownDepth[p] = spouse ? -d : d;
        if (d == 0 && !spouse) ShownDepth[p] = 1; // depth 0 counts as a main box
    }
    if (CurOptions.RefsOn != 0) {
        if (VBoxDirection == 2)
            RefEntryBuf.Info1 = d;
        else
            RefEntryBuf.Info2 = d;
        int page = CurPage.PageNo;
        if (!CurChart.textFile && CurChart.linesLeft <= 0) ++page;
        RefText = numText(page) + "-" + numText(CurChart.lineCount + 1) + ":" + numText(d);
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
        const bool father =
            DepthPerson[static_cast<size_t>(d)] == DepthFather[static_cast<size_t>(d - 1)];
        mark = std::string(1, marks.size() > 1 ? marks[father ? 0 : 1] : ' ');
    }
    if (CurChart.ahnen) {
        const std::string n =
            trim(ahnentafelText(DepthAhnen[static_cast<size_t>(d)])) + rtrim(mark);
        text.put(1, n);
        const int blank = text.blanks(1, 1);
        col.indent = blank > 3 ? 2 : blank;
        pos = blank + (CurChart.ids ? 0 : 1);
        return;
    }
    if (d == 0) return;
    if (CurChart.parentCodes) {
        const bool father =
            DepthPerson[static_cast<size_t>(d)] == DepthFather[static_cast<size_t>(d - 1)];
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
void dateAndPlace(TextLine& text, int& pos, int dateLabel, const std::string& date, int placeLabel,
                  const std::string& place, bool& placeShown) {
    writeItem(text, pos, dateLabel, date, 12);
    if (!place.empty() &&
        pos + static_cast<int>(labelText(placeLabel).size() + place.size()) + 1 < CurChart.w) {
        pos += 1;
        writeItem(text, pos, placeLabel, place, 22);
        placeShown = true;
    }
}

// One line of the current marriage from state ms on; true when something was written.
// Sets the box state to 9 when the marriages are done.
bool marriageLine(TextLine& text, int d, int& boxState) {
    Column& col = CurChart.cols[static_cast<size_t>(d)];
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
            DepthNextFamily[i] = CurOptions.MarriedMode == 2
                                     ? (first ? FamilyBuf.Partner1Next : FamilyBuf.Partner2Next)
                                     : 0;
            if (limit > 0 && DepthNextFamily[i] == fam) DepthNextFamily[i] = 0;
            DepthSpouse[i] = sp == 0 ? -1 : sp;
            DepthFamily[i] = fam;
            col.marrDate = CurChart.dates && (FamilyBuf.MarrYear || FamilyBuf.MarrMD)
                               ? (CurChart.combine
                                      ? trim(DateMonthText(FamilyBuf.MarrMD, FamilyBuf.MarrYear, 0))
                                      : DateMonthText(FamilyBuf.MarrMD, FamilyBuf.MarrYear, 1))
                               : "";
            col.endDate =
                CurChart.endDates && (FamilyBuf.EndYear || FamilyBuf.EndMD)
                    ? (CurChart.combine ? trim(DateMonthText(FamilyBuf.EndMD, FamilyBuf.EndYear, 0))
                                        : DateMonthText(FamilyBuf.EndMD, FamilyBuf.EndYear, 1))
                    : "";
            std::string mp, ep;
            if (CurChart.places) familyPlaces(mp, ep);
            col.marrPlace = trim(mp);
            col.endPlace = CurChart.endDates ? trim(ep) : "";
            col.marrPlaceShown = col.endPlaceShown = false;
            col.birthDate = col.birthPlace = col.deathDate = col.deathPlace = "";
            ms = 1;
            break;
        }
        case 0:
            boxState = 9;
            return false;
        case 1: {
            const int len = CurChart.noBox ? std::min(col.longest, CurChart.w) : CurChart.w;
            text.put(1, std::string(static_cast<size_t>(std::max(len, 0)), CurChart.hLine));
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
            if (CurChart.noBox) col.longest = 0;
            ms = 3;
            return true;
        }
        case 3:
            ms = 4;
            if (CurChart.split && spouse > 0) {
                GetNameRec(spouse);
                text.put(col.nameColumn, namePart(!CurChart.surnameFirst));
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
            if (CurChart.dates || CurChart.places) readVitals(col);
            if (!col.birthDate.empty()) {
                writeItem(text, pos, 1, col.birthDate, 12);
                // A spouse's birth date line takes only the spouse's birth place, so that
                // the marriage's own lines always print.
                if (CurChart.combine && !col.birthPlace.empty() &&
                    itemLength(2, col.birthPlace) < CurChart.w - pos) {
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
    Column& col = CurChart.cols[i];
    const int w = CurChart.w, s = CurChart.s;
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
        col.connector = col.connector != ' ' ? (nextPerson ? CurChart.lTee : CurChart.blCorner)
                                             : (nextPerson ? CurChart.dTee : CurChart.hLine);
    };
    // Without borders the first name line takes the top border's line, and its link.
    if (state == 1 && CurChart.noBox) {
        state = 2;
        nameLineConnector();
    }
    while (state >= 1 && state <= 9) {
        int pos = col.indent + 1;
        if (state == 1) {
            put(3, CurChart.boxTop);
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
            if (CurChart.noBox) col.longest = 0;
            const bool next = hasNextGeneration(d);
            if (CurChart.noBox) {
                put(2, std::string(2, CurChart.hLine));
                if (next) dashesFrom = std::min(text.length() + 2, w + 4) + 3;
            } else {
                put(2, std::string(1, CurChart.hLine) + CurChart.rTee);
                if (next)
                    put(w + 4, std::string(1, CurChart.lTee) + CurChart.hLine);
                else
                    put(w + 4, std::string(1, CurChart.vLine));
            }
            content = true;
            break;
        }
        if (state == 3) {
            if (CurChart.split && !CurChart.compact && person > 0) {
                GetNameRec(person);
                text.put(col.nameColumn, namePart(!CurChart.surnameFirst));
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
                    if (!CurChart.compact && (CurChart.dates || CurChart.places)) readVitals(col);
                }
            }
            if (CurChart.compact) {
                col.birthDate = col.birthPlace = col.deathDate = col.deathPlace = "";
            }
            if (!col.birthDate.empty() && person > 0) {
                writeItem(text, pos, 1, col.birthDate, 12);
                if (CurChart.combine) {
                    const int st = combineNext(text, pos, col, 5, 7);
                    if (st > 0) state = st;
                    if (st == 5 && CurChart.combineAfterPlace) {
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
            const std::string v = person > 0 && !CurChart.compact ? itemValue(col, state) : "";
            if (!v.empty()) {
                writeItem(text, pos, itemLabel(state), v, state == 6 ? 12 : 0);
                if (CurChart.combine && state == 6) {
                    const int st = combineNext(text, pos, col, 7, 7);
                    if (st > 0) state = st;
                } else if (CurChart.combine && CurChart.combineAfterPlace && state == 5) {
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
            if (VBoxMarriages != 0 && !CurChart.compact && marriageLine(text, d, state)) {
                content = true;
                break;
            }
            state = 9;
            if (VBoxMarriages == 0 || CurChart.compact) DepthMarrState[i] = 0;
            continue;
        }
        // state 9
        if (!CurChart.noBox) put(3, CurChart.boxBottom);
        state = 10;
        col.indent = 0;
        break;
    }
    if (content) {
        const int len = text.length();
        if (!CurChart.compact) CurChart.longestText = std::max(CurChart.longestText, len);
        if (CurChart.noBox) col.longest = std::max(col.longest, std::min(len, w));
        put(4, padTo(left(text.t, w), static_cast<size_t>(std::max(w, 0)))
                   .substr(0, static_cast<size_t>(std::max(w, 0))));
        if (!CurChart.noBox) {
            put(3, std::string(1, state == 2 ? CurChart.rTee : CurChart.vLine));
            if (state != 2) put(w + 4, std::string(1, CurChart.vLine));
        }
        if (state == 2 && CurChart.noBox) put(2, std::string(2, CurChart.hLine));
        // Over the copied text, which is padded with blanks to the box width.
        if (dashesFrom > 0) {
            put(dashesFrom,
                std::string(static_cast<size_t>(std::max(s - dashesFrom + 1, 0)), CurChart.hLine));
            put(w + 4, std::string(2, CurChart.hLine));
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
        col.connector = nextPerson ? CurChart.vLine : ' ';
    return seg;
}

// Places a part of column g's segment into the line as the strip shows it.
void place(int g, const std::string& seg) {
    const int s = CurChart.s;
    const int first = g * s + 1, last = g * s + s;
    const int S = CurChart.stripStart;
    if (CurChart.textFile) {
        CurChart.line += seg;
        return;
    }
    if (first > S + CurChart.tw) {
        CurChart.moreStrips = true;
        return;
    }
    if (last <= S) return;
    int from = first > S ? 1 : S - g * s + 1;
    int count = s - from + 1;
    bool cut = from > 1;
    if (last > S + CurChart.tw) {
        count = S + CurChart.tw - g * s - from + 1;
        CurChart.moreStrips = true;
        cut = true;
    }
    if (CurChart.wholeBoxes && cut) return;
    if (count > 0)
        CurChart.line += seg.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count));
}

std::string margin() {
    if (!CurChart.ownMargin) return "";
    if (CurChart.lineNumbers && (CurChart.lineCount + 1) % 10 == 0 && CurChart.m > 1)
        return RecNoText(CurChart.lineCount + 1, CurChart.m - 1) + ">";
    return space(static_cast<size_t>(std::max(CurChart.m, 0)));
}

void printChartLine() {
    LineBuf = CurChart.line;
    if (CurChart.textFile) {
        printText(ReportFileNo, CurChart.line);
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
    CurChart.line =
        margin() + space(static_cast<size_t>(CurChart.textFile ? 0 : CurChart.firstColumn));
    for (int g = 0; g <= VBoxMaxGen; ++g) {
        std::string seg = "+" + std::string(static_cast<size_t>(CurChart.w + 4), '-');
        const std::string n = numText(g);
        const int at = (CurChart.w - static_cast<int>(n.size()) + 5) / 2 + 2;
        for (size_t k = 0; k < n.size(); ++k) {
            const size_t p = static_cast<size_t>(at - 1) + k;
            if (p < seg.size()) seg[p] = n[k];
        }
        place(g, seg);
    }
    ReplyKey = 0;
    printChartLine();
    --CurChart.linesLeft;
    if (ReplyKey == 27) return false;
    if (CurChart.noBox) {
        CurChart.line.clear();
        printChartLine();
        --CurChart.linesLeft;
    }
    return true;
}

// The chart lines of one strip, until the walk is complete or Esc.
void chartLines(int base) {
    CurChart.lineCount = 0;
    CurChart.moreStrips = false;
    CurChart.cols.assign(static_cast<size_t>(VBoxMaxGen) + 2, Column{});
    DepthAhnen[0] = 1;
    int person = base, depth = 0;
    NextVBoxNode(0, person, depth);
    const int lastBody = CurPage.LastBodyLine;
    for (int guard = 0; guard < 1000000; ++guard) {
        CurChart.errLine = CurChart.lineCount + 1;
        CurChart.line = margin();
        if (!CurChart.textFile) CurChart.line += space(static_cast<size_t>(CurChart.firstColumn));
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
            ShowErrMsg("VBOXM009", e.Number, CurChart.errLine);
            DepthState[0] = 0;
            g = 1;
        }
        if (g == 0) return;
        printChartLine();
        ++CurChart.lineCount;
        if (CurChart.linesLeft <= 0)
            CurChart.linesLeft = lastBody - 1;
        else
            --CurChart.linesLeft;
        if (ReplyKey == 27) return;
        if (DepthState[0] == 0) return;
    }
}

} // namespace

void PrintVBoxChart() {
    CurChart = Chart{};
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
    CurChart.compact = LastReply == "1";
    CurChart.w = opt("DWTH");
    if (!CurChart.compact) {
        CurChart.split = opt("SPLT") == 1;
        CurChart.upper = opt("SURU") == 1;
        CurChart.noBox = opt("NBOX") == 2;
        const int date = opt("DATE");
        CurChart.dates = date == 1 || date == 4;
        CurChart.endDates = date == 4;
        CurChart.places = CurOptions.PlaceMode != 0;
        VBoxMarriages = CurOptions.MarriedMode != 0 ? -1 : 0;
        const int cmbd = opt("CMBD");
        CurChart.combine = cmbd != 2;
        CurChart.combineAfterPlace = cmbd == 4;
    }
    CurChart.head = opt("HEAD") != 0;
    CurChart.wholeBoxes = opt("SPBX") != 1;
    VBoxNest = opt("NEST") == 1 ? -1 : 0;
    CurChart.surnameFirst = opt("SURF") == 1;
    CurChart.ids = opt("PRID") == 1;
    CurChart.unknown = namedText("UNKNOWN");
    CurChart.sameAs = namedText("SAMEAS");
    if (VBoxDirection != 2) {
        VBoxMaxGen = opt("MXDL");
        VBoxLineRule = opt("DLNS");
    } else {
        VBoxMaxGen = opt("MXAL");
        VBoxLineRule = opt("ALNS");
        CurChart.ahnen = opt("ALIN") == 1;
        CurChart.parentCodes = opt("PCOD") == 1;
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
    if (CurChart.compact) {
        int prefix = 2;
        if (VBoxDirection != 2)
            prefix =
                std::min(3, static_cast<int>(numText(std::max(NameHeader.Highest, 1)).size())) + 2;
        else if (CurChart.ahnen)
            prefix = lastDigitsWidth(std::pow(2.0, VBoxMaxGen)) + 1 + (CurChart.ids ? 0 : 1);
        else if (CurChart.parentCodes)
            prefix = 5;
        const int id =
            CurChart.ids ? static_cast<int>(numText(std::max(NameHeader.Highest, 1)).size()) : 0;
        CurChart.w = std::max(2, prefix + id);
    }
    CurChart.w = std::clamp(CurChart.w, 1, 250);
    CurChart.s = CurChart.w + 5;

    if (OutDest.Kind == OutTextFile) {
        ShowMsg("XXXXM070");
        if (ReplyKey == 27) {
            closeEverything();
            TitleLines = reportTitles;
            return;
        }
        if (LastReply != "1") {
            CurChart.textFile = true;
            OutDest.Continuous = -1;
        }
    }

    CurChart.hLine = symbol(7, '-');
    CurChart.rTee = symbol(5, '+');
    CurChart.vLine = symbol(4, '|');
    CurChart.tlCorner = symbol(1, '+');
    CurChart.blCorner = symbol(8, '+');
    CurChart.dTee = symbol(9, '+');
    CurChart.lTee = symbol(6, '+');
    CurChart.trCorner = symbol(3, '+');
    CurChart.brCorner = symbol(10, '+');
    CurChart.boxTop = std::string(1, CurChart.tlCorner) +
                      std::string(static_cast<size_t>(CurChart.w), CurChart.hLine) +
                      CurChart.trCorner;
    CurChart.boxBottom = std::string(1, CurChart.blCorner) +
                         std::string(static_cast<size_t>(CurChart.w), CurChart.hLine) +
                         CurChart.brCorner;
    CurChart.noBoxLine = std::string(static_cast<size_t>(CurChart.w + 4), CurChart.hLine);

    const int colOffset = OutDest.ColOffset;
    CurChart.stripStart = colOffset;
    OutDest.ColOffset = 0;
    for (int strip = 0; strip < 1000; ++strip) {
        SizeVBoxLists();
        // Every strip keeps the margin, the headings and the footers; line numbers stand
        // on the first only.
        CurChart.lineNumbers = CurChart.stripStart < 1 && (placement & 1) != 0;
        CurChart.m = insideChars;
        if (CurChart.lineNumbers) CurChart.m = std::max(CurChart.m, 6);
        if (CurChart.textFile)
            CurChart.m = CurChart.lineNumbers ? std::max(insideChars, 6) : insideChars;
        CurChart.ownMargin = CurChart.lineNumbers || CurChart.textFile;
        CurChart.tw = CurReport.Width != 0 ? CurReport.Width : OutDest.PageChars - CurChart.m;
        CurChart.firstColumn =
            CurChart.wholeBoxes && !CurChart.textFile ? (CurChart.tw % CurChart.s) / 2 : 0;
        CurPage.FirstPage = firstPage;
        CurPage.PageNo = firstPage - 1;
        if (CurChart.textFile) {
            const std::string first = rtrim(CurReport.Msg1);
            if (!first.empty()) ShowMsg("XXXX" + first);
        }
        if (CurChart.head) {
            CurPage.InsideChars = CurPage.OutsideChars = CurChart.m;
            StartPage();
            CurChart.linesLeft = CurPage.LastBodyLine;
        } else {
            CurChart.linesLeft = CurPage.LastBodyLine;
        }
        CurOptions.RefPlacement = 0;
        if (CurChart.ownMargin) {
            CurPage.InsideChars = CurPage.OutsideChars = 0;
            CurPage.LeftMargin = 0;
        } else {
            // Headings, chart lines and footers share the page's margin.
            CurPage.InsideChars = CurPage.OutsideChars = CurChart.m;
        }
        if (CurChart.head && !generationHeading()) {
            // Esc on the heading: the output is ended as a cancelled report.
            OutDest.ColOffset = colOffset;
            finish(false);
            return;
        }
        chartLines(base);
        const bool escaped = ReplyKey == 27;
        if (CurPage.LineNo > 0 && !CurChart.textFile) EndPage();
        if (CurOptions.RefsOn != 0) {
            CloseReportRef();
            CurOptions.RefsOn = 0;
        }
        if (escaped || CurChart.textFile || !CurChart.moreStrips) break;
        const int next =
            CurChart.stripStart +
            (CurChart.wholeBoxes ? (CurChart.tw / CurChart.s) * CurChart.s : CurChart.tw);
        MsgValues.Nvar1 = next;
        MsgValues.Nvar2 = CurChart.lineCount;
        ShowMsg("VBOXM004");
        if (LastReply != answerKey(1)) break;
        CurChart.stripStart = next;
    }
    if (!CurChart.compact && CurChart.longestText > CurChart.w) {
        MsgValues.Nvar1 = CurChart.longestText;
        MsgValues.Nvar2 = CurChart.w;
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
