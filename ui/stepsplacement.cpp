#include "ui/stepsplacement.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace gauss {

namespace {

// A desktop's usual step for a document's second window.
constexpr int kCascade = 48;
// Between the window and what it stands beside, and between it and the grids or buttons.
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

QRect stepsWindowPlace(const QRect &owner, const QRect &grids, const QRect &buttons, QSize size, QSize minimum,
                       const QRect &available) {
    size = size.boundedTo(available.size());
    minimum = minimum.boundedTo(size);
    const int top = std::clamp(owner.top(), available.top(), available.bottom() - size.height() + 1);

    // Beside, at full size: nothing of the main window covered.
    if (available.right() - owner.right() >= size.width() + kGap)
        return QRect(QPoint(owner.right() + 1 + kGap, top), size);
    if (owner.left() - available.left() >= size.width() + kGap)
        return QRect(QPoint(owner.left() - kGap - size.width(), top), size);

    // Offset from the main window's corner, then clear of the grids to the
    // right or below, or of the buttons above or below, giving up width or
    // height for it down to the minimum.
    const QPoint cascade = owner.topLeft() + QPoint(kCascade, kCascade);
    const auto narrowedFrom = [&](QRect r, int left) {
        r.moveLeft(left);
        r.setWidth(std::max(minimum.width(), std::min(size.width(), available.right() - left + 1)));
        return r;
    };
    const auto shortenedFrom = [&](QRect r, int top) {
        r.moveTop(top);
        r.setHeight(std::max(minimum.height(), std::min(size.height(), available.bottom() - top + 1)));
        return r;
    };
    const QRect full(cascade, size);
    const int rightOfGrids = std::max(cascade.x(), grids.right() + 1 + kGridGap);
    // Above the buttons: its bottom edge just over them, as tall as there is room for.
    QRect above = full;
    if (!buttons.isEmpty()) {
        const int bottom = buttons.top() - 1 - kGridGap;
        above.setHeight(std::max(minimum.height(), std::min(size.height(), bottom - available.top() + 1)));
        above.moveBottom(bottom);
    }
    const std::array candidates{
        keptInside(full, available),
        keptInside(narrowedFrom(full, rightOfGrids), available),
        keptInside(shortenedFrom(full, std::max(cascade.y(), grids.bottom() + 1 + kGridGap)), available),
        keptInside(above, available),
        keptInside(narrowedFrom(above, rightOfGrids), available),
        keptInside(shortenedFrom(full, std::max(cascade.y(), buttons.bottom() + 1 + kGridGap)), available),
    };

    // Least of the buttons covered, then of the grids; of those, the largest.
    const auto cost = [&](const QRect &c) { return std::tuple(area(c & buttons), area(c & grids), -area(c)); };
    const QRect *best = &candidates[0];
    for (const QRect &c : candidates)
        if (cost(c) < cost(*best)) best = &c;
    return *best;
}

} // namespace gauss
