// The group report program: its entry, the settings of a run (options, section settings and
// counts, label slots, templates and separator lines), the choice and order of the persons
// that get a sheet with its bypass rules and paging, the output passes, and the run of
// blank forms.
#include "reports/grpr.h"

#include "base/mainstate.h"
#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWList.h"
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
#include "platform/text.h"
#include "reports/linetext.h"
#include "reports/relr.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

BlockState GrprBlocks{BlockProgram::Group};
bool BlankForms = false, UnderlineBlanks = false, BlankLines = false, PostalFirst = false;
std::vector<GroupCount> SectionCounts(13);
std::string IdBox, OtherIdBox, FamilyIdBox;
std::string SeparatorLine1, SeparatorLine2, SeparatorLine3;
std::string ChildHeading;
PersonTemplate PersonMaster;
ParentTemplate ParentMaster;
FamilyTemplate FamilyMaster;
std::vector<int> MiscHeads(5, 0);
bool ShowInSubject = false, RelationLine = false, BypassChildren = false, BypassWives = false;
bool GroupExtraMark = false, DateKeep = false, OnePerPage = false;
std::string IdWord, NoSpouseText;
std::vector<int> GroupOrder(2, 0);
int GroupOrderCount = 0;
bool GroupListOrder = false;
std::vector<int> RelationCodes(2, 0);
std::vector<int32_t> EntryPositions(2, 0);

