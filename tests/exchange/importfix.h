// Fixture of the GEDCOM import tests: shipped definitions, the built-in setup with its
// folders in the start folder, a new family file, and an import run through the GEDCOM
// program's entry as the utility form's Process button runs it.
#pragma once

#include "store/famrecords.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvtest {

class ImportFix : public ::testing::Test {
  protected:
    Session s{true};
    void SetUp() override;
    void newFamilyFile(bool longPlaces = false, bool longAddresses = false);
    // Writes the file into the start folder, picks it in the locator and runs the import;
    // replies answer the messages that want one, in order (GDCMM005 first).
    void import(const std::string& name, const std::string& bytes,
                const std::vector<std::string>& replies);
    // The records of the family file after the run.
    int highestPerson();
    kv::NameREC person(int id);
    kv::FamilyREC family(int stored);
    // The text of a comment chain.
    std::string comments(int head);
    // The places of a place chain: {first, second}.
    std::pair<std::string, std::string> places(int head);
    // Lines printed to the screen file of the log.
    std::string logText();
};

// The public files of other programs (../shared/gedcom), empty when missing.
std::string publicGedcomDir();

} // namespace kvtest
