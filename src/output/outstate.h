// The report output's state. Only the open mark is declared so far: code 255 while a report
// output is open, code 0 when closed (closing the family file closes every file and clears it).
#pragma once

#include <string>

namespace kv {

struct OutputState {
    std::string OpenMark = std::string(1, '\0');
};
extern OutputState OutDest;

} // namespace kv
