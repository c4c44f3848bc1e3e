// qrkmain: the genealogy program. It starts in the current folder, on the windowed backend;
// without a display it says so and stops.
#include "app/wiring.h"
#include "dialogs/formmessagehost.h"
#include "main/startup.h"
#include "platform/printer.h"
#include "windowed.h"

#ifdef KV_HAVE_QT
#include "platform/qt/printer_qt.h"
#endif

int main(int argc, char** argv) {
    return kv::runWindowed("qrkmain", "Kinvault cannot open its windows", argc, argv, [] {
#ifdef KV_HAVE_QT
        kv::setPrinterBackend(kv::makeQtPrinter());
#endif
        kv::useMessageWindow();
        kv::wireProgram();
        kv::Main();
    });
}
