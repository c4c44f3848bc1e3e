// Compile step for the table file QRKTABLE.TDF from data/tables (source format in
// tablesource.h). The tables are written in the order of the entries of the table TABLES,
// whose entries are a table name of 8 characters and its description.
#include "kvdefc.h"
#include "tablesource.h"

#include "base/deffile.h"
#include "base/tables.h"
#include "platform/bytes.h"
#include "platform/text.h"

#include <set>

namespace kvdefc {

// The order of the tables: that of the TABLES table, which must list every table.
std::vector<const TableSource*> orderedTables(const std::vector<TableSource>& all,
                                              const std::string& dir) {
    const TableSource* list = findTableSource(all, "TABLES");
    if (!list) fail(dir + "/TABLES.tbl", 0, "the table TABLES is missing");
    std::vector<const TableSource*> out;
    std::set<std::string> listed;
    for (auto& e : list->entries) {
        std::string name = kv::rtrim(kv::left(e, 8));
        if (!listed.insert(name).second)
            fail(dir + "/TABLES.tbl", 0, "table listed twice: " + name);
        const TableSource* t = findTableSource(all, name);
        if (!t) fail(dir + "/TABLES.tbl", 0, "no source for the listed table " + name);
        out.push_back(t);
    }
    if (out.empty() || out.front()->name != "TABLES")
        fail(dir + "/TABLES.tbl", 0, "the first entry of TABLES must be TABLES itself");
    for (auto& t : all)
        if (!listed.count(t.name))
            fail(dir + "/" + t.name + ".tbl", 0, "table not listed in TABLES");
    return out;
}

namespace {

void compileTables(const std::string& dataDir, const std::string& outDir) {
    const std::string dir = dataDir + "/tables";
    std::vector<TableSource> all = readTableSources(dir);
    std::vector<const TableSource*> tables = orderedTables(all, dir);

    const int dirCount = static_cast<int>(tables.size());
    std::string body;
    std::vector<kv::TableDirRec> dirRecs;
    long long pos = kv::DefFileHdrLen + 1 + static_cast<long long>(dirCount) * kv::TableDirRecLen;
    int total = 0;
    for (auto* t : tables) {
        kv::TableDirRec d;
        d.Name = kv::padTo(t->name, 8);
        d.Count = static_cast<int>(t->entries.size());
        d.EntryLen = t->entryLen;
        d.KeyPos = t->keyPos;
        d.KeyLen = t->keyLen;
        d.DataPos =
            t->entries.empty() ? 0 : static_cast<int>(pos + static_cast<long long>(body.size()));
        if (pos + static_cast<long long>(body.size()) > 65535)
            fail(dir, 0, "the table file outgrows its 16-bit data positions at " + t->name);
        for (auto& e : t->entries) {
            body += static_cast<char>(e.size());
            body += e;
        }
        total += d.Count;
        dirRecs.push_back(d);
    }
    kv::DefFileHdr h;
    h.Signature = "TDF";
    h.Status = 0;
    h.DirCount = dirCount;
    h.EntryCount = total;
    std::string dirBytes;
    for (auto& d : dirRecs)
        dirBytes += kv::encodeTableDirRec(d);
    long long len = kv::DefFileHdrLen + static_cast<long long>(dirBytes.size() + body.size());
    h.FileLen = static_cast<int>(len > 65535 ? 65535 : len);
    writeBinary(outDir + "/QRKTABLE.TDF", kv::encodeDefFileHdr(h) + dirBytes + body);
}

Register step("tables", 20, &compileTables);

} // namespace
} // namespace kvdefc
