// Fixture of the GEDCOM import tests: shipped definitions, the built-in setup with its
// folders in the start folder, a new family file, an import run through the GEDCOM
// program's entry as the utility form's Process button runs it, and readers of what it
// wrote.
#pragma once

#include "store/famrecords.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kvtest {

// A new, empty family file of the current setup (an old one is deleted first).
void freshFamilyFile(Session& s, bool longPlaces = false, bool longAddresses = false);
// Writes the file into the start folder (unless bytes is empty), picks it in the locator
// and runs the import; replies answer the messages that want one, in order (GDCMM005
// first, or GDCMM020 when the family file holds persons).
void runImport(Session& s, const std::string& name, const std::string& bytes,
               const std::vector<std::string>& replies);
// Every person of the family file as a text of its data and links, by "given surname":
// dates, marks, places, parents, children in chain order, families, notes, events, records
// and addresses; references to persons by their names.
std::map<std::string, std::string> familyDump();
// The same texts in person id order, with each person's "given surname".
std::vector<std::pair<std::string, std::string>> personDumps();
// Checks that every parent link is matched by the parent's child chain and every chain
// ends; returns the faults found.
std::vector<std::string> linkFaults();
// Runs the pointer check without repair over every person, from the utility form as a user
// does; the error lines of its report (empty when it finds nothing).
std::vector<std::string> pointerFindings(Session& s);

class ImportFix : public ::testing::Test {
  protected:
    Session s{true};
    void SetUp() override;
    void newFamilyFile(bool longPlaces = false, bool longAddresses = false) {
        freshFamilyFile(s, longPlaces, longAddresses);
    }
    void import(const std::string& name, const std::string& bytes,
                const std::vector<std::string>& replies) {
        runImport(s, name, bytes, replies);
    }
    // The records of the family file after the run.
    int highestPerson();
    kv::NameREC person(int id);
    kv::FamilyREC family(int stored);
    // The text of a comment chain.
    std::string comments(int head);
    // The places of a place chain: {first, second}.
    std::pair<std::string, std::string> places(int head);
    // The screen file of the log.
    std::string logText();
};

// Start-up's loads of the import tests (shipped definitions, report setups, printers, the
// built-in setup) with the folders in the start folder.

// The public files of other programs (../shared/gedcom), empty when missing.
std::string publicGedcomDir();
// Every GEDCOM file of that folder, sorted, and the bytes of one.
std::vector<std::string> publicGedcomFiles();
std::string fileBytes(const std::string& path);

// What a public file holds, from its bytes (UTF-16 read as its low bytes): its persons (the
// distinct INDI cross-references) and the replies its import wants (tag column 1, the yes
// to a missing header, the header, a missing trailer, and the end).
struct PublicFile {
    size_t persons = 0;
    std::vector<std::string> replies;
};
PublicFile publicFileFacts(const std::string& bytes);

} // namespace kvtest
