// The grid's widget: painting from the model, the scroll bar and the mouse wheel.
#include "platform/qt/grid_qt.h"
#include "platform/qt/qttext.h"

#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/qt/qtbackend.h"
#include "platform/text.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace kv {

namespace {

int px(int twips) {
    return twips / QtTwipsPerPixel;
}

class GridWidget : public QWidget {
  public:
    GridWidget(QtBackend& b, QWidget* parent) : QWidget(parent), backend_(b) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        bar_ = new QScrollBar(Qt::Vertical, this);
        bar_->setFocusPolicy(Qt::NoFocus);
        bar_->hide();
        QObject::connect(bar_, &QScrollBar::valueChanged, this, [this](int v) { scrollTo(v); });
    }

    // The model behind the widget; nullptr once its form unloaded.
    Grid* grid() const {
        Control* c = backend_.controlOf(const_cast<GridWidget*>(this));
        return c && c->kind() == ControlKind::Grid ? static_cast<Grid*>(c) : nullptr;
    }

    void syncBar() {
        Grid* g = grid();
        if (!g) return;
        // Rows that can be scrolled to: the top row may go as far as leaves the last row shown.
        int shown = 0,
            room = g->Height() - (g->FixedRows() > 0 ? g->RowPos(g->FixedRows() - 1) +
                                                           g->RowHeight(g->FixedRows() - 1)
                                                     : 0);
        for (int r = g->Rows() - 1; r >= g->FixedRows() && room >= g->RowHeight(r); --r) {
            room -= g->RowHeight(r);
            ++shown;
        }
        const int first = g->FixedRows(), last = std::max(first, g->Rows() - std::max(1, shown));
        const bool need = last > first || g->TopRow() > first;
        bar_->setVisible(need);
        if (!need) return;
        const int w = bar_->sizeHint().width();
        bar_->setGeometry(width() - w, 0, w, height());
        bar_->setRange(first, std::max(last, g->TopRow()));
        bar_->setPageStep(std::max(1, shown));
        bar_->setValue(g->TopRow());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Drawn alike enabled or not, as the classic grid is: a disabled grid stays readable.
        QPalette pal = palette();
        pal.setCurrentColorGroup(QPalette::Active);
        p.fillRect(rect(), pal.color(QPalette::Dark));
        Grid* g = grid();
        if (!g) return;
        const bool focused = hasFocus();
        for (int r = 0; r < g->Rows(); ++r) {
            if (r >= g->FixedRows() && r < g->TopRow()) continue;
            const int y = px(g->RowPos(r)), h = px(g->RowHeight(r));
            if (y >= height()) break;
            for (int c = 0; c < g->Cols(); ++c) {
                if (c >= g->FixedCols() && c < g->LeftCol()) continue;
                const int x = px(g->ColPos(c)), w = px(g->ColWidth(c));
                if (x >= width()) break;
                if (w <= 0 || h <= 0) continue;
                const QRect cell(x, y, w, h);
                const bool fixed = r < g->FixedRows() || c < g->FixedCols();
                const bool selected = !fixed && g->HighLight() && r >= g->SelStartRow() &&
                                      r <= g->SelEndRow() && c >= g->SelStartCol() &&
                                      c <= g->SelEndCol();
                QColor back = fixed      ? pal.color(QPalette::Button)
                              : selected ? pal.color(QPalette::Highlight)
                                         : pal.color(QPalette::Base);
                QColor fore = fixed      ? pal.color(QPalette::ButtonText)
                              : selected ? pal.color(QPalette::HighlightedText)
                                         : pal.color(QPalette::Text);
                p.fillRect(cell, back);
                p.setPen(pal.color(QPalette::Mid));
                p.drawLine(cell.topRight(), cell.bottomRight());
                p.drawLine(cell.bottomLeft(), cell.bottomRight());
                p.setPen(fore);
                const int align = fixed ? g->FixedAlignment(c) : g->ColAlignment(c);
                // Blanks that pad a cell's text do not move it off its centre or right edge,
                // and a text that fits the cell only without the margins takes the whole cell.
                const std::string shown = rtrim(g->TextMatrix(r, c));
                const QString text = qs(align == vbLeftJustify ? g->TextMatrix(r, c) : shown);
                QRect area = cell.adjusted(2, 0, -3, -1);
                if (p.fontMetrics().horizontalAdvance(qs(shown)) > area.width())
                    area = cell.adjusted(0, 0, -1, -1);
                p.drawText(area, alignmentOf(align) | Qt::AlignVCenter | Qt::TextSingleLine, text);
                if (focused && r == g->Row() && c == g->Col()) {
                    p.setPen(QPen(pal.color(QPalette::WindowText), 1, Qt::DotLine));
                    p.drawRect(cell.adjusted(0, 0, -2, -2));
                }
            }
        }
    }

    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        syncBar();
    }

    void wheelEvent(QWheelEvent* e) override {
        Grid* g = grid();
        if (!g || !g->effectiveEnabled()) return;
        const int steps = e->angleDelta().y() / 120;
        if (steps) scrollTo(g->TopRow() - 3 * steps);
        e->accept();
    }

  private:
    void scrollTo(int row) {
        Grid* g = grid();
        if (!g || backend_.syncing() || g->Rows() <= g->FixedRows()) return;
        row = std::clamp(row, g->FixedRows(), g->Rows() - 1);
        if (row == g->TopRow()) return;
        backend_.guarded([&] { g->setTopRow(row); });
    }

    QtBackend& backend_;
    QScrollBar* bar_;
};

} // namespace

QWidget* createGridWidget(QtBackend& backend, Grid& grid, QWidget* parent) {
    return new GridWidget(backend, parent);
}

void syncGridWidget(QWidget* widget, Grid& grid, Prop p) {
    auto* w = static_cast<GridWidget*>(widget);
    if (p == Prop::Style || p == Prop::Selection) w->syncBar();
    w->update();
}

} // namespace kv
