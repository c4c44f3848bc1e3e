// The mail-merge export: options, order, relationship codes, the spouse step and the lines
// of the file; the open of the file and the program's entry.
#include "exchange/mailmerge.h"

#include "base/langtables.h"
#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWFile.h"
#include "output/frmQRKWUPgm.h"
#include "output/optvalues.h"
#include "output/rptdefs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "relations/relwords.h"
#include "reports/reportblocks.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/famrecords.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace kv {

std::string MailMergeName;
int MailMergeOptions = 0;
std::vector<int32_t> MailMergeCounts(11, 0);

namespace {

constexpr int MailMergeFileNo = 9;
const char* const WriteSuffix = ".NEW";

enum Opt {
    Header = 1 << 0,
    ParentIds = 1 << 1,
    Marriage = 1 << 2,
    Dates = 1 << 3,
    Places = 1 << 4,
    Address = 1 << 5,
    MarriedName = 1 << 6,
    Couples = 1 << 7,
    Sex = 1 << 8,
    Relation = 1 << 9,
    QuoteEmpty = 1 << 10,
    Title = 1 << 11,
};
enum Counter { Records, Combined, Names, Marriages, DateCount, PlaceCount, Addresses };

std::string g_path;                 // the file chosen
bool g_writing = false;             // the open file is the one beside g_path
std::map<int, std::string> g_names; // header names by column number
std::string g_titles[7];
std::string g_divorced;
bool g_marriedNames = false;
bool g_exad = false;
std::vector<int> g_relCodes;

bool on(int bit) {
    return (MailMergeOptions & bit) != 0;
}

void stats(int x, const std::string& y) {
    if (kv::frmQRKWUPgm.Loaded()) kv::frmQRKWUPgm->ShowStats("MAILMERG", x, y);
}

void count(Counter c, int by = 1) {
    MailMergeCounts[c] += by;
    stats(c, " " + numText(MailMergeCounts[c]));
}

// One line of the file, field by field.
struct Line {
    std::string text;
    bool first = true;
    void raw(const std::string& v) {
        if (!first) text += ",";
        first = false;
        text += v;
    }
    void number(long long v) { raw(std::to_string(v)); }
    void field(const std::string& v) {
        const std::string t = rtrim(v);
        if (t.empty())
            raw(on(QuoteEmpty) ? "\"\"" : "");
        else
            raw(mailMergeText(t));
    }
    void date(int year, int md) {
        const std::string d = mailMergeDate(year, md);
        if (d.empty())
            raw(on(QuoteEmpty) ? "\"\"" : "");
        else
            raw(d);
    }
};

bool isSex(const NameREC& p, int k) {
    return static_cast<int>(GenderCodes.size()) > k && p.Sex == padTo(GenderCodes[k], 1);
}
bool noMarriedName(const NameREC& p) {
    return (asc(p.Status) & 128) != 0;
}

// The person's first family and the other partner in it.
struct FirstFamily {
    int rec = 0, partner = 0;
    bool divorced = false;
    FamilyREC family;
};
FirstFamily firstFamily(const NameREC& p) {
    FirstFamily f;
    if (p.FirstFamily <= 0) return f;
    GetMiscRec(p.FirstFamily);
    if (RetCode != -1) return f;
    f.rec = p.FirstFamily;
    f.family = FamilyBuf;
    f.partner = FamilyBuf.Partner1 == p.Id ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
    f.divorced = !g_divorced.empty() && rtrim(FamilyBuf.EndType) == g_divorced;
    return f;
}

NameREC readPerson(int id) {
    GetNameRec(id);
    return RetCode == -1 ? PersonBuf : NameREC{};
}

std::string sexLetter(const NameREC& p) {
    size_t k = 3;
    if (isSex(p, 1))
        k = 1;
    else if (isSex(p, 2))
        k = 2;
    return k < GenderNames.size() ? mid(GenderNames[k], 2, 1) : "";
}

void readPlaces(const NameREC& p, std::string& birth, std::string& death) {
    BirthPlace = DeathPlace = std::string(41, ' ');
    if (p.PlaceChain > 0) {
        GetMiscRec(p.PlaceChain);
        if (RetCode == -1 && miscKindOf(asc(MiscRecId.Kind)) == KindLongPlace &&
            LongPlaceBuf.Next != 0)
            GetMiscRec(LongPlaceBuf.Next);
    }
    birth = rtrim(BirthPlace);
    death = rtrim(DeathPlace);
}

std::string relationWords(const NameREC& p) {
    if (p.Id <= 0 || p.Id >= static_cast<int>(g_relCodes.size())) return "";
    const int code = g_relCodes[static_cast<size_t>(p.Id)];
    if (code == 0) return "";
    const int g1 = code / -256;
    const int g2 = g1 + (code & 127);
    std::string words = rtrim(RelationshipText("M", p.Sex, g1, g2, RelationNames));
    if (g_exad && (code & 128)) words += "*";
    return words;
}

// The columns of one person (the wife's on a couple's line): relationship, sex, dates and
// places, each with its option.
void personColumns(Line& l, const NameREC& p) {
    if (on(Relation)) l.field(relationWords(p));
    if (on(Sex)) l.field(sexLetter(p));
    std::string birth, death;
    if (on(Places)) readPlaces(p, birth, death);
    if (on(Dates)) {
        l.date(p.BirthYear, p.BirthMD);
        if (p.BirthYear || p.BirthMD) count(DateCount);
    }
    if (on(Places)) {
        l.field(birth);
        if (!birth.empty()) count(PlaceCount);
    }
    if (on(Dates)) {
        l.date(p.DeathYear, p.DeathMD);
        if (p.DeathYear || p.DeathMD) count(DateCount);
    }
    if (on(Places)) {
        l.field(death);
        if (!death.empty()) count(PlaceCount);
    }
}

bool laterOrSame(int y1, int md1, int y2, int md2) {
    return y1 != y2 ? y1 > y2 : md1 >= md2;
}

std::string digits(int v, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*u", width, static_cast<unsigned>(v & 0xFFFF));
    return buf;
}

void addressColumns(Line& l, const NameREC& p, const FirstFamily& f) {
    int rec = p.FirstAddress;
    if (f.rec != 0 && f.family.FirstAddress > 0) {
        if (rec <= 0) {
            rec = f.family.FirstAddress;
        } else {
            GetAddressRec(rec);
            const int py = AddrBuf.FromYear, pmd = AddrBuf.FromMD;
            GetAddressRec(f.family.FirstAddress);
            if (RetCode == -1 && laterOrSame(AddrBuf.FromYear, AddrBuf.FromMD, py, pmd))
                rec = f.family.FirstAddress;
        }
    }
    const int fields = LongAddress ? 7 : 6;
    if (rec > 0) GetAddressRec(rec);
    if (rec <= 0 || RetCode != -1) {
        for (int i = 0; i < fields; ++i)
            l.field("");
        return;
    }
    count(Addresses);
    if (LongAddress) {
        const AddrLong& a = AddrLongBuf;
        for (const std::string* s :
             {&a.Phone, &a.Line1, &a.Line2, &a.City, &a.State, &a.Postal, &a.Country})
            l.field(*s);
        return;
    }
    const AddrShort& a = AddrShortBuf;
    const bool phone = a.AreaCode || a.Exchange || a.Number;
    l.field(phone ? "(" + digits(a.AreaCode, 3) + ") " + digits(a.Exchange, 3) + "-" +
                        digits(a.Number, 4)
                  : "");
    for (const std::string* s : {&a.Line1, &a.Line2, &a.City, &a.State, &a.Zip})
        l.field(*s);
}

bool selected(int id) {
    return id > 0 && id < static_cast<int>(SelFlags.size()) &&
           SelFlags[static_cast<size_t>(id)] != 0;
}

// The line of a person; empty when the person is the wife of a couple's line.
std::string personLine(const NameREC& p) {
    const FirstFamily f = firstFamily(p);
    const bool male = isSex(p, 1), female = isSex(p, 2);
    NameREC partner;
    bool couple = false;
    if (f.partner > 0) {
        partner = readPerson(f.partner);
        if (on(Couples) && !f.divorced && selected(f.partner) && partner.Id == f.partner &&
            partner.Sex != p.Sex && partner.FirstFamily == f.rec && (male || female)) {
            const NameREC& wife = male ? partner : p;
            couple = !noMarriedName(wife);
        }
    }
    if (couple && female) return "";
    const NameREC& wife = couple ? partner : NameREC{};

    Line l;
    l.number(p.Id);
    if (on(ParentIds)) {
        l.number(p.Father);
        l.number(p.Mother);
        if (on(Marriage) || on(Couples)) {
            if (on(Marriage) || couple)
                l.number(f.partner);
            else
                l.number(0);
        }
    }
    if (on(Title)) {
        int t = 0;
        if (couple)
            t = 6;
        else if (male)
            t = f.rec ? 3 : 1;
        else if (female)
            t = !f.rec ? 2 : (g_marriedNames && !noMarriedName(p) ? 4 : 5);
        l.field(t ? g_titles[t] : "");
    }
    std::string surname = p.Surname;
    if (female && g_marriedNames && f.partner > 0 && !noMarriedName(p) && partner.Id == f.partner)
        surname = partner.Surname;
    l.field(surname);
    l.field(p.Given);
    count(Names);
    personColumns(l, p);
    if (on(Marriage)) {
        if (f.rec) count(Marriages);
        if (on(Dates)) {
            l.date(f.rec ? f.family.MarrYear : 0, f.rec ? f.family.MarrMD : 0);
            if (f.rec && (f.family.MarrYear || f.family.MarrMD)) count(DateCount);
        }
        if (on(Places)) {
            std::string marriage, end;
            if (f.rec) {
                FamilyBuf = f.family;
                familyPlaces(marriage, end);
            }
            l.field(marriage);
            if (!marriage.empty()) count(PlaceCount);
        }
    }
    if (on(Couples)) {
        l.field(couple ? wife.Given : "");
        if (couple) count(Names);
        if (couple) {
            personColumns(l, wife);
        } else {
            const int n = on(Relation) + on(Sex) + 2 * on(Dates) + 2 * on(Places);
            for (int i = 0; i < n; ++i)
                l.field("");
        }
        if (couple) count(Combined);
    }
    if (on(Address)) addressColumns(l, p, f);
    return l.text;
}

std::string headerLine() {
    Line l;
    auto name = [&](int n) {
        auto it = g_names.find(n);
        l.field(it == g_names.end() ? "" : it->second);
    };
    l.raw(mailMergeText(g_names.count(0) ? g_names[0] : ""));
    if (on(ParentIds)) {
        name(1);
        name(2);
        if (on(Marriage) || on(Couples)) name(3);
    }
    if (on(Title)) name(4);
    name(5);
    name(11);
    auto person = [&](int base) {
        if (on(Relation)) name(base + 1);
        if (on(Sex)) name(base + 2);
        if (on(Dates)) name(base + 3);
        if (on(Places)) name(base + 4);
        if (on(Dates)) name(base + 5);
        if (on(Places)) name(base + 6);
    };
    person(11);
    if (on(Marriage)) {
        if (on(Dates)) name(20);
        if (on(Places)) name(21);
    }
    if (on(Couples)) {
        name(31);
        person(31);
    }
    if (on(Address)) {
        for (int n = 51; n <= 55; ++n)
            name(n);
        name(56);
        if (LongAddress) name(57);
    }
    return l.text;
}

// Partners of the selected persons added to the selection; the number added.
int spouseStep(bool livingOnly) {
    const int highest = std::min<int>(NameHeader.Highest, static_cast<int>(SelFlags.size()) - 1);
    std::vector<int> start;
    for (int id = 1; id <= highest; ++id)
        if (SelFlags[static_cast<size_t>(id)] != 0) start.push_back(id);
    int added = 0;
    for (int id : start) {
        const NameREC p = readPerson(id);
        if (p.Id != id) continue;
        const bool female = isSex(p, 2);
        if (!isSex(p, 1) && !(female && !noMarriedName(p))) continue;
        const FirstFamily f = firstFamily(p);
        if (f.rec == 0 || f.partner <= 0 || f.divorced || f.partner > highest ||
            selected(f.partner))
            continue;
        const NameREC partner = readPerson(f.partner);
        if (partner.Id != f.partner || partner.FirstFamily != f.rec) continue;
        if (livingOnly && partner.DeathYear != 0) continue;
        if (!female && noMarriedName(partner)) continue;
        SelFlags[static_cast<size_t>(f.partner)] = 1;
        ++SelCount;
        ++added;
    }
    return added;
}

// The relationship code of every person on the work file's entries.
bool buildRelCodes() {
    int exad = 0;
    GetRptOption("EXAD", exad);
    g_exad = exad == 1;
    for (int tries = 0; tries < 20; ++tries) {
        OpenWorkFile("READ", 0);
        if (RetCode == -1 || ReplyKey == 27) break;
    }
    if (RetCode != -1) {
        ShowMsg("MLMGM010");
        if (!replyIsYes()) return false;
        MailMergeOptions &= ~Relation;
        return true;
    }
    ShowMsg("XXXXM064");
    g_relCodes = WorkFileRelCodes(NameHeader.Highest, g_exad);
    closeAll();
    return true;
}

// The steps before the file is written; false when the export ends there.
bool prepare(std::vector<int>& order) {
    LoadRptDef("MMEX");
    if (RetCode == 0) return false;
    g_divorced = namedText("DIVORCED");
    if (g_divorced.empty()) g_divorced = "Divorced";
    MailMergeOptions = 0;
    for (int k = 0; k <= 11; ++k) {
        int value = 0;
        char code[5];
        std::snprintf(code, sizeof code, "%02dMM", k);
        GetRptOption(code, value);
        if (Found != 0 && value != 2) MailMergeOptions |= 1 << k;
    }
    g_names.clear();
    if (on(Header)) {
        int slot = 0;
        LoadTable("MAILMERG", slot, 0);
        if (RetCode == 0) return false;
        for (const std::string& e : tableEntries(slot)) {
            const std::string num = mid(e, 3, 2);
            if (num.size() != 2 || !isdigit(static_cast<unsigned char>(num[0])) ||
                !isdigit(static_cast<unsigned char>(num[1])))
                continue;
            const int n = std::stoi(num);
            if (n <= 57) g_names[n] = rtrim(mid(e, 9));
        }
        FreeTable("MAILMERG");
    }
    if (on(Title)) {
        for (int t = 1; t <= 6; ++t)
            g_titles[t] = namedText("0" + numText(t) + "TITL");
    }

    OpenFamilyFile("READ");
    if (RetCode != -1) return false;
    const int highest = NameHeader.Highest;
    if (SelCount < highest && on(Couples)) {
        ShowMsg("MLMGM011");
        if (ReplyKey == 27) return false;
        if (replyIsYes()) {
            ShowMsg("MLMGM012");
            if (ReplyKey == 27) return false;
            const bool living = replyIsYes();
            ShowMsg("MLMGM013");
            MsgValues.Nvar1 = spouseStep(living);
            ShowMsg("MLMGM014");
        }
    }
    g_marriedNames = on(MarriedName);
    for (;;) {
        ShowMsg("MLMGM004");
        if (ReplyKey == 27) return false;
        if (LastReply == "1") {
            order.clear();
            for (int id = 1; id <= highest; ++id)
                order.push_back(id);
            break;
        }
        if (LastReply == "2") {
            OpenIndexFile("READ");
            if (ReplyKey == 27) return false;
            if (RetCode != -1) continue;
            order.clear();
            const int n =
                std::min<int>(IndexHeader.Entries, static_cast<int>(OrderList.size()) - 1);
            for (int k = 1; k <= n; ++k)
                order.push_back(OrderList[static_cast<size_t>(k)]);
            g_marriedNames = SysState.HusbandSurname != 0;
            break;
        }
    }
    // The walk of the work file reads its persons from the open family file.
    g_relCodes.clear();
    if (on(Relation) && !buildRelCodes()) return false;
    OpenFamilyFile("READ");
    if (RetCode != -1) return false;
    OpenMailMergeFile("WRITE");
    return RetCode == -1;
}

void discardWritten() {
    if (isOpen(MailMergeFileNo)) closeFile(MailMergeFileNo);
    if (g_writing) {
        try {
            if (existenceError(g_path + WriteSuffix) == 0) killFile(g_path + WriteSuffix);
        } catch (const RunError&) {
        }
    }
    g_writing = false;
}

void addSetup(forms::frmQRKWUPgm& f, const std::string& code) {
    for (int i = 0; i < f.UPSetup.ListCount(); ++i)
        if (f.UPSetup.List(i) == code) return;
    f.UPSetup.AddItem(code);
}

} // namespace

