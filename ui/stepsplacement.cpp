#include "ui/stepsplacement.h"

#include <algorithm>
#include <array>

namespace gauss {

namespace {

// A desktop's usual step for a document's second window.
constexpr int kCascade = 48;
// Between the window and what it stands beside, and between it and the grids.
constexpr int kGap = 8;
constexpr int kGridGap = 2;

// Returns r moved (not resized, unless it is larger) into bounds.
QRect keptInside(QRect r, const QRect &bounds) {
    r.setSize(r.size().boundedTo(bounds.size()));
    r.moveLeft(std::clamp(r.left(), bounds.left(), bounds.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), bounds.top(), bounds.bottom() - r.height() + 1));
    return r;
}

qint64 area(const QRect &r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

} // namespace

QRect stepsWindowPlace(const QRect &owner, const QRect &grids, QSize size, QSize minimum, const QRect &available) {
    size = size.boundedTo(available.size());
    minimum = minimum.boundedTo(size);
    const int top = std::clamp(owner.top(), available.top(), available.bottom() - size.height() + 1);

    // Beside, at full size: nothing of the main window covered.
    if (available.right() - owner.right() >= size.width() + kGap)
        return QRect(QPoint(owner.right() + 1 + kGap, top), size);
    if (owner.left() - available.left() >= size.width() + kGap)
        return QRect(QPoint(owner.left() - kGap - size.width(), top), size);

    // Offset from the main window's corner, then clear of the grids to the
    // right or below, giving up width or height for it down to the minimum.
    const QPoint cascade = owner.topLeft() + QPoint(kCascade, kCascade);
    QRect right(QPoint(std::max(cascade.x(), grids.right() + 1 + kGridGap), cascade.y()), size);
    right.setWidth(std::max(minimum.width(), std::min(size.width(), available.right() - right.left() + 1)));
    QRect below(QPoint(cascade.x(), std::max(cascade.y(), grids.bottom() + 1 + kGridGap)), size);
    below.setHeight(std::max(minimum.height(), std::min(size.height(), available.bottom() - below.top() + 1)));
    const std::array candidates{keptInside(QRect(cascade, size), available), keptInside(right, available),
                                keptInside(below, available)};

    // Least of the grids covered; of those, the largest.
    const QRect *best = &candidates[0];
    for (const QRect &c : candidates) {
        const qint64 covered = area(c & grids), bestCovered = area(*best & grids);
        if (covered < bestCovered || (covered == bestCovered && area(c) > area(*best))) best = &c;
    }
    return *best;
}

} // namespace gauss
