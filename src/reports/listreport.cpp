// The person list LIST.
#include "reports/listprog.h"

#include "base/msg.h"

namespace kv {
void PrintListReport() {
    ShowMsg("LISTM020");
}
void LayoutListColumns() {}
} // namespace kv
