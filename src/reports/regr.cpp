// The register report program: its entry, and the frame of the report: options and files,
// the numbering pass over the work file, the bypass rules, the section choice, the headings
// and the section and output passes.
#include "reports/regr.h"

#include "base/langtables.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/nametext.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/frmQRKWRPgm.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "output/rptvars.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "relations/relwords.h"
#include "reports/linetext.h"
#include "reports/relr.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

std::vector<int> RegOrderList(2, 0);
int RegOrderCount = 0;
std::vector<RegisterRelation> RegRelCode(2);
std::vector<int32_t> RegWorkPos(2, 0);
std::vector<int> RegNumbers(2, 0);
int RegCount = 0, RegLow = 0, RegHigh = 0;
BlockState RegrBlocks{BlockProgram::Register};
bool UpperRoman = false, DescentRoman = false, DescentRegNo = false, DescentNames = false;
bool ExtraMark = false, EuropeanOrder = false, PrintLineage = false, NumberBypassed = false;
bool AncestorSection = false, ShortEntries = false;
std::string UnknownText;
std::vector<std::string> DescentPieces(100);
int DescentCount = 0;

namespace {

void resetTables() {
    SectionFlags = std::string(12, ' ');
    RegOrderList.assign(2, 0);
    RegOrderCount = 0;
    RegRelCode.assign(2, RegisterRelation{});
    RegWorkPos.assign(2, 0);
    RegNumbers.assign(2, 0);
    RegCount = RegLow = RegHigh = 0;
    DescentPieces.assign(100, "");
    DescentCount = 0;
    ForgetDescentSteps();
}

const bool registered = (registerStateReset([] {
                             resetTables();
                             RegrBlocks = BlockState{BlockProgram::Register};
                             UpperRoman = DescentRoman = DescentRegNo = DescentNames = false;
                             ExtraMark = EuropeanOrder = PrintLineage = NumberBypassed = false;
                             AncestorSection = ShortEntries = false;
                             UnknownText.clear();
                         }),
                         true);

bool on(const std::string& option) {
    return rptOption(option) == 1;
}

bool inReport(int person) {
    return person > 0 && person < static_cast<int>(RegNumbers.size()) &&
           RegNumbers[static_cast<size_t>(person)] != 0;
}

// What one run keeps beside the module state.
struct RegisterRun {
    bool bypassA = false, bypassB = false, nghl = false;
    int A = 0, D = 0;       // highest ancestor generation and deepest level of the file
    char answer = 0;        // to REGRM004
    std::string sep1, sep2; // separator lines
    std::string sectionHeading, treeHeading;
    bool sectionHeadPending = false;
    int g = 0, l = 0, prevG = 0, prevL = 0; // of the person handled and the one before
    bool printedOne = false;                // an entry was printed in this pass
};
// The register being printed.
RegisterRun CurRun;

// Rule A: a person who adds nothing to the line in a parent's children list.
bool bypassedByRuleA() {
    const NameREC me = PersonBuf;
    auto set = [](int i) { return sectionFlag(i) == '1'; };
    if ((set(5) && me.FirstMedical) || (set(6) && me.FirstEducation) ||
        (set(7) && me.FirstOccupation) || (set(8) && me.FirstMilitary) ||
        (set(11) && me.FirstEvent))
        return false;
    if (!CurRun.bypassA || sectionFlag(2) == '2') return false;
    if (!inReport(me.Father) && !inReport(me.Mother)) return false;
    if (me.FirstChild != 0) return false;
    if (set(3) && me.FirstAddress != 0) return false;
    if (sectionFlag(4) != '2' && me.FirstComment != 0 && sectionFlag(12) == '2') return false;
    if (sectionFlag(1) != '1' || me.FirstFamily == 0) return true;
    GetMiscRec(me.FirstFamily);
    if (RetCode != -1) return false;
    if (FamilyBuf.PlaceChain != 0 || (set(3) && FamilyBuf.FirstAddress != 0) ||
        (sectionFlag(4) != '2' && FamilyBuf.FirstComment != 0))
        return false;
    const bool first = FamilyBuf.Partner1 == me.Id;
    const int spouse = first ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
    const int spouseNext = first ? FamilyBuf.Partner2Next : FamilyBuf.Partner1Next;
    if (spouseNext != 0) return false;
    if (spouse == 0) return true;
    GetNameRec(spouse);
    if (RetCode != -1) return false;
    const NameREC s = PersonBuf;
    if ((sectionFlag(4) == '4' && s.FirstComment != 0) || s.Father != 0 || s.Mother != 0)
        return false;
    return !(s.PlaceChain != 0 || s.BirthYear != 0 || s.BirthMD != 0 ||
             (s.DeathYear != 0 && s.DeathYear != 9999) || s.DeathMD != 0);
}

// Rule B: a wife whose husband is in the report and all of whose children are his.
bool bypassedByRuleB(int p) {
    if (!CurRun.bypassB || sectionFlag(1) != '1') return false;
    GetNameRec(p);
    if (RetCode != -1) return false;
    const NameREC me = PersonBuf;
    const bool female = GenderCodes.size() > 2 && me.Sex == padTo(GenderCodes[2], 1);
    if (!female || me.FirstFamily == 0) return false;
    if (sectionFlag(4) == '1' && me.FirstComment != 0) return false;
    GetMiscRec(me.FirstFamily);
    if (RetCode != -1) return false;
    const bool first = FamilyBuf.Partner1 == me.Id;
    const int spouse = first ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
    const int next = first ? FamilyBuf.Partner1Next : FamilyBuf.Partner2Next;
    if (next != 0 || spouse == 0 || !inReport(spouse)) return false;
    if (sectionFlag(2) == '2' || me.FirstChild == 0) return true;
    int child = me.FirstChild;
    for (int steps = 0; child != 0 && steps <= NameHeader.Highest; ++steps) {
        GetNameRec(child);
        if (RetCode != -1 || PersonBuf.Father != spouse) return false;
        child = PersonBuf.NextMotherChild;
    }
    return true;
}

void readOptions() {
    EuropeanOrder = on("EFUR");
    UpperRoman = on("URMN");
    PrintLineage = on("PLIN");
    const int byps = rptOption("BYPS");
    CurRun.bypassA = byps == 10 || byps == 11;
    CurRun.bypassB = byps == 10 || byps == 12;
    RegrBlocks.SpouseOrder = on("SP12") ? -1 : 0;
    NumberBypassed = on("NGSA");
    DescentRoman = on("NGSC");
    DescentRegNo = on("NGSR");
    DescentNames = on("NGSN");
    CurRun.nghl = on("NGHL");
    ExtraMark = on("EXAD");
    if (PrintLineage && !DescentRegNo && !DescentNames) DescentRoman = true;
}

// A separator line of the text width from a named text, blank when the setup has none.
std::string separatorLine(const std::string& key) {
    const int tw = std::max(CurPage.TextWidth, 1);
    std::string line = padTo(namedText(key), static_cast<size_t>(tw));
    FormatHeadLine(line, tw);
    return padTo(line, static_cast<size_t>(tw));
}

// Numbering: each person of the work file once, in generation order. False when the walk
// stopped on a damaged file (already reported).
bool numberPersons() {
    const size_t n = static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1;
    RegOrderCount = 0;
    RegOrderList.assign(n, 0);
    RegNumbers.assign(n, 0);
    RegRelCode.assign(n, RegisterRelation{});
    RegWorkPos.assign(n, 0);
    WorkHeader.Options = (WorkHeader.Options & ~3) | WorkOrderGenerations;
    int type = 0;
    int32_t pos = 0;
    WalkWorkFile("BASE", type, pos);
    MsgValues.Subject = fixed(rtrim(FormatName(1)), 52);
    std::string title = SysState.Title;
    SubstRptVars(title, 1);
    SysState.Title = fixed(title, 72);
    while (type >= 1 && type <= 8) {
        const int p = DescendantBuf.PersonId;
        if (p > 0 && p < static_cast<int>(n)) {
            int& number = RegNumbers[static_cast<size_t>(p)];
            if (number == 0) {
                RegCount += 1;
                number = 1;
                RegLow = std::min(RegLow, p);
                RegHigh = std::max(RegHigh, p);
            }
            if (number > 0) {
                RegOrderList[static_cast<size_t>(++RegOrderCount)] = p;
                number = -1;
            }
            const bool adopted = EntryLevelBuf.Level != 0 ? (DescendantBuf.Flags & 5) != 0
                                                          : (AncestorBuf.Flags & 5) != 0;
            RegisterRelation& rel = RegRelCode[static_cast<size_t>(p)];
            if (!rel.InFile || (rel.Mark && !adopted)) {
                rel.InFile = true;
                rel.Gen = -EntryLevelBuf.Gen;
                rel.Level = EntryLevelBuf.Level;
                rel.Mark = ExtraMark && adopted;
                RegWorkPos[static_cast<size_t>(p)] = pos;
            }
        }
        WalkWorkFile("WRKREC", type, pos);
    }
    RegrBlocks.CurPerson = RegLow;
    return type != 9;
}

// Register numbers in order of the list, leaving out the bypassed persons.
void assignNumbers() {
    int n = 0;
    for (int i = 1; i <= RegOrderCount; ++i) {
        const int p = RegOrderList[static_cast<size_t>(i)];
        GetNameRec(p);
        if (RetCode != -1) throw RunError(ErrBadRecordNumber);
        const bool bypassed = bypassedByRuleA() || bypassedByRuleB(p);
        int& number = RegNumbers[static_cast<size_t>(p)];
        if (!bypassed)
            number = ++n;
        else
            number = NumberBypassed ? -(++n) : 0;
    }
}

std::string relationHeading(int A, int B) {
    return TranslateName("<<" + rtrim(RelationshipText("L", "X", A, B, RelationNames)) + ">>");
}

// A heading of kind 1 (section), 2 (tree), 3 (generation) or 4 (level).
void printHeading(int kind, int p) {
    // The blank line parts a heading from the entry above it: none at the top of a page.
    if (CurPage.LineNo == 0)
        ;
    else if (CurPage.LastBodyLine - CurPage.LineNo > 4)
        PrintLine();
    else
        EndPage();
    std::string text;
    switch (kind) {
    case 1:
        text = CurRun.sectionHeading;
        break;
    case 2:
        GetNameRec(p);
        MsgValues.Subject = fixed(rtrim(FormatName(1)), 52);
        MsgValues.Mvar = fixed("[" + ahnentafelText(AncestorBuf.Ahnentafel) + "]", 50);
        text = CurRun.treeHeading;
        break;
    case 3:
        text = relationHeading(-CurRun.g, -CurRun.g);
        break;
    default:
        text = CurRun.nghl ? relationHeading(-CurRun.g, CurRun.l - CurRun.g)
                           : relationHeading(0, CurRun.l);
        break;
    }
    const std::string& sep = kind <= 2 ? CurRun.sep1 : CurRun.sep2;
    auto separator = [&] {
        LineBuf.assign(LineBuf.size(), ' ');
        setMid(LineBuf, EntryIndent, sep, CurPage.TextWidth - EntryIndent);
        FlushLine();
    };
    separator();
    std::string line = padTo(text, static_cast<size_t>(std::max(CurPage.TextWidth, 1)));
    FormatHeadLine(line, CurPage.TextWidth);
    LineBuf = padTo(line, LineBuf.size());
    FlushLine();
    separator();
    if (kind >= 2) PrintLine();
}

void headingsBefore(int p) {
    for (;;) {
        if (CurRun.sectionHeadPending) {
            CurRun.sectionHeadPending = false;
            printHeading(1, p);
            if (CurRun.l > 0 || CurRun.g > 0) continue;
            PrintLine();
            return;
        }
        if (AncestorSection) {
            if (CurRun.g != CurRun.prevG) return printHeading(3, p);
        } else if (CurRun.A > 0 && CurRun.l == 0) {
            return printHeading(2, p);
        } else if (CurRun.l != CurRun.prevL) {
            return printHeading(4, p);
        }
        if (CurRun.printedOne) PrintLine();
        return;
    }
}

// One section pass over the numbered persons.
void sectionPass() {
    RegrBlocks.CurPerson = 0;
    EntryIndent = 4;
    CurRun.g = CurRun.l = CurRun.prevG = CurRun.prevL = 0;
    CurRun.printedOne = false;
    CurRun.sectionHeadPending = padTo(OutDest.Section, 1) == "R";
    for (int i = 1; i <= RegOrderCount; ++i) {
        const int p = RegOrderList[static_cast<size_t>(i)];
        if (p == 0) continue;
        if (!AncestorSection && RegNumbers[static_cast<size_t>(p)] < 1) continue;
        GetNameRec(p);
        if (RetCode != -1) throw RunError(ErrBadRecordNumber);
        const RegisterRelation& rel = RegRelCode[static_cast<size_t>(p)];
        CurRun.prevG = CurRun.g;
        CurRun.prevL = CurRun.l;
        CurRun.g = rel.Gen;
        CurRun.l = rel.Level;
        if (AncestorSection && CurRun.l > 0) continue;
        int type = 0;
        int32_t pos = RegWorkPos[static_cast<size_t>(p)];
        WalkWorkFile("RELREC", type, pos);
        if (RetCode != -1) throw RunError(ErrBadRecordNumber);
        if (PersonBuf.Id != p) GetNameRec(p);
        if (RegrBlocks.CurPerson == 0) MsgValues.Subject = fixed(rtrim(FormatName(1)), 52);
        headingsBefore(p);
        if (PersonBuf.Id != p) GetNameRec(p);
        RegrBlocks.CurPerson = p;
        PrintEntry();
        CurRun.printedOne = true;
        if (ReplyKey == 27) {
            LineBuf.assign(LineBuf.size(), ' ');
            return;
        }
    }
}

// The sections and output passes of an open report output.
void printSections() {
    const bool both = CurRun.A > 0 && CurRun.D > 0;
    for (int passes = 0;; ++passes) {
        AncestorSection = CurRun.D == 0 || (both && CurRun.answer != '2');
        ShortEntries = both && CurRun.answer != '2';
        CurRun.sectionHeading = namedText(CurRun.answer == '2' ? "DSECHD1" : "ASECHDR");
        sectionPass();
        if (both && AncestorSection && CurRun.answer != '1' && ReplyKey != 27) {
            EndPageEven("noEOF");
            if (ReplyKey != 27) {
                CurRun.sectionHeading = namedText("DSECHD1");
                AncestorSection = ShortEntries = false;
                sectionPass();
            }
        }
        EndReport();
        if (ReplyKey == 27 || OutDest.NextPass != -1 || passes >= 1000) return;
        CurPage.PageNo = CurPage.FirstPage - 1;
    }
}

// Steps of a run up to the open output; false ends the run.
bool prepare() {
    CurOptions.FreeForm = -1;
    BeginReport("");
    if (RetCode != -1) return false;
    readOptions();
    LoadRegisterSettings();
    RegrBlocks.EventComments = sectionFlag(10) == '1' ? -1 : 0;
    CurRun.sep1 = separatorLine("LINESEP1");
    CurRun.sep2 = separatorLine("LINESEP2");
    UnknownText = namedText("UNKNOWN");

    OpenFamilyFile("READ");
    if (RetCode != -1) return false;
    ReplyKey = 0;
    RegCount = RegHigh = 0;
    RegLow = NameHeader.Highest;
    OpenWorkFile("READQ", RelKind);
    if (RetCode != -1) {
        // The file was there when the report was started; say why it cannot go on.
        ShowMsg("REGRM002");
        return false;
    }
    if (!numberPersons()) return false;
    if (RegCount == 0) {
        ShowMsg("REGRM003");
        return false;
    }
    assignNumbers();

    CurRun.A = WorkHeader.HighGL;
    CurRun.D = WorkHeader.HighLevel;
    CurRun.answer = 0;
    if (CurRun.A > 0 && CurRun.D > 0) {
        ShowMsg("REGRM004");
        if (ReplyKey == 27) return false;
        CurRun.answer = LastReply.empty() ? 0 : LastReply[0];
    }
    CurRun.treeHeading = CurRun.answer != '1' ? namedText("DSECHDR") : "";

    CurOptions.RefMode = -1;
    OpenReportOutput();
    if (RetCode != -1) return false;
    if (LineBuf.size() < 255) LineBuf = padTo(LineBuf, 255);
    WrapBuf = LineBuf;
    LongAddress = AddrHeader.Flags & 0xFF;
    ClearMsg();
    ShowMsg("XXXXM015");
    OutDest.Section = "R";
    if (CurRun.D == 0) OutDest.Section = "A";
    if (CurRun.A == 0) OutDest.Section = "D";
    return true;
}

} // namespace

