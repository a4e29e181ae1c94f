/*
 * Paints the group box entirely by itself, without the base class or style: the frame first, then
 * the caption on a patch over it.
 */
#include "ui/groupbox.h"

#include <QFontMetrics>
#include <QPainter>

namespace gauss {

namespace {
constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 2;
} // namespace

TGroupBox::TGroupBox(const QString &caption, QWidget *parent) : QGroupBox(caption, parent) {}

void TGroupBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QFontMetrics metrics(font());
    const QPalette &colours = palette();

    // An etched frame: a shadow line with a light line inside and below it.
    const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);
    p.setPen(colours.color(QPalette::Dark));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    p.setPen(colours.color(QPalette::Light));
    // A 1-pixel outline covers width + 1: in a 145-pixel-wide box the dark one spans x 0 to 143,
    // this one 1 to 144.
    p.drawRect(frame.adjusted(1, 1, 0, 0));

    if (title().isEmpty()) return;
    const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding, metrics.height());
    // Covers the frame line behind the caption, so it comes after the frame and before the text.
    p.fillRect(caption, colours.window());
    p.setPen(colours.color(QPalette::WindowText));
    p.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

} // namespace gauss
