// Persons and families for the fixture families of the tests, made through the store's own
// record and chain procedures, as the data-entry forms add them.
#pragma once

#include <string>

namespace kvtest {

class Session;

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

// Makes an empty family file of the current setup (short places and addresses) and leaves it
// open for writing.
void newFamilyFile(Session& s);

// A person born on 12 May of the year, linked to its parents (0 for none); the family file
// open for writing. Returns its id.
int addBorn(const std::string& given, const std::string& surname, const std::string& sex, int year,
            int father, int mother, int qualifier = 0);

} // namespace kvtest
