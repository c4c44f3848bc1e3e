// The English relationship word table as the report definition file ships it (the
// RELATION language table), for tests that set RelationNames without loading the file.
#pragma once

#include <string>
#include <vector>

namespace kvtest {

inline const std::vector<std::string> EnglishRelationWords = {
    "34",
    "01NR Unrelated",
    "02SLFSelf",
    "03FA Father",
    "04MO Mother",
    "05PA Parent",
    "06SO Son",
    "07DA Daughter",
    "08CH Child",
    "09BR Brother",
    "10SI Sister",
    "11SIBSibling",
    "12UN Uncle",
    "13AU Aunt",
    "14UA Uncle/aunt",
    "15NE Nephew",
    "16NI Niece",
    "17NN Nephew/niece",
    "18CZ Cousin",
    "19CZ Cousin",
    "20Gr-Grand",
    "21Gr-Grand",
    "22Gt-Great",
    "23Gt-Great",
    "24RMVRemoved",
    "25AVUAvus",
    "26AVIAvia",
    "27AVXAvus/avia",
    "28NEPNepos",
    "29NPTNeptis",
    "30NPXNepos/neptis",
    "31PA Parent",
    "32AVXAvus/avia",
    "33CH Child",
    "34NPXNepos/neptis",
};

} // namespace kvtest
