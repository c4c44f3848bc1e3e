// The duplicate search (setup MDAT): the index's key fields and how each is compared, the
// two record sets, the report's columns and heading, and the scan of the index order into
// candidate groups, each matched group one report line and its members flagged.
#include "exchange/vlddups.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWMsgD.h"
#include "exchange/vldt.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/famrecords.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <algorithm>

namespace kv {

std::vector<int> DupColField, DupColPos;

namespace {

const bool registered = (registerStateReset([] {
                             DupColField.clear();
                             DupColPos.clear();
                         }),
                         true);

const char* const Group = "DUPVLDT";

enum Field {
    FSurname = 1,
    FGiven,
    FBirthDate,
    FMarriageDate,
    FDeathDate,
    FBirthPlace,
    FDeathPlace,
    FSex,
};
// By field: the summary box, the report column's label and the field's own length.
const int FieldBox[] = {0, 1, 2, 4, 5, 6, 7, 8, 3};
const char* const FieldLabel[] = {"08001", "01022", "01021", "01030", "02020",
                                  "01040", "01032", "01042", "01015"};
const int FieldLength[] = {0, 20, 30, 0, 0, 0, 22, 22, 1};
// By the index's date form: the date layout (Config.DateDigit) and the length compared.
const char DateLayout[] = {'2', '0', '1', '2', '0', '2', '0', '1'};
const int DateLength[] = {10, 10, 10, 7, 5, 4, 2, 2};

struct Column {
    int field = 0, width = 0, gap = 0;
    std::string heading;
};

// One run of the search.
struct Scan {
    std::vector<int> fields, compared; // key fields 1.. and their compared lengths
    std::vector<Column> columns;       // 1..count
    int minSize = 2, wholeFile = 0, textWidth = 0;
    int P = 0, Q = 0, R = 0, matched1 = 0, matched2 = 0, groups = 0;
    std::vector<int> pending1, pending2;
    bool inGroup = false;
};
Scan s;

int nameForm() {
    return SysState.IndexOptions & 3;
}
int dateForm() {
    return (SysState.IndexOptions >> 2) & 7;
}

void stats(int counter, const std::string& text) {
    ShowVldtStats(Group, counter, text);
}

std::string rightIn(const std::string& text, int width) {
    return static_cast<int>(text.size()) >= width
               ? text
               : std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

int compareLength(int field, int keyLength) {
    if (field == FSex) return 1;
    if (field >= FBirthDate && field <= FDeathDate) return DateLength[dateForm()];
    if (nameForm() == 2) return 4;
    const int own = FieldLength[field] + (nameForm() == 3 ? 4 : 0);
    return std::min(keyLength & 127, own);
}

bool sameKey(const std::string& a, const std::string& b, int length) {
    const size_t n = static_cast<size_t>(std::max(length, 0));
    return rtrim(a.substr(0, std::min(n, a.size()))) == rtrim(b.substr(0, std::min(n, b.size())));
}

// The key text of each key field for the person in PersonBuf.
std::vector<std::string> keyTexts() {
    const NameREC p = PersonBuf;
    std::vector<std::string> keys(s.fields.size());
    std::string birth, birthPlace, death, deathPlace, none;
    bool vitals = false, places = false;
    for (int f : s.fields) {
        vitals = vitals || f == FBirthDate || f == FDeathDate;
        places = places || f == FBirthPlace || f == FDeathPlace;
    }
    if (vitals || places) {
        birth = death = vitals ? std::string(11, ' ') : "";
        birthPlace = deathPlace = places ? std::string(22, ' ') : "";
        GetVitals(birth, birthPlace, death, deathPlace, none);
        PersonBuf = p;
    }
    for (size_t k = 1; k < s.fields.size(); ++k) {
        std::string& key = keys[k];
        switch (s.fields[k]) {
        case FSurname:
            if (SysState.HusbandSurname != 0) {
                FormatName(0);
                key = NameKey(padTo(SurnameText, 20));
                PersonBuf = p;
            } else {
                key = NameKey(p.Surname);
            }
            break;
        case FGiven:
            key = NameKey(p.Given);
            break;
        case FBirthDate:
            key = birth;
            break;
        case FMarriageDate:
            if (p.FirstFamily != 0) {
                GetMiscRec(p.FirstFamily);
                if (RetCode == -1 && miscKindOf(asc(MiscRecId.Kind)) == KindFamily)
                    key = ltrim(DateFieldText(FamilyBuf.MarrMD, FamilyBuf.MarrYear));
            }
            break;
        case FDeathDate:
            key = death;
            break;
        case FBirthPlace:
            key = NameKey(birthPlace);
            break;
        case FDeathPlace:
            key = NameKey(deathPlace);
            break;
        case FSex:
            key = padTo(p.Sex, 1);
            break;
        default:
            break;
        }
    }
    return keys;
}

void place(std::string& line, int pos, const std::string& text, int width) {
    if (pos < 1 || width <= 0) return;
    const std::string piece = text.substr(0, std::min(text.size(), static_cast<size_t>(width)));
    const size_t at = static_cast<size_t>(pos - 1);
    if (line.size() < at + piece.size()) line.resize(at + piece.size(), ' ');
    line.replace(at, piece.size(), piece);
}

void flag(int id, int mark) {
    if (id > 0 && id < static_cast<int>(ErrorFlags.size()))
        ErrorFlags[static_cast<size_t>(id)] = mark;
}

std::string matchedText() {
    return s.wholeFile ? numText(s.matched1 + s.matched2)
                       : numText(s.matched1) + "," + numText(s.matched2);
}

void closeGroup() {
    if (!s.inGroup) return;
    s.inGroup = false;
    if (s.P + s.Q < s.minSize || s.P <= 0 || s.R <= 0) return;
    for (int id : s.pending1)
        flag(id, 1);
    for (int id : s.pending2)
        flag(id, 2);
    s.matched1 += s.P;
    s.matched2 += s.Q;
    s.groups += 1;
    LineBuf.assign(LineBuf.size(), ' ');
    for (size_t c = 1; c < s.columns.size(); ++c) {
        const Column& col = s.columns[c];
        const int pos = DupColPos[c];
        if (col.field == 0) {
            const std::string counts =
                s.wholeFile ? rightIn(numText(s.P + s.Q), col.width / 2 + 3)
                            : rightIn(numText(s.P), (col.width - 1) / 2) + "," + numText(s.Q);
            place(LineBuf, pos, counts, col.width);
        } else {
            place(LineBuf, pos, DupKeyTexts[c - 1], col.width);
        }
    }
    FlushLine();
    stats(13, matchedText());
    stats(14, numText(s.groups));
}

void member(int id, bool in1, bool in2) {
    if (in1) s.P += 1;
    if (in2) s.R += 1;
    if (in1) {
        if (s.P + s.Q >= s.minSize && s.R > 0)
            flag(id, 1);
        else
            s.pending1.push_back(id);
    } else {
        if (s.P + s.Q >= s.minSize && s.P > 0)
            flag(id, 2);
        else
            s.pending2.push_back(id);
        s.Q += 1;
    }
}

void startGroup(int id, bool in1, bool in2, std::vector<std::string> keys) {
    s.pending1.clear();
    s.pending2.clear();
    s.P = in1 ? 1 : 0;
    s.Q = in1 ? 0 : 1;
    s.R = in2 ? 1 : 0;
    (in1 ? s.pending1 : s.pending2).push_back(id);
    DupKeyTexts = std::move(keys);
    s.inGroup = true;
}

bool inSet(const std::vector<int>& marks, int id) {
    return id > 0 && id < static_cast<int>(marks.size()) && marks[static_cast<size_t>(id)] != 0;
}

void scan() {
    const int highest = NameHeader.Highest;
    s.P = s.Q = s.R = s.matched1 = s.matched2 = s.groups = 0;
    s.pending1.clear();
    s.pending2.clear();
    s.inGroup = false;
    ErrorFlags.assign(static_cast<size_t>(std::max(highest, 0)) + 1, 0);
    stats(13, "0");
    stats(14, "0");
    OutDest.Section = "1";
    const int last = std::min<int>(highest, static_cast<int>(OrderList.size()) - 1);
    for (int pos = 1; pos <= last; ++pos) {
        // Cancel on the utility form ends the scan as Esc does.
        CheckInterrupt();
        if (ReplyKey == 27) break;
        const int id = OrderList[static_cast<size_t>(pos)];
        const bool in1 = inSet(DupSet1, id), in2 = inSet(DupSet2, id);
        if (id <= 0 || (!in1 && !in2)) continue;
        GetNameRec(id);
        if (RetCode != -1) continue;
        std::vector<std::string> keys = keyTexts();
        bool same = s.inGroup;
        for (size_t k = 1; same && k < keys.size(); ++k)
            same = sameKey(keys[k], DupKeyTexts[k], s.compared[k]);
        if (same) {
            member(id, in1, in2);
        } else {
            closeGroup();
            startGroup(id, in1, in2, std::move(keys));
        }
    }
    if (ReplyKey != 27) closeGroup();
}

void endScan() {
    ErrorFlags[0] = s.matched1;
    ShowMsg("VLDTM026");
    OutDest.Section = "2";
    if (s.wholeFile) {
        MsgValues.Mvar = padTo(numText(s.matched1 + s.matched2), 50);
    } else {
        MsgValues.Mvar = padTo("(" + numText(s.matched1) + "," + numText(s.matched2) +
                                   ")=" + numText(s.matched1 + s.matched2),
                               50);
    }
    MsgValues.Nvar1 = s.groups;
    // Without a match no page has started yet: the blank line starts one, whose start
    // prints the summary as the section's title.
    const bool pageStarted = CurPage.LineNo != 0;
    LineBuf.assign(LineBuf.size(), ' ');
    PrintLine();
    if (pageStarted) StartSection();
    EndReport();
}

void endOutput() {
    if (OutDest.OpenMark == std::string(1, '\xff')) {
        ReplyKey = 27;
        EndReport();
    }
}

void run() {
    // Without an index there is no order to compare in: say how to make one.
    const std::string indexPath = setupFilePath(4);
    if (!fileExists(indexPath)) {
        MsgValues.FileName = padTo(indexPath, 100);
        return ShowMsg("VLDTM023");
    }
    OpenIndexFile("READ");
    if (RetCode != -1) return;
    if (KeyCount <= 1) return ShowMsg("VLDTM024");
    s.fields.assign(1, 0);
    s.compared.assign(1, 0);
    for (int k = 1; k < KeyCount && k < static_cast<int>(IndexKeys.size()); ++k) {
        const int field = (IndexKeys[static_cast<size_t>(k)] >> 8) & 127;
        if (field < FSurname || field > FSex) continue;
        s.fields.push_back(field);
        s.compared.push_back(compareLength(field, IndexKeys[static_cast<size_t>(k)]));
    }
    if (s.fields.size() <= 1) return ShowMsg("VLDTM024");

    ShowVldtStats(Group, -1, "");
    for (size_t k = 1; k < s.fields.size(); ++k)
        stats(FieldBox[s.fields[k]], "");
    int kind1 = 0, kind2 = 0;
    ChooseRecordSet(1, DupSet1, kind1);
    if (RetCode != -1) return;
    stats(10, numText(DupSet1[0]));
    ChooseRecordSet(2, DupSet2, kind2);
    if (RetCode != -1) return;
    stats(11, numText(DupSet2[0]));
    s.wholeFile = kind1 == 1 || kind2 == 1;

    Config.DateDigit = std::string(1, DateLayout[dateForm()]);
    MsgValues.Subject = padTo(CurSetup.Name, 52);
    BeginReport("MDAT");
    if (RetCode != -1) return;
    int m = 0;
    GetRptOption("MNMC", m);
    s.minSize = Found == -1 && m > 0 ? m : 2;
    stats(12, numText(s.minSize));
    OpenFamilyFile("READ");
    if (RetCode != -1) return;
    OpenReportOutput();
    if (RetCode != -1) return;
    DupReportLayout();
    if (RetCode != -1) return endOutput();
    BuildHeadingLine();

    do {
        scan();
        endScan();
    } while (OutDest.NextPass == -1);
}

} // namespace

std::string NameKey(const std::string& text) {
    switch (nameForm()) {
    case 0:
        return text;
    case 1:
        return TranslateName(text);
    default: {
        std::string code(4, '0');
        SoundexCode(text, code);
        return code + text;
    }
    }
}

void ChooseRecordSet(int setNo, std::vector<int>& marks, int& kind) {
    const int highest = std::max(NameHeader.Highest, 0);
    for (;;) {
        MsgValues.Nvar1 = setNo;
        ShowMsg("VLDTM030");
        if (ReplyKey == 27) {
            RetCode = 0;
            return;
        }
        kind = static_cast<int>(val(LastReply));
        if (kind < 1 || kind > 4) kind = 1;
        marks.assign(static_cast<size_t>(highest) + 1, 0);
        int size = 0;
        if (kind == 1) {
            std::fill(marks.begin() + 1, marks.end(), 1);
            size = highest;
        } else if (kind == 2) {
            OpenWorkFile("READ", 0);
            if (RetCode != -1) continue;
            ShowMsg("XXXXM064");
            int type = 0;
            int32_t position = 0;
            WalkWorkFile("BASE", type, position);
            while (type >= 1 && type <= 8) {
                const int id = DescendantBuf.PersonId;
                if (id > 0 && id <= highest) marks[static_cast<size_t>(id)] = 1;
                WalkWorkFile("WRKREC", type, position);
            }
            ClearMsg();
            closeFile(WorkFileNo);
        } else if (kind == 3) {
            int count = 0;
            ReadSelectFile(marks, count, 0);
            if (RetCode != -1) continue;
            marks.resize(static_cast<size_t>(highest) + 1, 0);
        } else {
            int first = 0, last = 0;
            GetIDRange(first, last);
            if (RetCode != -1) continue;
            if (last <= 0 || last > highest) last = highest;
            if (first <= 0 || first > last) first = 1;
            for (int id = first; id <= last; ++id)
                marks[static_cast<size_t>(id)] = 1;
            size = last - first + 1;
        }
        if (kind == 2 || kind == 3) {
            for (size_t id = 1; id < marks.size(); ++id)
                if (marks[id] != 0) {
                    marks[id] = 1;
                    ++size;
                }
        }
        marks[0] = size;
        RetCode = -1;
        return;
    }
}

void DupReportLayout() {
    s.columns.assign(1, Column{});
    for (size_t k = 0; k < s.fields.size(); ++k) {
        Column c;
        c.field = s.fields[k];
        int index = 0;
        FindRptField(FieldLabel[c.field], index);
        if (Found == -1) {
            c.width = FieldEntries[static_cast<size_t>(index)].Width;
            c.heading = rtrim(fieldPart(index, 'H'));
        }
        c.gap = rptOption("MNGP");
        s.columns.push_back(c);
    }
    const int cols = static_cast<int>(s.columns.size()) - 1;
    CurPage.LabelCount = cols;
    const int margins = CurPage.InsideChars + CurPage.OutsideChars;
    int tw = CurPage.TextWidth != 0 ? CurPage.TextWidth : OutDest.PageChars - margins;
    auto shown = [](const Column& c) {
        return std::max(c.width, static_cast<int>(c.heading.size()));
    };
    int needed = 0;
    if (OutDest.Kind != OutScreen)
        for (int c = 1; c <= cols; ++c)
            needed +=
                shown(s.columns[static_cast<size_t>(c)]) + s.columns[static_cast<size_t>(c)].gap;
    if (tw < needed) {
        MsgValues.Nvar1 = tw + margins;
        MsgValues.Nvar2 = needed + margins;
        ShowMsg("XXXXM009");
        if (LastReply != answerKey(1) || ReplyKey == 27) {
            RetCode = 0;
            return;
        }
        tw = needed;
    }
    if (tw > needed && cols > 0) {
        const int diff = tw - needed;
        const int cap = std::max(rptOption("MXGP") - rptOption("MNGP"), 0);
        const int each = diff / cols;
        for (int c = 1; c <= cols; ++c) {
            Column& col = s.columns[static_cast<size_t>(c)];
            if (each >= cap)
                col.gap += cap;
            else
                col.gap += each + (c <= diff % cols ? 1 : 0);
        }
    }
    DupColField.assign(static_cast<size_t>(cols) + 1, 0);
    DupColPos.assign(static_cast<size_t>(cols) + 1, 0);
    int reference = 0;
    for (int c = 1; c <= cols; ++c) {
        const Column& col = s.columns[static_cast<size_t>(c)];
        const int w = shown(col);
        const int pos = reference + col.gap + (w + 1) / 2 - (col.width + 1) / 2;
        DupColField[static_cast<size_t>(c)] = col.field;
        DupColPos[static_cast<size_t>(c)] = pos;
        reference = pos + w;
    }
    s.textWidth = tw;
    LineBuf = std::string(static_cast<size_t>(std::max(tw + margins, 1)), ' ');
    CurPage.TextWidth = tw;
    RetCode = -1;
}

void BuildHeadingLine() {
    std::string line(static_cast<size_t>(std::max(s.textWidth, 0)), ' ');
    for (size_t c = 1; c < s.columns.size() && c < DupColPos.size(); ++c) {
        const Column& col = s.columns[c];
        if (DupColPos[c] <= 0 || col.heading.empty() || CurOptions.FreeForm != 0) continue;
        const int at =
            DupColPos[c] + (col.width + 1) / 2 - (static_cast<int>(col.heading.size()) + 1) / 2;
        if (at > 0) place(line, at, col.heading, static_cast<int>(col.heading.size()));
    }
    if (!rtrim(line).empty()) addTitleLine("T10" + rtrim(line));
    RetCode = -1;
}

void FindDuplicates() {
    s = Scan{};
    const std::string dateDigit = Config.DateDigit;
    try {
        run();
    } catch (const RunError& e) {
        ShowErrMsg("VLDTM027", e.Number, 1);
        endOutput();
    }
    Config.DateDigit = dateDigit;
    CloseFamilyFile();
    const bool matched = !ErrorFlags.empty() && ErrorFlags[0] > 0;
    ShowVldtStats(Group, 99, matched ? "Matches" : "");
    ShowMsg("");
}

} // namespace kv
