// The help pages and the product page, handed to the shell's "open" with no parameters and
// no folder, so that a relative name is taken from the current folder. Nothing is reported
// when a document is missing or the opener fails.
#pragma once

#include <functional>
#include <string>

namespace kv {

extern const char* const GettingStartedPage; // QRKWIN-Help\GETSTARTED\Startup.html
extern const char* const ProductPage;        // the page About > "WWW" opens

// Opens the document through the shell; every failure is ignored.
void openDocument(const std::string& document);

// Tests put their own opener in place to see the calls; nullptr restores the shell's.
void setDocumentOpener(std::function<bool(const std::string&)> opener);

} // namespace kv
