// The scroll bar's widget.
#include "platform/qt/scrollbar_qt.h"

#include "platform/forms/scrollbar.h"
#include "platform/qt/qtbackend.h"

#include <QScrollBar>

#include <algorithm>

namespace kv {

QWidget* createScrollBarWidget(QtBackend& backend, ScrollBar& bar, QWidget* parent) {
    auto* w = new QScrollBar(bar.Horizontal() ? Qt::Horizontal : Qt::Vertical, parent);
    QObject::connect(w, &QScrollBar::valueChanged, w, [&backend, w](int v) {
        if (backend.syncing()) return;
        Control* c = backend.controlOf(w);
        if (!c || c->kind() != ControlKind::ScrollBar) return;
        auto* model = static_cast<ScrollBar*>(c);
        // The model counts from Min to Max even when Min is the larger.
        const int value = model->Min() <= model->Max() ? v : model->Min() + model->Max() - v;
        if (value != model->Value()) backend.guarded([&] { model->userScrolled(value); });
    });
    return w;
}

void syncScrollBarWidget(QWidget* widget, ScrollBar& bar, Prop p) {
    auto* w = static_cast<QScrollBar*>(widget);
    const int lo = std::min(bar.Min(), bar.Max()), hi = std::max(bar.Min(), bar.Max());
    const bool reversed = bar.Min() > bar.Max();
    if (p == Prop::Style || p == Prop::Value) {
        w->setRange(lo, hi);
        w->setSingleStep(bar.SmallChange());
        w->setPageStep(bar.LargeChange());
        w->setValue(reversed ? lo + hi - bar.Value() : bar.Value());
    }
}

} // namespace kv
