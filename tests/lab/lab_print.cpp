// Prints what the lab's engine gives for systems read from standard input,
// for tests/lab/check_lab.py. Each case is a line "arithmetic pivot order
// separator n" and then n lines of n + 1 blank-separated cells ("_" for an
// empty cell). For each case it prints four lines: the matrix (rows joined
// by " | "), x as typed, the exchanges "k:row:column", and the failure
// "message @ step", each empty when there is none.
#include "lab/pass.h"
#include "numbers/concat.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main() {
    std::string header;
    while (std::getline(std::cin, header)) {
        if (header.empty()) continue;
        std::istringstream fields(header);
        std::string arithmetic, pivot, order, separator;
        int n = 0;
        fields >> arithmetic >> pivot >> order >> separator >> n;
        std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(n));
        for (auto &row : cells) {
            std::string line;
            std::getline(std::cin, line);
            std::istringstream words(line);
            std::string cell;
            while (words >> cell) row.push_back(cell == "_" ? std::string() : cell);
        }
        const gauss::LabResult result =
            gauss::solveLab(cells, gauss::parseLabChoice(arithmetic, pivot, order), separator[0]);
        std::string line;
        for (std::int32_t r = 1; r <= result.matrix.rows(); ++r) {
            if (r > 1) line += " | ";
            for (std::int32_t c = 1; c <= result.matrix.columns(); ++c)
                line.append(c > 1 ? " " : "").append(result.matrix(r, c));
        }
        std::cout << line << '\n';
        line.clear();
        for (std::size_t i = 0; i < result.x.size(); ++i) line += (i ? " " : "") + result.x[i];
        std::cout << line << '\n';
        line.clear();
        for (std::size_t i = 0; i < result.exchanges.size(); ++i) {
            const auto &e = result.exchanges[i];
            line += gauss::concat({i ? " " : "", std::to_string(e.step), ":", std::to_string(e.row), ":", std::to_string(e.column)});
        }
        std::cout << line << '\n';
        if (result.failure) std::cout << result.failure->message << " @ " << result.failure->step;
        std::cout << '\n';
    }
}
