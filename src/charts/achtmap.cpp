// The ancestor map (setup AMAP): every ancestor of the base person as one indented tree,
// each father's branch above and each mother's branch below the person.
#include "charts/acht.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reffile.h"
#include "output/reportout.h"
#include "output/rptoptions.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reports/reportblocks.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <cmath>
#include <cstdlib>

namespace kv {

namespace {

constexpr int MapLineLen = 255;
constexpr int MaxMapGenerations = 53;

struct MapRun {
    bool alin = false, prid = false, pdte = false, pplc = false, blkl = false;
    int ndln = 1, minm = 35, G = 0;
    std::string tSameAs, tAtAge;
    std::string line = space(MapLineLen); // carries the open branches' vertical lines
};
// The map being printed.
MapRun CurMap;

void put(int col, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t at = static_cast<size_t>(col - 1) + i;
        if (col < 1 || at >= CurMap.line.size()) break;
        CurMap.line[at] = text[i];
    }
}
void blankFrom(int col) {
    if (col >= 1 && col <= MapLineLen)
        CurMap.line.replace(static_cast<size_t>(col - 1), std::string::npos,
                            space(static_cast<size_t>(MapLineLen - col + 1)));
}
int gapFrom(int col) {
    const size_t p = CurMap.line.find("  ", static_cast<size_t>(std::max(col, 1) - 1));
    return p == std::string::npos ? MapLineLen + 1 : static_cast<int>(p) + 1;
}

bool escaped() {
    return ReplyKey == 27;
}

void printText(const std::string& text) {
    if (escaped()) return;
    const size_t width = std::max<size_t>(LineBuf.size(), 1);
    LineBuf = padTo(left(text, static_cast<long>(width)), width);
    FlushLine();
}

// Label text followed by a value: one blank between unless the label ends in ".".
std::string labelled(const std::string& label, const std::string& value) {
    const std::string l = rtrim(label);
    return l + (!l.empty() && l.back() == '.' ? "" : " ") + value;
}

// The birth or death part of a person's details: ", label date, place".
std::string vitalPart(int slot, const std::string& date, const std::string& place) {
    std::string t;
    const bool dated = CurMap.pdte && !trim(date).empty();
    if (dated) t = "," + labelled(" " + ltrim(labelText(slot)), trim(date));
    if (CurMap.pplc && !place.empty() && place[0] != ' ') {
        if (dated)
            t += ", " + rtrim(place);
        else
            t += "," + labelled(" " + ltrim(labelText(slot)), rtrim(place));
    }
    return t;
}

// After a printed line: the open vertical lines that run on.
void afterLine(int s, bool father, bool repeat, bool hasMother) {
    blankFrom(s);
    if (father) put(s, std::string(1, chartLine(3)));
    if ((CurMap.ndln > 1 || CurMap.blkl) && !repeat && hasMother)
        put(s + 3, std::string(1, chartLine(3)));
}

void drawPerson(int32_t pos, int depth, const AncestorREC& e, bool hasFather, bool hasMother) {
    const int s = 3 * depth + 1;
    const bool repeat = e.PersonId < 0;
    const bool mother = (e.Flags & 32) != 0 || ((e.Flags & 48) == 0 && AhnenIsOdd(e.Ahnentafel));
    const bool father = depth > 0 && !mother;
    blankFrom(s);
    if (depth > 0) put(s, std::string(1, mother ? chartLine(5) : chartLine(4)));
    put(s + 1, std::string(2, chartLine(1)));
    put(s + 3, std::string(1, hasFather || hasMother ? chartLine(2) : chartLine(1)));
    if (CurMap.alin) put(s + 4, AhnenToStr(e.Ahnentafel));
    const int q = gapFrom(s);
    const int qual = e.Flags & 3;
    if (qual == 1) put(q, "*");
    if (qual == 2) put(q, "?");
    const int id = std::abs(e.PersonId);
    PersonBuf = NameREC{};
    bool known = false;
    if (id > 0) {
        GetNameRec(id);
        known = RetCode == -1 && PersonBuf.Id == id;
        if (!known) PersonBuf = NameREC{};
    }
    std::string name = CurMap.prid ? "(" + numText(RecNoToLong(id)) + ")" : "";
    if (known) name += rtrim(FormatName(0));
    if (repeat) {
        double prev = 0;
        if (e.PrevOccur != 0 && readWorkEntry(e.PrevOccur)) prev = AncestorBuf.Ahnentafel;
        readWorkEntry(pos);
        name += " (" + CurMap.tSameAs;
        const size_t g = (name + "  ").find("  ", name.size() - CurMap.tSameAs.size());
        name = name.substr(0, std::min(g, name.size())) + AhnenToStr(prev) + ")";
    }
    put(q + 1, name);
    if (CurOptions.RefsOn != 0 && id > 0) {
        RefEntryBuf.Info1 = depth;
        CurPage.RefPerson = id;
        QueueReference();
    }
    std::string birth, death;
    if (!repeat && known && (CurMap.pdte || CurMap.pplc)) {
        std::string bd = space(12), bp = space(41), dd = space(12), dp = space(41), age = space(3);
        GetVitals(bd, bp, dd, dp, age);
        birth = vitalPart(5, bd, bp);
        death = vitalPart(11, dd, dp);
        if (CurOptions.AgeMode > 0 && !death.empty() && trim(age) != "" && age != " ??")
            death += " " + CurMap.tAtAge + " " + ltrim(age);
    }
    const int nameEnd = static_cast<int>(rtrim(CurMap.line).size()) + 1;
    const auto detailLine = [&](const std::string& part) {
        if (part.empty()) return;
        put(q, " " + part.substr(1));
        printText(CurMap.line);
        afterLine(s, father, repeat, hasMother);
    };
    if (repeat || CurMap.ndln == 1) {
        put(nameEnd, birth + death);
        printText(CurMap.line);
        afterLine(s, father, repeat, hasMother);
    } else {
        printText(CurMap.line);
        afterLine(s, father, repeat, hasMother);
        if (CurMap.ndln == 2)
            detailLine(birth + death);
        else {
            detailLine(birth);
            detailLine(death);
        }
    }
    if (CurMap.blkl && !escaped()) printText(CurMap.line);
}

// In order: the father's branch, the person, the mother's branch.
void drawBranch(int32_t pos, int depth) {
    if (escaped() || !readWorkEntry(pos)) return;
    const AncestorREC e = AncestorBuf;
    const int gen = WalkLevelBuf.Gen;
    ParentEntries p;
    if (e.PersonId > 0 && depth < CurMap.G) {
        const int id = e.PersonId;
        int motherId = 0;
        GetNameRec(id);
        if (RetCode == -1 && PersonBuf.Id == id) motherId = PersonBuf.Mother;
        p = parentEntriesOf(pos, e, gen, motherId);
    }
    if (p.father != 0) drawBranch(p.father, depth + 1);
    if (escaped()) return;
    drawPerson(pos, depth, e, p.father != 0, p.mother != 0);
    if (p.mother != 0 && !escaped()) {
        put(3 * depth + 4, std::string(1, chartLine(3)));
        drawBranch(p.mother, depth + 1);
    }
}

void LoadMapLabels() {
    RetCode = 0;
    CurPage.LabelCount = 0;
    CurMap.alin = rptOption("ALIN") == 1;
    CurMap.minm = rptOption("MINM");
    if (CurMap.minm == 0) CurMap.minm = 35;
    CurMap.ndln = std::clamp(rptOption("NDLN"), 1, 3);
    FillChartLabels(0);
}

} // namespace

