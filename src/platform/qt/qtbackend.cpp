// The Qt backend: windows and widgets for the model's forms and controls, mirroring of
// properties, Qt input handed to the model, nested loops for modal forms, message boxes.
#include "platform/qt/qtbackend.h"
#include "platform/qt/qttext.h"

#include "platform/errors.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/input.h"
#include "platform/forms/listcontrols.h"
#include "platform/forms/menu.h"
#include "platform/forms/runtime.h"
#include "platform/forms/screen.h"
#include "platform/forms/scrollbar.h"
#include "platform/forms/textbox.h"
#include "platform/qt/grid_qt.h"
#include "platform/qt/qtkeys.h"
#include "platform/qt/reporttext_qt.h"
#include "platform/qt/scrollbar_qt.h"
#include "platform/text.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <cstdlib>

namespace kv {

namespace {

std::string cp(const QString& s) {
    return utf8ToCp1252(s.toStdString());
}

int px(int twips) {
    return twips / QtTwipsPerPixel;
}

QColor colorOf(long c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// A label shows "&x" as the letter alone and "&&" as one ampersand.
QString labelText(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == '&')
            continue;
        out += caption[i];
    }
    return qs(out);
}

Qt::CursorShape cursorOf(int p) {
    switch (p) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case vbHourglass:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

int buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return vbLeftButton;
    case Qt::RightButton:
        return vbRightButton;
    case Qt::MiddleButton:
        return vbMiddleButton;
    default:
        return 0;
    }
}

int buttonsOf(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? vbLeftButton : 0) | (b & Qt::RightButton ? vbRightButton : 0) |
           (b & Qt::MiddleButton ? vbMiddleButton : 0);
}

bool isEditor(const Control& c) {
    return c.kind() == ControlKind::TextBox ||
           (c.kind() == ControlKind::ComboBox &&
            static_cast<const ComboBox&>(c).Style() != vbComboDropDownList);
}

// Controls whose widget places the caret, selects entries or drops its list itself.
bool nativeMouse(const Control& c) {
    return c.kind() == ControlKind::TextBox || c.kind() == ControlKind::ListBox ||
           c.kind() == ControlKind::ComboBox;
}

// A character the family file can hold: ASCII or one of Windows-1252.
bool storableChar(QChar c) {
    if (c.unicode() < 128) return true;
    const std::string b = utf8ToCp1252(QString(c).toStdString());
    return b.size() == 1 && b != "?";
}

// The text without what cannot be stored as shown: characters outside Windows-1252 (a
// surrogate pair is one such character) and, in a single-line box, control characters, which
// typing never puts there (a pasted line break or Tab).
QString storableText(const QString& s, bool singleLine) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (singleLine && (c.unicode() < 32 || c.unicode() == 127)) continue;
        if (storableChar(c)) out += c;
    }
    return out;
}

QtBackend* g_qt = nullptr;

// The classic controls mark the keyboard focus with a dotted rectangle around the caption of
// a button, check box or option button, which also tells a focused button from the default.
class ClassicFocusStyle : public QProxyStyle {
  public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (!(option->state & State_HasFocus) || !widget || !widget->isEnabled()) return;
        QRect r;
        if (element == CE_PushButtonLabel)
            r = option->rect.adjusted(1, 1, -1, -1);
        else if (element == CE_CheckBoxLabel || element == CE_RadioButtonLabel)
            r = option->fontMetrics
                    .boundingRect(option->rect, Qt::AlignLeft | Qt::AlignVCenter,
                                  static_cast<const QStyleOptionButton*>(option)->text)
                    .adjusted(-1, 0, 1, 0);
        else
            return;
        painter->save();
        QPen pen(option->palette.color(QPalette::WindowText));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

QStyle* classicFocusStyle() {
    static ClassicFocusStyle* style = new ClassicFocusStyle; // lives as long as the widgets
    return style;
}

// Qt makes the first row current when a list with no current row gets the focus; a classic
// list box changes nothing on the focus, so the row the model holds is put back unseen.
class ListWidget : public QListWidget {
  public:
    using QListWidget::QListWidget;

  protected:
    // A focused list with no entry chosen marks where the keys will start, as the classic
    // list box does: a dotted frame around its first entry (or its empty inside).
    void paintEvent(QPaintEvent* e) override {
        QListWidget::paintEvent(e);
        if (!hasFocus() || currentRow() >= 0) return;
        QPainter p(viewport());
        QPen pen(palette().color(QPalette::Text));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        const QRect r = count() > 0 ? visualItemRect(item(0)) : viewport()->rect();
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    void focusOutEvent(QFocusEvent* e) override {
        QListWidget::focusOutEvent(e);
        viewport()->update();
    }
    void focusInEvent(QFocusEvent* e) override {
        const int row = currentRow();
        const QSignalBlocker quiet(this);
        QListWidget::focusInEvent(e);
        if (currentRow() != row) setCurrentRow(row);
        viewport()->update();
    }
};

// A frame; one without a border (BorderStyle 0) only groups its controls and draws nothing.
class FrameBox : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;
    bool borderless = false;

