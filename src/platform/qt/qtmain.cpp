// Entry points of the windowed program: is there a display, make the application, install
// the backend, run start-up and then the event loop.
#include "platform/qt/qtmain.h"

#include "platform/forms/runtime.h"
#include "platform/forms/screen.h"
#include "platform/qt/qtbackend.h"

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <memory>

namespace kv {

bool qtDisplayAvailable() {
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* s = std::getenv(v);
        if (s && *s) return true;
    }
    return false;
}

void ensureQtApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "kinvault";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: a QApplication destroyed among the static objects at
    // exit crashes in Qt's own clean-up.
    new QApplication(argc, argv);
}

void useQtBackend() {
    ensureQtApplication();
    static QtBackend* backend = nullptr;
    if (!backend) {
        backend = new QtBackend;
        qApp->installEventFilter(backend);
    }
    setFormsBackend(backend);
}

int runQt(int& argc, char** argv, std::function<void()> start) {
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    useQtBackend();
    QtBackend* qt = qtBackend();
    QTimer::singleShot(0, [qt, &start] {
        qt->guarded(start);
        qt->quitWhenLastFormUnloads = true;
        if (Forms().empty()) QCoreApplication::exit(0);
    });
    int rc = QApplication::exec();
    qt->quitWhenLastFormUnloads = false;
    resetForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setFormsBackend(nullptr);
    return rc;
}

} // namespace kv
