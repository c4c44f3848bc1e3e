// The English relationship word table as the report definition file ships it (the RELATION
// language table), read from its source under data/, for tests that set RelationNames
// without loading the file.
#pragma once

#include <string>
#include <vector>

namespace kvtest {

// The count entry first, then the 34 rows as shipped.
const std::vector<std::string>& shippedRelationWords();

} // namespace kvtest
