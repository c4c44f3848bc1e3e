// Test helpers of the relationship reports: a session with the shipped messages, tables and
// report setups, a fixed clock, a printer measured on the headless printer, output to a text
// file, and a small family with a cousin marriage (so that the grandparents repeat) made
// through the store's own record and chain procedures.
#pragma once

#include "support/familyfix.h"
#include "support/reportfix.h"
#include "support/session.h"
#include "support/shipped.h"

#include <string>
#include <vector>

namespace kvtest {

enum Fixture : int {
    Al = 1, // M 1850-1920
    Bea,    // F 1855-1930
    Carl,   // M 1880-1950, of Al and Bea
    Cleo,   // F 1883-1960, of Al and Bea
    Dora,   // F 1882
    Hank,   // M 1878-1940
    Ed,     // M 1910-1975, of Carl and Dora
    Fern,   // F 1912-1990, of Hank and Cleo
    Gus     // M 1940, of Ed and Fern: the base
};

// Adds a person (born 12 May and dead 3 November of the years given, 0 none) into the
// parents' child chains; the family open for writing. Returns the person id.
int addPerson(const std::string& given, const std::string& sex, int born, int died, int father,
              int mother, const std::string& surname = "Lind");

// Makes the family file of the current setup and fills it with the fixture family.
void makeFixtureFamily(Session& s);

class ReportSession : public Session {
  public:
    // The family file made by family (the fixture family unless told otherwise).
    explicit ReportSession(void (*family)(Session&) = makeFixtureFamily);
    ~ReportSession();
    // Paper of chars by lines; a printer or the text file OUT.TXT as destination.
    void usePaper(int chars, int lines);
    void toTextFile();
    void toPrinter();
    // Builds the work file of the type (1 ancestors, 2 descendants, 3 relatives) of a base, in
    // generation (1) or family (2) order (64 added: adopted links are followed), down to the
    // deepest level.
    void buildWork(int type, int base, int order = 1, int deepest = 20);
    // Answers the time-line dialog with the years.
    void timeLine(int first, int last);
    // Answers the decades dialog with the first year and the count (texts as typed).
    void decades(const std::string& first, const std::string& count);
    // Builds the name index on the fields (field, position) with the id last, in the index
    // options (name and date forms).
    void buildIndex(const std::vector<std::pair<int, int>>& fields, int options);
    std::string out() const { return readFile("OUT.TXT"); }
};

// The text of an expected file under tests/reports/fixtures.
std::string fixtureText(const std::string& name);
// Compares a report with its expected file line by line; a missing expected file fails and
// leaves the report in /tmp/kv-reports-NAME for review.
void expectFile(const std::string& actual, const std::string& name);

} // namespace kvtest
