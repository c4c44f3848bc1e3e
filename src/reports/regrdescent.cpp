// The register's line of descent, walked up the work file from a person's entry to the
// ancestor that roots its tree (any depth: the pieces grow with the line), and the Roman
// numerals of birth orders and children lists.
#include "reports/regr.h"

#include "base/langtables.h"
#include "base/msg.h"
#include "base/state.h"
#include "output/labels.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "output/rptoptions.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "relations/relwords.h"
#include "reports/linetext.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"
#include "store/workfile.h"

#include <cctype>
#include <cstdlib>
#include <unordered_map>

namespace kv {

namespace {

// The mark of a link's qualifier bits: 1 adopted, 2 doubtful, 3 a blank.
std::string linkMark(int bits) {
    switch (bits & 3) {
    case 1:
        return "*";
    case 2:
        return "?";
    case 3:
        return " ";
    default:
        return "";
    }
}

// The first given name of the person in PersonBuf; empty when the field starts with a blank.
std::string firstName() {
    const std::string given = padTo(PersonBuf.Given, 30);
    if (given[0] == ' ') return "";
    return given.substr(0, given.find(' '));
}

// The steps up the work file already taken: by an entry's work-file position, the entry and
// its person's first name (with DescentNames). A line of descent is its entry's step and
// then the line of its parent, so each entry is read once however many lines pass it.
struct Step {
    DescendantREC entry;
    std::string name;
};
std::unordered_map<int32_t, Step> g_steps;

const Step& stepAt(int32_t position) {
    const auto known = g_steps.find(position);
    if (known != g_steps.end()) return known->second;
    int type = 0;
    int32_t at = position;
    WalkWorkFile("PTRREC", type, at);
    if (RetCode != -1) throw RunError(ErrBadRecordNumber);
    Step step{DescendantBuf, ""};
    if (DescentNames) {
        GetNameRec(std::abs(step.entry.PersonId));
        if (RetCode == -1) step.name = firstName();
    }
    return g_steps.emplace(position, std::move(step)).first->second;
}

void buildPieces() {
    DescentCount = 0;
    DescentPieces.assign(1, "");
    const int p = RegrBlocks.CurPerson;
    if (p <= 0 || p >= static_cast<int>(RegRelCode.size())) return;
    const RegisterRelation rel = RegRelCode[static_cast<size_t>(p)];
    if (!rel.InFile || (rel.Gen == 0 && rel.Level == 0 && !rel.Mark)) return;
    const int l = rel.Level;
    DescentPieces.assign(static_cast<size_t>(l) + 2, "");
    if (WorkHeader.HighGL > 0) {
        DescentCount = 1;
        DescentPieces[static_cast<size_t>(l) + 1] =
            "[" + ahnentafelText(AncestorBuf.Ahnentafel) + linkMark(AncestorBuf.Flags) + "]";
    }
    if (l > 0) {
        const bool dot = DescentRoman && (DescentRegNo || DescentNames);
        const bool space = DescentRegNo && DescentNames;
        DescendantREC entry = DescendantBuf;
        for (int i = 1; i <= l; ++i) {
            const std::string numeral = DescentRoman ? trim(ToRomanNumeral(entry.SiblingNo)) : "";
            const std::string mark = linkMark(entry.Flags);
            const Step& up = stepAt(entry.Parent);
            entry = up.entry;
            const int forebear = std::abs(entry.PersonId);
            const std::string number = DescentRegNo ? numText(registerNumber(forebear)) : "";
            DescentPieces[static_cast<size_t>(i)] =
                std::string(i == 1 ? "(" : ",") + mark + numeral + (dot ? "." : "") + number +
                (space ? " " : "") + up.name + (i == l ? ")" : "");
        }
        // As after the walk up the file: the entry read last.
        DescendantBuf = entry;
        DescentCount += l;
    }
}

void printPieces() {
    if (DescentCount <= 0) return;
    const int p = RegrBlocks.CurPerson;
    if (CurOptions.ShowRelation != 0) {
        const RegisterRelation rel = RegRelCode[static_cast<size_t>(p)];
        const std::string words = left(
            RelationshipText("M", PersonBuf.Sex, -rel.Gen, rel.Level - rel.Gen, RelationNames), 12);
        WrapBuf = padTo(rtrim(WrapBuf), static_cast<size_t>(std::max(CurPage.ContIndent - 1, 0))) +
                  labelText(64) + " " + (rel.Mark ? "*" : "") + rtrim(words) + "  " +
                  labelText(65) + DescentPieces[1];
    } else {
        WrapText();
        WrapBuf = " " + DescentPieces[1];
    }
    WrapText();
    for (int i = 2; i <= DescentCount && ReplyKey != 27; ++i) {
        WrapBuf = DescentPieces[static_cast<size_t>(i)];
        WrapText();
    }
    if (CurOptions.ShowRelation != 0) FlushLine();
}

} // namespace

void ForgetDescentSteps() {
    g_steps.clear();
}

void BuildDescentLine(const std::string& request) {
    const NameREC self = PersonBuf;
    try {
        if (request == "BUILD")
            buildPieces();
        else if (request == "PRINT")
            printPieces();
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM098", e.Number, 0);
        DescentCount = 0;
    }
    if (PersonBuf.Id != self.Id) PersonBuf = self;
}

std::string ToRomanNumeral(int n) {
    constexpr int RomanWidth = 9; // CLXXXVIII, the longest below 200
    if (n <= 0) return std::string(RomanWidth, ' ');
    static const struct {
        int value;
        const char* text;
    } steps[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                 {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                 {5, "V"},    {4, "IV"},   {1, "I"}};
    std::string out;
    for (const auto& s : steps)
        for (; n >= s.value; n -= s.value)
            out += s.text;
    if (!UpperRoman)
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return rightIn(out, RomanWidth);
}

} // namespace kv