std::string mailMergeText(const std::string& s) {
    std::string out = "\"";
    for (char c : rtrim(s)) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string mailMergeDate(int year, int md) {
    if (year == 0 && md == 0) return "";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%04d", year & 0xFFFF, md & 0xFFFF);
    return buf;
}

void OpenMailMergeFile(const std::string& request) {
    std::string req = request;
    bool quiet = false;
    if (!req.empty() && req.back() == 'Q') {
        quiet = true;
        req.pop_back();
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        discardWritten();
        RetCode = 0;
        std::string path = TransferPath + MailMergeName;
        bool dialog = false;
        if (!quiet) {
            LOCATE("MAILMERG", "FULL");
            if (RetCode == 0 || ReplyKey == 27) return void(RetCode = 0);
            path = TransferPath + rtrim(FileNames[12]);
            dialog = true;
        }
        const char drive = CurSetup.TransferDrive.empty() ? ' ' : CurSetup.TransferDrive[0];
        const bool floppy = drive == 'A' || drive == 'B';
        MsgValues.FileName = fixed(path, 100);
        if (req != "READ" && req != "WRITE") return void(RetCode = 0);
        try {
            if (req == "WRITE") {
                if (existenceError(path) == 0) {
                    ShowMsg("XXXXM002");
                    if (!replyIsYes()) return void(RetCode = 0);
                }
                const std::string beside = path + WriteSuffix;
                if (existenceError(beside) == 0) killFile(beside);
                openFile(beside, OpenMode::Output, MailMergeFileNo);
                g_writing = true;
            } else {
                openFile(path, OpenMode::Input, MailMergeFileNo);
                if (lof(MailMergeFileNo) == 0) {
                    closeFile(MailMergeFileNo);
                    ShowMsg("MLMGM007");
                    // A quiet open would find the same empty file again.
                    if (quiet || ReplyKey == 27) return void(RetCode = 0);
                    continue;
                }
            }
        } catch (const RunError& e) {
            discardWritten();
            if (!quiet) ShowErrMsg("XXXXM030", e.Number, 1);
            return void(RetCode = 0);
        }
        g_path = path;
        if (!(dialog && floppy)) FileNames[12] = fixed(MailMergeName, 12);
        RetCode = -1;
        return;
    }
    RetCode = 0;
}

bool CommitMailMergeFile() {
    if (!g_writing) return true;
    closeFile(MailMergeFileNo);
    g_writing = false;
    try {
        replaceFile(g_path + WriteSuffix, g_path);
    } catch (const RunError& e) {
        MsgValues.FileName = fixed(g_path, 100);
        ShowErrMsg("MLMGM009", e.Number, 3);
        try {
            killFile(g_path + WriteSuffix);
        } catch (const RunError&) {
        }
        return false;
    }
    return true;
}

void ExportMailMerge() {
    if (SelCount == 0) {
        ShowMsg("No Records have been selected...");
        return;
    }
    MailMergeCounts.assign(11, 0);
    stats(-1, "0");
    std::vector<int> order;
    int step = 1;
    try {
        if (!prepare(order)) {
            discardWritten();
            closeAll();
            stats(99, "");
            return;
        }
    } catch (const RunError& e) {
        // The selection stays as it is.
        discardWritten();
        ShowErrMsg("MLMGM008", e.Number, step);
        closeAll();
        stats(99, "");
        return;
    }
    ShowMsg("MLMGM005");
    bool ok = true;
    try {
        step = 2;
        if (on(Header)) {
            printText(MailMergeFileNo, headerLine());
            count(Records);
        }
        ReplyKey = 0;
        for (int id : order) {
            if (!selected(id)) continue;
            const NameREC p = readPerson(id);
            if (RetCode != -1 || p.Id != id) continue;
            const std::string line = personLine(p);
            if (!line.empty()) {
                printText(MailMergeFileNo, line);
                count(Records);
            }
            if (ReplyKey == 27) {
                ok = false;
                break;
            }
            ReplyKey = 0;
        }
    } catch (const RunError& e) {
        ShowErrMsg("MLMGM009", e.Number, step);
        RetCode = 0;
        ReplyKey = 27;
        ok = false;
    }
    // A run that did not end leaves a file of that name from before as it was.
    if (ok)
        ok = CommitMailMergeFile();
    else
        discardWritten();
    if (ok) ShowMsg("MLMGM006");
    ClearMsg();
    closeAll();
    stats(99, "");
}

void RunMailMergeProgram(const std::string& request) {
    MailMergeCounts.assign(11, 0);
    MailMergeName = rtrim(FileNames[12]);
    if (request != "PROCESS" && request != "PRINT") {
        SetProgram("QRKMLMG");
        if (RetCode == 0) return;
        forms::frmQRKWUPgm& f = *kv::frmQRKWUPgm;
        LoadRptDef("MMEX");
        LoadRptDef("MMLS");
        if (f.UPSetup.ListCount() > 0 && f.UPSetup.List(0) != "MMEX") f.UPSetup.Clear();
        addSetup(f, "MMEX");
        addSetup(f, "MMLS");
        f.UPSetup_Click();
        kv::frmQRKWUPgm.Show();
        return;
    }
    const std::string setup = rtrim(ReportCode);
    if (setup == "MMEX")
        ExportMailMerge();
    else if (setup == "MMLS")
        ListMailMergeFile();
}

} // namespace kv
