#include "ui/glyphs.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace gauss {

namespace {

// The door on an 18 x 18 grid; the painter maps that grid onto the device.
void drawDoor(QPainter &p) {
    // Whole grid cells, no smoothing: the picture is meant to be crisp.
    p.setRenderHint(QPainter::Antialiasing, false);

    // The doorway: a dark opening in a frame.
    p.setPen(QPen(QColor(64, 40, 0), 1));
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
}

// Returns the door as an image of side x side device pixels.
QImage doorImage(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(side / qreal(kCloseGlyphSize), side / qreal(kCloseGlyphSize));
    drawDoor(p);
    return image;
}

// The greyed twin: the picture's shape in a light relief, like any disabled
// picture; the relief is one grid cell deep at any density.
QImage greyed(const QImage &door) {
    auto shape = [&door](const QColor &colour) {
        QImage image = door;
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), colour);
        return image;
    };
    const int offset = std::max(1, int(std::lround(door.width() / qreal(kCloseGlyphSize))));
    QImage image(door.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.drawImage(QPoint(offset, offset), shape(Qt::white));
    p.drawImage(QPoint(0, 0), shape(QColor(128, 128, 128)));
    return image;
}

class CloseGlyphEngine : public QIconEngine {
public:
    QIconEngine *clone() const override { return new CloseGlyphEngine; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(kCloseGlyphSize, kCloseGlyphSize)};
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        // Square, never larger than asked.
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // size is in device pixels already; the picture fills it, drawn at that resolution.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal) override {
        const int side = actualSize(size, mode, state).width();
        if (side <= 0) return QPixmap();
        const QImage door = doorImage(side);
        return QPixmap::fromImage(mode == QIcon::Disabled ? greyed(door) : door);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = scaledPixmap(rect.size() * ratio, mode, state, ratio);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), picture);
    }
};

} // namespace

QIcon closeGlyph() { return QIcon(new CloseGlyphEngine); }

} // namespace gauss
