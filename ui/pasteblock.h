// Planning a paste: which text lands in which cell, or why nothing does.
// A plain function of the text, where it goes and the limits; the grid
// only carries the plan out.
#ifndef GAUSS_UI_PASTEBLOCK_H
#define GAUSS_UI_PASTEBLOCK_H

#include <QPoint>
#include <QSize>

#include <string_view>
#include <vector>

namespace gauss {

// Why a paste changed nothing.
enum class PasteRefusal {
    None,        // not refused
    NoText,      // no cell in the text
    TooLarge,    // the block would reach past the paste limits
    CellTooLong, // one cell's text is longer than a cell may hold
};

struct PasteLimits {
    QSize block;                  // the largest block, counted from column and row 0
    qsizetype longestCell = 0;    // in UTF-16 characters, as a QString counts them
};

struct PastePlan {
    PasteRefusal refusal = PasteRefusal::None;
    // The block's columns and rows: the longest row sets the width, the last
    // row with a cell the height.
    QSize size;
    // How far the block reaches, counted from column and row 0 (at + size);
    // for a refused block as far as it would have reached.
    QSize reach;
    // Pasted: size.width() x size.height() texts, row by row, views into the
    // planned text; a short row's missing cells are "", so the block lands
    // whole. Refused as CellTooLong: empty.
    std::vector<std::string_view> cells;
    // CellTooLong: that cell's length and its (col, row) in the block.
    qsizetype longCellLength = 0;
    QPoint longCell;
};

// Plans pasting text, valid UTF-8 (as QString::toUtf8 gives it), with its top-left cell at at = (col, row). Rows
// and cells as solver/blocktext splits them; every check runs before
// anything is kept, and costs no more than one pass over the text.
PastePlan planPaste(std::string_view text, QPoint at, const PasteLimits &limits);

// How many UTF-16 characters QString::fromUtf8 makes of text, valid UTF-8.
qsizetype utf16Length(std::string_view text);

} // namespace gauss

#endif // GAUSS_UI_PASTEBLOCK_H
