// Compile step for the message file QRKMSGS.MDF from data/messages/*.msg (all files merged).
// One message a line: CODE FLAG DEFAULT PAUSE TEXT, where CODE is the 8-character code
// (group + id), FLAG "_" for no reply or any other character for a message that waits for
// a key, DEFAULT the default reply ("_" a blank, "~" Enter, code 13), PAUSE a digit, then
// one blank and the text. "#" lines and empty lines are skipped. A code defined twice, or a
// group that the table GROUPS does not list, stops the compiler.
#include "kvdefc.h"
#include "tablesource.h"

#include "base/msgstore.h"
#include "platform/text.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace kvdefc {
namespace {

void compileMessages(const std::string& dataDir, const std::string& outDir) {
    std::vector<TableSource> tables = readTableSources(dataDir + "/tables");
    const TableSource* groupTable = findTableSource(tables, "GROUPS");
    if (!groupTable) fail(dataDir + "/tables/GROUPS.tbl", 0, "the table GROUPS is missing");
    std::vector<std::string> groupOrder;
    for (auto& e : groupTable->entries)
        groupOrder.push_back(kv::padTo(e, 4));

    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(dataDir + "/messages"))
        if (e.is_regular_file() && e.path().extension() == ".msg")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());

    std::map<std::string, std::vector<std::string>> byGroup;
    std::set<std::string> codes;
    for (auto& f : files) {
        std::istringstream in(readSource(f));
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (kv::rtrim(line).empty() || line[0] == '#') continue;
            if (line.size() < 16 || line[8] != ' ' || line[10] != ' ' || line[12] != ' ' ||
                line[14] != ' ')
                fail(f, lineNo, "expected CODE FLAG DEFAULT PAUSE TEXT");
            std::string code = line.substr(0, 8);
            for (char c : code)
                if (!(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9'))
                    fail(f, lineNo, "a code has 8 capitals or digits");
            char flag = line[9], def = line[11], pause = line[13];
            if (pause < '0' || pause > '9') fail(f, lineNo, "the pause is a digit");
            if (!codes.insert(code).second) fail(f, lineNo, "code defined twice: " + code);
            std::string group = code.substr(0, 4);
            if (std::find(groupOrder.begin(), groupOrder.end(), group) == groupOrder.end())
                fail(f, lineNo, "group " + group + " is not listed in the table GROUPS");
            std::string text = line.substr(15);
            std::string m = code.substr(4, 4);
            m += flag == '_' ? ' ' : flag;
            m += def == '_' ? ' ' : def == '~' ? '\r' : def;
            m += pause;
            m += text;
            if (m.size() > 255) fail(f, lineNo, "a message holds at most 248 characters of text");
            byGroup[group].push_back(m);
        }
    }

    std::vector<kv::MsgDirRec> dir;
    std::string body;
    long long pos =
        kv::DefFileHdrLen + 1 + static_cast<long long>(groupOrder.size()) * kv::MsgDirRecLen;
    int total = 0;
    for (auto& g : groupOrder) {
        kv::MsgDirRec d;
        d.Code = g;
        auto& msgs = byGroup[g];
        d.Count = static_cast<int>(msgs.size());
        long long at = pos + static_cast<long long>(body.size());
        if (at > 65535)
            fail(dataDir + "/messages", 0,
                 "the message file outgrows its 16-bit data positions at " + g);
        d.DataPos = msgs.empty() ? 0 : static_cast<int>(at);
        for (auto& m : msgs) {
            body += static_cast<char>(m.size());
            body += m;
        }
        total += d.Count;
        dir.push_back(d);
    }
    kv::DefFileHdr h;
    h.Signature = "MDF";
    h.Status = 0;
    h.DirCount = static_cast<int>(dir.size());
    h.EntryCount = total;
    std::string dirBytes;
    for (auto& d : dir)
        dirBytes += kv::encodeMsgDirRec(d);
    long long len = kv::DefFileHdrLen + static_cast<long long>(dirBytes.size() + body.size());
    h.FileLen = static_cast<int>(len > 65535 ? 65535 : len);
    writeBinary(outDir + "/QRKMSGS.MDF", kv::encodeDefFileHdr(h) + dirBytes + body);
}

Register step("messages", 30, &compileMessages);

} // namespace
} // namespace kvdefc
