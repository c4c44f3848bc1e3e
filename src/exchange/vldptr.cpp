// The pointer validation pass (setup PVLD): its start with the repair question and the copy
// of the datasets, the check file QK$PTCK3 of the MISCINFO marks, the person loop with the
// checks of the person record and its child chains, and every end of the pass. A repair
// that fails part-way puts the copy back.
#include "exchange/vldptrrun.h"
#include "exchange/vldt.h"

#include "base/msg.h"
#include "base/state.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptvars.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/keptcopy.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <algorithm>

namespace kv {

PtrRun PV;

namespace {

const char* const CheckFileName = "QK$PTCK3";
// The copy of the datasets kept for the user by a repair: their names with the first of
// these suffixes that no earlier repair's copy holds.
const char* const CopySuffixes[] = {".PVB", ".PV2", ".PV3", ".PV4", ".PV5",
                                    ".PV6", ".PV7", ".PV8", ".PV9"};
constexpr int BlockBytes = 200;
// Beside the datasets (1 to 3), the report file (4) and the reference file (6).
constexpr int CheckFileNo = 10;

std::string checkFilePath() {
    return WorkPath + CheckFileName;
}

int ownNumber(int32_t n) {
    return RecNoFromLong(n);
}

std::string rightAligned(long long value, size_t width) {
    std::string s = numText(value);
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// ---- the copy of the datasets ----

std::string copyName(int slot, const char* suffix) {
    return setupFilePath(slot) + suffix;
}

// The first suffix under which none of the three datasets has a copy; null when all are taken.
const char* freeCopySuffix() {
    for (const char* suffix : CopySuffixes) {
        bool free = true;
        for (int slot = 1; slot <= 3; ++slot)
            free = free && !fileExists(copyName(slot, suffix));
        if (free) return suffix;
    }
    return nullptr;
}

void dropCopy(const char* suffix) {
    for (int slot = 1; slot <= 3; ++slot)
        try {
            if (fileExists(copyName(slot, suffix))) killFile(copyName(slot, suffix));
        } catch (const RunError&) {
            // A copy left behind is only a copy: the next repair takes another name.
        }
}

// The three datasets copied under the suffix before the repair changes anything; false (with
// its message, and no part of the copy left) when a copy failed.
bool copyDatasets(const char* suffix) {
    try {
        for (int slot = 1; slot <= 3; ++slot)
            keepCopy(setupFilePath(slot), copyName(slot, suffix));
    } catch (const RunError& e) {
        dropCopy(suffix);
        MsgValues.FileName = fixed(setupFilePath(1), 100);
        ShowErrMsg("VLDTM050", e.Number, 1);
        return false;
    }
    return true;
}

// ---- the check file ----

// "OPEN" (record: the number of MISCINFO records), "PUT", "GET" or "DLET". RetCode -1, or 0
// after a file error (shown as XXXXM097).
void PtrCheckFile(const std::string& request, int32_t record, int& mark) {
    RetCode = -1;
    if (request == "DLET") {
        try {
            if (PV.CheckFileNo != 0 && isOpen(PV.CheckFileNo)) closeFile(PV.CheckFileNo);
            PV.CheckFileNo = 0;
            if (fileExists(checkFilePath())) killFile(checkFilePath());
        } catch (const RunError&) {
            // A check file left behind is replaced at the next start.
        }
        return;
    }
    if (request != "OPEN" && request != "PUT" && request != "GET") return;
    try {
        if (request == "OPEN") {
            try {
                if (fileExists(checkFilePath())) killFile(checkFilePath());
            } catch (const RunError&) {
            }
            MsgValues.FileName = fixed(checkFilePath(), 100);
            PV.CheckFileNo = CheckFileNo;
            openFile(checkFilePath(), OpenMode::Binary, PV.CheckFileNo);
            const std::string zeros(BlockBytes, '\0');
            const int32_t blocks = record / 100 + 1;
            for (int32_t b = blocks; b >= 1; --b)
                putBytes(PV.CheckFileNo, static_cast<long long>(b - 1) * BlockBytes + 1, zeros);
            return;
        }
        const long long pos = 2LL * (record - 1) + 1;
        if (request == "PUT") {
            std::string b(2, '\0');
            putI16(b, 0, mark);
            putBytes(PV.CheckFileNo, pos, b);
        } else {
            mark = getU16(getBytes(PV.CheckFileNo, pos, 2), 0);
        }
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM097", e.Number, 1);
        RetCode = 0;
    }
}

// ---- the person record ----

bool personLinkBad(int link) {
    return link < 0 || link > PV.HighestId;
}

// The checks of the person record in their order; fixes go into p. True when anything
// changed.
bool checkPersonRecord(NameREC& p, int id) {
    bool changed = false;
    auto report = [&](int error, int32_t value) {
        MsgValues.Nvar1 = value;
        ReportPtrError(1, error);
    };
    if (p.Mark == "1") {
        p.Mark = "\x01";
        changed = true;
    } else if (p.Mark != "\x01") {
        report(1, byteOf(p.Mark));
        p.Mark = "\x01";
        changed = true;
    }
    if (p.Id != id) {
        report(2, p.Id);
        p.Id = id;
        changed = true;
    }
    if (PV.DeathCheck && p.BirthYear != 0 && p.DeathYear == 0 && p.DeathMD == 0 &&
        PV.ThisYear - p.BirthYear > PV.MaxAge) {
        report(12, PV.ThisYear - p.BirthYear);
        p.DeathYear = 9999;
        changed = true;
    }
    struct RangeCheck {
        int error;
        int NameREC::*link;
    };
    const RangeCheck ranges[] = {{3, &NameREC::Mother},
                                 {4, &NameREC::Father},
                                 {5, &NameREC::FirstChild},
                                 {6, &NameREC::NextFatherChild},
                                 {7, &NameREC::NextMotherChild}};
    for (const RangeCheck& r : ranges)
        if (personLinkBad(p.*r.link)) {
            report(r.error, p.*r.link);
            p.*r.link = 0;
            changed = true;
        }
    if (p.Father == 0 && p.NextFatherChild > 0) {
        report(8, p.NextFatherChild);
        p.NextFatherChild = 0;
        changed = true;
    }
    if (p.Mother == 0 && p.NextMotherChild > 0) {
        report(9, p.NextMotherChild);
        p.NextMotherChild = 0;
        changed = true;
    }
    if (RecNoToLong(p.FirstFamily) > PV.MiscLimit) {
        report(10, RecNoToLong(p.FirstFamily));
        p.FirstFamily = 0;
        changed = true;
    }
    bool named = false;
    if (p.Given.find('\0') != std::string::npos) {
        ReportPtrError(1, 70);
        std::replace(p.Given.begin(), p.Given.end(), '\0', ' ');
        named = changed = true;
    }
    if (const size_t zero = p.Surname.find('\0'); zero != std::string::npos) {
        if (!named) ReportPtrError(1, 70);
        p.Surname.replace(zero, std::string::npos, p.Surname.size() - zero, ' ');
        changed = true;
    }
    return changed;
}

// The person's child chain: every child must name the person as its father or mother, and
// the chain must not run back into itself.
void walkChildChain(const NameREC& p, int id) {
    int link = p.FirstChild, count = 0, prev = 0;
    auto cut = [&] {
        if (!RepairMode) return;
        if (prev != 0) {
            NameREC c = readPerson(prev);
            if (c.Mother == id) c.NextMotherChild = 0;
            if (c.Father == id) c.NextFatherChild = 0;
            writePerson(c, prev);
        } else {
            NameREC q = readPerson(id);
            q.FirstChild = 0;
            writePerson(q, id);
        }
    };
    while (link != 0 && !cancelled()) {
        if (personLinkBad(link)) {
            MsgValues.Nvar1 = count;
            MsgValues.Nvar2 = prev;
            ReportPtrError(1, 14);
            return cut();
        }
        const NameREC child = readPerson(link);
        ++count;
        int bit = 0, next = 0;
        if (child.Father == id) {
            bit = InFatherChain;
            next = child.NextFatherChild;
        } else if (child.Mother == id) {
            bit = InMotherChain;
            next = child.NextMotherChild;
        } else {
            MsgValues.Nvar1 = count;
            MsgValues.Nvar2 = link;
            MsgValues.Nvar3 = child.Mother;
            MsgValues.Nvar4 = child.Father;
            MsgValues.Nvar5 = prev;
            ReportPtrError(1, 15);
            return cut();
        }
        prev = link;
        PV.PersonMarks[static_cast<size_t>(link)] |= bit;
        link = next;
        // A chain that leads on after as many children as there are persons runs in a
        // circle the marks do not catch (a child reached as the father's, then as the
        // mother's).
        if (!personLinkBad(link) && link != 0 &&
            ((PV.PersonMarks[static_cast<size_t>(link)] & bit) != 0 || count >= PV.HighestId)) {
            MsgValues.Nvar1 = count;
            MsgValues.Nvar2 = prev;
            ReportPtrError(1, 16);
            return cut();
        }
    }
}

void checkPerson(int id) {
    ++PV.PersonsChecked;
    ShowVldtStats("PTRVLDT", 11, numText(PV.PersonsChecked));
    ErrPerson = id;
    ErrPersonText = rightAligned(id, 5);
    NameREC p = readPerson(id);
    if (checkPersonRecord(p, id) && RepairMode) writePerson(p, id);
    if (cancelled()) return;

    if (p.Father != 0) {
        if (p.Father == p.Mother) {
            MsgValues.Nvar1 = p.Father;
            ReportPtrError(1, 11);
        }
        PV.PersonMarks[static_cast<size_t>(id)] |= HasFather;
    }
    if (p.Mother != 0) PV.PersonMarks[static_cast<size_t>(id)] |= HasMother;
    walkChildChain(p, id);
    if (cancelled()) return;

    // A repair of the child chain may have written the person: the rest works on the record
    // as it stands now, with the fixes of the checks.
    NameREC q = RepairMode ? readPerson(id) : p;
    bool changed = clearNegativeYear(q.BirthYear, MsgValues.Nvar1, 1, 17);
    if (clearNegativeYear(q.DeathYear, MsgValues.Nvar2, 1, 18)) changed = true;
    if (changed && RepairMode) writePerson(q, id);
    if (cancelled()) return;

    walkPlaceChain(p);
    if (!cancelled() && p.FirstComment != 0) walkCommentChain(1, id, p.FirstComment);
    if (!cancelled() && p.FirstAddress != 0) walkAddressChain(1, id, p.FirstAddress);
    if (!cancelled()) walkMarriageChain(p);
    if (!cancelled()) walkItemChains(p);
    if (RepairMode && AttachChange == -1) writePerson(readPerson(id), id);
}

// ---- the end of the pass ----

void printTextLine(long long count, const std::string& text) {
    LineBuf = padTo(rightAligned(count, 5) + "  " + text, std::max<size_t>(LineBuf.size(), 100));
    FlushLine();
}

bool haveText(const std::string& key, std::string& text) {
    int index = 0;
    FindRptText(key, index);
    if (Found != -1) return false;
    text = namedText(key);
    return true;
}

void printCopyLines(const char* suffix) {
    std::string text;
    if (!haveText("COPY", text)) return;
    LineBuf.assign(LineBuf.size(), ' ');
    PrintLine();
    for (int slot = 1; slot <= 3; ++slot) {
        MsgValues.FileName = fixed(copyName(slot, suffix), 100);
        LineBuf = padTo(text, std::max<size_t>(LineBuf.size(), 100));
        SubstRptVars(LineBuf, 1);
        FlushLine();
    }
}

void printTotals() {
    LineBuf.assign(LineBuf.size(), ' ');
    PrintLine();
    OutDest.Section = "T";
    StartSection();
    std::string text;
    for (int g = 1; g <= 9 && !cancelled(); ++g)
        if (ErrorCounts[static_cast<size_t>(g)] > 0 && haveText("ET0" + numText(g), text))
            printTextLine(ErrorCounts[static_cast<size_t>(g)], text);
    if (!cancelled() && haveText("ETOT", text)) printTextLine(ErrorCounts[0], text);
}

// Closes everything the pass opened; the counters stay on view when persons were flagged.
void finalSteps(bool flagged) {
    CloseFamilyFile();
    int none = 0;
    PtrCheckFile("DLET", 0, none);
    ShowVldtStats("PTRVLDT", 99, flagged ? "PtrErrs" : "");
    ShowMsg("");
}

} // namespace

bool cancelled() {
    return ReplyKey == 27;
}

bool clearNegativeYear(int& year, int32_t& shown, int group, int error) {
    if (year >= 0) return false;
    shown = year;
    ReportPtrError(group, error);
    year = 0;
    return true;
}

int oldKindChar(int kind) {
    static const char OldKindChars[] = {0,   '1', '2', '3', '4', 'F', 11, '7',
                                        '8', '9', 'A', 'B', 'C', 'D', 'E'};
    return kind >= 1 && kind <= 14 ? OldKindChars[kind] : -1;
}

void setKindName(int ownerCode) {
    MsgValues.Mvar =
        fixed(ownerCode >= 1 && ownerCode <= 10 ? PV.KindNames[static_cast<size_t>(ownerCode)]
                                                : std::string(),
              50);
}

NameREC readPerson(int id) {
    return decodeNameREC(
        getBytes(NameFileNo, static_cast<long long>(id) * NameRecLen + 1, NameRecLen));
}

void writePerson(NameREC p, int id) {
    if (!RepairMode) return;
    PV.Repaired = true;
    p.Id = id;
    PersonBuf = p;
    if (!PutNameRec()) throw RepairWriteFailed{};
}

std::string readMisc(int32_t n) {
    return getBytes(MiscFileNo, static_cast<long long>(n) * MiscRecLen + 1, MiscRecLen);
}

void writeMisc(int32_t n, const std::string& image) {
    if (!RepairMode) return;
    PV.Repaired = true;
    std::string rec = image;
    int kind = getU8(rec, 0);
    if (kind != KindFree) kind = miscKindOf(kind);
    putU8(rec, 0, kind);
    putI16(rec, 1, ownNumber(n));
    MiscRecId = decodeMiscId(rec);
    switch (kind) {
    case KindFamily:
        FamilyBuf = decodeFamilyREC(rec);
        break;
    case KindShortPlace:
        PlacePairBuf = decodeShortPlaceREC(rec);
        break;
    case KindComment:
        CommentBuf = decodeCommentREC(rec);
        break;
    case KindEvent:
    case KindEventOld:
        EventBuf = decodeEventREC(rec);
        break;
    case KindLongPlace:
        LongPlaceBuf = decodeLongPlaceREC(rec);
        break;
    default:
        MiscItemBuf = decodeMiscKindREC(rec);
        if (kind == KindEducation) EducationBuf = decodeMiscDetail(rec);
        if (kind == KindOccupation) OccupationBuf = decodeMiscDetail(rec);
        if (kind == KindMilitary) MilitaryBuf = decodeMiscDetail(rec);
        if (kind == KindMedical) MedicalBuf = decodeMiscDetail(rec);
        break;
    }
    if (!PutMiscRec()) throw RepairWriteFailed{};
}

std::string readAddr(int32_t n) {
    return getBytes(AddrFileNo, static_cast<long long>(n) * PV.AddrLen + 1,
                    static_cast<size_t>(PV.AddrLen));
}

void writeAddr(int32_t n, const std::string& image) {
    if (!RepairMode) return;
    PV.Repaired = true;
    AddrBuf = decodeADRRec(image);
    AddrBuf.Id = ownNumber(n);
    if (PV.AddrLen == AddrLongLen)
        AddrLongBuf = decodeAddrLong(image);
    else
        AddrShortBuf = decodeAddrShort(image);
    if (!PutAddressRec()) throw RepairWriteFailed{};
}

int getMark(int32_t n) {
    int mark = 0;
    if (n < 1 || n > PV.MiscLimit) return 0;
    PtrCheckFile("GET", n, mark);
    if (RetCode != -1) throw RepairWriteFailed{};
    return mark;
}

void putMark(int32_t n, int mark) {
    if (n < 1 || n > PV.MiscLimit) return;
    PtrCheckFile("PUT", n, mark);
    if (RetCode != -1) throw RepairWriteFailed{};
}

void ValidatePointers() {
    PV = PtrRun{};
    ReplyKey = 0;
    LastReply.clear();
    const int highest = NameHeader.Highest;
    WholeFile = SelCount >= highest ? -1 : 0;
    if (!WholeFile) {
        MsgValues.Nvar1 = SelCount;
        MsgValues.Nvar2 = highest;
        ShowMsg("Checking [NVAR1] of [NVAR2] records...");
        if (cancelled()) return ShowVldtStats("PTRVLDT", 99, "");
    }
    ShowMsg("VLDTM002");
    if (cancelled()) return ShowVldtStats("PTRVLDT", 99, "");
    RepairMode = replyIsYes() ? -1 : 0;

    bool reportOpen = false;
    const char* copied = nullptr; // the suffix of the copy made for this repair
    int step = 1;
    // Every end but the regular one: the report ended, the family file closed (a repair's
    // change dropped, so the file is as it was) and the check file deleted.
    auto earlyEnd = [&](bool failed) {
        if (reportOpen) {
            const int key = ReplyKey;
            ReplyKey = 0;
            EndReport();
            ReplyKey = key;
        }
        CloseFamilyFile();
        int none = 0;
        PtrCheckFile("DLET", 0, none);
        // A journal left in place lands the repair at the next open: its copy stays.
        if (copied && !fileExists(familyJournal())) {
            dropCopy(copied);
            if (failed) {
                MsgValues.FileName = fixed(setupFilePath(1), 100);
                ShowMsg("VLDTM051");
            }
        }
        ShowVldtStats("PTRVLDT", 99, "");
    };
    try {
        ShowVldtStats("PTRVLDT", -1, "");
        MsgValues.Subject = fixed(rtrim(CurSetup.Name), 52);
        BeginReport("PVLD");
        if (RetCode != -1) return earlyEnd(false);
        if (RepairMode) {
            closeAll();
            const char* suffix = freeCopySuffix();
            if (!suffix) {
                MsgValues.FileName = fixed(copyName(1, CopySuffixes[0]), 100);
                ShowMsg("VLDTM054");
                return earlyEnd(false);
            }
            if (!copyDatasets(suffix)) return earlyEnd(false);
            copied = suffix;
        }
        OpenFamilyFile(RepairMode ? "VLDT" : "READ");
        if (RetCode != -1) return earlyEnd(false);
        // Every fix of the repair lands at its end in one change, or none does.
        if (RepairMode) beginFamilyRun();
        AttachChange = 0;

        PV.HighestId = NameHeader.Highest;
        PV.AddrHighest = RecNoToLong(AddrHeader.Highest);
        PV.MiscLimit = RecNoToLong(MiscHeader.Highest);
        PV.AddrLen = (AddrHeader.Flags & 0xFF) != 0 ? AddrLongLen : AddrShortLen;
        PV.PersonMarks.assign(static_cast<size_t>(PV.HighestId) + 1, 0);
        PV.AddressMarks.assign(static_cast<size_t>(PV.AddrHighest) + 1, 0);
        ErrorCounts.assign(21, 0);
        int none = 0;
        PtrCheckFile("OPEN", PV.MiscLimit, none);
        if (RetCode != -1) return earlyEnd(false);
        ErrorFlags.assign(static_cast<size_t>(PV.HighestId) + 1, 0);

        PV.ThisYear = stampNow().Year;
        int value = 0;
        GetRptOption("CKDD", value);
        PV.DeathCheck = value == 1;
        if (PV.DeathCheck) {
            GetRptOption("HIAG", value);
            PV.MaxAge = Found == -1 ? value : 9999;
        }

        // No line is printed yet: the first line of the whole file shows "-----" too.
        LastErrPerson = -1;
        ErrPersonText = std::string(5, ' ');
        OpenReportOutput();
        if (RetCode != -1) return earlyEnd(false);
        reportOpen = true;
        OutDest.PageChars = CurPage.TotalWidth;
        if (LineBuf.size() < 100) LineBuf = std::string(100, ' ');

        ShowMsg("VLDTM003");
        for (int k = 1; k <= 10; ++k) {
            std::string text;
            PV.KindNames[static_cast<size_t>(k)] =
                haveText("RT" + std::string(k < 10 ? "0" : "") + numText(k), text) ? text + " "
                                                                                   : "";
        }
        OutDest.Section = " ";
        StartPage();
        OutDest.Section = "E";
        StartSection();

        step = 2;
        for (int id = 1; id <= PV.HighestId; ++id) {
            if (id >= static_cast<int>(SelFlags.size()) || SelFlags[static_cast<size_t>(id)] == 0)
                continue;
            if (!cancelled()) CheckInterrupt();
            if (cancelled()) break;
            checkPerson(id);
            if (cancelled()) break;
        }
        if (!cancelled() && WholeFile) {
            step = 3;
            runFileWidePhases();
        }
        // A repair that changed the file lands and keeps its copy; one that changed nothing
        // needs none.
        const char* kept = nullptr;
        if (copied) {
            endFamilyChange(PV.Repaired);
            if (PV.Repaired && RetCode != -1 && !fileExists(familyJournal()))
                return earlyEnd(true);
            if (PV.Repaired) {
                kept = copied;
            } else {
                dropCopy(copied);
            }
            copied = nullptr;
        }
        if (cancelled()) {
            // The cancel end: the report names the copy of what the repair changed before
            // the cancel, then ends with its cancel message.
            if (kept) {
                ReplyKey = 0;
                printCopyLines(kept);
                ReplyKey = 27;
            }
            EndReport();
            reportOpen = false;
            finalSteps(ErrorCounts[12] + ErrorCounts[0] > 0);
            return;
        }

        step = 4;
        if (kept) printCopyLines(kept);
        printTotals();
        // Errors of the free chains and unreferenced records concern no person: they are
        // errors found all the same.
        const bool flagged = ErrorFlags[0] > 0;
        const int total = ErrorCounts[12] + ErrorCounts[0];
        MsgValues.Nvar1 = ErrorCounts[12];
        MsgValues.Nvar2 = ErrorFlags[0];
        if (flagged)
            ShowMsg("VLDTM019");
        else if (total > 0)
            ShowMsg("VLDTM053");
        else
            ShowMsg("No Errors Found...");
        EndReport();
        reportOpen = false;
        if (RepairMode) FileChanged = -1;
        finalSteps(total > 0);
    } catch (const RunError& e) {
        ShowErrMsg("VLDTM027", e.Number, step);
        earlyEnd(true);
    } catch (const RepairWriteFailed&) {
        earlyEnd(true);
    }
}

} // namespace kv
