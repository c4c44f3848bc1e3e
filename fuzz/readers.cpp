// The readers run for the fuzz targets: one start folder per process, made from the
// shipped definition files, the program's state reset before every input, messages
// answered by the scripted host (Esc to every question), and every reader driven as its
// callers drive it, walks included.
#include "fuzz/readers.h"

#include "app/wiring.h"
#include "base/config.h"
#include "base/initfile.h"
#include "base/msg.h"
#include "base/msghost.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWCUST.h"
#include "dialogs/frmQRKWFile.h"
#include "exchange/gedcom.h"
#include "exchange/gedcomfile.h"
#include "exchange/mailmerge.h"
#include "exchange/vldt.h"
#include "forms/searchrules.h"
#include "forms/selection.h"
#include "output/outstate.h"
#include "output/printerstore.h"
#include "output/reffile.h"
#include "output/rptdefs.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/loadfilesetups.h"
#include "store/nodework.h"
#include "store/openfdf.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "store/stampclock.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace kv;

namespace kvfuzz {

namespace {

// The stamp of the family files the tests make, so that their derived files are seeds.
constexpr int StampYear = 2024, StampMD = 315, StampHM = 1230;

void useDefaultSetupQuiet() {
    buildDefaultSetup();
    SelectSetup("DEFAULT");
}

struct Place {
    std::string home, start;
    std::map<std::string, std::string> shipped; // name -> bytes
    std::set<std::string> replaced;             // shipped files the last input wrote over
    ~Place() {
        std::error_code ec;
        if (!home.empty()) fs::remove_all(home, ec);
    }
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Place& place() {
    static Place p = [] {
        Place made;
        std::string tmpl = (fs::temp_directory_path() / "kvfuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        made.home = tmpl;
        made.start = made.home + "/start";
        fs::create_directories(made.start);
        for (auto& e : fs::directory_iterator(KV_RUN_DIR))
            if (e.is_regular_file() && e.path().filename() != ".stamp")
                made.shipped[e.path().filename().string()] = readAll(e.path());
        return made;
    }();
    return p;
}

// The start folder as shipped, and the program's state as start-up leaves it.
void freshStart() {
    Place& p = place();
    closeAll();
    for (auto& e : fs::directory_iterator(p.start))
        if (!p.shipped.count(e.path().filename().string())) fs::remove_all(e.path());
    // Only the shipped file an input replaced is written again.
    for (auto& [name, bytes] : p.shipped)
        if (p.replaced.empty() || p.replaced.count(name)) writeAll(fs::path(p.start) / name, bytes);
    p.replaced = {"-"};
    injectWriteFault(0, 0);
    resetSharedState();
    wireProgram();
    resetPrinter();
    headless::reset();
    setMessageHost(nullptr);
    auto& m = scriptedMessages();
    m.replies.clear();
    m.log.clear();
    m.unexpected.clear();
    setSettingsFolder(p.home + "/settings");
    initDrives(p.home, p.start);
    BaseDir = classicPath(p.start) + "\\";
    setStampClock([] { return DayStamp{StampYear, StampMD, StampHM}; });
}

void loadDefinitions() {
    int tables = 0, messages = 0;
    loadStartupDefinitions(tables, messages);
}

void put(const std::string& name, const std::string& bytes) {
    place().replaced.insert(name);
    writeAll(fs::path(place().start) / name, bytes);
}

// The parts of a packed input: 4-byte length, bytes, three times.
std::vector<std::string> unpack(const std::string& b, size_t parts) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t i = 0; i < parts; ++i) {
        size_t len = at + 4 <= b.size() ? static_cast<uint32_t>(getI32(b, at)) : 0;
        at = std::min(at + 4, b.size());
        len = std::min(len, b.size() - at);
        out.push_back(b.substr(at, len));
        at += len;
    }
    return out;
}

void useFamilyStamp() {
    NameHeader.CreateYear = StampYear;
    NameHeader.CreateMD = StampMD;
    NameHeader.CreateHM = StampHM;
}

// Reads every person and what its links name, as the reports and forms do.
void walkFamily() {
    const int highest = std::min<int>(NameHeader.Highest, 3000);
    for (int id = 1; id <= highest; ++id) {
        GetNameRec(id);
        if (RetCode != -1) continue;
        const NameREC person = PersonBuf;
        FormatName(1);
        std::string bd(11, ' '), bp(1, ' '), dd(11, ' '), dp(1, ' '), age(1, ' ');
        GetVitals(bd, bp, dd, dp, age);
        for (int link :
             {person.PlaceChain, person.FirstFamily, person.FirstComment, person.FirstEducation,
              person.FirstOccupation, person.FirstMilitary, person.FirstMedical, person.FirstEvent})
            if (link != 0) GetMiscRec(link);
        if (person.FirstAddress != 0) GetAddressRec(person.FirstAddress);
        int cur = person.FirstChild;
        for (int steps = 0; cur != 0 && steps <= highest; ++steps) {
            GetNameRec(cur);
            if (RetCode != -1) break;
            cur = PersonBuf.Father == id ? PersonBuf.NextFatherChild : PersonBuf.NextMotherChild;
        }
    }
}

// The report setups and printer setups a run of a program reads.
void loadReportDefinitions() {
    setReportCodes(readCodeSection("REPORTS"));
    LoadRptDef("INITIAL");
    LoadPrinterSetups();
}

// The pointer check of every person, without and with repair, as the utility form runs it
// (the report to a text file), on sets of a size a fuzz input can hold.
void checkPointers() {
    OpenFamilyFile("READQ");
    const bool small = RetCode == -1 && NameHeader.Highest <= 3000 &&
                       RecNoToLong(AddrHeader.Highest) <= 5000 &&
                       RecNoToLong(MiscHeader.Highest) <= 5000;
    CloseFamilyFile();
    if (!small || NameHeader.Highest <= 0) return;
    loadReportDefinitions();
    for (const char* repair : {"N", "Y"}) {
        SelFlags.assign(static_cast<size_t>(NameHeader.Highest) + 1, 1);
        SelCount = NameHeader.Highest;
        ReportCode = "PVLD";
        UtilityCode = "VLDT";
        OutDest.Kind = OutTextFile;
        OutDest.FileName = padTo("OUT.TXT", 14);
        scriptedMessages().replies = {repair};
        RunValidation("PROCESS");
        closeAll();
    }
}

void readFamilySet(const std::string& bytes) {
    const auto parts = unpack(bytes, 3);
    useDefaultSetupQuiet();
    put("KINVAULT.NAM", parts[0]);
    put("KINVAULT.ADR", parts[1]);
    put("KINVAULT.OTH", parts[2]);
    OpenFamilyFile("READQ");
    if (RetCode == -1) walkFamily();
    CloseFamilyFile();
    checkPointers();
}

void readWorkFile(const std::string& bytes) {
    if (bytes.empty()) return;
    const int kind = 1 + static_cast<unsigned char>(bytes[0]) % 3;
    useDefaultSetupQuiet();
    useFamilyStamp();
    put(rtrim(FileNames[static_cast<size_t>(kind + 4)]), bytes.substr(1));
    OpenWorkFile("READQ", kind);
    if (RetCode != -1) return;
    int type = 0;
    int32_t position = 0;
    // The whole walk, then the entries again by their offsets and by the links of repeats,
    // as the reports and the name list go back to them.
    std::vector<int32_t> offsets{BaseEntryPos};
    WalkWorkFile("BASE", type, position);
    for (int steps = 0; steps < 100000 && type != 0 && type != 9; ++steps) {
        if (offsets.size() < 3000) {
            offsets.push_back(position);
            offsets.push_back(AncestorBuf.NextOccur);
            offsets.push_back(AncestorBuf.PrevOccur);
            offsets.push_back(DescendantBuf.NextOccur);
        }
        WalkWorkFile("NEXT", type, position);
    }
    for (int32_t at : offsets) {
        if (at == 0) continue;
        for (const char* word : {"PTRREC", "RELREC"}) {
            int32_t p = at;
            WalkWorkFile(word, type, p);
            if (type != 9) WalkWorkFile("NEXT", type, p);
        }
    }
    closeAll();
}

// The node work file of a family file of 300 persons: every record the header names, then
// the tree from node 1 along the children ranges, the parents and the repeats, as the chart
// and the summary follow them.
void readNodeWork(const std::string& bytes) {
    useDefaultSetupQuiet();
    NameHDR name;
    name.Highest = 300;
    name.CreateYear = StampYear;
    name.CreateMD = StampMD;
    name.CreateHM = StampHM;
    put("KINVAULT.NAM", encodeNameHDR(name));
    put(rtrim(FileNames[8]), bytes);
    OpenNodeWork("READQ");
    if (RetCode != -1) return;
    const int32_t total = nodeTotal(NodeHeader);
    std::vector<NODEREC> nodes(static_cast<size_t>(total) + 1);
    for (int32_t g = 0; g <= NodeHeader.LastGen; ++g)
        GetNodeWork("GLREC", g);
    for (int32_t n = 1; n <= total; ++n) {
        GetNodeWork("NODEREC", n);
        nodes.at(static_cast<size_t>(n)) = NodeBuf;
    }
    std::vector<int32_t> stack{total > 0 ? 1 : 0};
    for (size_t steps = 0; !stack.empty() && stack.back() != 0 && steps < 100000; ++steps) {
        const NODEREC& r = nodes.at(static_cast<size_t>(stack.back()));
        stack.pop_back();
        if (r.ParentNode != 0) (void)nodes.at(static_cast<size_t>(r.ParentNode)).Person;
        if (r.FirstChild < 0) (void)nodes.at(static_cast<size_t>(-r.FirstChild)).Person;
        for (int32_t c = 0; r.FirstChild > 0 && c < r.ChildCount; ++c)
            stack.push_back(r.FirstChild + c);
    }
    closeAll();
}

void readSelectFile(const std::string& bytes) {
    useDefaultSetupQuiet();
    // The user "chooses" the configured select file.
    setSelectLocator([](const std::string&, const std::string&) { return true; });
    useFamilyStamp();
    put(rtrim(FileNames[10]), bytes);
    OpenSelectFile("READQ");
    if (RetCode != -1) return;
    for (int mode : {0, 1}) {
        std::vector<int> array(static_cast<size_t>(32768), 0);
        int count = 0;
        OpenSelectFile("READQ");
        if (RetCode == -1) ReadSelectFile(array, count, mode);
    }
    // The selection form's load and combinations, on a set of a family file of 50 persons.
    NameHeader.Highest = 50;
    for (const char* op : {"LOAD", "MERG", "AND", "EXCL"}) {
        SelFlags.assign(51, 1);
        SelHigh = 50;
        SearchRules rules;
        std::string ruleBytes, codes;
        OpenSelectFile("READQ");
        if (RetCode == -1 && readSelectFileBody(ruleBytes, codes))
            applySelectFile(op, SelectHeader, ruleBytes, codes, rules);
    }
    NameHeader.Highest = 0;
    closeAll();
}

void readIndex(const std::string& bytes) {
    useDefaultSetupQuiet();
    useFamilyStamp();
    put(rtrim(FileNames[4]), bytes);
    OpenIndexFile("READQ");
    if (RetCode == -1) UnpackIndexKeys();
    OpenIndexFile("CHECKQ");
    closeAll();
}

void readRefFile(const std::string& bytes) {
    useDefaultSetupQuiet();
    useFamilyStamp();
    NameHeader.Highest = 500;
    put(rtrim(FileNames[9]), bytes);
    OpenRefFile("READQ");
    closeAll();
    // A new report after those of the file reads their headers and chains.
    OpenRefFile("WRITEQ");
    if (RetCode == -1) AbandonReportRef();
    closeAll();
}

// A GEDCOM file read line by line as the import and the listing read it, with the tag
// widths of the four-character and the two-character columns.
void readGedcom(const std::string& bytes) {
    useDefaultSetupQuiet();
    put("FAMILY.GED", bytes);
    for (int width : {4, 2}) {
        GedcomTagTable.assign(GedcomSlots + 1, "");
        GedcomTagTable[0] = std::string(static_cast<size_t>(width), '.');
        GedcomTagTable[30] = width == 4 ? "INDI" : "IN";
        GedcomInTagWidth = width;
        GedcomPath = TransferPath + "FAMILY.GED";
        GedcomVolume = 0;
        OpenGedcomFile("READQ");
        for (int lines = 0; lines < 200000 && RetCode == -1 && !GedcomEnd; ++lines)
            ReadGedcomLine();
        closeAll();
    }
}

void readJournal(const std::string& bytes) {
    const std::vector<std::string> files{"A.DAT", "B.DAT", "C.DAT", "A.DAT$", "B.DAT$", "C.DAT$"};
    for (const auto& f : files)
        put(f, "old data");
    put("J.JNL", bytes);
    try {
        replayJournal("J.JNL", files);
    } catch (const RunError&) {
        // A step that cannot be carried out is reported to the caller.
    }
}

// A new family file of the default setup, made once by INIT and laid out again for every
// input.
void freshFamily() {
    static std::vector<std::string> made;
    if (made.empty()) {
        scriptedMessages().replies = {"N", "1"};
        OpenFamilyFile("INIT");
        CloseFamilyFile();
        for (int slot = 1; slot <= 3; ++slot)
            made.push_back(readAll(fs::path(place().start) / rtrim(FileNames[slot])));
        scriptedMessages().replies.clear();
    }
    for (int slot = 1; slot <= 3; ++slot)
        put(rtrim(FileNames[slot]), made[static_cast<size_t>(slot - 1)]);
}

// Picks the file in the file locator when the program shows it.
void pickInLocator(const std::string& name) {
    headless::expectModal("frmQRKWFile", [name](Form&) {
        frmQRKWFile->txtFileName.setText(name);
        headless::click(frmQRKWFile->cmdButton[0]);
    });
}

// The GEDCOM import proper into a new family file, as the utility form's Process button runs
// it (the header, pass 1, pass 2 and the link passes), every question answered so that it
// goes on; then every person it wrote is read as the reports read it.
void importGedcom(const std::string& bytes) {
    useDefaultSetupQuiet();
    freshFamily();
    put("FAMILY.GED", bytes);
    loadReportDefinitions();
    pickInLocator("FAMILY.GED");
    scriptedMessages().replies = {"1", "Y", "Y", "Y", "N", "\r", "\r", "\r", "\r"};
    UtilityCode = "GDCM";
    ReportCode = "GDIM";
    RunGedcomProgram("INIT");
    RunGedcomProgram("PROCESS");
    closeAll();
    OpenFamilyFile("READQ");
    if (RetCode == -1) walkFamily();
    CloseFamilyFile();
}

// The mail-merge file read by its listing (setup MMLS) to a text file.
void readMailMerge(const std::string& bytes) {
    useDefaultSetupQuiet();
    put("PEOPLE.CSV", bytes);
    loadReportDefinitions();
    pickInLocator("PEOPLE.CSV");
    OutDest.Kind = OutTextFile;
    OutDest.FileName = padTo("OUT.TXT", 14);
    UtilityCode = "MLMG";
    ReportCode = "MMLS";
    ListMailMergeFile();
}

// A configuration file loaded by the parameters form's LOAD, then shown in its boxes.
void loadCustomConfig(const std::string& bytes) {
    put("FUZZ.CFG", bytes);
    frmQRKWCUST.Load();
    if (frmQRKWCUST->LoadConfigCopy("FUZZ")) frmQRKWCUST->ShowConfigCopy();
    frmQRKWCUST->Unload();
}

} // namespace

void loadStartupDefinitions(int& tablesLoaded, int& messagesLoaded) {
    Config.TdfPrefix = Config.MdfPrefix = Config.RdfPrefix = "QRK";
    Config.DateDigit = "0";
    Config.FilesName = "QRKFILES";
    Config.PrintName = "QRKPRINT";
    SysState.TdfPrefix = "QRK";
    FindInitSection("INIT");
    FindInitSection("FILES");
    ReadFileNames();
    setMsgGroups(readCodeSection("GROUPS"));
    LoadSysTables();
    tablesLoaded = RetCode;
    LoadMsgs("ALL");
    messagesLoaded = RetCode;
    closeAll();
}

const std::vector<std::string>& readerNames() {
    static const std::vector<std::string> names{"init",    "config",   "messages",   "tables",
                                                "reports", "printers", "families",   "familyset",
                                                "index",   "workfile", "selectfile", "reffile",
                                                "journal", "gedcom",   "nodework",
                                                "gedimport", "mailmerge", "custconfig"};
    return names;
}

// The definition files are read by start-up, which ends the program with "Error Code=" for
// a run-time error that reaches it; those are designed ends, not faults.
bool runStartupReader(const std::string& name, const std::string& bytes);

bool runReader(const std::string& name, const std::string& bytes) {
    freshStart();
    static const std::vector<std::string> startup{"init",    "config",   "messages", "tables",
                                                  "reports", "printers", "families"};
    if (std::find(startup.begin(), startup.end(), name) != startup.end()) {
        try {
            runStartupReader(name, bytes);
        } catch (const RunError&) {
        }
    } else if (name == "familyset") {
        loadDefinitions();
        readFamilySet(bytes);
    } else if (name == "index") {
        loadDefinitions();
        readIndex(bytes);
    } else if (name == "workfile") {
        loadDefinitions();
        readWorkFile(bytes);
    } else if (name == "nodework") {
        loadDefinitions();
        readNodeWork(bytes);
    } else if (name == "selectfile") {
        loadDefinitions();
        readSelectFile(bytes);
    } else if (name == "reffile") {
        loadDefinitions();
        readRefFile(bytes);
    } else if (name == "journal") {
        readJournal(bytes);
    } else if (name == "gedcom") {
        loadDefinitions();
        readGedcom(bytes);
    } else if (name == "gedimport" || name == "mailmerge" || name == "custconfig") {
        loadDefinitions();
        try {
            if (name == "gedimport") importGedcom(bytes);
            if (name == "mailmerge") readMailMerge(bytes);
            if (name == "custconfig") loadCustomConfig(bytes);
        } catch (const headless::HeadlessError&) {
            // A form the program showed that the reader does not drive: the run ends there.
        }
    } else {
        return false;
    }
    closeAll();
    scriptedMessages().log.clear();
    scriptedMessages().unexpected.clear();
    return true;
}

bool runStartupReader(const std::string& name, const std::string& bytes) {
    if (name == "init") {
        put("QRKWINIT.DAT", bytes);
        loadDefinitions();
        FindInitSection("TABLES");
        FindInitSection("REPORTS");
        readCodeSection("REPORTS");
    } else if (name == "config") {
        put("QRKCONFG.CFG", bytes);
        ReadConfig("QRKCONFG");
    } else if (name == "messages") {
        put("QRKMSGS.MDF", bytes);
        loadDefinitions();
        for (const char* code : {"XXXXM030", "XXXXM033", "XXXXM050", "UPDTM003"})
            ShowMsg(code);
    } else if (name == "tables") {
        put("QRKTABLE.TDF", bytes);
        loadDefinitions();
    } else if (name == "reports") {
        put("QRKRPTS.RDF", bytes);
        loadDefinitions();
        setReportCodes(readCodeSection("REPORTS"));
        LoadRptDef("INITIAL");
        LoadRptDef("ALL");
    } else if (name == "printers") {
        put("QRKPRINT.PDF", bytes);
        loadDefinitions();
        LoadPrinterSetups();
    } else if (name == "families") {
        put("QRKFILES.FDF", bytes);
        loadDefinitions();
        LoadFileSetups();
    } else {
        return false;
    }
    return true;
}

std::string packFamilySet(const std::string& nam, const std::string& adr, const std::string& oth) {
    std::string out;
    for (const std::string* part : {&nam, &adr, &oth}) {
        std::string len;
        putI32(len, 0, static_cast<int32_t>(part->size()));
        out += len + *part;
    }
    return out;
}

} // namespace kvfuzz
