// Tables of a step document cut into parts a page can hold: a row of 21
// numbers is wider than any sheet at a size one can read.
#ifndef GAUSS_UI_PRINTTABLES_H
#define GAUSS_UI_PRINTTABLES_H

#include <QString>

#include <functional>

namespace gauss {

// Returns html with every <table> whose columns do not fit cut into parts
// of consecutive columns, each a table of its own under a line «Столбцы
// a–b», the rows keeping their own tags. columnsThatFit(longest) is how
// many columns of cells of up to longest (at least 1) characters a page
// holds (at least 1 is taken). Anything that is not a whole table stays as it is.
// split, when given, tells whether any table was cut.
QString fitTables(const QString &html, const std::function<int(qsizetype longest)> &columnsThatFit,
                  bool *split = nullptr);

} // namespace gauss

#endif // GAUSS_UI_PRINTTABLES_H