void PrintAncestorMap() {
    CurMap = MapRun{};
    if (CurOptions.RefsOn != 0) {
        CurPage.LastPage = 0;
        CurPage.LastLine = 0;
        RefText.clear();
        CurPage.RefKind = 1;
    }
    BeginReport("AMAP");
    if (RetCode != -1) {
        CloseFamilyFile();
        return;
    }
    CurMap.alin = rptOption("ALIN") == 1;
    CurMap.prid = rptOption("PRID") == 1;
    CurMap.pdte = rptOption("PDTE") == 1;
    CurMap.pplc = rptOption("PPLC") == 1;
    CurMap.blkl = rptOption("BLKL") == 1;
    CurMap.tSameAs = namedText("SAMEAS");
    CurMap.tAtAge = namedText("ATAGE");
    OpenFamilyFile("READ");
    if (RetCode != -1) return CloseFamilyFile();
    OpenWorkFile("READ", 1);
    if (RetCode != -1) return CloseFamilyFile();
    WorkHeader.HighLevel = 0;
    CurMap.G = WorkHeader.HighGL;
    if (CurMap.G > MaxMapGenerations) {
        MsgValues.Nvar1 = CurMap.G;
        ShowMsg("ACHTM007");
        if (ReplyKey == 27 || LastReply == answerKey(2)) return CloseFamilyFile();
        CurMap.G = MaxMapGenerations;
    }
    // The labels (part A of every slot) and the width the map needs.
    const int textWidth = CurPage.TextWidth;
    LoadMapLabels();
    int W = 3 * CurMap.G + 3;
    if (CurMap.alin) W += static_cast<int>(AhnenToStr(std::ldexp(1.0, CurMap.G)).size());
    if (CurMap.ndln == 3)
        W += 50;
    else if (CurMap.ndln == 2)
        W += 75;
    else
        W += CurMap.minm + static_cast<int>(labelText(5).size() + labelText(11).size()) + 50;
    W -= 1;
    const int margins = CurPage.InsideChars + CurPage.OutsideChars;
    int U = textWidth != 0 ? textWidth : OutDest.PageChars - margins;
    if (U < W) {
        MsgValues.Nvar1 = U + margins;
        MsgValues.Nvar2 = W + margins;
        ShowMsg("XXXXM009");
        if (LastReply == answerKey(1)) U = W;
    }
    CurPage.TextWidth = U;
    RetCode = -1;
    OpenReportOutput();
    if (RetCode != -1 || ReplyKey == 27) {
        closeAll();
        return CloseFamilyFile();
    }
    for (int passes = 0; passes < 1000; ++passes) {
        int type = 0;
        int32_t pos = 0;
        WalkWorkFile("BASE", type, pos);
        if (type != 1) {
            // The output is open: end it as a cancelled report before the files close.
            ReplyKey = 27;
            EndReport();
            break;
        }
        MsgValues.Subject = fixed(rtrim(FormatName(1)), 52);
        ReplyKey = 0;
        CurMap.line = space(MapLineLen);
        drawBranch(BaseEntryPos, 0);
        EndReport();
        if (OutDest.NextPass != -1) break;
        CurOptions.RefsOn = 0;
    }
    CloseFamilyFile();
}

} // namespace kv
