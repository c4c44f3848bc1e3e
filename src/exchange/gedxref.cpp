// Cross-reference texts to pointer-table numbers.
#include "exchange/gedxref.h"

namespace kv {

namespace {
std::string keyOf(std::string_view text) {
    std::string k(text);
    for (char& c : k)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return k;
}
} // namespace

int ownXrefNumber(std::string_view text) {
    size_t i = 0;
    if (!text.empty() && !(text[0] >= '0' && text[0] <= '9')) i = 1;
    if (i >= text.size()) return 0;
    long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        v = v * 10 + (text[i] - '0');
        if (v > GedcomOwnXrefMax) return 0;
    }
    return static_cast<int>(v); // 0 for "@I0@"
}

void GedcomXrefMap::clear() {
    numbers_.clear();
    ownTexts_.clear();
    next_ = GedcomOwnXrefMax + 1;
}

int GedcomXrefMap::ownNumber(std::string_view text, int n) const {
    if (n <= 0 || static_cast<size_t>(n) >= ownTexts_.size()) return 0;
    const std::string& own = ownTexts_[static_cast<size_t>(n)];
    if (own.size() != text.size()) return 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != own[i]) return 0;
    }
    return n;
}

int GedcomXrefMap::number(std::string_view text) {
    if (text.empty()) return 0;
    int n = ownXrefNumber(text);
    if (ownNumber(text, n) != 0) return n;
    std::string key = keyOf(text);
    auto it = numbers_.find(key);
    if (it != numbers_.end()) return it->second;
    if (n > 0) {
        if (ownTexts_.size() <= static_cast<size_t>(n))
            ownTexts_.resize(static_cast<size_t>(n) + 1);
        // The same number in another form ("@I5@" and "@P5@") takes a number of its own.
        if (ownTexts_[static_cast<size_t>(n)].empty()) {
            ownTexts_[static_cast<size_t>(n)] = std::move(key);
            return n;
        }
    }
    if (next_ > GedcomXrefMax) return 0;
    n = next_++;
    numbers_.emplace(std::move(key), n);
    return n;
}

int GedcomXrefMap::find(std::string_view text) const {
    if (text.empty()) return 0;
    const int n = ownXrefNumber(text);
    if (ownNumber(text, n) != 0) return n;
    auto it = numbers_.find(keyOf(text));
    return it == numbers_.end() ? 0 : it->second;
}

} // namespace kv
