// The check page's texts made from what it shows, not read off its widgets:
// the lines a file of the check gets, the part of them a document of the
// steps gets, and what the clipboard gets.
#ifndef GAUSS_UI_CHECKREPORT_H
#define GAUSS_UI_CHECKREPORT_H

#include "ui/checkrun.h"

#include <QString>
#include <QStringList>

namespace gauss {

struct CheckDocument;

// The line over an older check than the window's system and result.
QString staleText();

// The titles of the columns of the page's two tables.
QStringList checkColumnTitles();
QStringList pivotColumnTitles();

// The heading of the pivoting pass's table, as the page shows it.
QString pivotHeadingText();

// The residual's line as the page shows it.
QString residualText(const exact::Report &report);

// What the page shows, as lines of text, top to bottom: the line that says it
// is stale when it is, the verdict whole, the singular lines whole, each row
// of the check table (left out unless withTable) as its cells between tabs,
// the cells after the first headed by their column's title, the residual,
// the accuracy, the pivoting pass's heading, table and note, then the
// chosen run's heading, table and note. shown: the finished check in view,
// or none.
QString checkPageText(const CheckOutcome *shown, const QString &verdict, bool stale, bool withTable);

// The general solution's lines or the contradiction, whole, one a line.
QString singularText(const CheckOutcome &shown);

// The exact solution as the clipboard gets it: "x1=4/3" lines, whole; for
// infinitely many solutions, the general solution's lines.
QString exactText(const CheckOutcome &shown);

// The unknowns as a document's table.
CheckDocument checkDocument(const CheckOutcome &shown, const QString &lines);

} // namespace gauss

#endif // GAUSS_UI_CHECKREPORT_H
