// The configuration file, its defaults, and the environment overrides.
#include "support/session.h"

#include "base/config.h"
#include "base/state.h"
#include "platform/files.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kv;

namespace {

std::string configBytes(const std::vector<std::string>& owners, const std::string& sig = "QRKCONFG",
                        int version = 1) {
    ConfigRec c;
    c.Name = sig;
    c.Version = version;
    c.OptionChar = "Y";
    c.DateDigit = "1";
    c.FilesName = "MYFAM   ";
    c.PrintName = "LASER   ";
    c.TdfPrefix = "ENG";
    c.MdfPrefix = "FRA";
    c.SparePrefix = "ENG";
    c.RdfPrefix = "GER";
    c.Colours = std::string(12, '\0');
    c.ParamA = 0;
    c.ParamB = 1;
    c.EditWord = std::string(8, '\0');
    c.SpareFlags = "     ";
    std::string b = encodeConfigRec(c);
    for (auto& o : owners)
        b += static_cast<char>(o.size()) + o;
    return b;
}

struct EnvGuard {
    ~EnvGuard() {
        for (const char* n : {"QRKCONFG", "QRKFILES", "QRKPRINT", "QRKLANG", "QRKDATE"})
            unsetenv(n);
    }
};

} // namespace

TEST(ReadConfig, ValidFile) {
    kvtest::Session s;
    s.writeFile("LONGNAME10.CFG",
                configBytes({"Ann Smith", "", "1 High Street", "", "Springfield"}));
    ReadConfig("LONGNAME10");
    EXPECT_EQ(Config.Name, "LONGNAME");
    EXPECT_EQ(Config.FilesName, "MYFAM   ");
    EXPECT_EQ(Config.MdfPrefix, "FRA");
    EXPECT_EQ(Config.RdfPrefix, "GER");
    EXPECT_EQ(Config.DateDigit, "1");
    EXPECT_EQ(Config.Colours, std::string(12, '\0'));
    EXPECT_EQ(Config.EditWord, "EDIT    ");
    EXPECT_EQ(Config.ParamA, 63);
    EXPECT_EQ(OwnerLines,
              (std::vector<std::string>{"", "Ann Smith", "", "1 High Street", "", "Springfield"}));
    EXPECT_EQ(openCount(), 0);
}

TEST(ReadConfig, MissingInvalidOrCutShortGivesDefaults) {
    struct Case {
        const char* name;
        std::string bytes; // empty: no file
        const char* wantName;
    } cases[] = {
        {"missing", "", "NOTFOUND"},
        {"wrong signature", configBytes({"", "", "", "", ""}, "QRKCONFX"), "INVALID "},
        {"wrong version", configBytes({"", "", "", "", ""}, "QRKCONFG", 2), "INVALID "},
        {"record cut short", configBytes({}).substr(0, 40), "NOTFOUND"},
        {"owner lines cut short", configBytes({"Ann"}), "NOTFOUND"},
    };
    for (auto& c : cases) {
        kvtest::Session s;
        if (!c.bytes.empty()) s.writeFile("QRKCONFG.CFG", c.bytes);
        ReadConfig("QRKCONFG");
        EXPECT_EQ(Config.Name, c.wantName) << c.name;
        EXPECT_EQ(Config.FilesName, "QRKFILES") << c.name;
        EXPECT_EQ(Config.PrintName, "QRKPRINT") << c.name;
        EXPECT_EQ(Config.TdfPrefix + Config.MdfPrefix + Config.SparePrefix + Config.RdfPrefix,
                  "QRKQRKQRKQRK")
            << c.name;
        EXPECT_EQ(Config.DateDigit, "0") << c.name;
        EXPECT_EQ(Config.ParamA, 63) << c.name;
        EXPECT_EQ(Config.EditWord, "EDIT    ") << c.name;
        EXPECT_EQ(OwnerLines, std::vector<std::string>(6)) << c.name;
        EXPECT_EQ(openCount(), 0) << c.name;
        EXPECT_TRUE(s.shown().empty()) << c.name;
    }
}

TEST(Environment, LangPrefixes) {
    struct Case {
        const char* value;
        const char* tdf;
        const char* mdf;
        const char* spare;
        const char* rdf;
    } cases[] = {
        {"eng", "ENG", "ENG", "ENG", "ENG"},
        {"ENGL", "QRK", "QRK", "QRK", "QRK"},
        {"ENG:GER", "GER", "ENG", "ENG", "ENG"},
        {":GER", "GER", "QRK", "QRK", "QRK"},
        {"ENG:GER:FRA:ITA", "GER", "ITA", "FRA", "ENG"},
        {"", "QRK", "QRK", "QRK", "QRK"},
        {"EN:GERM:FR", "QRK", "QRK", "QRK", "QRK"},
    };
    for (auto& c : cases) {
        kvtest::Session s;
        Config.TdfPrefix = Config.MdfPrefix = Config.SparePrefix = Config.RdfPrefix = "QRK";
        applyLangPrefixes(c.value);
        EXPECT_EQ(Config.TdfPrefix, c.tdf) << c.value;
        EXPECT_EQ(Config.MdfPrefix, c.mdf) << c.value;
        EXPECT_EQ(Config.SparePrefix, c.spare) << c.value;
        EXPECT_EQ(Config.RdfPrefix, c.rdf) << c.value;
    }
}

TEST(Environment, OverridesInOrder) {
    kvtest::Session s;
    EnvGuard guard;
    EXPECT_EQ(configName(), "QRKCONFG");
    setenv("QRKCONFG", "", 1);
    EXPECT_EQ(configName(), "QRKCONFG");
    setenv("QRKCONFG", "HOME2", 1);
    EXPECT_EQ(configName(), "HOME2");

    ReadConfig("QRKCONFG"); // defaults
    setenv("QRKFILES", "SMITHFAMILY", 1);
    setenv("QRKPRINT", "LASER", 1);
    setenv("QRKLANG", "ger", 1);
    setenv("QRKDATE", "dd.mm.yyyy", 1);
    ApplyEnvironment();
    EXPECT_EQ(Config.FilesName, "SMITHFAM");
    EXPECT_EQ(SysState.PrevFilesName, "QRKFILES");
    EXPECT_EQ(Config.PrintName, "LASER   ");
    EXPECT_EQ(SysState.PrevPrintName, "QRKPRINT");
    EXPECT_EQ(Config.MdfPrefix, "GER");
    EXPECT_EQ(Config.DateDigit, "0") << "the date format is matched exactly";
    setenv("QRKDATE", "YYYY.MM.DD", 1);
    ApplyEnvironment();
    EXPECT_EQ(Config.DateDigit, "2");
}
