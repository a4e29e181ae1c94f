#include "ui/edit.h"

#include <QPainter>
#include <qdrawutil.h>

namespace gauss {

TEdit::TEdit(QWidget *parent) : QLineEdit(parent) {
    // The style's frame goes; the text keeps clear of the edge drawn instead.
    setFrame(false);
    setTextMargins(kEdgeWidth, kEdgeWidth, kEdgeWidth, kEdgeWidth);
}

void TEdit::paintEvent(QPaintEvent *event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    // The same edge as QFrame::WinPanel draws around the grids.
    qDrawWinPanel(&painter, rect(), palette(), true, nullptr);
}

} // namespace gauss
