// Fixture of the GEDCOM import tests.
#include "importfix.h"

#include "base/initfile.h"
#include "base/programentry.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "exchange/gedcom.h"
#include "output/frmQRKWUPgm.h"
#include "output/outstate.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "support/reportfix.h"
#include "support/shipped.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace kvtest {

using namespace kv;

void ImportFix::SetUp() {
    loadRunSetups(s);
}

void freshFamilyFile(Session& s, bool longPlaces, bool longAddresses) {
    closeAll();
    for (int slot = 1; slot <= 3; ++slot)
        if (fileExists(setupFilePath(slot))) killFile(setupFilePath(slot));
    makeFamilyFile(s, longPlaces, longAddresses);
}

void runImport(Session& s, const std::string& name, const std::string& bytes,
               const std::vector<std::string>& replies) {
    if (!bytes.empty()) s.writeFile(name, bytes);
    for (const auto& r : replies)
        s.reply(r);
    headless::expectModal("frmQRKWFile", [name](Form&) {
        frmQRKWFile->txtFileName.setText(name);
        headless::click(frmQRKWFile->cmdButton[0]);
    });
    UtilityCode = "GDCM";
    ReportCode = "GDIM";
    RunGedcomProgram("INIT");
    RunGedcomProgram("PROCESS");
}

namespace {

std::vector<NameREC> readPersons() {
    std::vector<NameREC> all(1);
    for (int id = 1; id <= NameHeader.Highest; ++id) {
        GetNameRec(id);
        all.push_back(PersonBuf);
    }
    return all;
}

std::string commentText(int head) {
    std::string text;
    for (int n = head, guard = 0; n != 0 && guard < 1000; ++guard) {
        GetMiscRec(n);
        if (RetCode != -1) break;
        text += CommentBuf.Text;
        n = CommentBuf.Next;
    }
    return rtrim(text);
}

std::string placeText(int head) {
    std::string a, b;
    for (int n = head, guard = 0; n != 0 && guard < 4; ++guard) {
        GetMiscRec(n);
        if (RetCode != -1) break;
        if (asc(MiscRecId.Kind) == KindShortPlace) {
            a = rtrim(PlacePairBuf.Place1);
            b = rtrim(PlacePairBuf.Place2);
            break;
        }
        (asc(LongPlaceBuf.Sort) % 2 == 1 ? a : b) = rtrim(LongPlaceBuf.Place);
        n = LongPlaceBuf.Next;
    }
    return a.empty() && b.empty() ? "" : "[" + a + "|" + b + "]";
}

std::string addressText(int head) {
    std::string out;
    for (int n = head, guard = 0; n != 0 && guard < 100; ++guard) {
        GetAddressRec(n);
        if (RetCode != -1) break;
        const ADRRec a = AddrBuf;
        out += " addr(" + std::to_string(a.FromYear) + "/" + std::to_string(a.FromMD) + "-" +
               std::to_string(a.ToYear) + "/" + std::to_string(a.ToMD) + " ";
        if (LongAddress)
            out += rtrim(AddrLongBuf.Line1) + "|" + rtrim(AddrLongBuf.Line2) + "|" +
                   rtrim(AddrLongBuf.City) + "|" + rtrim(AddrLongBuf.State) + "|" +
                   rtrim(AddrLongBuf.Postal) + "|" + rtrim(AddrLongBuf.Country) + "|" +
                   rtrim(AddrLongBuf.Phone);
        else
            out += rtrim(AddrShortBuf.Line1) + "|" + rtrim(AddrShortBuf.Line2) + "|" +
                   rtrim(AddrShortBuf.City) + "|" + rtrim(AddrShortBuf.State) + "|" +
                   rtrim(AddrShortBuf.Zip) + "|" + std::to_string(AddrShortBuf.AreaCode) + "-" +
                   std::to_string(AddrShortBuf.Exchange) + "-" +
                   std::to_string(AddrShortBuf.Number);
        out += " note(" + commentText(a.FirstComment) + "))";
        n = a.Next;
    }
    return out;
}

} // namespace

std::map<std::string, std::string> familyDump() {
    std::map<std::string, std::string> out;
    for (auto& [name, text] : personDumps())
        out[name] = text;
    return out;
}