  protected:
    void paintEvent(QPaintEvent* e) override {
        if (!borderless) QGroupBox::paintEvent(e);
    }
};

// The offscreen platform of the tests stacks no windows.
bool canRaise() {
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

} // namespace

QString qtFontFamily(const std::string& classicName) {
    const std::string n = ucase(trim(classicName));
    for (const char* mono :
         {"MS LINEDRAW", "COURIER NEW", "COURIER", "FIXEDSYS", "TERMINAL", "LUCIDA CONSOLE"})
        if (n == mono) return QStringLiteral("DejaVu Sans Mono");
    return QStringLiteral("DejaVu Sans");
}

namespace {
QFont fontOf(const Control& c) {
    QFont f(qtFontFamily(c.FontName()));
    f.setStyleHint(f.family().contains("Mono") ? QFont::Monospace : QFont::SansSerif);
    f.setPointSizeF(c.FontSize());
    f.setBold(c.FontBold());
    f.setItalic(c.FontItalic());
    return f;
}
} // namespace

QtBackend* qtBackend() {
    return g_qt;
}

// ---- windows ----

// The window of a form: the close box, activation, moving and sizing by the user go to the
// model; the menu bar sits on top of the client widget that holds the controls.
struct QtBackend::WindowPeer : QWidget {
    WindowPeer(QtBackend& b, Form& f) : backend(b), form(&f) {
        client = new QWidget(this);
        client->setAutoFillBackground(true);
        client->setMouseTracking(true);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    int menuHeight() const {
        return menuBar && !menuBar->isHidden() ? menuBar->sizeHint().height() : 0;
    }
    void layoutInside() {
        int mh = menuHeight();
        if (menuBar) menuBar->setGeometry(0, 0, width(), mh);
        client->setGeometry(0, mh, width(), height() - mh);
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (form) backend.guarded([&] { input::closeBox(*form); });
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (!form || backend.syncing()) return;
        if (e->type() == QEvent::ActivationChange && isActiveWindow() &&
            backend.takesActivation(this))
            backend.guarded([&] { input::activated(*form); });
        if (e->type() == QEvent::WindowStateChange) {
            int s = isMinimized() ? vbMinimized : isMaximized() ? vbMaximized : vbNormal;
            backend.guarded([&] { input::windowState(*form, s); });
        }
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        if (!form || backend.syncing() || !isVisible()) return;
        QPoint p = pos();
        backend.guarded(
            [&] { input::moved(*form, p.x() * QtTwipsPerPixel, p.y() * QtTwipsPerPixel); });
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        layoutInside();
        if (!form || backend.syncing() || !isVisible()) return;
        reportSize();
    }
    // The window's size as the model counts it: client area and the classic frame.
    void reportSize() {
        if (!form) return;
        int w = width() * QtTwipsPerPixel + form->frameWidth();
        int h = (height() - menuHeight()) * QtTwipsPerPixel + form->frameHeight();
        backend.guarded([&] { input::resized(*form, w, h); });
    }

    QtBackend& backend;
    Form* form;
    QWidget* client;
    QMenuBar* menuBar = nullptr;
    std::vector<QMenu*> menus;
};

// Model changes mirrored to Qt must not come back as user input.
class QtBackend::Sync {
  public:
    explicit Sync(QtBackend& b) : b_(b) { ++b_.syncing_; }
    ~Sync() { --b_.syncing_; }

  private:
    QtBackend& b_;
};

QtBackend::QtBackend() {
    g_qt = this;
}

QtBackend::~QtBackend() {
    if (g_qt == this) g_qt = nullptr;
}

void QtBackend::guarded(const std::function<void()>& f) {
    try {
        formsys::DispatchScope scope;
        f();
    } catch (const RunError& e) {
        std::string m = "Run-time error '" + std::to_string(e.Number) + "':\n\n" + e.what();
        if (onError)
            onError(m);
        else
            QMessageBox::critical(nullptr, "Kinvault", qs(m));
    } catch (const std::exception& e) {
        if (onError)
            onError(e.what());
        else
            QMessageBox::critical(nullptr, "Kinvault", qs(e.what()));
    }
}

Control* QtBackend::controlOf(QObject* o) const {
    for (; o; o = o->parent()) {
        auto it = objects_.find(o);
        if (it != objects_.end()) return it.value();
        // A window that is not a form's (a drop-down list, a message box) is not ours.
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) return nullptr;
    }
    return nullptr;
}

QWidget* QtBackend::widgetOf(const Control& c) const {
    if (c.kind() == ControlKind::Form) return windowOf(static_cast<const Form&>(c));
    if (c.kind() == ControlKind::Menu) return nullptr;
    return static_cast<QWidget*>(c.peer);
}

QWidget* QtBackend::windowOf(const Form& f) const {
    auto it = windows_.find(&f);
    return it == windows_.end() ? nullptr : it->second;
}

QWidget* QtBackend::clientOf(const Form& f) const {
    auto it = windows_.find(&f);
    return it == windows_.end() ? nullptr : it->second->client;
}

QAction* QtBackend::actionOf(const Menu& m) const {
    return static_cast<QAction*>(m.peer);
}

// ---- creating and mirroring ----

void QtBackend::formLoaded(Form& f) {
    Sync sync(*this);
    auto* w = new WindowPeer(*this, f);
    windows_[&f] = w;
    f.peer = w;
    map(w, &f);
    map(w->client, &f);
    for (Control* c : f.controls())
        if (c->kind() != ControlKind::Menu) createWidget(*c, w->client);
    for (Control* c : f.controls())
        if (c->kind() != ControlKind::Menu) placeWidget(*c);
    for (Control* c : f.controls())
        if (c->kind() != ControlKind::Menu) syncAll(*c);
    buildMenus(f);
    syncFlags(f);
    syncForm(f, Prop::Caption);
    syncForm(f, Prop::Colors);
    syncForm(f, Prop::Font);
    syncForm(f, Prop::Enabled);
    syncForm(f, Prop::MousePointer);
    syncGeometry(f);
}

void QtBackend::forget(Control& c) {
    if (QWidget* w = widgetOf(c); w && c.kind() != ControlKind::Form) {
        objects_.remove(w);
        for (QObject* child : w->findChildren<QObject*>())
            objects_.remove(child);
    }
    if (c.kind() == ControlKind::Menu && c.peer) objects_.remove(static_cast<QAction*>(c.peer));
    c.peer = nullptr;
}

void QtBackend::formUnloaded(Form& f) {
    auto it = windows_.find(&f);
    if (it == windows_.end()) return;
    WindowPeer* w = it->second;
    for (Control* c : f.controls())
        forget(*c);
    objects_.remove(w);
    objects_.remove(w->client);
    for (QObject* child : w->findChildren<QObject*>())
        objects_.remove(child);
    windows_.erase(it);
    f.peer = nullptr;
    w->form = nullptr;
    {
        Sync sync(*this);
        w->hide();
    }
    w->deleteLater();
    if (quitWhenLastFormUnloads && Forms().empty()) QCoreApplication::exit(0);
}

void QtBackend::controlAdded(Control& c) {
    auto it = windows_.find(&c.form());
    if (it == windows_.end()) return;
    Sync sync(*this);
    if (c.kind() == ControlKind::Menu) {
        buildMenus(c.form());
        return;
    }
    createWidget(c, it->second->client);
    placeWidget(c);
    syncAll(c);
}

void QtBackend::controlRemoved(Control& c) {
    if (c.kind() == ControlKind::Menu) {
        // Rebuilt once the element is gone from the form.
        Form& f = c.form();
        forget(c);
        QMetaObject::invokeMethod(
            this,
            [this, &f] {
                if (windows_.count(&f)) buildMenus(f);
            },
            Qt::QueuedConnection);
        return;
    }
    QWidget* w = widgetOf(c);
    forget(c);
    if (w) {
        w->hide();
        w->deleteLater();
    }
}

void QtBackend::createWidget(Control& c, QWidget* client) {
    QWidget* w = nullptr;
    switch (c.kind()) {
    case ControlKind::Label:
        w = new QLabel(client);
        break;
    case ControlKind::TextBox:
        if (static_cast<TextBox&>(c).MultiLine()) {
            auto* t = new QTextEdit(client);
            t->setAcceptRichText(false);
            const int bars = static_cast<TextBox&>(c).ScrollBars();
            t->setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAsNeeded
                                                       : Qt::ScrollBarAlwaysOff);
            t->setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAsNeeded
                                                     : Qt::ScrollBarAlwaysOff);
            if (bars & 1) t->setLineWrapMode(QTextEdit::NoWrap);
            t->viewport()->setMouseTracking(true);
            w = t;
        } else {
            w = new QLineEdit(client);
        }
        break;
    case ControlKind::CommandButton: {
        auto* b = new QPushButton(client);
        b->setAutoDefault(false);
        b->setStyle(classicFocusStyle());
        w = b;
        break;
    }
    case ControlKind::CheckBox: {
        auto* b = new QCheckBox(client);
        b->setTristate(true);
        b->setStyle(classicFocusStyle());
        w = b;
        break;
    }
    case ControlKind::OptionButton: {
        auto* b = new QRadioButton(client);
        b->setAutoExclusive(false);
        b->setStyle(classicFocusStyle());
        w = b;
        break;
    }
    case ControlKind::Frame:
        w = new FrameBox(client);
        break;
    case ControlKind::ComboBox:
        w = new QComboBox(client);
        break;
    case ControlKind::ListBox: {
        auto* l = new ListWidget(client);
        l->viewport()->setMouseTracking(true);
        w = l;
        break;
    }
    case ControlKind::Grid:
        w = createGridWidget(*this, static_cast<Grid&>(c), client);
        break;
    case ControlKind::ScrollBar:
        w = createScrollBarWidget(*this, static_cast<ScrollBar&>(c), client);
        break;
    case ControlKind::Line: {
        auto* l = new QFrame(client);
        auto& m = static_cast<Line&>(c);
        l->setFrameShape(std::abs(m.X2() - m.X1()) >= std::abs(m.Y2() - m.Y1()) ? QFrame::HLine
                                                                                : QFrame::VLine);
        l->setFrameShadow(QFrame::Plain);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        w = l;
        break;
    }
    default:
        return;
    }
    w->setMouseTracking(true);
    if (!c.canFocus()) w->setFocusPolicy(Qt::NoFocus);
    c.peer = w;
    map(w, &c);
    connectSignals(c, w);
    syncList(c);
}