int registerNumber(int person) {
    if (person <= 0 || person >= static_cast<int>(RegNumbers.size())) return 0;
    return std::abs(RegNumbers[static_cast<size_t>(person)]);
}

void RunRegisterReport(const std::string& request, const std::string&) {
    if (request != "PRINT") {
        SetProgram("QRKREGR");
        frmQRKWRPgm.Load();
        LoadRptDef("REGR");
        frmQRKWRPgm->RPSetup.Clear();
        frmQRKWRPgm->RPSetup.AddItem("REGR");
        frmQRKWRPgm->RPSetup_Click();
        frmQRKWRPgm.Show();
        return;
    }
    resetFamilyStack(RegrBlocks);
    resetTables();
    ChartBaseId = 0;
    DescentNames = false;
    OpenWorkFile("READQ", RelKind);
    const bool opened = RetCode == -1;
    closeAll();
    if (opened)
        PrintRegisterReport();
    else
        ShowMsg("REGRM002");
    ClearMsg();
}

void PrintRegisterReport() {
    CurRun = RegisterRun{};
    ForgetDescentSteps();
    try {
        // The register reads most of the family file: it is held in memory for the run.
        if (prepare()) {
            bufferFamilyFile();
            printSections();
        }
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM098", e.Number, 0);
        if (OutDest.OpenMark == std::string(1, '\xff')) EndReport();
    }
    ForgetDescentSteps();
    CloseFamilyFile();
}

} // namespace kv
