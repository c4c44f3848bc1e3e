// Test helpers of the family file store: a session with the shipped messages, tables and
// file names loaded as start-up has them, a fixed stamp clock, the current setup in the
// start folder, and small readers of raw little-endian fields.
#pragma once

#include "support/shipped.h"

#include <string>

namespace kvtest {

class StoreSession : public Session {
  public:
    StoreSession();
    // Makes the built-in setup current: datasets in the start folder, named by section FILES
    // (KINVAULT.NAM, .ADR, .OTH).
    void useDefaultSetup();
    // Creates a family file through INIT, answering its questions; leaves it closed.
    void makeFamily(bool longPlaces = false, bool longAddresses = false);
};

// Moves the stamp clock one minute on, so that a new set's stamp differs from the old one's.
void setStampLater();

// Raw readers, independent of the program's decoders.
int rawI16(const std::string& b, size_t off);
int rawU16(const std::string& b, size_t off);
std::string rawLE16(int v); // two bytes, little-endian
// Overwrites bytes of a file of the start folder.
void patchFile(Session& s, const std::string& name, size_t off, const std::string& bytes);

} // namespace kvtest