void QtBackend::placeWidget(Control& c) {
    QWidget* w = widgetOf(c);
    if (!w) return;
    QWidget* parent = c.Container() ? widgetOf(*c.Container()) : clientOf(c.form());
    if (parent && w->parentWidget() != parent) w->setParent(parent);
    w->setGeometry(px(c.Left()), px(c.Top()), px(c.Width()), px(c.Height()));
    w->setVisible(c.Visible());
}

void QtBackend::connectSignals(Control& c, QWidget* w) {
    auto edited = [this, w](const std::string& text, int start, int len) {
        if (syncing()) return;
        if (Control* c = controlOf(w)) guarded([&] { input::edited(*c, text, start, len); });
    };
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        auto report = [e, edited] {
            int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            edited(cp(e->text()), start, static_cast<int>(e->selectedText().size()));
        };
        // What the editor took in (a paste) that cannot be stored is left out at once, so
        // that the box shows what is stored, and the user is told.
        connect(e, &QLineEdit::textEdited, this, [this, e, report](const QString& text) {
            const QString kept = storableText(text, true);
            if (kept != text) {
                const int cut = static_cast<int>(text.size() - kept.size());
                const int at = std::max(0, static_cast<int>(e->cursorPosition()) - cut);
                {
                    Sync sync(*this);
                    e->setText(kept);
                    e->setCursorPosition(at);
                }
                refuse(e, QStringLiteral("Characters that cannot be stored here were left out."));
            }
            report();
        });
        connect(e, &QLineEdit::selectionChanged, this, report);
        connect(e, &QLineEdit::cursorPositionChanged, this, report);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        auto report = [t, edited] {
            QTextCursor k = t->textCursor();
            const std::string text = cp(t->toPlainText());
            const int start = modelPos(text, k.selectionStart());
            edited(modelLines(text), start, modelPos(text, k.selectionEnd()) - start);
        };
        // As in a single-line box, typed or pasted text that cannot be stored is left out.
        connect(t, &QTextEdit::textChanged, this, [this, t, report] {
            if (syncing()) return;
            const QString text = t->toPlainText();
            if (const QString kept = storableText(text, false); !t->isReadOnly() && kept != text) {
                QTextCursor k = t->textCursor();
                const int at = std::max(0, k.position() - static_cast<int>(text.size() - kept.size()));
                {
                    Sync sync(*this);
                    t->setPlainText(kept);
                    k = t->textCursor();
                    k.setPosition(std::min(at, static_cast<int>(kept.size())));
                    t->setTextCursor(k);
                }
                refuse(t, QStringLiteral("Characters that cannot be stored here were left out."));
            }
            report();
        });
        connect(t, &QTextEdit::cursorPositionChanged, this, report);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        connect(cb, &QComboBox::activated, this, [this, w](int i) {
            if (syncing()) return;
            if (Control* c = controlOf(w); c && c->kind() == ControlKind::ComboBox)
                guarded([&] { input::pick(static_cast<ListControl&>(*c), i); });
        });
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        connect(l, &QListWidget::currentRowChanged, this, [this, w](int row) {
            if (syncing() || row < 0) return;
            if (Control* c = controlOf(w); c && c->kind() == ControlKind::ListBox)
                guarded([&] { input::pick(static_cast<ListControl&>(*c), row); });
        });
    }
}

