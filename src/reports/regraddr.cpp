// The last sections of a register entry: the addresses of the person and of the person's
// marriages, newest first, and the medical, education, occupation and military records,
// each kind under its heading, with their comments and addresses. A chain that loops back
// on itself ends where it meets a record again, and no walk takes more steps than its
// dataset holds records.
#include "reports/regr.h"

#include "base/state.h"
#include "output/labels.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "platform/text.h"
#include "reports/linetext.h"
#include "store/attachedchains.h"
#include "store/fambuffers.h"
#include "store/famrecords.h"
#include "store/recaccess.h"
#include "store/texthelp.h"

#include <algorithm>
#include <set>

namespace kv {

namespace {

// The entry's address chain heads, then every further address of those chains.
std::vector<int> AddressList;

const bool registered = (registerStateReset([] { AddressList.clear(); }), true);

bool escaped() {
    return ReplyKey == 27;
}

std::string dateText(int monthDay, int year) {
    return trim(DateMonthText(monthDay, year, 0));
}

// The trimmed text of a field, empty when its first character is a blank.
std::string detail(const std::string& text, size_t from, size_t width) {
    const std::string f = padTo(text, from + width).substr(from, width);
    return f[0] == ' ' ? "" : rtrim(f);
}

void labelled(std::string& t, int slot, const std::string& value) {
    t += labelText(slot) + " " + value;
}

// One address record: dates, phone and lines, then town, state, postal code and country.
void addressStep(int record) {
    PrintLine();
    if (escaped()) return;
    GetAddressRec(record);
    if (RetCode != -1) return;
    CommentHead = AddrBuf.FirstComment;
    const std::string from = dateText(AddrBuf.FromMD, AddrBuf.FromYear);
    const std::string to = dateText(AddrBuf.ToMD, AddrBuf.ToYear);
    const AddressParts parts = addressParts();
    const std::string &phone = parts.phone, &line1 = parts.line1, &line2 = parts.line2;
    const std::string &town = parts.town, &state = parts.state, &postal = parts.postal;
    const std::string& country = parts.country;
    CurPage.LineLen = CurPage.ContIndent = EntryIndent + 2;
    std::string t;
    if (!from.empty()) labelled(t, 32, from);
    if (!to.empty()) labelled(t, 33, to);
    if (!phone.empty()) labelled(t, 34, phone);
    labelled(t, 35, line1);
    if (!line2.empty()) t += (line1.empty() ? "" : ", ") + line2;
    WrapBuf = t;
    WrapText();
    t.clear();
    bool postalWritten = false;
    if (EuropeanOrder && !postal.empty()) {
        t += ", " + postal;
        postalWritten = true;
    }
    if (!town.empty()) t += std::string(postalWritten ? "" : ",") + " " + town;
    if (!state.empty()) t += ", " + state;
    if (!EuropeanOrder && !postal.empty()) t += "  " + postal;
    if (LongAddress != 0 && !country.empty()) t += ", " + country;
    WrapBuf = t;
    WrapText();
    if (sectionFlag(10) == '1')
        PrintCommentLines(RegrBlocks);
    else
        CommentHead = 0;
    FlushLine();
}

// The line of one record of a kind (7 education, 8 occupation, 9 military, 10 medical).
std::string recordLine(int kind, const MiscKindREC& m, const std::string& text) {
    const std::string first = dateText(m.FromMD, m.FromYear);
    const std::string second = dateText(m.ToMD, m.ToYear);
    std::string t;
    if (kind != KindMedical) {
        if (!first.empty()) t = " " + labelText(47) + " " + first;
        if (!second.empty()) labelled(t, 48, second);
    }
    switch (kind) {
    case KindMedical: {
        const std::string diagnosis = detail(text, 0, 22), status = detail(text, 22, 8);
        if (!diagnosis.empty()) labelled(t, 56, diagnosis);
        if (!status.empty()) labelled(t, 57, status);
        if (!second.empty()) labelled(t, 58, second);
        break;
    }
    case KindEducation: {
        // Stored as level, first and second major subject, degree.
        const std::string level = detail(text, 0, 8), degree = detail(text, 26, 4);
        const std::string major1 = detail(text, 8, 9), major2 = detail(text, 17, 9);
        t += labelText(51);
        if (!major1.empty()) t += " " + major1;
        if (!major2.empty()) labelled(t, 52, major2);
        if (!level.empty()) {
            labelled(t, 50, level);
            t += labelText(66);
        }
        if (!degree.empty()) labelled(t, 53, degree);
        break;
    }
    case KindOccupation: {
        const std::string title = detail(text, 0, 30);
        if (!title.empty()) labelled(t, 63, title);
        break;
    }
    default: {
        const std::string service = detail(text, 0, 22), status = detail(text, 22, 8);
        if (!service.empty()) labelled(t, 60, service);
        if (!status.empty()) labelled(t, 61, status);
        break;
    }
    }
    return t;
}

} // namespace

void resetEntryAddresses(int personChain) {
    AddressList.clear();
    addEntryAddresses(personChain);
}

void addEntryAddresses(int chain) {
    if (chain != 0) AddressList.push_back(chain);
}

void PrintEntryAddresses() {
    if (sectionFlag(3) == '2' || AddressList.empty()) return;
    PrintLine();
    if (escaped()) return;
    setMid(LineBuf, EntryIndent, labelText(31));
    for (int record : addressesLatestFirst(AddressList)) {
        addressStep(record);
        if (escaped()) return;
    }
}

void PrintEntryRecords(const int chains[4]) {
    struct Kind {
        int kind, flag, heading;
    };
    static const Kind kinds[4] = {{KindMedical, 5, 54},
                                  {KindEducation, 6, 49},
                                  {KindOccupation, 7, 62},
                                  {KindMilitary, 8, 59}};
    const int32_t limit = miscChainLimit();
    for (int k = 0; k < 4; ++k) {
        const Kind& kind = kinds[k];
        if (sectionFlag(kind.flag) != '1' || chains[k] == 0) continue;
        PrintLine();
        if (escaped()) return;
        setMid(LineBuf, EntryIndent, labelText(kind.heading));
        std::set<int> seen;
        for (int rec = chains[k]; rec != 0 && static_cast<int32_t>(seen.size()) < limit &&
                                  seen.insert(rec).second;) {
            PrintLine();
            if (escaped()) return;
            GetMiscRec(rec);
            if (RetCode != -1 || asc(MiscRecId.Kind) != kind.kind) break;
            const MiscKindREC m = MiscItemBuf;
            const std::string text = kind.kind == KindMedical     ? MedicalBuf
                                     : kind.kind == KindEducation ? EducationBuf
                                     : kind.kind == KindOccupation ? OccupationBuf
                                                                   : MilitaryBuf;
            CommentHead = m.FirstComment;
            CurPage.LineLen = CurPage.ContIndent = EntryIndent + 2;
            WrapBuf = recordLine(kind.kind, m, text);
            WrapText();
            if (sectionFlag(10) == '1') {
                PrintCommentLines(RegrBlocks);
                if (escaped()) return;
            } else {
                CommentHead = 0;
            }
            if (sectionFlag(9) == '1' && m.FirstAddress != 0) {
                std::set<int> addresses;
                for (int a = m.FirstAddress;
                     a != 0 && static_cast<int32_t>(addresses.size()) < addressChainLimit() &&
                     addresses.insert(a).second;) {
                    addressStep(a);
                    if (escaped()) return;
                    a = AddrBuf.Next;
                }
            }
            rec = m.Next;
        }
    }
}

} // namespace kv
