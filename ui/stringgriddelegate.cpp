#include "ui/stringgriddelegate.h"

#include "ui/shorttext.h"
#include "ui/stringgrid.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>

#include <limits>
#include <utility>

namespace gauss {

namespace {

constexpr int kTextInset = 2;           // text starts 2 px right of and below the cell's corner
constexpr qsizetype kFirstMeasure = 32;
constexpr qsizetype kMaxLaidOut = 4096; // no cell can show more characters than this

// Returns the start of text that reaches at least width pixels, so that clipping,
// not layout, cuts it: a cell holding a megabyte paints as fast as a short one.
QString visiblePrefix(const QString &text, const QFontMetrics &metrics, int width) {
    qsizetype n = kFirstMeasure;
    while (n < text.size() && n < kMaxLaidOut && metrics.horizontalAdvance(text.left(n)) <= width)
        n *= 2;
    if (n >= text.size()) return text;
    if (text.at(n - 1).isHighSurrogate()) ++n;
    return text.left(n);
}

QColor gridLineColour(const QColor &background) {
    const QColor silver(192, 192, 192);
    return background.rgb() == silver.rgb() ? QColor(128, 128, 128) : silver;
}

} // namespace

StringGridDelegate::StringGridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void StringGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    // option.rect is the whole pitch: the cell, then its line in the last column and row.
    const QRect cell = option.rect;
    const QRect inner(cell.topLeft(), QSize(TStringGrid::kColWidth, TStringGrid::kRowHeight));
    constexpr int kLine = TStringGrid::kLineWidth;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
    const QPalette &palette = option.palette;
    const QColor background = palette.color(group, QPalette::Base);
    // The focused grid's current cell keeps the normal colours and shows the focus frame instead.
    const bool focusCell = option.state & QStyle::State_HasFocus;
    const bool highlighted = (option.state & QStyle::State_Selected) && !focusCell;

    painter->fillRect(inner, highlighted ? palette.color(group, QPalette::Highlight) : background);
    const QColor line = gridLineColour(background);
    painter->fillRect(QRect(inner.right() + 1, cell.top(), kLine, cell.height()), line);
    painter->fillRect(QRect(cell.left(), inner.bottom() + 1, inner.width(), kLine), line);

    const QColor ink = palette.color(group, highlighted ? QPalette::HighlightedText : QPalette::Text);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QFontMetrics metrics(option.font);
        painter->save();
        painter->setClipRect(inner, Qt::IntersectClip);
        painter->setFont(option.font);
        painter->setPen(ink);
        painter->drawText(QPoint(inner.left() + kTextInset, inner.top() + kTextInset + metrics.ascent()),
                          visiblePrefix(text, metrics, inner.width() - kTextInset));
        painter->restore();
    }

    if (focusCell) {
        // Every other pixel of the cell's edge, as the classic dotted focus rectangle.
        QPolygon dots;
        auto dot = [&](int x, int y) {
            if ((x - inner.left() + y - inner.top()) % 2 == 0) dots << QPoint(x, y);
        };
        for (int x = inner.left(); x <= inner.right(); ++x) {
            dot(x, inner.top());
            dot(x, inner.bottom());
        }
        for (int y = inner.top() + 1; y < inner.bottom(); ++y) {
            dot(inner.left(), y);
            dot(inner.right(), y);
        }
        // Each dot a whole pixel of the layout, so the frame scales with the grid on a dense screen.
        const QColor dotColour = palette.color(group, QPalette::Text);
        for (const QPoint &p : std::as_const(dots)) painter->fillRect(QRect(p, QSize(1, 1)), dotColour);
    }
}

QWidget *StringGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const {
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setFont(option.font);
    // No length limit: QLineEdit's default of 32767 would cut a long pasted text.
    edit->setMaxLength(std::numeric_limits<int>::max());
    // The text stays where the cell draws it: QLineEdit adds 1 px above a top-aligned line.
    edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edit->setTextMargins(0, kTextInset - 1, 0, 0);
    emit editorCreated(edit, index);
    return edit;
}

QSize StringGridDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
    return QSize(TStringGrid::kColPitch, TStringGrid::kRowPitch);
}

void StringGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    auto *edit = static_cast<QLineEdit *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // Each stored keystroke comes back here; resetting the same text would move the caret.
    if (edit->text() != text) edit->setText(text);
}

void StringGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const {
    model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
}

void StringGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const {
    // Exactly over the cell, leaving its lines visible.
    editor->setGeometry(QRect(option.rect.topLeft(), QSize(TStringGrid::kColWidth, TStringGrid::kRowHeight)));
}

bool StringGridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) {
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        const QString text = index.data(Qt::DisplayRole).toString();
        const QFontMetrics metrics(option.font);
        // The room paint() leaves the text; a long text is measured only as far as it shows.
        const int room = TStringGrid::kColWidth - kTextInset;
        if (!text.isEmpty() && metrics.horizontalAdvance(visiblePrefix(text, metrics, room)) > room) {
            const QRect cell(option.rect.topLeft(), QSize(TStringGrid::kColWidth, TStringGrid::kRowHeight));
            QToolTip::showText(event->globalPos(), hintText(text), view->viewport(), cell);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool StringGridDelegate::eventFilter(QObject *, QEvent *) {
    // Qt's own handling (Enter, Tab, Escape, focus out) would close the editor
    // by other rules than the grid's, which filters these events itself.
    return false;
}

} // namespace gauss
