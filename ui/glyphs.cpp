#include "ui/glyphs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace gauss {

namespace {

// Returns a transparent pixmap of size x size logical pixels for the screen's density.
QPixmap blankPixmap(int size) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap drawDoor() {
    QPixmap pixmap = blankPixmap(kCloseGlyphSize);
    QPainter p(&pixmap);
    // Whole pixels, no smoothing: the picture is meant to be crisp at 18 px.
    p.setRenderHint(QPainter::Antialiasing, false);

    // The doorway: a dark opening in a frame.
    p.setPen(QColor(64, 40, 0));
    p.setBrush(QColor(24, 24, 24));
    p.drawRect(7, 1, 9, 15);

    // The leaf, swung open towards the viewer on its left hinge.
    const QPolygon leaf({QPoint(7, 1), QPoint(7, 16), QPoint(2, 17), QPoint(2, 3)});
    p.setBrush(QColor(224, 176, 32));
    p.drawPolygon(leaf);

    // The handle near the free edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 40, 0));
    p.drawRect(3, 9, 1, 2);
    return pixmap;
}

// The greyed twin: the picture's shape in a light relief, like any disabled picture.
QPixmap greyed(const QPixmap &source) {
    const QImage alpha = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto shape = [&alpha](const QColor &colour) {
        QImage image = alpha;
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), colour);
        return image;
    };
    QPixmap pixmap = blankPixmap(kCloseGlyphSize);
    QPainter p(&pixmap);
    p.drawImage(QPointF(1, 1), shape(Qt::white));
    p.drawImage(QPointF(0, 0), shape(QColor(128, 128, 128)));
    return pixmap;
}

QPixmap drawSheet(int size) {
    QPixmap pixmap = blankPixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 32.0, size / 32.0);

    p.setPen(QPen(QColor(64, 64, 64), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 4.5, 27, 23));

    // Three equations of three unknowns and a right-hand side; the diagonal marked.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const QRectF cell(5 + col * 6, 8 + row * 6.5, 4.5, 4.5);
            const bool diagonal = col == row;
            const bool below = col < row;
            p.setPen(Qt::NoPen);
            p.setBrush(diagonal ? QColor(0, 90, 200) : below ? QColor(215, 228, 242) : QColor(150, 150, 150));
            p.drawRect(cell);
        }
    }
    return pixmap;
}

} // namespace

QIcon closeGlyph() {
    const QPixmap door = drawDoor();
    QIcon icon;
    icon.addPixmap(door, QIcon::Normal);
    icon.addPixmap(greyed(door), QIcon::Disabled);
    return icon;
}

QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(drawSheet(size));
    return icon;
}

} // namespace gauss
