// Every reader of a file, run over given bytes as the program reads that file: the fuzz
// targets and the regression test of the inputs that once failed share them.
#pragma once

#include <string>
#include <vector>

namespace kvfuzz {

// The readers by name: init, config, messages, tables, reports, printers, families,
// familyset, index, workfile, selectfile, reffile, journal, gedcom, nodework, gedimport (the
// GEDCOM import into a new family file), mailmerge (the mail-merge file's listing),
// custconfig (the parameters form's LOAD of a configuration file).
const std::vector<std::string>& readerNames();

// Lays out a fresh start folder with the shipped definition files, puts the bytes in the
// reader's file and runs the reader. False for an unknown name.
//
// familyset: three parts (NAME, ADDRESS, MISCINFO), each a 4-byte little-endian length and
// its bytes; workfile: a first byte choosing the kind (1 ancestor, 2 descendant, 3
// relative), then the file.
bool runReader(const std::string& name, const std::string& bytes);

// Start-up's loads of the definition files in the start folder: the init sections, the
// file names, the message groups, the tables and every message, with the prefixes QRK and
// the date format 0. Each count is the RetCode of its load (-1 loaded).
void loadStartupDefinitions(int& tablesLoaded, int& messagesLoaded);

// The familyset input of three datasets.
std::string packFamilySet(const std::string& nam, const std::string& adr, const std::string& oth);

} // namespace kvfuzz