namespace {

void resetRun() {
    BlankForms = UnderlineBlanks = BlankLines = PostalFirst = false;
    SectionCounts.assign(13, GroupCount{});
    IdBox.clear();
    OtherIdBox.clear();
    FamilyIdBox.clear();
    SeparatorLine1.clear();
    SeparatorLine2.clear();
    SeparatorLine3.clear();
    ChildHeading.clear();
    MiscHeads.assign(5, 0);
    ShowInSubject = RelationLine = BypassChildren = BypassWives = false;
    GroupExtraMark = DateKeep = OnePerPage = false;
    IdWord.clear();
    NoSpouseText.clear();
    GroupOrder.assign(2, 0);
    GroupOrderCount = 0;
    GroupListOrder = false;
    RelationCodes.assign(2, 0);
    EntryPositions.assign(2, 0);
}

const bool registered = (registerStateReset([] {
                             resetRun();
                             GrprBlocks = BlockState{BlockProgram::Group};
                         }),
                         true);

// The count option of each section; section 12 has none.
// The position in the order after which every pass starts (0: the beginning).
int StartPosition = 0;

const char* const countOptions[12] = {"NMSP", "NMCH", "NMAD", "NMCM", "NMME", "NMED",
                                      "NMWK", "NMML", "NMXA", "NMXC", "NMEV", ""};

bool escaped() {
    return ReplyKey == 27;
}

char replyChar() {
    return LastReply.empty() ? 0 : LastReply[0];
}

bool answered(int k) {
    return !LastReply.empty() && ucase(LastReply.substr(0, 1)) == ucase(answerKey(k));
}

std::string fields(size_t n) {
    return std::string(n, static_cast<char>(GrprBlocks.FillChar));
}

void fillMasters() {
    PersonMaster = {fields(5),  fields(5),  fields(53), fields(12), fields(41),
                    fields(12), fields(41), fields(1),  fields(3)};
    ParentMaster = {fields(52), fields(12), fields(12), fields(3)};
    FamilyMaster = {fields(11), fields(41), fields(11), fields(41),
                    fields(3),  fields(5),  fields(52)};
}

std::string separatorLine(const std::string& key, int width) {
    std::string line(static_cast<size_t>(std::max(width, 1)), ' ');
    int index = 0;
    FindRptText(key, index);
    if (Found == -1 && index > 0 && index < static_cast<int>(NamedTexts.size())) {
        line = padTo(rtrim(NamedTexts[static_cast<size_t>(index)]), line.size());
        FormatHeadLine(line, CurPage.TextWidth);
    }
    return rtrim(line);
}

void buildChildHeading() {
    if (CurOptions.FreeForm != 0) {
        ChildHeading = labelText(21);
        return;
    }
    std::string h(132, ' ');
    setMid(h, 4, labelText(20));
    setMid(h, 22 - static_cast<long>(labelText(21).size()) / 2, labelText(21));
    setMid(h, 42, labelText(22));
    setMid(h, 61, labelText(23), 3);
    setMid(h, 66, labelText(24));
    setMid(h, 90, labelText(25), 35);
    ChildHeading = rtrim(h);
}

// The common start of a run; false ends it.
bool startRun(const std::string& setup) {
    BeginReport(setup);
    if (RetCode != -1) {
        CloseFamilyFile();
        return false;
    }
    BlankForms = setup == "BLGR";
    CurOptions.FreeForm = setup == "FFGR" ? -1 : 0;
    BlockState& B = GrprBlocks;
    if (CurOptions.FreeForm != 0) {
        B.FillChar = 32;
        UnderlineBlanks = false;
    } else {
        const int ulbf = rptOption("ULBF");
        UnderlineBlanks = ulbf == 4;
        B.FillChar = ulbf == 2 ? 32 : 95;
    }
    BlankLines = rptOption("BLKL") == 1;
    PostalFirst = rptOption("EURA") == 1;
    LoadGroupSettings();
    if (RetCode != -1) return false;
    MiscHeads.assign(5, 0);
    IdBox = "(" + labelText(2) + "     )";
    OtherIdBox = labelText(3) + "     )";
    FamilyIdBox = "(" + labelText(4) + "     )";
    fillMasters();
    const int w = CurOptions.FreeForm != 0 ? CurPage.TextWidth : 125;
    SeparatorLine1 = separatorLine("LINESEP1", w);
    SeparatorLine2 = separatorLine("LINESEP2", w);
    SeparatorLine3 = separatorLine("LINESEP3", w);
    buildChildHeading();
    B.EventComments = sectionFlag(10) == '1' ? -1 : 0;
    B.SpouseOrder = rptOption("SP12") == 1 ? -1 : 0;
    return true;
}

bool has(int section) {
    return sectionFlag(section) == '1';
}

bool selected(int p) {
    return p > 0 && p < static_cast<int>(SelFlags.size()) && SelFlags[static_cast<size_t>(p)] != 0;
}

// Whether the person in PersonBuf is left out by a bypass rule.
bool bypassed() {
    const NameREC me = PersonBuf;
    if ((has(5) && me.FirstMedical) || (has(6) && me.FirstEducation) ||
        (has(7) && me.FirstOccupation) || (has(8) && me.FirstMilitary) ||
        (has(11) && me.FirstEvent))
        return false;
    bool skip = false;
    if (BypassChildren && sectionFlag(2) != '2' && (selected(me.Father) || selected(me.Mother)) &&
        me.FirstChild == 0 && !(has(3) && me.FirstAddress != 0) &&
        !(sectionFlag(4) != '2' && me.FirstComment != 0 && sectionFlag(12) == '2')) {
        if (sectionFlag(1) != '1' || me.FirstFamily == 0) {
            skip = true;
        } else {
            GetMiscRec(me.FirstFamily);
            if (RetCode == -1 && FamilyBuf.PlaceChain == 0 &&
                !(has(3) && FamilyBuf.FirstAddress != 0) &&
                !(sectionFlag(4) != '2' && FamilyBuf.FirstComment != 0)) {
                const bool first = FamilyBuf.Partner1 == me.Id;
                const int spouse = first ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
                const int spouseNext = first ? FamilyBuf.Partner2Next : FamilyBuf.Partner1Next;
                if (spouseNext == 0) {
                    if (spouse == 0) {
                        skip = true;
                    } else {
                        GetNameRec(spouse);
                        const NameREC s = PersonBuf;
                        skip = RetCode == -1 &&
                               !(sectionFlag(4) == '4' && s.FirstComment != 0) && s.Father == 0 &&
                               s.Mother == 0 && s.PlaceChain == 0 && s.BirthYear == 0 &&
                               s.BirthMD == 0 && (s.DeathYear == 0 || s.DeathYear == 9999) &&
                               s.DeathMD == 0;
                    }
                }
            }
        }
    }
    if (!skip && BypassWives && sectionFlag(1) == '1') {
        const bool female = GenderCodes.size() > 2 && me.Sex == padTo(GenderCodes[2], 1);
        if (female && me.FirstFamily != 0 && !(sectionFlag(4) == '1' && me.FirstComment != 0)) {
            GetMiscRec(me.FirstFamily);
            const bool first = FamilyBuf.Partner1 == me.Id;
            const int spouse = first ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
            const int next = first ? FamilyBuf.Partner1Next : FamilyBuf.Partner2Next;
            if (RetCode == -1 && next == 0 && selected(spouse)) {
                skip = true;
                if (sectionFlag(2) != '2') {
                    int child = me.FirstChild;
                    for (int steps = 0; child != 0 && steps <= NameHeader.Highest; ++steps) {
                        GetNameRec(child);
                        if (RetCode != -1 || PersonBuf.Father != spouse) {
                            skip = false;
                            break;
                        }
                        child = PersonBuf.NextMotherChild;
                    }
                }
            }
        }
    }
    PersonBuf = me;
    return skip;
}

// The work file walk: work-file order and relationship codes. The user's selection is not
// touched; the persons taken are kept apart.
bool readWorkFile(bool workOrder) {
    LOCATE("RELWORK", "FILE");
    if (escaped()) return false;
    OpenWorkFile("READ", RelKind >= 1 && RelKind <= 3 ? RelKind : 3);
    if (RetCode != -1) return false;
    const size_t n = static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1;
    std::vector<char> taken(n, 0);
    if (workOrder) {
        GroupOrderCount = 0;
        GroupOrder.assign(n, 0);
    }
    if (RelationLine) {
        RelationCodes.assign(n, 0);
        EntryPositions.assign(n, 0);
        GroupExtraMark = rptOption("EXAD") == 1;
    }
    ShowMsg("XXXXM064");
    int type = 0;
    int32_t pos = 0;
    WalkWorkFile("BASE", type, pos);
    while (type >= 1 && type <= 8) {
        const int p = DescendantBuf.PersonId;
        if (p > 0 && p < static_cast<int>(n)) {
            const size_t i = static_cast<size_t>(p);
            if (workOrder && selected(p) && !taken[i]) {
                GroupOrder[static_cast<size_t>(++GroupOrderCount)] = p;
                taken[i] = 1;
            }
            if (RelationLine) {
                const int flags =
                    EntryLevelBuf.Level > 0 ? DescendantBuf.Flags : AncestorBuf.Flags;
                const bool extra = (flags & 5) != 0;
                int& code = RelationCodes[i];
                if (code == 0 || ((code & 128) && GroupExtraMark && !extra)) {
                    code = EntryLevelBuf.Level - 256 * EntryLevelBuf.Gen;
                    if (GroupExtraMark && extra) code += 128;
                    EntryPositions[i] = pos;
                }
            }
        }
        WalkWorkFile("WRKREC", type, pos);
    }
    if (workOrder) {
        // Selected persons outside the work file follow in id order.
        for (size_t p = 1; p < n; ++p)
            if (selected(static_cast<int>(p)) && !taken[p])
                GroupOrder[static_cast<size_t>(++GroupOrderCount)] = static_cast<int>(p);
        GroupListOrder = true;
    }
    ClearMsg();
    return type != 9;
}

// The start of every pass after a person picked from the name list; false when none was
// picked or the person is not in the order.
bool startAfterPickedPerson() {
    int id = 0;
    SelectName(id);
    if (ReplyKey == 27 || id <= 0) return false;
    if (!GroupListOrder) {
        StartPosition = id;
        return true;
    }
    for (int i = 1; i <= GroupOrderCount && i < static_cast<int>(GroupOrder.size()); ++i)
        if (GroupOrder[static_cast<size_t>(i)] == id) {
            StartPosition = i;
            return true;
        }
    return false;
}

// Order, work file and paging; false ends the run.
bool prepareSheets() {
    ShowInSubject = false;
    if (CurOptions.ShowIds == 2) CurOptions.ShowIds = 0;
    if (CurOptions.ShowIds != 0) {
        int index = 0;
        FindRptField("01010", index);
        if (Found == -1) {
            ShowInSubject = true;
            IdWord = fieldPart(index, 'L');
        }
    }
    RelationLine = rptOption("PLIN") == 1;
    const int byps = rptOption("BYPS");
    BypassChildren = byps == 10 || byps == 11;
    BypassWives = byps == 10 || byps == 12;
    NoSpouseText = namedText("UNKNOWN");
    if (SelCount == 0) {
        ShowMsg("GRPRM005");
        return false;
    }
    OpenFamilyFile("READ");
    if (RetCode != -1) return false;
    OnePerPage = true;
    ReplyKey = 0;
    GrprBlocks.NoDataSheet = 0;
    DateKeep = CurOptions.FreeForm == 0;
    bool workOrder = false;
    GroupListOrder = false;
    StartPosition = 0;
    for (;;) {
        bool indexOrder = false;
        workOrder = false;
        if (SelCount > 1) {
            ShowMsg("GRPRM006");
            if (escaped()) return false;
            workOrder = replyChar() == '2';
            indexOrder = replyChar() == '3';
        }
        GroupOrderCount = NameHeader.Highest;
        if (!indexOrder) break;
        OrderList.assign(static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1, 0);
        OpenIndexFile("READ");
        if (escaped()) return false;
        if (RetCode == -1) {
            OpenFamilyFile("READ");
            if (RetCode != -1) return false;
            GroupOrder = OrderList;
            GroupListOrder = true;
            break;
        }
        OpenFamilyFile("READ");
        if (RetCode != -1) return false;
    }
    if ((workOrder || RelationLine) && !readWorkFile(workOrder)) return false;
    if (SelCount == 1) {
        OnePerPage = true;
    } else {
        ShowMsg("GRPRM008");
        if (escaped()) return false;
        OnePerPage = replyChar() == '1';
        if (!OnePerPage) {
            for (GroupCount& c : SectionCounts)
                c = GroupCount{};
        } else {
            ShowMsg("GRPRM011");
            if (escaped()) return false;
            if (answered(2) && !startAfterPickedPerson()) return false;
            CurOptions.RefMode = -1;
        }
    }
    if (!OnePerPage) ShowInSubject = false;
    OpenReportOutput();
    if (RetCode != -1) return false;
    if (LineBuf.size() < 255) LineBuf = padTo(LineBuf, 255);
    WrapBuf = LineBuf;
    LongAddress = AddrHeader.Flags & 0xFF;
    OutDest.Section = OnePerPage || SelCount == 1 ? "F" : "M";
    ClearMsg();
    ShowMsg("XXXXM015");
    return true;
}

// One pass over the persons.
void sheetPass(std::string& askEach) {
    bool printedOne = false;
    for (int i = StartPosition + 1; i <= GroupOrderCount; ++i) {
        const int p = GroupListOrder ? (i < static_cast<int>(GroupOrder.size())
                                            ? GroupOrder[static_cast<size_t>(i)]
                                            : 0)
                                     : i;
        if (!selected(p)) continue;
        GetNameRec(p);
        if (RetCode != -1) throw RunError(ErrBadRecordNumber);
        if (bypassed()) continue;
        if (askEach != answerKey(4) && SelCount > 1) {
            MsgValues.Nvar1 = p;
            ShowMsg("GRPRM012");
            if (escaped()) return;
            askEach = answered(4) ? answerKey(4) : " ";
            if (answered(2)) continue;
            GetNameRec(p);
        }
        if (printedOne && !OnePerPage) {
            if (BlankLines) PrintLine();
            LineBuf = padTo(SeparatorLine1, LineBuf.size());
            PrintLine();
            if (BlankLines) PrintLine();
        }
        GrprBlocks.CurPerson = p;
        PrintGroupSheet();
        printedOne = true;
        if (OnePerPage && CurPage.LineNo > 0 && !escaped()) EndPage();
        if (escaped()) {
            LineBuf.assign(LineBuf.size(), ' ');
            if (!OnePerPage || askEach == answerKey(4)) return;
            ReplyKey = 0;
        }
    }
}

void printSheets() {
    std::string askEach = OnePerPage ? " " : answerKey(4);
    // A sheet on its own page moves the first page along; every pass (strip) numbers its
    // pages from the report's first page again.
    const int firstPage = CurPage.FirstPage;
    for (int passes = 0;; ++passes) {
        sheetPass(askEach);
        EndReport();
        if (ReplyKey == 27 || OutDest.NextPass != -1 || passes >= 1000) return;
        CurPage.FirstPage = firstPage;
        CurPage.PageNo = CurPage.FirstPage - 1;
    }
}

void printBlankForms() {
    BlockState& B = GrprBlocks;
    B.NoDataSheet = -1;
    OnePerPage = true;
    ReplyKey = 0;
    B.FillChar = 95;
    CurOptions.RefsOn = 0;
    if (CurOptions.ShowIds == 2) CurOptions.ShowIds = 0;
    ShowMsg("GRPRM003");
    const int n = escaped() ? 0 : std::atoi(LastReply.c_str());
    if (n <= 0) return;
    const auto wanted = [](int s) { return sectionFlag(s) == '1' && sectionCount(s).n > 0; };
    if (wanted(3) || wanted(9)) {
        ShowMsg("GRPRM004");
        if (escaped()) return;
        const int v = std::atoi(LastReply.c_str()) - 1;
        LongAddress = v == 1 ? 1 : 0;
    }
    OpenReportOutput();
    if (RetCode != -1) return;
    if (LineBuf.size() < 255) LineBuf = padTo(LineBuf, 255);
    WrapBuf = LineBuf;
    OutDest.Section = "F";
    MsgValues.Subject = std::string(52, '_');
    RelationLine = false;
    CommentHead = SpouseCommentHead = 0;
    for (int passes = 0;; ++passes) {
        ShowMsg("XXXXM015");
        for (int k = 0; k < n && !escaped(); ++k) {
            CurPage.PageNo = CurPage.FirstPage - 1;
            PrintBlankForm();
            if (!escaped()) EndPage();
        }
        EndReport();
        if (escaped() || OutDest.NextPass != -1 || passes >= 1000) return;
    }
}

} // namespace

