// The Tiny Tafel program's entry, the surname groups, the rows of the surname table and the
// saving of the interest levels.
#include "exchange/tinytafel.h"

#include "base/msg.h"
#include "base/nametext.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/frmQRKWTTFL.h"
#include "output/frmQRKWUPgm.h"
#include "output/optvalues.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/famrecords.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"

#include <algorithm>
#include <cstdio>

namespace kv {

const std::string TTLevelChars = " .:*";
int TTGroups = 0;
std::vector<int> TTEarliest, TTLatest, TTPersons, TTFlags, TTSoundexNo, TTOrder;
std::vector<std::string> TTRows;
int TTChanges = 0;
std::string TTSurname(20, ' '), TTPrevSurname(20, ' ');
int TTNameMode = 0, TTKeyLen = 0;
std::vector<std::string> TinyTafelHeaderFields(11);

namespace {

constexpr int DilChanged = 0x10, AilChanged = 0x20, Excluded = 0x80;

int dil(int flags) {
    return flags & 3;
}
int ail(int flags) {
    return (flags >> 2) & 3;
}
char levelChar(int level) {
    return TTLevelChars[static_cast<size_t>(level & 3)];
}
int levelOf(char c) {
    const size_t at = TTLevelChars.find(c);
    return at == std::string::npos || c == ' ' ? 0 : static_cast<int>(at);
}

std::string year4(int year) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", std::clamp(year, 0, 9999));
    return buf;
}

void sizeGroups(size_t n) {
    for (auto* v : {&TTEarliest, &TTLatest, &TTPersons, &TTFlags, &TTSoundexNo, &TTOrder})
        v->resize(n, 0);
}

int soundexNumber(const std::string& code) {
    if (code.size() < 4 || code[0] < 'A' || code[0] > 'Z') return 0;
    return (code[0] - 64) * 1000 + static_cast<int>(val(code.substr(1, 3)));
}

// The group being built.
struct Group {
    int earliest = 0, latest = 0, earliestYear = 9999, latestYear = 0, flags = 0, count = 0;
    std::string soundex;
};

void closeGroup(const Group& g, int minLevel, int minSize) {
    if (g.count == 0) return;
    const bool levelOk = minLevel <= 0 || ail(g.flags) >= minLevel || dil(g.flags) >= minLevel;
    if (!levelOk || g.count < minSize || g.soundex == "0000" || rtrim(g.soundex).empty()) return;
    const int n = ++TTGroups;
    if (static_cast<int>(TTEarliest.size()) <= n + 1) sizeGroups(TTEarliest.size() + 50);
    int earliest = g.earliest, flags = g.flags;
    if (earliest == 0) {
        earliest = g.latest;
        flags = (flags & ~0x0C) | (dil(flags) << 2);
    }
    const size_t k = static_cast<size_t>(n);
    TTEarliest[k] = earliest;
    TTLatest[k] = g.latest;
    TTPersons[k] = g.count;
    TTFlags[k] = flags;
    TTSoundexNo[k] = soundexNumber(g.soundex);
    TTOrder[k] = n;
}

} // namespace

std::string soundexOfNumber(int number) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%c%03d", static_cast<char>(number / 1000 + 64), number % 1000);
    return buf;
}

void GetTTSurname() {
    TTSurname = padTo(PersonBuf.Surname, 20);
    const NameREC person = PersonBuf;
    const bool female = GenderCodes.size() > 2 && person.Sex == padTo(GenderCodes[2], 1);
    if (person.FirstFamily <= 0 || SysState.HusbandSurname == 0 || !female ||
        (asc(person.Status) & 128) != 0)
        return;
    GetMiscRec(person.FirstFamily);
    if (RetCode != -1) return;
    const int spouse = FamilyBuf.Partner1 == person.Id ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
    if (spouse <= 0) return;
    GetNameRec(spouse);
    if (RetCode == -1) TTSurname = padTo(PersonBuf.Surname, 20);
    GetNameRec(person.Id);
    PersonBuf = person;
}