void QtBackend::syncList(Control& c) {
    Sync sync(*this);
    if (auto* cb = qobject_cast<QComboBox*>(widgetOf(c))) {
        auto& l = static_cast<ComboBox&>(c);
        cb->clear();
        for (int i = 0; i < l.ListCount(); ++i)
            cb->addItem(qs(l.List(i)));
    } else if (auto* lw = qobject_cast<QListWidget*>(widgetOf(c))) {
        auto& l = static_cast<ListBox&>(c);
        lw->clear();
        for (int i = 0; i < l.ListCount(); ++i)
            lw->addItem(qs(l.List(i)));
    }
}

void QtBackend::listChanged(Control& c, ListChange what, int index) {
    QWidget* w = widgetOf(c);
    if (!w) return;
    Sync sync(*this);
    auto& l = static_cast<ListControl&>(c);
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        switch (what) {
        case ListChange::Inserted:
            cb->insertItem(index, qs(l.List(index)));
            break;
        case ListChange::Removed:
            cb->removeItem(index);
            break;
        case ListChange::Cleared:
            cb->clear();
            break;
        case ListChange::Replaced:
            cb->setItemText(index, qs(l.List(index)));
            break;
        }
    } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
        switch (what) {
        case ListChange::Inserted:
            lw->insertItem(index, qs(l.List(index)));
            break;
        case ListChange::Removed:
            delete lw->takeItem(index);
            break;
        case ListChange::Cleared:
            lw->clear();
            break;
        case ListChange::Replaced:
            lw->item(index)->setText(qs(l.List(index)));
            break;
        }
    }
    syncControl(c, Prop::ListIndex);
}

void QtBackend::syncAll(Control& c) {
    for (Prop p : {Prop::Style, Prop::Caption, Prop::Text, Prop::Font, Prop::Colors, Prop::Enabled,
                   Prop::Value, Prop::ListIndex, Prop::Selection, Prop::MousePointer, Prop::ZOrder})
        syncControl(c, p);
}

void QtBackend::changed(Control& c, Prop p) {
    if (c.kind() == ControlKind::Form) {
        syncForm(static_cast<Form&>(c), p);
        return;
    }
    if (c.kind() == ControlKind::Menu) {
        if (c.peer) syncMenu(static_cast<Menu&>(c));
        return;
    }
    syncControl(c, p);
}

