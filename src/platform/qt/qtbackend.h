// The Qt 6 backend of the forms layer: each form a top-level window at its twips geometry
// with a menu bar and a widget per control; property changes are mirrored to the widgets,
// and Qt input (keys, mouse, picks in lists, menus, the close box) goes to the model through
// input.h. Texts are shown as Windows-1252; "MS LineDraw" and "Courier New" are drawn with
// DejaVu Sans Mono and every other font with DejaVu Sans.
#pragma once

#include "platform/forms/backend.h"

#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>
#include <map>
#include <string>

class QAction;
class QEvent;
class QEventLoop;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QWidget;

namespace kv {

class Menu;

// Twips per pixel of the windows: the classic 120-dpi scale (Windows' "large fonts"), under
// which the designs, made for the narrow 8-point MS Sans Serif, hold their texts in DejaVu
// Sans at the designed point sizes.
constexpr int QtTwipsPerPixel = 12;

class QtBackend : public QObject, public FormsBackend {
  public:
    QtBackend();
    ~QtBackend() override;
    const char* name() const override { return "qt"; }

    void formLoaded(Form& f) override;
    void formUnloaded(Form& f) override;
    void controlAdded(Control& c) override;
    void controlRemoved(Control& c) override;
    void changed(Control& c, Prop p) override;
    void listChanged(Control& c, ListChange what, int index) override;
    void formShown(Form& f) override;
    void formHidden(Form& f) override;
    void runModal(Form& f) override;
    void endModal(Form& f) override;
    void formActivated(Form& f) override;
    void focusChanged(Form& f, Control* c) override;
    void refresh(Control& c) override;
    void dropDown(Control& c) override;
    void doEvents() override;
    int msgBox(const std::string& prompt, int buttons, const std::string& title) override;
    int screenWidth() const override;
    int screenHeight() const override;
    int twipsPerPixel() const override { return QtTwipsPerPixel; }
    void screenPointerChanged(int pointer) override;

    // Runs a model call from Qt, reporting a run-time error that nothing trapped.
    void guarded(const std::function<void()>& f);
    // Where untrapped errors go; a message box when unset (tests record them instead).
    std::function<void(const std::string&)> onError;
    // After start-up the program ends when the last form unloads.
    bool quitWhenLastFormUnloads = false;

    // The control a Qt object stands for (child widgets count as their control).
    Control* controlOf(QObject* o) const;
    QWidget* widgetOf(const Control& c) const;
    QWidget* windowOf(const Form& f) const;
    QAction* actionOf(const Menu& m) const;
    // The widget that holds a form's controls (below its menu bar).
    QWidget* clientOf(const Form& f) const;
    bool syncing() const { return syncing_ > 0; }
    // The last sign given for input that cannot be stored (a character outside Windows-1252,
    // or pasted text cut to what can): shown beside the control, with a beep.
    const QString& lastRefusal() const { return lastRefusal_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Sync;
    struct WindowPeer;
    void createWidget(Control& c, QWidget* client);
    void placeWidget(Control& c);
    void syncControl(Control& c, Prop p);
    void syncAll(Control& c);
    void syncForm(Form& f, Prop p);
    void syncGeometry(Form& f);
    void syncFlags(Form& f);
    void syncList(Control& c);
    void buildMenus(Form& f);
    void addMenu(Menu& m, QWidget* parentMenu, QMenuBar* bar);
    void syncMenu(Menu& m);
    void forget(Control& c);
    void connectSignals(Control& c, QWidget* w);
    bool keyEvent(Control& c, QKeyEvent* e, bool press);
    bool mouseEvent(Control& c, QObject* watched, QMouseEvent* e);
    // Opens the first available menu of the form's menu bar; false when it has none.
    bool openMenuBar(Form& f);
    void map(QObject* o, Control* c) { objects_.insert(o, c); }
    bool takesActivation(QWidget* window);
    void fillScreenLater(Form& f);

    QHash<QObject*, Control*> objects_;
    std::map<const Form*, WindowPeer*> windows_;
    std::map<const Form*, QEventLoop*> loops_;
    int syncing_ = 0;
    // The window last asked to become active, until the window system reports it so.
    QPointer<QWidget> activating_;
    QElapsedTimer activatingSince_;
    bool waitCursor_ = false;
    // A mouse event that Qt hands on to the parent widget arrives again: seen once.
    int lastMouseType_ = 0;
    unsigned long long lastMouseTime_ = 0;
    QPointF lastMousePos_;
    // Row of a list box pressed while it was already the current row; -1 for none.
    int listPressRow_ = -1;
    // The form on which Alt went down with no other key since.
    const Form* altAlone_ = nullptr;
    QString lastRefusal_;
    void refuse(QWidget* w, const QString& why);
};

// The backend installed by useQtBackend() or runQt(); nullptr before.
QtBackend* qtBackend();

// Family name of the font that draws a classic font name.
QString qtFontFamily(const std::string& classicName);

} // namespace kv
