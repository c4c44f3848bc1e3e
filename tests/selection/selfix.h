// Test helpers of the selection: a session with the shipped definitions and a family file of
// the built-in setup holding a small family of Meyers and their neighbours, the select file
// locator answered by the test, and select files written byte by byte.
#pragma once

#include "support/familyfix.h"
#include "support/shipped.h"

#include <string>
#include <vector>

namespace kvtest {

// Ids of the fixture family, in the order they are added.
enum SelPerson : int {
    Hans = 1, // Meyer, M, 10 May 1895
    Anna,     // Meier, F, 20 Jun 1898; married to Hans
    Karl,     // Meyer, M, 15 May 1925, of Hans and Anna
    Lena,     // Mayer, F, 01 Mar 1927; married to Karl
    Otto,     // Meyerhoff, M, 30 Jun 1931, of Hans and Anna
    Paul,     // Smith, M, 01 May 1935
    Rosa,     // meyer, F, 04 Jul 1938
    Emil,     // Maier, M, 15 Jun 1940, adopted by Hans (father link "*")
    Ida,      // Schmidt, F, 20 May 1960, of Karl and Lena
    Fritz,    // Meyer, M, 02 May 1950, of Karl and Lena; married to Rosa
    SelPersons = Fritz
};

class SelectSession : public Session {
  public:
    // Makes the family file, fills it with the fixture family and closes it; the select
    // file locator then chooses FileNames slot 10 in the start folder unless told not to.
    SelectSession();
    ~SelectSession();
    // Whether the locator "chooses" the file (false: the user cancels it).
    bool choose = true;
    // The select file of slot 10 as it lies in the start folder.
    std::string selectFile() const;
};

// A complete select file of the fixture family file: the header (counts from the codes),
// `rules` rule records of the empty rule, then the codes of ids 1 up.
std::string selectFileBytes(const std::vector<int>& codes, int rules = 0);
// The codes of SelFlags for ids 1 to the highest person.
std::vector<int> codes();
// Puts codes into SelFlags for ids 1 up (the rest 0) and recounts the selection.
void setCodes(const std::vector<int>& codes);

} // namespace kvtest