void QtBackend::syncControl(Control& c, Prop p) {
    QWidget* w = widgetOf(c);
    if (!w) return;
    Sync sync(*this);
    switch (p) {
    case Prop::Geometry:
    case Prop::Container:
    case Prop::Visible:
        placeWidget(c);
        return;
    case Prop::Enabled:
        w->setEnabled(c.Enabled());
        syncControl(c, Prop::Colors); // the colours of a disabled control follow it
        return;
    case Prop::ZOrder:
        if (c.zPosition() > 0)
            w->raise();
        else if (c.zPosition() < 0)
            w->lower();
        return;
    case Prop::Font:
        w->setFont(fontOf(c));
        return;
    case Prop::MousePointer:
        if (c.MousePointer() == vbDefault)
            w->unsetCursor();
        else
            w->setCursor(cursorOf(c.MousePointer()));
        return;
    case Prop::Colors: {
        QPalette pal = w->palette();
        const bool field = c.kind() == ControlKind::TextBox || c.kind() == ControlKind::ComboBox ||
                           c.kind() == ControlKind::ListBox;
        const bool button = c.kind() == ControlKind::CommandButton;
        auto back = field ? QPalette::Base : button ? QPalette::Button : QPalette::Window;
        auto fore = field ? QPalette::Text : button ? QPalette::ButtonText : QPalette::WindowText;
        if (!isSystemColor(c.BackColor())) {
            pal.setColor(back, colorOf(c.BackColor()));
            w->setAutoFillBackground(
                !(c.kind() == ControlKind::Label && static_cast<Label&>(c).BackStyle() == 0));
        }
        // A control disabled itself is drawn disabled; one that is only inside a disabled
        // frame keeps its own colours where it has them.
        const QPalette standard = QApplication::palette(w);
        if (!isSystemColor(c.ForeColor())) {
            pal.setColor(QPalette::Active, fore, colorOf(c.ForeColor()));
            pal.setColor(QPalette::Inactive, fore, colorOf(c.ForeColor()));
            pal.setColor(QPalette::Disabled, fore,
                         c.Enabled() ? colorOf(c.ForeColor())
                                     : standard.color(QPalette::Disabled, fore));
        }
        // A borderless text box is a display strip (a message line, a count): disabled, its
        // text stays readable.
        if (c.kind() == ControlKind::TextBox && c.BorderStyle() == 0) {
            pal.setColor(QPalette::Disabled, QPalette::Text,
                         pal.color(QPalette::Active, QPalette::Text));
            pal.setColor(QPalette::Disabled, QPalette::Base,
                         pal.color(QPalette::Active, QPalette::Base));
        }
        w->setPalette(pal);
        return;
    }
    default:
        break;
    }
    switch (c.kind()) {
    case ControlKind::Label: {
        auto* l = static_cast<QLabel*>(w);
        auto& m = static_cast<Label&>(c);
        if (p == Prop::Caption)
            l->setText(m.BoxDrawing() ? reportTextQt(m.Caption(), true) : labelText(m.Caption()));
        if (p == Prop::Style) {
            l->setAlignment(alignmentOf(m.Alignment()) | Qt::AlignTop);
            l->setWordWrap(m.WordWrap());
        }
        break;
    }
    case ControlKind::TextBox: {
        auto& m = static_cast<TextBox&>(c);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (p == Prop::Text && cp(e->text()) != m.Text()) e->setText(qs(m.Text()));
            if (p == Prop::Text || p == Prop::Selection) {
                if (m.SelLength() > 0)
                    e->setSelection(m.SelStart(), m.SelLength());
                else
                    e->setCursorPosition(m.SelStart());
            }
            if (p == Prop::Style) {
                e->setFrame(m.BorderStyle() != 0);
                e->setAlignment(alignmentOf(m.Alignment()) | Qt::AlignVCenter);
                e->setReadOnly(m.Locked());
                e->setEchoMode(m.PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
            }
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            if (p == Prop::Style) {
                t->setFrameStyle(m.BorderStyle() != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
                t->setReadOnly(m.Locked());
                QTextOption option(alignmentOf(m.Alignment()));
                // A box with a horizontal scroll bar keeps its lines whole.
                const bool whole = (m.ScrollBars() & 1) != 0;
                if (whole) option.setWrapMode(QTextOption::NoWrap);
                t->setLineWrapMode(whole ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
                t->document()->setDefaultTextOption(option);
            }
            const std::string lines = editorLines(m.Text());
            if ((p == Prop::Text || p == Prop::Style) && cp(t->toPlainText()) != lines) {
                t->setPlainText(m.BoxDrawing() ? reportTextQt(lines, true) : qs(lines));
            }
            if (p == Prop::Text || p == Prop::Selection || p == Prop::Style) {
                QTextCursor k = t->textCursor();
                int n = static_cast<int>(t->toPlainText().size());
                const int start = editorPos(m.Text(), m.SelStart());
                const int end = editorPos(m.Text(), m.SelStart() + m.SelLength());
                k.setPosition(std::min(start, n));
                k.setPosition(std::min(end, n), QTextCursor::KeepAnchor);
                t->setTextCursor(k);
            }
        }
        break;
    }
    case ControlKind::CommandButton: {
        auto* b = static_cast<QPushButton*>(w);
        if (p == Prop::Caption) b->setText(qs(c.Caption()));
        if (p == Prop::Style) b->setDefault(static_cast<CommandButton&>(c).Default());
        break;
    }
    case ControlKind::CheckBox: {
        auto* b = static_cast<QCheckBox*>(w);
        if (p == Prop::Caption) b->setText(qs(c.Caption()));
        if (p == Prop::Value) {
            int v = static_cast<CheckBox&>(c).Value();
            b->setCheckState(v == vbChecked  ? Qt::Checked
                             : v == vbGrayed ? Qt::PartiallyChecked
                                             : Qt::Unchecked);
        }
        break;
    }
    case ControlKind::OptionButton: {
        auto* b = static_cast<QRadioButton*>(w);
        if (p == Prop::Caption) b->setText(qs(c.Caption()));
        if (p == Prop::Value) b->setChecked(static_cast<OptionButton&>(c).Value());
        break;
    }
    case ControlKind::Frame:
        if (p == Prop::Caption) static_cast<QGroupBox*>(w)->setTitle(qs(c.Caption()));
        if (p == Prop::Style) {
            static_cast<FrameBox*>(w)->borderless = c.BorderStyle() == 0;
            w->update();
        }
        break;
    case ControlKind::ComboBox: {
        auto* cb = static_cast<QComboBox*>(w);
        auto& m = static_cast<ComboBox&>(c);
        if (p == Prop::Style) {
            bool editable = m.Style() != vbComboDropDownList;
            if (cb->isEditable() != editable) {
                cb->setEditable(editable);
                if (QLineEdit* e = cb->lineEdit()) {
                    map(e, &c);
                    connect(e, &QLineEdit::textEdited, this, [this, cb, e](const QString& s) {
                        if (syncing()) return;
                        const QString kept = storableText(s, true);
                        if (kept != s) {
                            Sync sync(*this);
                            e->setText(kept);
                            refuse(e, QStringLiteral(
                                          "Characters that cannot be stored here were left out."));
                        }
                        if (Control* k = controlOf(cb))
                            guarded([&] {
                                input::edited(*k, cp(kept), cb->lineEdit()->cursorPosition(), 0);
                            });
                    });
                }
            }
        }
        if (p == Prop::ListIndex) cb->setCurrentIndex(m.ListIndex());
        if ((p == Prop::Text || p == Prop::ListIndex) && cb->isEditable() &&
            cp(cb->currentText()) != m.Text())
            cb->setEditText(qs(m.Text()));
        if (p == Prop::Selection && cb->lineEdit()) {
            if (m.SelLength() > 0)
                cb->lineEdit()->setSelection(m.SelStart(), m.SelLength());
            else
                cb->lineEdit()->setCursorPosition(m.SelStart());
        }
        break;
    }
    case ControlKind::ListBox: {
        auto* lw = static_cast<QListWidget*>(w);
        auto& m = static_cast<ListBox&>(c);
        if (p == Prop::ListIndex) {
            if (m.ListIndex() < 0) {
                lw->clearSelection();
                lw->setCurrentRow(-1);
            } else {
                lw->setCurrentRow(m.ListIndex());
            }
            if (m.TopIndex() > 0 && m.TopIndex() < lw->count())
                lw->scrollToItem(lw->item(m.TopIndex()), QAbstractItemView::PositionAtTop);
        }
        if (p == Prop::Style)
            lw->setSelectionMode(m.MultiSelect() == 0   ? QAbstractItemView::SingleSelection
                                 : m.MultiSelect() == 1 ? QAbstractItemView::MultiSelection
                                                        : QAbstractItemView::ExtendedSelection);
        break;
    }
    case ControlKind::Grid:
        syncGridWidget(w, static_cast<Grid&>(c), p);
        break;
    case ControlKind::ScrollBar:
        syncScrollBarWidget(w, static_cast<ScrollBar&>(c), p);
        break;
    default:
        break;
    }
}

void QtBackend::syncFlags(Form& f) {
    QWidget* w = windowOf(f);
    if (!w) return;
    Sync sync(*this);
    const int b = f.BorderStyle();
    const bool tool = b == vbFixedToolWindow || b == vbSizableToolWindow || !f.ShowInTaskbar();
    Qt::WindowFlags fl = tool ? Qt::Tool : Qt::Window;
    if (b == vbBSNone) {
        fl |= Qt::FramelessWindowHint;
    } else {
        fl |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (f.ControlBox()) {
            fl |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (f.MinButton()) fl |= Qt::WindowMinimizeButtonHint;
            if (f.MaxButton() && (b == vbSizable || b == vbSizableToolWindow))
                fl |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (w->windowFlags() != fl) {
        bool shown = w->isVisible();
        w->setWindowFlags(fl);
        if (shown) w->show();
    }
}

void QtBackend::syncGeometry(Form& f) {
    auto it = windows_.find(&f);
    if (it == windows_.end()) return;
    WindowPeer* w = it->second;
    Sync sync(*this);
    const int cw = std::max(1, px(f.ScaleWidth()));
    const int ch = std::max(1, px(f.ScaleHeight()) + w->menuHeight());
    const bool sizable = f.BorderStyle() == vbSizable || f.BorderStyle() == vbSizableToolWindow;
    w->move(px(f.Left()), px(f.Top()));
    if (sizable) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        w->resize(cw, ch);
    } else {
        w->setFixedSize(cw, ch);
    }
    w->layoutInside();
    if (w->isVisible()) {
        if (f.WindowState() == vbMinimized && !w->isMinimized())
            w->showMinimized();
        else if (f.WindowState() == vbMaximized && !w->isMaximized()) {
            w->showMaximized();
            fillScreenLater(f);
        } else if (f.WindowState() == vbNormal && (w->isMinimized() || w->isMaximized()))
            w->showNormal();
    }
}

void QtBackend::syncForm(Form& f, Prop p) {
    auto it = windows_.find(&f);
    if (it == windows_.end()) return;
    WindowPeer* w = it->second;
    Sync sync(*this);
    switch (p) {
    case Prop::Caption:
        w->setWindowTitle(qs(f.Caption()));
        break;
    case Prop::Geometry:
        syncGeometry(f);
        break;
    case Prop::Style:
        syncFlags(f);
        syncGeometry(f);
        break;
    case Prop::Enabled:
        w->setEnabled(f.Enabled());
        break;
    case Prop::Font:
        w->client->setFont(fontOf(f));
        break;
    case Prop::MousePointer:
        if (f.MousePointer() == vbDefault)
            w->client->unsetCursor();
        else
            w->client->setCursor(cursorOf(f.MousePointer()));
        break;
    case Prop::Colors: {
        QPalette pal = w->client->palette();
        if (!isSystemColor(f.BackColor())) pal.setColor(QPalette::Window, colorOf(f.BackColor()));
        if (!isSystemColor(f.ForeColor()))
            pal.setColor(QPalette::WindowText, colorOf(f.ForeColor()));
        w->client->setPalette(pal);
        break;
    }
    default:
        break;
    }
}

// ---- menus ----

void QtBackend::buildMenus(Form& f) {
    auto it = windows_.find(&f);
    if (it == windows_.end()) return;
    WindowPeer* w = it->second;
    Sync sync(*this);
    for (QMenu* m : w->menus) {
        objects_.remove(m->menuAction());
        delete m;
    }
    w->menus.clear();
    for (Control* c : f.controls())
        if (c->kind() == ControlKind::Menu && c->peer) {
            objects_.remove(static_cast<QAction*>(c->peer));
            c->peer = nullptr;
        }
    std::vector<Menu*> top = f.topMenus();
    if (top.empty()) {
        delete w->menuBar;
        w->menuBar = nullptr;
        w->layoutInside();
        return;
    }
    if (!w->menuBar) w->menuBar = new QMenuBar(w);
    w->menuBar->clear();
    for (Menu* m : top)
        addMenu(*m, nullptr, w->menuBar);
    w->menuBar->setVisible(f.hasMenuBar());
    w->layoutInside();
}

void QtBackend::addMenu(Menu& m, QWidget* parentMenu, QMenuBar* bar) {
    auto* into = qobject_cast<QMenu*>(parentMenu);
    WindowPeer* w = windows_[&m.form()];
    QAction* a = nullptr;
    if (!m.items().empty()) {
        auto* qm = new QMenu(qs(m.Caption()), parentMenu ? parentMenu : static_cast<QWidget*>(bar));
        w->menus.push_back(qm);
        a = into ? into->addMenu(qm) : bar->addMenu(qm);
        connect(qm, &QMenu::aboutToShow, this, [this, a] {
            if (Control* c = controlOf(a); c && c->kind() == ControlKind::Menu)
                guarded([&] { input::menuOpened(static_cast<Menu&>(*c)); });
        });
        for (Menu* child : m.items())
            addMenu(*child, qm, bar);
    } else if (m.isSeparator() && into) {
        a = into->addSeparator();
    } else {
        a = into ? into->addAction(qs(m.Caption())) : bar->addAction(qs(m.Caption()));
        connect(a, &QAction::triggered, this, [this, a] {
            if (syncing()) return;
            Control* c = controlOf(a);
            if (!c || c->kind() != ControlKind::Menu) return;
            auto& menu = static_cast<Menu&>(*c);
            guarded([&] { input::menuChosen(menu); });
            // The model decides the check mark, not Qt's toggle.
            if (Control* again = controlOf(a)) syncMenu(static_cast<Menu&>(*again));
        });
    }
    m.peer = a;
    map(a, &m);
    syncMenu(m);
}

void QtBackend::syncMenu(Menu& m) {
    auto* a = actionOf(m);
    if (!a) return;
    Sync sync(*this);
    if (!m.isSeparator()) a->setText(qs(m.Caption()));
    a->setEnabled(m.Enabled());
    a->setVisible(m.Visible());
    a->setCheckable(m.Checked());
    a->setChecked(m.Checked());
    if (!m.parentMenu()) {
        auto it = windows_.find(&m.form());
        if (it != windows_.end() && it->second->menuBar) {
            it->second->menuBar->setVisible(m.form().hasMenuBar());
            it->second->layoutInside();
        }
    }
}

// ---- showing, activation, focus ----

void QtBackend::formShown(Form& f) {
    QWidget* w = windowOf(f);
    if (!w) return;
    Sync sync(*this);
    w->setWindowModality(f.modalShowing() ? Qt::ApplicationModal : Qt::NonModal);
    syncGeometry(f);
    if (f.WindowState() == vbMaximized) {
        w->showMaximized();
        fillScreenLater(f);
    } else if (f.WindowState() == vbMinimized) {
        w->showMinimized();
    } else {
        w->show();
    }
    if (canRaise()) w->raise();
}

// Where no window manager acts, a window asked to open maximized stays at its design size:
// it then takes the screen's available area itself, and the model learns the new size.
void QtBackend::fillScreenLater(Form& f) {
    constexpr int SettleMs = 150;
    const Form* form = &f;
    QTimer::singleShot(SettleMs, this, [this, form] {
        auto it = windows_.find(form);
        if (it == windows_.end() || !it->second->isVisible() ||
            it->second->form->WindowState() != vbMaximized)
            return;
        WindowPeer* w = it->second;
        QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        const QRect area = screen->availableGeometry();
        const QRect now = w->frameGeometry();
        // A window manager's maximized frame covers the area but for a border.
        constexpr int Slack = 16;
        if (std::abs(now.x() - area.x()) > Slack || std::abs(now.y() - area.y()) > Slack ||
            std::abs(now.width() - area.width()) > Slack ||
            std::abs(now.height() - area.height()) > Slack) {
            Sync sync(*this);
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            w->setGeometry(area);
            w->layoutInside();
        }
        w->reportSize();
    });
}

void QtBackend::formHidden(Form& f) {
    QWidget* w = windowOf(f);
    if (!w) return;
    Sync sync(*this);
    w->hide();
    w->setWindowModality(Qt::NonModal);
}

void QtBackend::runModal(Form& f) {
    if (!f.modalShowing()) return;
    QEventLoop loop;
    loops_[&f] = &loop;
    loop.exec(QEventLoop::DialogExec);
    loops_.erase(&f);
}

void QtBackend::endModal(Form& f) {
    auto it = loops_.find(&f);
    if (it != loops_.end()) it->second->quit();
}

void QtBackend::formActivated(Form& f) {
    QWidget* w = windowOf(f);
    if (!w || !w->isVisible()) return;
    Sync sync(*this);
    if (canRaise()) w->raise();
    w->activateWindow();
    activating_ = w;
    activatingSince_.start();
}

// The window system carries out activation requests later and in order: a window that
// becomes active while the model has since asked for another one is the echo of an older
// request, and passing it on would flip the model back, ask Qt again and start the two
// windows taking the activation from each other without end. Such a report is dropped; the
// pending request follows. A request the window system refuses (a window manager that
// keeps the focus elsewhere) stops counting after a moment, so the user's own clicks reach
// the model again.
bool QtBackend::takesActivation(QWidget* window) {
    constexpr qint64 RequestLapseMs = 1000;
    if (!activating_ || activating_ == window || !activating_->isVisible() ||
        activatingSince_.elapsed() > RequestLapseMs) {
        activating_ = nullptr;
        return true;
    }
    return false;
}

void QtBackend::focusChanged(Form& f, Control* c) {
    Sync sync(*this);
    // The model moves the focus for Tab itself, so Qt never learns that the keyboard moved
    // it and would draw no focus on buttons, check boxes and option buttons.
    if (QWidget* win = windowOf(f)) win->setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* w = c ? widgetOf(*c) : nullptr)
        w->setFocus(Qt::OtherFocusReason);
    else if (QWidget* win = windowOf(f))
        win->setFocus(Qt::OtherFocusReason);
}

void QtBackend::refresh(Control& c) {
    if (QWidget* w = widgetOf(c)) w->update();
}

void QtBackend::dropDown(Control& c) {
    if (auto* cb = qobject_cast<QComboBox*>(widgetOf(c)); cb && cb->isVisible()) cb->showPopup();
}

void QtBackend::doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int QtBackend::msgBox(const std::string& prompt, int buttons, const std::string& title) {
    QMessageBox box;
    box.setWindowTitle(qs(title));
    box.setText(qs(prompt));
    switch (buttons & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    using B = QMessageBox::StandardButton;
    QMessageBox::StandardButtons set;
    switch (buttons & 7) {
    case vbOKCancel:
        set = B::Ok | B::Cancel;
        break;
    case vbAbortRetryIgnore:
        set = B::Abort | B::Retry | B::Ignore;
        break;
    case vbYesNoCancel:
        set = B::Yes | B::No | B::Cancel;
        break;
    case vbYesNo:
        set = B::Yes | B::No;
        break;
    case vbRetryCancel:
        set = B::Retry | B::Cancel;
        break;
    default:
        set = B::Ok;
        break;
    }
    box.setStandardButtons(set);
    switch (box.exec()) {
    case B::Cancel:
        return vbCancel;
    case B::Abort:
        return vbAbort;
    case B::Retry:
        return vbRetry;
    case B::Ignore:
        return vbIgnore;
    case B::Yes:
        return vbYes;
    case B::No:
        return vbNo;
    default:
        return (buttons & 7) == vbOKCancel || (buttons & 7) == vbOKOnly ? vbOK : vbCancel;
    }
}

int QtBackend::screenWidth() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return (s ? s->geometry().width() : 1024) * QtTwipsPerPixel;
}

int QtBackend::screenHeight() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return (s ? s->geometry().height() : 768) * QtTwipsPerPixel;
}

void QtBackend::screenPointerChanged(int pointer) {
    const bool wait = pointer == vbHourglass || pointer == 13;
    if (wait && !waitCursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!wait && waitCursor_) QApplication::restoreOverrideCursor();
    waitCursor_ = wait;
}

// ---- input from Qt ----

bool QtBackend::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // The menu bar in keyboard mode moves and chooses by itself.
        if (qobject_cast<QMenuBar*>(watched)) return false;
        Control* c = controlOf(watched);
        if (!c || c->kind() == ControlKind::Menu) return false;
        return keyEvent(*c, static_cast<QKeyEvent*>(e), e->type() == QEvent::KeyPress);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        if (!watched->isWidgetType()) return false;
        Control* c = controlOf(watched);
        // A grid's scroll bar scrolls by itself.
        if (c && c->kind() == ControlKind::Grid && qobject_cast<QScrollBar*>(watched) &&
            watched != widgetOf(*c))
            return false;
        if (!c || c->kind() == ControlKind::Menu) return false;
        // The menu bar is the window's own.
        if (qobject_cast<QMenuBar*>(watched)) return false;
        return mouseEvent(*c, watched, static_cast<QMouseEvent*>(e));
    }
    case QEvent::Hide: {
        // A drop-down list closed: the press that opened it was released inside the list,
        // so the combo box no longer holds the mouse.
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow()) return false;
        if (auto* cb = qobject_cast<QComboBox*>(w->parentWidget())) {
            Control* c = controlOf(cb);
            if (c && formsys::mouseCapture() == c) formsys::setMouseCapture(nullptr);
        }
        return false;
    }
    case QEvent::FocusIn: {
        if (syncing()) return false;
        Control* c = controlOf(watched);
        if (c && c->kind() != ControlKind::Form && c->kind() != ControlKind::Menu &&
            c->form().ActiveControl() != c)
            guarded([&] { input::focus(*c); });
        return false;
    }
    default:
        return false;
    }
}

