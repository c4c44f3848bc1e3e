// Report output helpers of the tests.
#include "support/reportfix.h"
#include "support/session.h"

#include "base/state.h"
#include "output/outstate.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kvtest {

using namespace kv;

void usePaper(int chars, int lines, int options) {
    PrtSetup p;
    p.Name = padTo("TEST", 15);
    p.Dest = "SCRN:";
    applySymbolPreset(p, "TYPEWRIT");
    p.FontSize = 10;
    p.PaperWidth = chars * 10;
    p.PaperLength = (lines * 100 + 5) / 6;
    p.Options = options;
    CurPrinter = p;
    PrinterFonts.assign(2, "");
    PrinterFonts[1] = "Courier New";
    SysState.PrinterIndex = 1;
}

void toTextFile() {
    OutDest.Kind = OutTextFile;
    OutDest.FileName = padTo("OUT.TXT", 14);
}

void toPrinter() {
    OutDest.Kind = OutPrinter;
    OutDest.FileName = padTo("LPT1:", 14);
}

std::vector<std::string> reportLines(const std::string& b, bool strict) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < b.size()) {
        if (b[pos] == '\f') {
            out.push_back("\f");
            ++pos;
            continue;
        }
        size_t end = b.find("\r\n", pos);
        if (strict) {
            EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        }
        if (end == std::string::npos) end = b.size();
        out.push_back(b.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

std::vector<std::vector<std::string>> reportPages(const std::string& b) {
    std::vector<std::vector<std::string>> pages(1);
    for (std::string& line : reportLines(b, true)) {
        if (line == "\f")
            pages.emplace_back();
        else
            pages.back().push_back(std::move(line));
    }
    if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
    return pages;
}

void setOption(const std::string& code, const std::string& option, int value) {
    LoadRptDef(code);
    for (int i = 1; i <= ReportCount; ++i) {
        if (ReportDir[static_cast<size_t>(i)].Code != code) continue;
        for (int slot : chainSlots(ReportDir[static_cast<size_t>(i)].OptionHead, OptionLinks))
            if (left(OptionStore[static_cast<size_t>(slot)], 4) == padTo(option, 4))
                OptionStore[static_cast<size_t>(slot)].replace(4, 2, optValueText(value));
    }
}

void expectReportFile(const std::string& actual, const std::string& folder,
                      const std::string& name) {
    const std::string expected = sourceFile("tests/" + folder + "/fixtures/" + name);
    if (expected.empty()) {
        std::ofstream("/tmp/kv-" + folder + "-" + name, std::ios::binary) << actual;
        ADD_FAILURE() << "no expected file " << name;
        return;
    }
    EXPECT_EQ(reportLines(actual), reportLines(expected)) << name;
}

} // namespace kvtest
