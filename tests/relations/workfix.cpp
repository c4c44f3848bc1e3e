// Work file test helpers.
#include "workfix.h"

#include "support/familyfix.h"

#include "base/initfile.h"
#include "base/msghost.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/files.h"
#include "platform/text.h"
#include "relations/workbuild.h"
#include "store/chains.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/setupstore.h"
#include "store/stampclock.h"
#include "store/workfile.h"

#include <gtest/gtest.h>

namespace kvtest {

using namespace kv;

WorkSession::WorkSession() : Session(true) {
    loadShippedDefinitions();
    useDefaultSetup();
    makeFamilyFile(*this);
    OpenFamilyFile("WRITE");
    EXPECT_EQ(RetCode, -1);

    const int adopted = 1, adoptedByMother = 4;
    addPerson("Adam", "M", 0, 0, 0);
    addPerson("Eve", "F", 0, 0, 0);
    addPerson("Bob", "M", 1900, Adam, Eve);
    addPerson("Cara", "F", 1902, Adam, Eve);
    addPerson("Tom", "M", 0, 0, 0);
    addPerson("Fay", "F", 1901, Tom, 0);
    addPerson("Hal", "M", 0, 0, 0);
    addPerson("Dan", "M", 1925, Bob, Fay, adoptedByMother);
    addPerson("Gina", "F", 1927, Hal, Cara);
    addPerson("Ian", "M", 1950, Dan, Gina);
    addPerson("Max", "M", 1952, Dan, Gina);
    addPerson("Kim", "F", 0, 0, 0);
    addPerson("Jack", "M", 1975, Ian, Kim);
    addPerson("Lea", "F", 1977, Ian, Kim);
    addPerson("Rex", "M", 1979, Ian, Kim, adopted | adoptedByMother);
    addPerson("Ned", "M", 2000, Jack, 0);
    addPerson("Sam", "M", 2005, Rex, 0);
    addPerson("Pia", "F", 2025, Ned, Lea);
    EXPECT_EQ(NameHeader.Highest, FixturePersons);
    CloseFamilyFile();
    msgs().log.clear();
}

int addPerson(const std::string& given, const std::string& sex, int birthYear, int father,
              int mother, int qualifier) {
    NewPerson p;
    p.given = given;
    p.surname = "Fixture";
    p.sex = sex;
    p.birthYear = birthYear;
    p.birthMD = birthYear ? 101 : 0;
    p.father = father;
    p.mother = mother;
    p.qualifier = qualifier;
    return kvtest::addPerson(p);
}

int workOptions(int order, int ancLine, int desLine, bool adoptions) {
    return order + 4 * ancLine + 16 * desLine + (adoptions ? 64 : 0);
}

int buildWork(int type, int base, int maxGL, int maxLevel, int options) {
    WorkHeader.MaxGL = maxGL;
    WorkHeader.MaxLevel = maxLevel;
    WorkHeader.Options = options;
    RWRKBuild(type, base, 0, 0);
    return RetCode;
}

std::string workBytes(Session& s, int type) {
    return s.readFile(rtrim(FileNames[static_cast<size_t>(type + 4)]));
}

WorkHDR headerOf(const std::string& b) {
    return decodeWorkHDR(b.substr(0, WorkHdrLen));
}

AncestorREC ancestorAt(const std::string& b, int32_t pos) {
    return decodeAncestorREC(b.substr(static_cast<size_t>(pos), AncestorRecLen));
}

GenLevelREC levelAt(const std::string& b, int32_t pos) {
    return decodeGenLevelREC(b.substr(static_cast<size_t>(pos), GenLevelRecLen));
}

DescendantREC descendantAt(const std::string& b, int32_t pos) {
    return decodeDescendantREC(b.substr(static_cast<size_t>(pos), DescendantRecLen));
}

std::vector<std::vector<std::string>> ancestorPart(const std::string& b) {
    std::vector<std::vector<std::string>> out;
    for (int32_t at = FirstGenRecPos; at != 0 && out.size() < 60;) {
        GenLevelREC g = levelAt(b, at);
        std::vector<std::string> gen;
        for (int i = 0; i < g.Count; ++i) {
            AncestorREC a = ancestorAt(b, g.Entry + AncestorRecLen * i);
            gen.push_back(numText(a.PersonId) + ":" +
                          numText(static_cast<long long>(a.Ahnentafel)) + ":" + numText(a.Flags));
        }
        out.push_back(gen);
        at = g.Next;
    }
    return out;
}

std::vector<std::string> walkEntries(int type) {
    std::vector<std::string> out;
    OpenFamilyFile("READ");
    OpenWorkFile("READ", type);
    EXPECT_EQ(RetCode, -1) << "the work file did not open";
    if (RetCode == -1) {
        int t = 0;
        int32_t pos = 0;
        WalkWorkFile("BASE", t, pos);
        while (t >= 1 && t <= 8 && out.size() < 200) {
            out.push_back(numText(DescendantBuf.PersonId) + "@" + numText(EntryLevelBuf.Gen) + "/" +
                          numText(EntryLevelBuf.Level));
            WalkWorkFile("WRKREC", t, pos);
        }
        EXPECT_EQ(t, 0) << "the walk did not end cleanly";
    }
    CloseFamilyFile();
    return out;
}

} // namespace kvtest
