// What stands inside a horizontal box chart's box: in compact mode the node's code, in full
// mode the name, the vital dates and places, a section for each marriage shown, and for a
// person drawn before a reference back to the earlier box.
#include "charts/hbox.h"

#include "base/langtables.h"
#include "base/nametext.h"
#include "base/state.h"
#include "output/labels.h"
#include "platform/text.h"
#include "reports/reportblocks.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"
#include "store/texthelp.h"

#include <algorithm>
#include <set>

namespace kv {

namespace {

// Label slots of the items.
enum : int {
    LBirth = 1,
    LBirthPlace = 2,
    LSpouse = 3,
    LMarriage = 4,
    LMarriagePlace = 5,
    LDeath = 6,
    LDeathPlace = 7,
    LEnd = 9,
    LEndPlace = 10
};

std::string label(int slot) {
    const bool date = slot == LBirth || slot == LMarriage || slot == LDeath || slot == LEnd;
    return rtrim(left(labelText(slot), date ? 14 : slot == LSpouse ? 2 : 3));
}

// A label and its value: the value directly after a label ending in ".", else after a blank.
std::string item(int slot, const std::string& value) {
    if (value.empty()) return "";
    const std::string l = label(slot);
    if (l.empty()) return value;
    return l + (l.back() == '.' ? "" : " ") + value;
}

bool readPerson(int id) {
    if (id <= 0 || id > NameHeader.Highest) return false;
    GetNameRec(id);
    return RetCode == -1;
}

// The name of PersonBuf as the box shows it: the whole name, or with SPLT its first part.
std::string nameText(const HBoxContents& s) {
    if (!s.split) return trim(FormatName(0));
    if (s.surnameFirst) {
        const std::string sn = rtrim(PersonBuf.Surname);
        return s.upper ? rtrim(TranslateName(sn)) : sn;
    }
    return trim(PersonBuf.Given);
}

// With SPLT the name's second line.
std::string secondNameText(const HBoxContents& s) {
    if (s.surnameFirst) return trim(PersonBuf.Given);
    const std::string sn = rtrim(PersonBuf.Surname);
    return s.upper ? rtrim(TranslateName(sn)) : sn;
}

std::string backReference(const HBoxContents& s, const HBoxSeen& at) {
    if (s.compact && s.w < 7) return "<->";
    std::string r = "<" + s.sameAs + " ";
    if (s.paged) r += numText(at.page) + "-";
    return r + numText(at.line) + ":" + numText(at.column) + ">";
}

// The prefix of node n's name line; PersonBuf holds the node's person when it has one.
std::string prefix(const HBoxContents& s, const HBoxTree& t, int n, bool known) {
    if (n == 1) return "";
    const HBoxNode& d = t.nodes[static_cast<size_t>(n)];
    std::string p;
    if (s.kind == 1) {
        if (s.alin) {
            p = trim(ahnentafelText(d.ahnen));
        } else if (s.pcod) {
            const size_t slot = (d.flags & 3) == 2 ? 4 : 3;
            const std::string word =
                slot < RelationNames.size() ? rtrim(mid(RelationNames[slot], 3)) : "";
            p = (s.compact ? " " : "") + left(word, 1);
        }
        if (d.flags & 0x400)
            p += "*";
        else if (d.flags & 0x800)
            p += "?";
    } else {
        if (s.chnm) p = left(numText(d.flags & 0xFF), 3);
        if (known) {
            const int parentPerson = t.nodes[static_cast<size_t>(d.parent)].person;
            const std::string mark =
                rtrim(QualifierMark(PersonBuf.Father == parentPerson ? "FID" : "MID"));
            p += mark;
        }
    }
    if (!s.compact && (s.chnm || s.pcod) && !p.empty() && !(s.kind == 1 && s.alin)) p += ".";
    return p;
}

// Joins items onto lines: after the item at i, the first non-empty one of its followers
// continues the line when it fits, and may be followed in turn.
void joinItems(const HBoxContents& s, const std::vector<std::string>& items,
               const std::vector<std::vector<int>>& followers, std::vector<HBoxLine>& out) {
    std::vector<bool> used(items.size(), false);
    for (size_t i = 0; i < items.size(); ++i) {
        if (used[i] || items[i].empty()) continue;
        used[i] = true;
        std::string line = items[i];
        size_t at = i;
        while (s.combine) {
            int next = -1;
            for (int f : followers[at])
                if (!used[static_cast<size_t>(f)] && !items[static_cast<size_t>(f)].empty()) {
                    next = f;
                    break;
                }
            if (next < 0) break;
            const std::string& more = items[static_cast<size_t>(next)];
            if (static_cast<int>(line.size() + 1 + more.size()) > s.w) break;
            line += " " + more;
            used[static_cast<size_t>(next)] = true;
            at = static_cast<size_t>(next);
        }
        out.push_back({line, false});
    }
}

struct Vitals {
    std::string birth, birthPlace, death, deathPlace;
};

Vitals vitalsOf(const HBoxContents& s) {
    Vitals v;
    std::string bd(12, ' '), bp(41, ' '), dd(12, ' '), dp(41, ' '), age;
    GetVitals(bd, bp, dd, dp, age);
    if (s.dates) {
        v.birth = left(trim(bd), 12);
        v.death = left(trim(dd), 12);
    }
    if (s.places) {
        v.birthPlace = trim(BirthPlace);
        v.deathPlace = trim(DeathPlace);
    }
    return v;
}

// The person lines after the name: birth date, birth place, death date, death place.
void personItems(const HBoxContents& s, const Vitals& v, std::vector<HBoxLine>& out) {
    const std::vector<std::string> items = {item(LBirth, v.birth), item(LBirthPlace, v.birthPlace),
                                            item(LDeath, v.death), item(LDeathPlace, v.deathPlace)};
    std::vector<std::vector<int>> followers = {{1, 2, 3}, {}, {3}, {}};
    if (s.combineAfterPlace) followers[1] = {2, 3};
    joinItems(s, items, followers, out);
}

void nameLines(const HBoxContents& s, const std::string& lead, std::vector<HBoxLine>& out) {
    out.push_back({lead + nameText(s), false});
    if (s.split) {
        const std::string second = secondNameText(s);
        if (!second.empty()) out.push_back({second, false});
    }
}

// The spouse sections of PersonBuf's person.
void spouseSections(HBoxContents& s, int person, std::vector<HBoxLine>& out,
                    std::vector<HBoxRef>& refs) {
    if (s.married == 0) return;
    int family = PersonBuf.FirstFamily;
    std::set<int> visited;
    while (family > 0 && visited.insert(family).second) {
        GetMiscRec(family);
        if (RetCode != -1) break;
        const FamilyREC f = FamilyBuf;
        const bool first = f.Partner1 == person;
        const int spouse = first ? f.Partner2 : f.Partner1;
        const int next = first ? f.Partner1Next : f.Partner2Next;
        std::string marriage, end;
        if (s.places) familyPlaces(marriage, end);

        out.push_back({"", true});
        const std::string l = label(LSpouse);
        const std::string lead = l.empty() ? "" : l + (l.back() == '.' ? "" : " ");
        const bool known = readPerson(spouse);
        bool drawnBefore = false;
        Vitals v;
        if (!known) {
            out.push_back({lead + s.unknown, false});
        } else {
            std::string id;
            if (s.ids) id = "(" + numText(spouse) + ") ";
            nameLines(s, lead + id, out);
            refs.push_back({spouse, 3});
            const size_t p = static_cast<size_t>(spouse);
            drawnBefore = p < s.seen.size() && s.seen[p].page > 0;
            if (drawnBefore)
                out.push_back({backReference(s, s.seen[p]), false});
            else
                v = vitalsOf(s);
        }
        if (!drawnBefore) {
            const std::vector<std::string> items = {item(LBirth, v.birth),
                                                    item(LBirthPlace, v.birthPlace)};
            joinItems(s, items, {{1}, {}}, out);
        }
        const std::string date = s.dates && (f.MarrYear || f.MarrMD)
                                     ? left(trim(DateMonthText(f.MarrMD, f.MarrYear, 0)), 12)
                                     : "";
        joinItems(s, {item(LMarriage, date), item(LMarriagePlace, trim(marriage))}, {{1}, {}}, out);
        if (s.endDates) {
            const std::string endDate =
                f.EndYear || f.EndMD ? left(trim(DateMonthText(f.EndMD, f.EndYear, 0)), 12) : "";
            joinItems(s, {item(LEnd, endDate), item(LEndPlace, trim(end))}, {{1}, {}}, out);
        }
        if (!drawnBefore)
            joinItems(s, {item(LDeath, v.death), item(LDeathPlace, v.deathPlace)}, {{1}, {}}, out);
        if (s.married == 1 || next == family) break;
        family = next;
    }
}

} // namespace

std::vector<HBoxLine> hboxLines(HBoxContents& s, const HBoxTree& t, int n, const HBoxSeen& here,
                                std::vector<HBoxRef>& refs) {
    std::vector<HBoxLine> out;
    const HBoxNode& d = t.nodes[static_cast<size_t>(n)];
    const int person = d.person;
    const bool known = readPerson(person);
    const NameREC me = known ? PersonBuf : NameREC{};
    const std::string pre = prefix(s, t, n, known);
    const size_t p = static_cast<size_t>(std::max(person, 0));
    const bool drawnBefore = known && p < s.seen.size() && s.seen[p].page > 0;
    const HBoxSeen before = drawnBefore ? s.seen[p] : HBoxSeen{};
    if (known && p < s.seen.size()) s.seen[p] = here;
    if (known) refs.push_back({person, 1});

    if (s.compact) {
        std::string code = pre;
        if (s.kind == 3 && known) {
            const std::string g = genderEntry();
            code += g.size() > 1 ? g.substr(1, 1) : "";
        }
        out.push_back({code, false});
        if (drawnBefore) out.push_back({backReference(s, before), false});
        return out;
    }

    const std::string lead = pre.empty() || pre.back() == '.' ? pre : pre + " ";
    if (!known) {
        out.push_back({lead + "(" + s.unknown + ")", false});
        return out;
    }
    std::string id;
    if (s.ids) {
        id = "(" + numText(person);
        const int parentPerson = d.parent > 0 ? t.nodes[static_cast<size_t>(d.parent)].person : 0;
        if (s.kind != 1 && s.married != 0 && parentPerson > 0) {
            const bool viaFather = me.Father == parentPerson;
            const int other = viaFather ? me.Mother : me.Father;
            if (other > 0)
                id += ":" + numText(other) + rtrim(QualifierMark(viaFather ? "MID" : "FID"));
        }
        id += ") ";
    }
    nameLines(s, lead + id, out);
    if (drawnBefore)
        out.push_back({backReference(s, before), false});
    else
        personItems(s, vitalsOf(s), out);
    PersonBuf = me;
    spouseSections(s, person, out, refs);
    return out;
}

} // namespace kv