std::vector<std::pair<std::string, std::string>> personDumps() {
    OpenFamilyFile("READ");
    EXPECT_EQ(RetCode, -1);
    const std::vector<NameREC> all = readPersons();
    auto name = [&](int id) {
        if (id <= 0 || id >= static_cast<int>(all.size())) return std::string("-");
        return rtrim(all[static_cast<size_t>(id)].Given) + " " +
               rtrim(all[static_cast<size_t>(id)].Surname);
    };
    std::vector<std::pair<std::string, std::string>> out;
    for (int id = 1; id < static_cast<int>(all.size()); ++id) {
        const NameREC& p = all[static_cast<size_t>(id)];
        std::ostringstream d;
        d << "sex " << p.Sex << " born " << p.BirthYear << "/" << p.BirthMD << "/" << p.BirthHM
          << " died " << p.DeathYear << "/" << p.DeathMD << "/" << p.DeathHM << " marks "
          << asc(p.Qualifier) << " snu " << ((asc(p.Status) & StatusSNU) != 0) << " places "
          << placeText(p.PlaceChain) << " father " << name(p.Father) << " mother " << name(p.Mother)
          << " children";
        for (int c = p.FirstChild, guard = 0;
             c > 0 && c < static_cast<int>(all.size()) && guard < 100; ++guard) {
            d << " " << name(c);
            const NameREC& k = all[static_cast<size_t>(c)];
            c = k.Father == id ? k.NextFatherChild : k.NextMotherChild;
        }
        for (int f = p.FirstFamily, guard = 0; f != 0 && guard < 20; ++guard) {
            GetMiscRec(f);
            if (RetCode != -1) break;
            const FamilyREC fam = FamilyBuf;
            const bool first = fam.Partner1 == id;
            d << " family(" << name(first ? fam.Partner2 : fam.Partner1) << " " << fam.MarrYear
              << "/" << fam.MarrMD << " " << rtrim(fam.MarrType) << " end " << fam.EndYear << "/"
              << fam.EndMD << " " << rtrim(fam.EndType) << " " << placeText(fam.PlaceChain)
              << " note(" << commentText(fam.FirstComment) << ")" << addressText(fam.FirstAddress)
              << ")";
            f = first ? fam.Partner1Next : fam.Partner2Next;
        }
        d << " note(" << commentText(p.FirstComment) << ")";
        for (int e = p.FirstEvent, guard = 0; e != 0 && guard < 100; ++guard) {
            GetMiscRec(e);
            if (RetCode != -1) break;
            const EventREC ev = EventBuf;
            d << " event(" << rtrim(ev.Code) << " " << ev.Year << "/" << ev.MD << " " << ev.DateMark
              << " " << asc(ev.Importance) << " " << rtrim(ev.Place) << " note("
              << commentText(ev.FirstComment) << "))";
            e = ev.Next;
        }
        const int heads[4] = {p.FirstEducation, p.FirstOccupation, p.FirstMilitary, p.FirstMedical};
        for (int k = 0; k < 4; ++k) {
            for (int m = heads[k], guard = 0; m != 0 && guard < 100; ++guard) {
                GetMiscRec(m);
                if (RetCode != -1) break;
                const MiscKindREC item = MiscItemBuf;
                const std::string detail = k == 0   ? EducationBuf
                                           : k == 1 ? OccupationBuf
                                           : k == 2 ? MilitaryBuf
                                                    : MedicalBuf;
                d << " item" << k + 7 << "(" << item.FromYear << "/" << item.FromMD << "-"
                  << item.ToYear << "/" << item.ToMD << " " << rtrim(detail) << " note("
                  << commentText(item.FirstComment) << ")" << addressText(item.FirstAddress) << ")";
                m = item.Next;
            }
        }
        d << addressText(p.FirstAddress);
        out.emplace_back(name(id), d.str());
    }
    CloseFamilyFile();
    return out;
}

std::vector<std::string> linkFaults() {
    OpenFamilyFile("READ");
    const std::vector<NameREC> all = readPersons();
    CloseFamilyFile();
    std::vector<std::string> faults;
    const int n = static_cast<int>(all.size()) - 1;
    auto chainHas = [&](int parent, int child) {
        for (int c = all[static_cast<size_t>(parent)].FirstChild, guard = 0; c != 0; ++guard) {
            if (c < 1 || c > n || guard > n) return false;
            if (c == child) return true;
            const NameREC& k = all[static_cast<size_t>(c)];
            c = k.Father == parent ? k.NextFatherChild : k.NextMotherChild;
        }
        return false;
    };
    for (int id = 1; id <= n; ++id) {
        const NameREC& p = all[static_cast<size_t>(id)];
        for (int parent : {p.Father, p.Mother}) {
            if (parent == 0) continue;
            if (parent < 0 || parent > n)
                faults.push_back("parent out of range: " + std::to_string(id));
            else if (!chainHas(parent, id))
                faults.push_back("person " + std::to_string(id) + " is not in the chain of " +
                                 std::to_string(parent));
        }
        if (p.FirstChild < 0 || p.FirstChild > n)
            faults.push_back("first child out of range: " + std::to_string(id));
    }
    return faults;
}

