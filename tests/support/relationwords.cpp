// Reads the RELATION table from data/reports/langtables.txt: its lines up to the next blank
// line, each cut at its closing "|".
#include "support/relationwords.h"

#include <fstream>
#include <stdexcept>

namespace kvtest {

const std::vector<std::string>& shippedRelationWords() {
    static const std::vector<std::string> words = [] {
        std::ifstream in(std::string(KV_SOURCE_DIR) + "/data/reports/langtables.txt");
        if (!in) throw std::runtime_error("data/reports/langtables.txt is missing");
        std::vector<std::string> rows;
        std::string line;
        bool inTable = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!inTable) {
                inTable = line == "[RELATION]";
                continue;
            }
            if (line.empty() || line[0] == '[') break;
            if (line[0] == '#') continue;
            const size_t bar = line.rfind('|');
            rows.push_back(bar == std::string::npos ? line : line.substr(0, bar));
        }
        rows.insert(rows.begin(), std::to_string(rows.size()));
        return rows;
    }();
    return words;
}

} // namespace kvtest
