// Selection test helpers.
#include "selfix.h"

#include "base/msghost.h"
#include "base/state.h"
#include "forms/selection.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/selectfile.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

namespace kvtest {

using namespace kv;

SelectSession::SelectSession() : Session(true) {
    loadShippedDefinitions();
    useDefaultSetup();
    makeFamilyFile(*this);
    OpenFamilyFile("WRITE");
    EXPECT_EQ(RetCode, -1);
    auto person = [](const char* given, const char* surname, const char* sex, int year, int md,
                     int father = 0, int mother = 0, int qualifier = 0) {
        NewPerson p;
        p.given = given;
        p.surname = surname;
        p.sex = sex;
        p.birthYear = year;
        p.birthMD = md;
        p.father = father;
        p.mother = mother;
        p.qualifier = qualifier;
        return addPerson(p);
    };
    person("Hans", "Meyer", "M", 1895, 510);
    person("Anna", "Meier", "F", 1898, 620);
    person("Karl", "Meyer", "M", 1925, 515, Hans, Anna);
    person("Lena", "Mayer", "F", 1927, 301);
    person("Otto", "Meyerhoff", "M", 1931, 630, Hans, Anna);
    person("Paul", "Smith", "M", 1935, 501);
    person("Rosa", "meyer", "F", 1938, 704);
    person("Emil", "Maier", "M", 1940, 615, Hans, 0, 1);
    person("Ida", "Schmidt", "F", 1960, 520, Karl, Lena);
    person("Fritz", "Meyer", "M", 1950, 502, Karl, Lena);
    addFamily(Hans, Anna, 1924, 601);
    addFamily(Karl, Lena, 1949, 701);
    addFamily(Fritz, Rosa, 1975, 801);
    EXPECT_EQ(NameHeader.Highest, SelPersons);
    CloseFamilyFile();
    setSelectLocator([this](const std::string&, const std::string&) {
        if (!choose) ReplyKey = 27;
        return choose;
    });
    msgs().log.clear();
}

SelectSession::~SelectSession() {
    setSelectLocator(nullptr);
}

std::string SelectSession::selectFile() const {
    return readFile(rtrim(FileNames[10]));
}

std::string selectFileBytes(const std::vector<int>& codes, int rules) {
    SelectHDR h;
    h.State = 2;
    h.StampYear = NameHeader.CreateYear;
    h.StampMonthDay = NameHeader.CreateMD;
    h.StampTime = NameHeader.CreateHM;
    h.RuleCount = rules;
    h.Persons = NameHeader.Highest;
    h.Lowest = 32767;
    for (size_t i = 0; i < codes.size(); ++i) {
        const int id = static_cast<int>(i) + 1, c = codes[i];
        if (c == 0) continue;
        if (c & 1)
            ++h.Primary;
        else if ((c & 3) == 2)
            ++h.Secondary;
        h.Lowest = std::min(h.Lowest, id);
        h.Highest = id;
    }
    h.Total = h.Primary + h.Secondary;
    std::string b = encodeSelectHDR(h);
    for (int r = 0; r < rules; ++r)
        b += encodeSelectRuleREC(SelectRuleREC{});
    for (int c : codes)
        b.push_back(static_cast<char>(c));
    return b;
}

std::vector<int> codes() {
    std::vector<int> out;
    for (int id = 1; id <= NameHeader.Highest && id < static_cast<int>(SelFlags.size()); ++id)
        out.push_back(SelFlags[static_cast<size_t>(id)]);
    return out;
}

void setCodes(const std::vector<int>& c) {
    SelFlags.assign(static_cast<size_t>(NameHeader.Highest) + 1, 0);
    for (size_t i = 0; i < c.size() && i + 1 < SelFlags.size(); ++i)
        SelFlags[i + 1] = c[i];
    recountSelection(NameHeader.Highest);
}

} // namespace kvtest
