// The Qt widget of the scroll bar control: a QScrollBar that mirrors the model's range,
// steps and value, and hands the user's scrolling to the model.
#pragma once

#include "platform/forms/control.h"

class QWidget;

namespace kv {

class QtBackend;
class ScrollBar;

QWidget* createScrollBarWidget(QtBackend& backend, ScrollBar& bar, QWidget* parent);
void syncScrollBarWidget(QWidget* widget, ScrollBar& bar, Prop p);

} // namespace kv
