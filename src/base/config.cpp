// Configuration file reader and the environment overrides.
#include "base/config.h"

#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

#include <cstdlib>

namespace kv {

ConfigRec decodeConfigRec(const std::string& b) {
    return decodeRecord(ConfigRecLayout, b);
}

std::string encodeConfigRec(const ConfigRec& c) {
    return encodeRecord(ConfigRecLayout, c);
}

namespace {
std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

void applyDefaults() {
    Config.FilesName = fixed("QRKFILES", 8);
    Config.PrintName = fixed("QRKPRINT", 8);
    Config.OptionChar = "Y";
    Config.DateDigit = "0";
    Config.TdfPrefix = Config.MdfPrefix = Config.SparePrefix = Config.RdfPrefix = "QRK";
    Config.Colours = std::string(12, '\0');
    Config.ParamA = 63;
    Config.ParamB = 1;
    Config.EditWord = fixed("EDIT", 8);
}
} // namespace

std::string configName() {
    std::string v = envValue("QRKCONFG");
    return v.empty() ? std::string("QRKCONFG") : v;
}

void ReadConfig(const std::string& name) {
    OwnerLines.assign(6, "");
    const std::string path = name + ".CFG";
    bool valid = false;
    try {
        if (!fileExists(path)) throw RunError(ErrFileNotFound);
        int fn = freeFile();
        openFile(path, OpenMode::Binary, fn, Access::Read);
        ConfigRec read = decodeConfigRec(getBytesExact(fn, 1, ConfigRecLen));
        if (read.Name != "QRKCONFG" || read.Version != 1) {
            Config = read;
            Config.Name = fixed("INVALID", 8);
        } else {
            std::vector<std::string> lines(6);
            for (int i = 1; i <= 5; ++i) {
                int n = getU8(getBytesExact(fn, 0, 1), 0);
                if (n > 0) lines[i] = getBytesExact(fn, 0, static_cast<size_t>(n));
            }
            Config = read;
            Config.Name = fixed(name, 8);
            if (Config.EditWord[0] == '\0') Config.EditWord = fixed("EDIT", 8);
            OwnerLines = std::move(lines);
            valid = true;
        }
    } catch (const RunError&) {
        Config = ConfigRec{};
        Config.Name = fixed("NOTFOUND", 8);
    }
    if (!valid) applyDefaults();
    closeAll();
    if (Config.ParamA == 0) Config.ParamA = 63;
}

void applyLangPrefixes(const std::string& value) {
    const long L = static_cast<long>(value.size());
    auto colonAfter = [&](long from) {
        long p = from + 1 <= L ? instr(from + 1, value, ":") : 0;
        return p == 0 ? L + 1 : p;
    };
    long c1 = colonAfter(0);
    if (c1 == 4) {
        std::string p = ucase(mid(value, 1, 3));
        Config.TdfPrefix = Config.MdfPrefix = Config.RdfPrefix = Config.SparePrefix = p;
    }
    long c2 = colonAfter(c1);
    if (c2 - c1 == 4) Config.TdfPrefix = ucase(mid(value, c1 + 1, 3));
    long c3 = colonAfter(c2);
    if (c3 - c2 == 4) Config.SparePrefix = ucase(mid(value, c2 + 1, 3));
    long c4 = colonAfter(c3);
    if (c4 - c3 == 4) Config.MdfPrefix = ucase(mid(value, c3 + 1, 3));
}

void applyDateFormat(const std::string& value) {
    if (value == "MM-DD-YYYY")
        Config.DateDigit = "0";
    else if (value == "DD.MM.YYYY")
        Config.DateDigit = "1";
    else if (value == "YYYY.MM.DD")
        Config.DateDigit = "2";
}

void ApplyEnvironment() {
    std::string files = envValue("QRKFILES");
    if (!files.empty()) {
        SysState.PrevFilesName = Config.FilesName;
        Config.FilesName = fixed(files, 8);
    }
    std::string print = envValue("QRKPRINT");
    if (!print.empty()) {
        SysState.PrevPrintName = Config.PrintName;
        Config.PrintName = fixed(print, 8);
    }
    applyLangPrefixes(envValue("QRKLANG"));
    applyDateFormat(envValue("QRKDATE"));
}

} // namespace kv