const GroupCount& sectionCount(int i) {
    static const GroupCount none;
    return i >= 1 && i < static_cast<int>(SectionCounts.size())
               ? SectionCounts[static_cast<size_t>(i)]
               : none;
}

int emptyEntries(const GroupCount& c, int printed) {
    return c.plus ? c.n : std::max(0, c.n - printed);
}

std::string BlanksToUnderscores(const std::string& text) {
    std::string t = text;
    std::replace(t.begin(), t.end(), ' ', '_');
    return t;
}

void UnderlineBlankFields(int templateNo) {
    auto all = [](std::initializer_list<std::string*> fs) {
        for (std::string* f : fs)
            *f = BlanksToUnderscores(*f);
    };
    PersonTemplate& p = PersonMaster;
    ParentTemplate& a = ParentMaster;
    FamilyTemplate& f = FamilyMaster;
    switch (templateNo) {
    case 1:
        all({&p.id, &p.otherId, &p.name, &p.birthDate, &p.birthPlace, &p.deathDate,
             &p.deathPlace, &p.sex, &p.children});
        break;
    case 2:
    case 3:
        all({&a.name, &a.birthDate, &a.deathDate, &a.age});
        break;
    case 4:
        all({&f.marrDate, &f.marrPlace, &f.endDate, &f.endPlace, &f.spare, &f.spouseId,
             &f.spouseName});
        break;
    default:
        break;
    }
}

