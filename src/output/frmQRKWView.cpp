// The report viewer.
#include "output/frmQRKWView.h"

namespace kv {

void showReportFile() {}

} // namespace kv