void BuildTTFLTable() {
    TTSurname = TTPrevSurname = std::string(20, ' ');
    TTChanges = 0;
    TTGroups = 0;
    if (NameHeader.Highest <= 0) {
        OpenNameFile("READQ");
        closeAll();
    }
    if (NameHeader.Highest <= 0) return ShowMsg("TTFLM002");
    if (SelCount == 0) return ShowMsg("TTFLM004");
    LoadRptDef("TTFL");
    if (RetCode == 0) return;
    OpenFamilyFile("READ");
    if (RetCode != -1) return;
    OpenIndexFile("CHECK");
    if (RetCode != -1) return;
    if (KeyCount < 1 || IndexKeys[1] / 256 % 128 != 1) {
        CloseFamilyFile();
        return ShowMsg("TTFLM005");
    }
    TTKeyLen = IndexKeys[1] & 127;
    TTNameMode = SysState.IndexOptions & 3;
    OpenIndexFile("READQ");
    if (RetCode != -1) return;
    OpenFamilyFile("READ");
    if (RetCode != -1) return;

    int minLevel = std::min(rptOption("MNLV"), 3);
    int minSize = 1;
    if (minLevel <= 0) minSize = std::max(rptOption("MNSG"), 1);

    ShowMsg("TTFLM007");
    sizeGroups(253);
    Group g;
    std::string prevCode;
    bool first = true;
    const size_t key = static_cast<size_t>(std::clamp(TTKeyLen, 1, 20));
    const int entries = std::min<int>(IndexHeader.Entries, static_cast<int>(OrderList.size()) - 1);
    for (int k = 1; k <= entries; ++k) {
        const int id = OrderList[static_cast<size_t>(k)];
        if (id <= 0 || id >= static_cast<int>(SelFlags.size()) ||
            SelFlags[static_cast<size_t>(id)] == 0)
            continue;
        GetNameRec(id);
        if (RetCode != -1) continue;
        GetTTSurname();
        std::string code(4, ' ');
        SoundexCode(TTSurname, code);
        if (TTNameMode == 1) TTSurname = padTo(TranslateName(TTSurname), 20);
        if (!first) {
            const bool keyDiffers = TTSurname.substr(0, key) != TTPrevSurname.substr(0, key);
            const bool split =
                TTNameMode <= 1 ? keyDiffers : code != prevCode || (TTNameMode == 3 && keyDiffers);
            if (split) {
                closeGroup(g, minLevel, minSize);
                g = Group{};
            }
        }
        first = false;
        const NameREC& p = PersonBuf;
        const int status = asc(p.Status);
        if (g.count == 0) g.soundex = code;
        if (p.BirthYear < g.earliestYear && (p.BirthYear > 0 || g.count == 0)) {
            g.earliest = p.Id;
            g.flags = (g.flags & ~0x0C) | (status & 0x0C);
            g.earliestYear = p.BirthYear > 0 ? p.BirthYear : 9999;
        }
        if (p.BirthYear >= g.latestYear) {
            g.latest = p.Id;
            g.latestYear = p.BirthYear;
            g.flags = (g.flags & ~0x03) | (status & 0x03);
        }
        ++g.count;
        TTPrevSurname = TTSurname;
        prevCode = code;
    }
    closeGroup(g, minLevel, minSize);
    closeAll();
    sizeGroups(static_cast<size_t>(TTGroups) + 1);
    ShowMsg("");
    CloseFamilyFile();
}

void FillTTFLTable() {
    if (TTGroups == 0) return ShowMsg("TTFLM009");
    OpenFamilyFile("READ");
    if (RetCode != -1) return;
    TTRows.assign(static_cast<size_t>(TTGroups) + 1, std::string(37, ' '));
    const size_t key = static_cast<size_t>(std::clamp(TTKeyLen, 1, 20));
    for (int g = 1; g <= TTGroups; ++g) {
        const size_t k = static_cast<size_t>(g);
        GetNameRec(TTEarliest[k]);
        const int aby = RetCode == -1 ? PersonBuf.BirthYear : 0;
        if (RetCode == -1) GetTTSurname();
        GetNameRec(TTLatest[k]);
        const int dby = RetCode == -1 ? PersonBuf.BirthYear : 0;
        std::string& row = TTRows[k];
        row[1] = (TTFlags[k] & Excluded) ? 'X' : ' ';
        const std::string count = numText(TTPersons[k]);
        row.replace(2, 4,
                    std::string(4 - std::min<size_t>(count.size(), 4), ' ') + count.substr(0, 4));
        row.replace(6, 4, year4(aby));
        row[10] = levelChar(ail(TTFlags[k]));
        row.replace(11, 4, year4(dby));
        row[15] = levelChar(dil(TTFlags[k]));
        std::string name = TTSurname.substr(0, key);
        if (TTNameMode >= 2) name = soundexOfNumber(TTSoundexNo[k]) + "  " + name;
        row.replace(16, 20, padTo(name.substr(0, 20), 20));
    }
    ShowTABLE(TTRows, TTGroups, TTChanges);
    if (TTChanges > 0) SaveInterestLevels();
    CloseFamilyFile();
}

