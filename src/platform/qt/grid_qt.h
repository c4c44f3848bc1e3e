// The Qt widget of the grid control: draws the model's cells, headings, selection and
// current cell at the model's twips sizes, with a scroll bar and the mouse wheel moving the
// model's first visible row. Clicks and keys reach the model through the backend's input
// handling like those of every other control.
#pragma once

#include "platform/forms/control.h"

class QWidget;

namespace kv {

class Grid;
class QtBackend;

QWidget* createGridWidget(QtBackend& backend, Grid& grid, QWidget* parent);
// Mirrors a property change of the grid (cells, sizes, selection, scrolling).
void syncGridWidget(QWidget* widget, Grid& grid, Prop p);

} // namespace kv
