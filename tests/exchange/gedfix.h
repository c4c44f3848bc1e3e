// The GEDCOM export's test family, made through the store's own record and chain
// procedures: a married couple with a divorce, three children of whom one is not selected,
// notes, an address, an event, education and occupation records, places, date marks and an
// adoptive father; and a couple without a family record with one child. Accented names
// (Müller, René, Straßer) are Windows-1252, as the family file holds them.
#pragma once

#include "support/session.h"

#include <string>
#include <vector>

namespace kvtest {

enum GedPerson : int {
    John = 1, // M, b. 5 Mar 1950 09:30 Boston (marked ?), d. 2010 Salem; note, address, ...
    Mary,     // F, b. 1952 Bremen
    Ann,      // F, b. 12 Jul 1975, of John and Mary; John marked as adoptive father (*)
    Bob,      // M, b. 1977, of John and Mary
    Eve,      // F, b. 1979, of John and Mary: not selected
    Rene,     // M, b. 1920
    Dora,     // F, b. 1922
    Gus,      // M, b. 1945, of Rene and Dora, who have no family record
};

class ExportSession : public Session {
  public:
    // longAddresses: the family file holds long address records (with country).
    explicit ExportSession(bool longAddresses = false);
    ~ExportSession();
    // Selects every person but Eve.
    void selectAllButEve();
    // Runs the export from the utility form's Process button with the answers of a new
    // user: order, tag column, mixed case, the header dialog and the file locator (name
    // without its extension, as it is typed).
    // later: the replies after the file is chosen (the end message by default).
    void exportAs(int column, const std::string& order = "1", bool mixedCase = false,
                  const std::string& fileName = "FAMILY",
                  const std::vector<std::string>& later = {"\r"});
    // Lines of a GEDCOM file without their CR LF.
    std::vector<std::string> lines(const std::string& name) const;
};

// Runs the export of the current selection from the utility form's Process button, as
// ExportSession::exportAs does.
void runExport(Session& s, int column, const std::string& order = "1", bool mixedCase = false,
               const std::string& fileName = "FAMILY",
               const std::vector<std::string>& later = {"\r"});

// A chain of comment records of one owner holding a typed text as the comments form stores
// it; returns its head (the family file open for writing).
int addCommentText(int ownerKind, int owner, const std::string& typed);

// Adds a family record of two partners married 1 June of the year into their chains (the
// family file opened and closed here).
void addMarriage(int partner1, int partner2, int year);

// What the independent GEDCOM reader (tests/exchange/fixtures/gedcom-peer.pl) read from a
// file; empty when the reader is not installed.
std::vector<std::string> peerRead(const std::string& nativePath);
bool peerInstalled();

// The text of an expected file under tests/exchange/fixtures.
std::string exchangeFixture(const std::string& name);

} // namespace kvtest
