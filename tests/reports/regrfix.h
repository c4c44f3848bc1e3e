// Test helpers of the register report: a three-generation family with a man of two wives, an
// adopted son, addresses, a comment and records, and a family one line deep of 131
// generations, each made through the store's own record and chain procedures.
#pragma once

#include "support/relrfix.h"

namespace kvtest {

enum RegisterFixture : int {
    Olaf = 1, // M 1850-1920, married Anna 1874 and Mary 1893; a comment, a baptism
    Anna,     // F 1852-1890
    Mary,     // F 1860-1930
    Erik,     // M 1875-1950, of Olaf and Anna; two addresses, an occupation
    Karin,    // F 1878-1899, of Olaf and Anna
    Nils,     // M 1895, of Mary, adopted by Olaf; a military record
    Greta,    // F 1880-1955, Erik's wife
    Lars,     // M 1905, of Erik and Greta
    Sofia,    // F 1907, of Erik and Greta, married Per 1928
    Per       // M 1903
};

void makeRegisterFamily(Session& s);
// Gives the person an education record whose four fields all differ (UNIV, CHEMISTRY,
// PHYSICS, PHD).
void addEducation(int person);

// L0 (id 1) to L130 (id 131), each the only child of the one before.
constexpr int DeepLevels = 130;
void makeDeepFamily(Session& s);

} // namespace kvtest
