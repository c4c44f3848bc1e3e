// The document opener behind the help items and the getting-started offer.
#include "base/helppages.h"

#include "base/state.h"
#include "platform/shell.h"

namespace kv {

const char* const GettingStartedPage = "QRKWIN-Help\\GETSTARTED\\Startup.html";
// There is no web site to point at: the product page is shipped with the help pages.
const char* const ProductPage = "QRKWIN-Help\\Kinvault.html";

namespace {

std::function<bool(const std::string&)> g_opener;

const bool registered = (registerStateReset([] { g_opener = nullptr; }), true);

} // namespace

void openDocument(const std::string& document) {
    try {
        if (g_opener)
            g_opener(document);
        else
            shellOpen(document);
    } catch (const std::exception&) {
        // The design reports nothing for a help page that does not open.
    }
}

void setDocumentOpener(std::function<bool(const std::string&)> opener) {
    g_opener = std::move(opener);
}

} // namespace kv