bool QtBackend::keyEvent(Control& c, QKeyEvent* e, bool press) {
    Form& f = c.form();
    const int vk = qtkeys::virtualKey(e->key(), e->modifiers());
    const int shift = qtkeys::shiftState(e->modifiers());
    Control* focused = f.ActiveControl();
    // Clipboard and undo keys stay with the editor, which reports what they changed.
    if (focused && isEditor(*focused) && (shift & vbCtrlMask) &&
        (vk == vbKeyA || vk == vbKeyA + 2 || vk == vbKeyA + 21 || vk == vbKeyA + 23 ||
         vk == vbKeyA + 25 || vk == vbKeyA + 24 || vk == vbKeyInsert))
        return false;
    // F4 and Alt+Down drop a combo box's list.
    if (focused && focused->kind() == ControlKind::ComboBox &&
        (vk == vbKeyF1 + 3 || ((shift & vbAltMask) && (vk == vbKeyDown || vk == vbKeyUp))))
        return false;
    if (!press && e->isAutoRepeat()) return true;
    // Alt pressed and released alone, or F10, opens the first menu of the menu bar.
    const bool bareAlt = e->key() == Qt::Key_Alt && (e->modifiers() & ~Qt::AltModifier) == 0;
    if (press && !e->isAutoRepeat()) altAlone_ = bareAlt ? &f : nullptr;
    if (!press && bareAlt && altAlone_ == &f) {
        altAlone_ = nullptr;
        if (openMenuBar(f)) return true;
    }
    if (press && e->key() == Qt::Key_F10 && e->modifiers() == Qt::NoModifier && openMenuBar(f))
        return true;
    const int ch = press ? qtkeys::typedChar(*e) : -1;
    // A key that types a character the family file cannot hold is refused with a sign.
    if (press && ch < 0 && !e->text().isEmpty() && e->text().at(0).unicode() >= 32 &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        storableText(e->text(), true).isEmpty()) {
        refuse(widgetOf(focused ? *focused : c),
               QStringLiteral("This character cannot be stored: the family file holds the "
                              "characters of Windows-1252 only."));
        return true;
    }
    guarded([&] {
        if (press) {
            if (vk) input::keyDown(f, vk, shift);
            if (ch >= 0 && f.Loaded()) input::keyPress(f, ch);
        } else if (vk) {
            input::keyUp(f, vk, shift);
        }
    });
    return true;
}

