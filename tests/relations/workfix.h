// Test helpers of the relationship work files: a session with the shipped messages, tables
// and file names loaded as start-up has them, a fixed clock, and a family file of the
// built-in setup made through INIT and filled through the store's own record procedures.
// The fixture family has a cousin marriage (pedigree collapse), adopted links above and
// below the base, and a great-grandchild reached by two lines of different depth.
#pragma once

#include "support/shipped.h"

#include "store/workrecords.h"

#include <string>
#include <vector>

namespace kvtest {

// Ids of the fixture family, in the order they are added.
enum Fixture : int {
    Adam = 1, // M
    Eve,      // F
    Bob,      // M 1900, of Adam and Eve
    Cara,     // F 1902, of Adam and Eve
    Tom,      // M
    Fay,      // F 1901, of Tom
    Hal,      // M
    Dan,      // M 1925, of Bob and Fay (adopted by Fay)
    Gina,     // F 1927, of Hal and Cara
    Ian,      // M 1950, of Dan and Gina: the base
    Max,      // M 1952, of Dan and Gina
    Kim,      // F
    Jack,     // M 1975, of Ian and Kim
    Lea,      // F 1977, of Ian and Kim
    Rex,      // M 1979, of Ian and Kim (adopted by both)
    Ned,      // M 2000, of Jack
    Sam,      // M 2005, of Rex
    Pia,      // F 2025, of Ned and Lea
    FixturePersons = Pia
};

class WorkSession : public Session {
  public:
    // Makes the family file of the built-in setup, fills it with the fixture family and
    // closes it again.
    WorkSession();
};

// Appends a person, links it into its parents' child chains and writes it.
int addPerson(const std::string& given, const std::string& sex, int birthYear, int father,
              int mother, int qualifier = 0);

// Order, lines and adoptions as the work-file header's option byte holds them.
int workOptions(int order, int ancLine = 0, int desLine = 0, bool adoptions = false);
// Puts the rules into WorkHeader and runs the build; returns RetCode.
int buildWork(int type, int base, int maxGL, int maxLevel, int options);

// The work file of a type (1 to 3) as it lies in the start folder.
std::string workBytes(Session& s, int type);
kv::WorkHDR headerOf(const std::string& b);
kv::AncestorREC ancestorAt(const std::string& b, int32_t pos);
kv::GenLevelREC levelAt(const std::string& b, int32_t pos);
kv::DescendantREC descendantAt(const std::string& b, int32_t pos);

// The ancestor part generation by generation, each entry as "id:ahnentafel:flags".
std::vector<std::vector<std::string>> ancestorPart(const std::string& b);
// The entries the store's walk visits from "BASE" over "WRKREC", each as "id@gen/level"
// ("-10@-1/1" is a repeat of person 10 on level 1 of a tree rooted at GL 1). Opens the
// work file of the type itself and closes all files after.
std::vector<std::string> walkEntries(int type);

} // namespace kvtest
