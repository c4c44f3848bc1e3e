// The family file summary FSUM of the list program.
#pragma once

namespace kv {

// Counts every record of the open setup's family file and prints the summary.
void PrintFamilySummary();

} // namespace kv
