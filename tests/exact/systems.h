// Systems for the exact check's tests, written as rows of cell texts.
#ifndef GAUSS_TESTS_EXACT_SYSTEMS_H
#define GAUSS_TESTS_EXACT_SYSTEMS_H

#include "exact/analysis.h"

#include <initializer_list>
#include <sstream>
#include <string>

namespace gauss::testing {

// "1 2 3 / 4 5 6": rows at " / ", cells at blanks.
inline exact::SystemTexts systemOf(const std::string &rows, char separator = '.') {
    exact::SystemTexts system;
    system.separator = separator;
    std::istringstream in(rows);
    std::string cell;
    int n = 0;
    while (in >> cell) {
        if (cell == "/") {
            ++n;
            continue;
        }
        system.cells.push_back(cell == "''" ? std::string() : cell);
    }
    system.n = n + 1;
    return system;
}

} // namespace gauss::testing

#endif // GAUSS_TESTS_EXACT_SYSTEMS_H
