// Compile step for the configuration file QRKCONFG.CFG from data/config/QRKCONFG.txt.
// Source: "Field = value" lines ("#" comments) for the fields OptionChar, DateDigit,
// FilesName, PrintName, TdfPrefix, MdfPrefix, SparePrefix, RdfPrefix, ParamA, ParamB,
// EditWord, SpareFlags and Owner1 to Owner5 (the user's name and address lines); fields not
// given keep the program's defaults. The colour bytes are written as 0.
#include "kvdefc.h"

#include "base/config.h"
#include "platform/text.h"

#include <map>
#include <sstream>

namespace kvdefc {
namespace {

void compileConfig(const std::string& dataDir, const std::string& outDir) {
    const std::string path = dataDir + "/config/QRKCONFG.txt";
    std::map<std::string, std::string> v{{"OptionChar", "Y"},
                                         {"DateDigit", "0"},
                                         {"FilesName", "QRKFILES"},
                                         {"PrintName", "QRKPRINT"},
                                         {"TdfPrefix", "QRK"},
                                         {"MdfPrefix", "QRK"},
                                         {"SparePrefix", "QRK"},
                                         {"RdfPrefix", "QRK"},
                                         {"ParamA", "63"},
                                         {"ParamB", "1"},
                                         {"EditWord", "EDIT"},
                                         {"SpareFlags", ""},
                                         {"Owner1", ""},
                                         {"Owner2", ""},
                                         {"Owner3", ""},
                                         {"Owner4", ""},
                                         {"Owner5", ""}};
    std::istringstream in(readSource(path));
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (kv::trim(line).empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) fail(path, lineNo, "expected Field = value");
        std::string key = kv::trim(line.substr(0, eq)), value = kv::trim(line.substr(eq + 1));
        if (!v.count(key)) fail(path, lineNo, "unknown field " + key);
        v[key] = value;
    }
    kv::ConfigRec c;
    c.Name = "QRKCONFG";
    c.Version = 1;
    c.OptionChar = kv::padTo(v["OptionChar"], 1);
    c.DateDigit = kv::padTo(v["DateDigit"], 1);
    c.FilesName = kv::padTo(v["FilesName"], 8);
    c.PrintName = kv::padTo(v["PrintName"], 8);
    c.TdfPrefix = kv::padTo(v["TdfPrefix"], 3);
    c.MdfPrefix = kv::padTo(v["MdfPrefix"], 3);
    c.SparePrefix = kv::padTo(v["SparePrefix"], 3);
    c.RdfPrefix = kv::padTo(v["RdfPrefix"], 3);
    c.Colours = std::string(12, '\0');
    c.ParamA = static_cast<int>(kv::val(v["ParamA"]));
    c.ParamB = static_cast<int>(kv::val(v["ParamB"]));
    c.EditWord = kv::padTo(v["EditWord"], 8);
    c.SpareFlags = kv::padTo(v["SpareFlags"], 5);
    std::string bytes = kv::encodeConfigRec(c);
    for (int i = 1; i <= 5; ++i) {
        const std::string& owner = v["Owner" + std::to_string(i)];
        if (owner.size() > 255) fail(path, 0, "an owner line holds at most 255 characters");
        bytes += static_cast<char>(owner.size());
        bytes += owner;
    }
    writeBinary(outDir + "/QRKCONFG.CFG", bytes);
}

Register step("config", 5, &compileConfig);

} // namespace
} // namespace kvdefc