void SaveInterestLevels() {
    for (int g = 1; g <= TTGroups && g < static_cast<int>(TTRows.size()); ++g) {
        const size_t k = static_cast<size_t>(g);
        const std::string& row = TTRows[k];
        if (row.empty() || row[0] == '\0') continue;
        int& flags = TTFlags[k];
        if (row[1] != ' ')
            flags |= Excluded;
        else
            flags &= ~Excluded;
        const int newDil = levelOf(row[15]), newAil = levelOf(row[10]);
        if (newDil != dil(flags)) {
            flags = (flags & ~0x03) | newDil | DilChanged;
            TTChanges = -1;
        }
        if (newAil != ail(flags)) {
            flags = (flags & ~0x0C) | (newAil << 2) | AilChanged;
            TTChanges = -1;
        }
    }
    if (TTChanges != 0) {
        ShowMsg("TTFLM013");
        if (replyIsYes()) {
            CloseFamilyFile();
            OpenFamilyFile("WRITE");
            // Every person's level lands in one change, or none does.
            if (RetCode == -1) {
                beginFamilyRun();
                bool ok = true;
                auto setLevel = [&ok](int id, int mask, int bits) {
                    if (!ok) return;
                    GetNameRec(id);
                    ok = RetCode == -1;
                    if (!ok) return;
                    PersonBuf.Status = chr((asc(PersonBuf.Status) & ~mask) | bits);
                    ok = PutNameRec();
                };
                for (int g = 1; ok && g <= TTGroups && g < static_cast<int>(TTRows.size()); ++g) {
                    const size_t k = static_cast<size_t>(g);
                    if (TTRows[k].empty() || TTRows[k][0] == '\0') continue;
                    const int flags = TTFlags[k];
                    if (flags & DilChanged) setLevel(TTLatest[k], 0x03, dil(flags));
                    if (flags & AilChanged) setLevel(TTEarliest[k], 0x0C, ail(flags) << 2);
                    MsgValues.Nvar1 = g;
                    ShowMsg("TTFLM014");
                }
                endFamilyChange(ok);
                if (RetCode == -1) {
                    for (int g = 1; g <= TTGroups && g < static_cast<int>(TTRows.size()); ++g) {
                        const size_t k = static_cast<size_t>(g);
                        if (TTRows[k].empty() || TTRows[k][0] == '\0') continue;
                        TTFlags[k] &= ~(DilChanged | AilChanged);
                        TTRows[k][0] = '\0';
                    }
                    TTChanges = 0;
                }
            }
        }
    }
    CloseFamilyFile();
    ShowMsg("");
}

void RunTTFL(const std::string& request) {
    if (request == "INIT") {
        SetProgram("QRKTTFL");
        if (RetCode == 0) return;
        ReportCode = "TTFL";
        forms::frmQRKWUPgm& f = *kv::frmQRKWUPgm;
        LoadRptDef("TTFL");
        f.UPSetup.Clear();
        f.UPSetup.AddItem("TTFL");
        f.UPSetup_Click();
        f.CMDButton[2].setCaption("Build Table");
        f.CMDButton[2].setEnabled(false);
        f.CMDButton[3].setCaption("Print");
        f.CMDButton[3].setEnabled(false);
        kv::frmQRKWUPgm.Show();
        return;
    }
    if (request == "BUILD") {
        BuildTTFLTable();
        if (TTGroups > 0) {
            FillTTFLTable();
            if (TTChanges > 1) {
                SaveInterestLevels();
                TTChanges &= 1;
            }
        }
        if (kv::frmQRKWUPgm.Loaded()) kv::frmQRKWUPgm->CMDButton[2].setCaption("Show Table");
    } else if (request == "SHOW") {
        ShowTABLE(TTRows, TTGroups, TTChanges);
        if (TTChanges > 0) SaveInterestLevels();
    } else if (request == "PRINT") {
        WriteTinyTafel();
    }
    CloseFamilyFile();
}

} // namespace kv
