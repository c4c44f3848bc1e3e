// The GEDCOM program's entry, the choice of tag column and dialect, and the tag table.
#include "exchange/gedcom.h"

#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "exchange/gedcomfile.h"
#include "exchange/gedcomslots.h"
#include "exchange/gedexport.h"
#include "exchange/gedimport.h"
#include "output/frmQRKWUPgm.h"
#include "output/optvalues.h"
#include "output/rptdefs.h"
#include "platform/text.h"
#include "store/setupstore.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace kv {

int GedcomColumn = 0;
int GedcomDialect = 0;
std::vector<std::string> GedcomTagTable(GedcomSlots + 1);
int GedcomOptions = 0;
int GedcomPersonTotal = 0;
int GedcomFamilyTotal = 0;
std::vector<std::string> GedcomHeaderFields(11);

namespace {

int slotOfCode(const std::string& code) {
    for (const auto& [c, slot] : GedcomCodeSlots)
        if (code == c) return slot;
    return 0;
}

// Start (from 1) and width of a column's tag in an entry.
std::pair<int, int> columnField(int column) {
    switch (column) {
    case 1:
        return {15, 4};
    case 2:
        return {11, 4};
    case 3:
        return {7, 4};
    case 4:
        return {5, 2};
    default:
        return {19, 4};
    }
}

void addSetup(forms::frmQRKWUPgm& f, const std::string& code) {
    for (int i = 0; i < f.UPSetup.ListCount(); ++i)
        if (f.UPSetup.List(i) == code) return;
    f.UPSetup.AddItem(code);
}

} // namespace

std::string GedcomDialectName(int dialect) {
    static const char* const Names[] = {"", "LDSV55", "PAFV21", "PAFV20", "QRKV1", "QRKV2"};
    return dialect >= 1 && dialect <= 5 ? Names[dialect] : "";
}

bool GedcomTagDefined(int slot) {
    if (slot < 1 || slot >= static_cast<int>(GedcomTagTable.size())) return false;
    const std::string& t = GedcomTagTable[static_cast<size_t>(slot)];
    return !t.empty() && t != GedcomTagTable[0];
}

namespace {

// "@", the prefix, the number and "@", built in one string.
std::string xrefText(std::string_view prefix, int n) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    std::string x;
    x.reserve(prefix.size() + static_cast<size_t>(end - digits) + 2);
    x += '@';
    x += prefix;
    x.append(digits, end);
    x += '@';
    return x;
}

} // namespace

std::string GedcomPersonXref(int n) {
    return xrefText(GedcomDialect == PAFV20 || GedcomDialect == QRKV1 ? "" : "I", n);
}

std::string GedcomFamilyXref(int n) {
    return xrefText(GedcomDialect == PAFV20 ? "" : GedcomDialect == QRKV1 ? "M" : "F", n);
}

int ReadGedcomOptions() {
    int mask = 0;
    for (int n = 0; n <= 9; ++n) {
        int value = 0;
        GetRptOption("GD0" + numText(n), value);
        if (value == 1) mask |= 1 << n;
    }
    return mask;
}

void RunGedcomProgram(const std::string& request) {
    GedcomCounts.assign(14, 0);
    GedcomTagTable.assign(GedcomSlots + 1, "");
    GedcomPath = TransferPath + rtrim(FileNames[11]);
    if (request != "PROCESS" && request != "PRINT") {
        SetProgram("REDORID");
        if (RetCode == 0) return;
        forms::frmQRKWUPgm& f = *kv::frmQRKWUPgm;
        LoadRptDef(ReportCode);
        LoadRptDef("GDLS");
        // The processing setup heads the list: a list made for the other direction starts anew.
        if (f.UPSetup.ListCount() > 0 && f.UPSetup.List(0) != ReportCode) f.UPSetup.Clear();
        addSetup(f, ReportCode);
        addSetup(f, "GDLS");
        f.UPSetup_Click();
        kv::frmQRKWUPgm.Show();
        return;
    }
    const std::string setup = rtrim(ReportCode);
    if (setup == "GDEX")
        ExportGedcom();
    else if (setup == "GDIM")
        ImportGedcom();
    else if (setup == "GDLS")
        ListGedcomFile();
}

namespace {
// The entries of table GEDCOM as the last question loaded them.
std::vector<std::string> tagEntries;
} // namespace

void LoadGedcomTags(const std::string& mode) {
    for (;;) {
        ShowMsg("GDCMM005");
        if (ReplyKey == 27 || LastReply == "\x1B") {
            RetCode = 0;
            return;
        }
        if (LastReply.size() == 1 && LastReply[0] >= '1' && LastReply[0] <= '5') break;
    }
    GedcomColumn = LastReply[0] - '0';
    int slot = 0;
    LoadTable("GEDCOM", slot, GedcomTableEntryLen);
    if (RetCode == 0) return;
    tagEntries = tableEntries(slot);
    FreeTable("GEDCOM");
    FillGedcomTags(mode);
}

void FillGedcomTags(const std::string& mode) {
    GedcomTagTable.assign(GedcomSlots + 1, "");
    const auto [start, width] = columnField(GedcomColumn);
    const std::string filler(static_cast<size_t>(width), '.');
    GedcomTagTable[0] = filler;
    for (const std::string& entry : tagEntries) {
        const int target = slotOfCode(left(entry, 4));
        if (target == 0) continue;
        std::string tag = padTo(mid(entry, start, width), static_cast<size_t>(width));
        if (rtrim(tag).empty()) tag = filler;
        if (mode == "EXPORT") tag = rtrim(tag);
        GedcomTagTable[static_cast<size_t>(target)] = tag;
    }
    RetCode = -1;
}

bool ChooseGedcomDialect() {
    if (GedcomColumn >= 1 && GedcomColumn <= 4) {
        GedcomDialect = GedcomColumn;
        return true;
    }
    ShowMsg("GDCMM006");
    if (ReplyKey == 27) return false;
    const int v = static_cast<int>(val(LastReply));
    GedcomDialect = v == 2 ? PAFV21 : v == 3 ? PAFV20 : v == 4 || v == 5 ? QRKV2 : LDSV55;
    return true;
}

} // namespace kv
