// bytscop: the file display program. It starts in the current folder, on the windowed
// backend; without a display it says so and stops.
#include "bytscop/frmBYSCMAIN.h"
#include "windowed.h"

int main(int argc, char** argv) {
    return kv::runWindowed("bytscop", "the file display program cannot open its window", argc, argv,
                           [] { kv::frmBYSCMAIN.Show(); });
}
