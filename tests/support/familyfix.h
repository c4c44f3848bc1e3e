// Persons and families for the fixture families of the tests, made through the store's own
// record and chain procedures, as the data-entry forms add them.
#pragma once

#include <string>

namespace kvtest {

struct NewPerson {
    std::string given, surname;
    int birthYear = 0, birthMD = 0;
    int father = 0, mother = 0;
    std::string sex = " ";
    int qualifier = 0; // the qualifier byte (link and date marks)
};

// Appends a person, writes it and links it into its parents' child chains; the family file
// open for writing. Returns its id.
int addPerson(const NewPerson& p);
// Allocates a family record of two partners (0 for none) married on the date, and links it
// into both partners' family chains; the family file open for writing. Returns the stored
// record number.
int addFamily(int partner1, int partner2, int year, int md = 601);

} // namespace kvtest