void QtBackend::refuse(QWidget* w, const QString& why) {
    lastRefusal_ = why;
    QApplication::beep();
    if (w) QToolTip::showText(w->mapToGlobal(QPoint(0, w->height())), why, w);
}

bool QtBackend::openMenuBar(Form& f) {
    auto it = windows_.find(&f);
    if (it == windows_.end() || !it->second->menuBar || it->second->menuBar->isHidden() ||
        !formsys::acceptsInput(f))
        return false;
    for (QAction* a : it->second->menuBar->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
            it->second->menuBar->setActiveAction(a);
            return true;
        }
    return false;
}

bool QtBackend::mouseEvent(Control& c, QObject* watched, QMouseEvent* e) {
    // Qt hands an event that a child did not take on to its parent: take it once.
    const QPointF global = e->globalPosition();
    if (static_cast<int>(e->type()) == lastMouseType_ && e->timestamp() == lastMouseTime_ &&
        global == lastMousePos_)
        return true;
    lastMouseType_ = static_cast<int>(e->type());
    lastMouseTime_ = e->timestamp();
    lastMousePos_ = global;

    QWidget* target = c.kind() == ControlKind::Form ? clientOf(static_cast<Form&>(c)) : widgetOf(c);
    if (!target) return false;
    const QPoint p = target->mapFromGlobal(global.toPoint());
    const int x = p.x() * QtTwipsPerPixel, y = p.y() * QtTwipsPerPixel;
    const int shift = qtkeys::shiftState(e->modifiers());
    // The widget does its own caret and selection only while no other control holds the mouse.
    Control* holder = formsys::mouseCapture();
    const bool eat = !(nativeMouse(c) && c.effectiveEnabled() && (!holder || holder == &c));
    // A click on the entry a list box already shows changes no row, yet it is a Click.
    bool clickAgain = false;
    if (c.kind() == ControlKind::ListBox) {
        if (auto* lw = qobject_cast<QListWidget*>(widgetOf(c))) {
            const int row = lw->indexAt(lw->viewport()->mapFromGlobal(global.toPoint())).row();
            if (e->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton) {
                listPressRow_ = row >= 0 && row == lw->currentRow() ? row : -1;
            } else if (e->type() == QEvent::MouseButtonRelease) {
                clickAgain = row >= 0 && row == listPressRow_;
                listPressRow_ = -1;
            }
        }
    }
    guarded([&] {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            input::mouseDown(c, buttonOf(e->button()), shift, x, y);
            break;
        case QEvent::MouseButtonRelease:
            input::mouseUp(c, buttonOf(e->button()), shift, x, y);
            break;
        case QEvent::MouseButtonDblClick:
            input::dblClick(c);
            break;
        default:
            input::mouseMove(c, buttonsOf(e->buttons()), shift, x, y);
            break;
        }
        if (clickAgain && c.form().live()) input::clickAgain(static_cast<ListControl&>(c));
    });
    return eat;
}

} // namespace kv
