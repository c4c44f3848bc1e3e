// Reading the table sources data/tables/<NAME>.tbl and <NAME>.<part>.tbl, shared by the
// table file step and the init file step (which lists the tables and takes GROUPS and
// REPORTS from their tables).
//
// Format of a table source, one entry a line:
//   - lines starting with "#" are comments; empty lines are skipped;
//   - an entry is the line as written, trailing blanks dropped; to keep trailing blanks, end
//     the entry with "|" (the last "|" of the line is dropped, everything before it kept);
//   - a line starting with "\" takes the rest literally, blanks and all ("\#..." is an
//     entry starting with "#");
//   - "!entrylen N" sets the table's entry length (default: its longest entry), "!key P L"
//     the key position and length (default 1 and 0), both only in the base file;
//   - <NAME>.tbl comes first, then every <NAME>.<part>.tbl in file-name order, appended.
// Sources are UTF-8 (or Windows-1252) and are stored as Windows-1252.
#pragma once

#include <string>
#include <vector>

namespace kvdefc {

struct TableSource {
    std::string name;
    std::vector<std::string> entries;
    int entryLen = 0;
    int keyPos = 1;
    int keyLen = 0;
};

// Every table of the folder, in file-name order of the base files.
std::vector<TableSource> readTableSources(const std::string& tablesDir);
const TableSource* findTableSource(const std::vector<TableSource>& all, const std::string& name);

} // namespace kvdefc