void LoadGroupSettings() {
    LoadSectionFlags();
    SectionCounts.assign(13, GroupCount{});
    if (CurOptions.FreeForm == 0) {
        for (int k = 1; k <= 11; ++k) {
            int value = 0;
            GetRptOption(countOptions[k - 1], value);
            // The whole number is kept; a negative value is the plus form.
            if (Found == -1) SectionCounts[static_cast<size_t>(k)] = {std::abs(value), value < 0};
        }
    }
    if (BlankForms) LoadRptDef("FXGR");
    LoadFamilyLabels();
    RetCode = -1;
    int d = CurReport.Width;
    if (d == 0) d = 125;
    int e = CurPage.TextWidth;
    if (e == 0) e = OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars;
    if (CurOptions.FreeForm == 0 && e < d) {
        MsgValues.Nvar1 = e + CurPage.InsideChars + CurPage.OutsideChars;
        MsgValues.Nvar2 = d + CurPage.InsideChars + CurPage.OutsideChars;
        ShowMsg("XXXXM009");
        if (answered(1))
            e = d;
        else
            RetCode = 0;
    }
    CurPage.TextWidth = e;
}

void PrintGroupReports(const std::string& setup) {
    try {
        if (!startRun(setup)) return;
        if (BlankForms) {
            printBlankForms();
        } else if (prepareSheets()) {
            // The sheets read most of the family file: it is held in memory for the run.
            bufferFamilyFile();
            printSheets();
        }
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM098", e.Number, 0);
        if (OutDest.OpenMark == std::string(1, '\xff')) EndReport();
    }
    CloseFamilyFile();
}

void RunGroupReport(const std::string& request, const std::string&) {
    if (request != "PRINT") {
        SetProgram("QRKGRPR");
        frmQRKWRPgm.Load();
        LoadRptDef("FXGR");
        LoadRptDef("FFGR");
        LoadRptDef("BLGR");
        frmQRKWRPgm->RPSetup.Clear();
        for (const char* code : {"BLGR", "FFGR", "FXGR"})
            frmQRKWRPgm->RPSetup.AddItem(code);
        frmQRKWRPgm->RPSetup_Click();
        frmQRKWRPgm.Show();
        return;
    }
    resetFamilyStack(GrprBlocks);
    resetRun();
    ChartBaseId = 0;
    PrintGroupReports(ReportCode);
    ClearMsg();
}

} // namespace kv
