// The Tiny Tafel file: the researcher's header lines, the summary, one data line per surname
// group and the date, through the report output of setup TTFL.
#include "base/msg.h"
#include "base/nametext.h"
#include "base/state.h"
#include "dialogs/frmQRKWMsgD.h"
#include "exchange/tinytafel.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/famrecords.h"
#include "store/recaccess.h"
#include "store/setupstore.h"
#include "store/stampclock.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cstdio>

namespace kv {

namespace {

constexpr size_t LineMax = 255;

// A line of the file being built; columns from 1.
struct TafelLine {
    std::string text = std::string(LineMax, ' ');
    void put(size_t col, const std::string& s) {
        if (col < 1 || col > LineMax) return;
        const size_t n = std::min(s.size(), LineMax - col + 1);
        text.replace(col - 1, n, s.substr(0, n));
    }
    // The column of the first run of n blanks at or after col.
    size_t blanksFrom(size_t col, size_t n) const {
        const size_t at = text.find(std::string(n, ' '), col - 1);
        return at == std::string::npos ? LineMax + 1 : at + 1;
    }
};

bool stopped() {
    return ReplyKey == 27;
}

void print(const TafelLine& l) {
    if (stopped()) return;
    LineBuf = rtrim(l.text);
    FlushLine();
}

void tagged(char tag, const std::string& value) {
    const std::string v = rtrim(value);
    if (v.empty()) return;
    TafelLine l;
    l.put(1, std::string(1, tag));
    l.put(3, v);
    print(l);
}

std::string yearText(int year) {
    if (year <= 0) return "    ";
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", std::min(year, 9999));
    return buf;
}

std::string birthPlaceOf(const NameREC& p) {
    if (p.PlaceChain == 0) return "";
    BirthPlace = std::string(41, ' ');
    GetMiscRec(p.PlaceChain);
    if (RetCode == -1 && miscKindOf(asc(MiscRecId.Kind)) == KindLongPlace && LongPlaceBuf.Next != 0)
        GetMiscRec(LongPlaceBuf.Next);
    if (BirthPlace.empty() || BirthPlace[0] == ' ') return "";
    return rtrim(BirthPlace);
}

bool written(int g, int minLevel, int minSize) {
    const size_t k = static_cast<size_t>(g);
    const int flags = TTFlags[k];
    if (flags & 0x80) return false;
    if (TTPersons[k] < minSize) return false;
    return (flags & 3) >= minLevel || ((flags >> 2) & 3) >= minLevel;
}

// Shell sort of TTOrder by Soundex number, gaps 2^k - 1 halved; equal numbers keep their
// order within a chain.
void sortBySoundex() {
    const int n = TTGroups;
    int gap = 1;
    while (gap * 2 + 1 <= n)
        gap = gap * 2 + 1;
    for (; gap > 0; gap /= 2) {
        for (int s = 1; s <= gap; ++s) {
            for (int i = s + gap; i <= n; i += gap) {
                const int moving = TTOrder[static_cast<size_t>(i)];
                const int key = TTSoundexNo[static_cast<size_t>(moving)];
                int j = i;
                while (j - gap >= s &&
                       TTSoundexNo[static_cast<size_t>(TTOrder[static_cast<size_t>(j - gap)])] >
                           key) {
                    TTOrder[static_cast<size_t>(j)] = TTOrder[static_cast<size_t>(j - gap)];
                    j -= gap;
                }
                TTOrder[static_cast<size_t>(j)] = moving;
            }
        }
    }
}

} // namespace

void WriteTinyTafel() {
    const DayStamp today = stampNow();
    const std::string dateText = DateMonthText(today.MonthDay, today.Year, 1);
    if (TTGroups == 0) {
        ShowMsg("TTFLM009");
        return CloseFamilyFile();
    }
    const std::string setupName = padTo(CurSetup.Name, 8);
    MsgValues.Subject = fixed(setupName, 52);
    BeginReport(ReportCode);
    if (RetCode != -1) return CloseFamilyFile();
    OpenFamilyFile("READ");
    if (RetCode != -1) return CloseFamilyFile();

    if (TTNameMode <= 1) {
        ShowMsg("TTFLM010");
        if (ReplyKey == 27) return CloseFamilyFile();
        if (LastReply == "2") {
            ShowMsg("TTFLM012");
            if (ReplyKey == 27) return CloseFamilyFile();
            sortBySoundex();
        } else {
            for (int k = 1; k <= TTGroups; ++k)
                TTOrder[static_cast<size_t>(k)] = k;
        }
    }
    int minLevel = std::min(rptOption("MNLV"), 3);
    int minSize = 0;
    if (minLevel < 1) minSize = std::max(rptOption("MNSG"), 0);
    const bool counts = rptOption("TTCT") == 1;

    TinyTafelHeaderFields.assign(11, "");
    for (int i = 1; i <= 3 && i < static_cast<int>(OwnerLines.size()); ++i)
        TinyTafelHeaderFields[static_cast<size_t>(i)] = rtrim(OwnerLines[static_cast<size_t>(i)]);
    GetTTHdrInfo(TinyTafelHeaderFields, "GET");

    OpenReportOutput();
    if (RetCode != -1) return CloseFamilyFile();
    OutDest.NextPass = 0;
    const std::vector<std::string>& h = TinyTafelHeaderFields;
    if (!stopped()) {
        tagged('N', h[1]);
        for (int i : {2, 3, 4})
            tagged('A', h[static_cast<size_t>(i)]);
        const std::string phone = rtrim(h[5]);
        if (phone != "(000)000-0000" && phone != "(000) 000-0000") tagged('T', phone);
        tagged('S', h[6]);
        tagged('B', h[7]);
        for (int i : {8, 9, 10})
            tagged('R', h[static_cast<size_t>(i)]);
        tagged('F', "Kinvault (" + setupName + " File)");
    }

    int lines = 0, persons = 0;
    for (int g = 1; g <= TTGroups; ++g)
        if (written(g, minLevel, minSize)) {
            ++lines;
            persons += TTPersons[static_cast<size_t>(g)];
        }
    {
        TafelLine z;
        z.put(1, "Z");
        z.put(3, numText(lines));
        size_t start = 3;
        auto item = [&](const std::string& text, bool atNine) {
            const size_t col = atNine ? 9 : z.blanksFrom(start, 2) + 2;
            z.put(col, text);
            start = col;
        };
        bool nine = true;
        if (minLevel >= 1) {
            item("I=" + numText(minLevel), true);
            nine = false;
        } else if (minSize >= 2) {
            item("M=" + numText(minSize), true);
            nine = false;
        }
        item("T=" + numText(persons), nine);
        item("F=" + numText(NameHeader.Highest), false);
        print(z);
    }

    for (int k = 1; k <= TTGroups && !stopped(); ++k) {
        const int g = TTOrder[static_cast<size_t>(k)];
        if (g < 1 || g > TTGroups || !written(g, minLevel, minSize)) continue;
        const size_t j = static_cast<size_t>(g);
        GetNameRec(TTEarliest[j]);
        if (RetCode != -1) continue;
        GetTTSurname();
        const std::string surname = TTSurname;
        const NameREC earliest = PersonBuf;
        const std::string earlyPlace = birthPlaceOf(earliest);
        GetNameRec(TTLatest[j]);
        if (RetCode != -1) continue;
        const NameREC latest = PersonBuf;
        const std::string latePlace = birthPlaceOf(latest);

        TafelLine l;
        std::string code(4, ' ');
        SoundexCode(surname, code);
        l.put(1, code);
        l.put(6, yearText(earliest.BirthYear));
        l.put(10, std::string(1, TTLevelChars[static_cast<size_t>((TTFlags[j] >> 2) & 3)]));
        l.put(11, yearText(latest.BirthYear));
        l.put(15, std::string(1, TTLevelChars[static_cast<size_t>(TTFlags[j] & 3)]));
        size_t nameCol = 16;
        if (counts) {
            const std::string n = numText(TTPersons[j]);
            l.put(16,
                  "(" + std::string(4 - std::min<size_t>(n.size(), 4), ' ') + n.substr(0, 4) + ")");
            nameCol = 23;
        }
        l.put(nameCol, padTo(surname, 20));
        size_t from = nameCol;
        if (!earlyPlace.empty()) {
            from = l.blanksFrom(nameCol, 3);
            l.put(from, "\\" + earlyPlace);
        }
        if (!latePlace.empty()) l.put(l.blanksFrom(from, 3), "/" + latePlace);
        print(l);
    }
    if (!stopped()) tagged('W', dateText);
    EndReport();
    OutDest.NextPass = 0;
    CloseFamilyFile();
}

} // namespace kv
