// Cross-references of a GEDCOM file ("@I12@", "@F3@", "@12@", "@PERSON1@", "@I1234567@") to
// the numbers of the import's pointer tables, one map for persons and one for families.
// Our own forms, at most one letter and a number from 1 to 32766, keep that number; any
// other text gets the next number from 32767 on, so that no text of another program loses
// its record. Texts are matched without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

constexpr int GedcomOwnXrefMax = 32766;
// Numbers fit the pointer files' 16-bit fields in the stored record-number form.
constexpr int GedcomXrefMax = 65534;

class GedcomXrefMap {
  public:
    void clear();
    // The number of a cross-reference text (without its "@" marks), given on first sight;
    // 0 for an empty text or when every number is given.
    int number(std::string_view text);
    // The number given to a text before, 0 for a text never met.
    int find(std::string_view text) const;

  private:
    // n when text (in any case) is the text that took our own number n, else 0.
    int ownNumber(std::string_view text, int n) const;

    std::unordered_map<std::string, int> numbers_; // the texts given numbers from 32767 on
    std::vector<std::string> ownTexts_;            // by number: the text that took it, in capitals
    int next_ = GedcomOwnXrefMax + 1;
};

// The number of our own form of a cross-reference text, 0 for any other text.
int ownXrefNumber(std::string_view text);

} // namespace kv