std::vector<std::string> pointerFindings(Session& s) {
    OpenFamilyFile("READ");
    const int highest = NameHeader.Highest;
    CloseFamilyFile();
    if (highest <= 0) return {};
    SelFlags.assign(static_cast<size_t>(highest) + 1, 1);
    SelFlags[0] = 1;
    SelCount = highest;
    SelKind = 0;
    s.writeFile("OUT.TXT", "");
    UtilityCode = "VLDT";
    ReportCode = "PVLD";
    callProgramEntry("VLDT", "INIT");
    // The import's own printer and destination come back after the check.
    const auto printer = CurPrinter;
    const auto fonts = PrinterFonts;
    const auto printerIndex = SysState.PrinterIndex;
    const auto dest = OutDest;
    usePaper(110, 60);
    toTextFile();
    s.reply("N");
    s.reply("\r");
    headless::click(frmQRKWUPgm->CMDButton[2]);
    frmQRKWUPgm.Unload();
    CurPrinter = printer;
    PrinterFonts = fonts;
    SysState.PrinterIndex = printerIndex;
    OutDest = dest;
    auto& m = scriptedMessages();
    EXPECT_TRUE(m.unexpected.empty()) << m.unexpected.front();
    EXPECT_TRUE(m.replies.empty()) << m.replies.size() << " replies left by the check";
    m.replies.clear();
    m.unexpected.clear();
    std::vector<std::string> found;
    for (const std::string& l : reportLines(s.readFile("OUT.TXT")))
        if (l.size() >= 10 && std::isdigit(static_cast<unsigned char>(l[7])) &&
            std::isdigit(static_cast<unsigned char>(l[8])) && l[9] == ' ')
            found.push_back(rtrim(l));
    return found;
}

int ImportFix::highestPerson() {
    OpenFamilyFile("READ");
    EXPECT_EQ(RetCode, -1);
    const int h = NameHeader.Highest;
    CloseFamilyFile();
    return h;
}

NameREC ImportFix::person(int id) {
    OpenFamilyFile("READ");
    GetNameRec(id);
    EXPECT_EQ(RetCode, -1) << "person " << id;
    NameREC p = PersonBuf;
    CloseFamilyFile();
    return p;
}

FamilyREC ImportFix::family(int stored) {
    OpenFamilyFile("READ");
    GetMiscRec(stored);
    EXPECT_EQ(RetCode, -1) << "family " << stored;
    FamilyREC f = FamilyBuf;
    CloseFamilyFile();
    return f;
}

std::string ImportFix::comments(int head) {
    OpenFamilyFile("READ");
    const std::string text = commentText(head);
    CloseFamilyFile();
    return text;
}

std::pair<std::string, std::string> ImportFix::places(int head) {
    OpenFamilyFile("READ");
    const std::string t = placeText(head);
    CloseFamilyFile();
    if (t.empty()) return {};
    const size_t bar = t.find('|');
    return {t.substr(1, bar - 1), t.substr(bar + 1, t.size() - bar - 2)};
}

std::string ImportFix::logText() {
    return s.readFile("$PRTSCRN.RPT");
}

std::string publicGedcomDir() {
    const std::filesystem::path p = std::filesystem::path(sourceDir()) / ".." / "shared" / "gedcom";
    return std::filesystem::is_directory(p) ? std::filesystem::canonical(p).string() : "";
}

std::vector<std::string> publicGedcomFiles() {
    std::vector<std::string> files;
    const std::string dir = publicGedcomDir();
    if (dir.empty()) return files;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file() && ucase(e.path().extension().string()) == ".GED")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

PublicFile publicFileFacts(const std::string& bytes) {
    std::string t;
    for (char c : bytes)
        if (c != '\0') t += c;
    if (t.rfind("\xEF\xBB\xBF", 0) == 0) t = t.substr(3);
    if (t.rfind("\xFF\xFE", 0) == 0 || t.rfind("\xFE\xFF", 0) == 0) t = t.substr(2);
    std::vector<std::string> lines;
    std::string line;
    for (char c : t) {
        if (c == '\r' || c == '\n') {
            if (!trim(line).empty()) lines.push_back(trim(line));
            line.clear();
        } else {
            line += c;
        }
    }
    if (!trim(line).empty()) lines.push_back(trim(line));
    const bool header = !lines.empty() && lines.front().rfind("0 HEAD", 0) == 0;
    const bool trailer = !lines.empty() && lines.back() == "0 TRLR";
    static const std::regex indi(R"(^0\s+@([^@]+)@\s+INDI\b.*)");
    std::set<std::string> xrefs;
    std::smatch m;
    for (const auto& l : lines)
        if (std::regex_match(l, m, indi)) xrefs.insert(ucase(m[1].str()));
    PublicFile f;
    f.persons = xrefs.size();
    f.replies = {"1"};
    if (!header) f.replies.push_back("Y");
    f.replies.push_back("Y");
    if (f.persons > 0 && !trailer) f.replies.push_back("Y");
    f.replies.push_back("\r");
    return f;
}

} // namespace kvtest
