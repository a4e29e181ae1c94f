// The man page as man shows it: every tab-separated line of its examples
// keeps its cells apart, as the program's own output does on a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>

#ifndef GAUSS_MAN_PAGE
#error "GAUSS_MAN_PAGE must name cli/gauss-solve.1"
#endif

namespace {

std::string runShell(const std::string &command) {
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

// The page rendered for a terminal: by man, else by groff itself.
std::string rendered() {
    const std::string page = std::string("'") + GAUSS_MAN_PAGE + "'";
    const std::string env = "LC_ALL=C.UTF-8 MANWIDTH=100 MAN_KEEP_FORMATTING= MANROFFSEQ= ";
    std::string out = runShell(env + "man -l " + page + " 2>/dev/null");
    if (out.empty()) out = runShell(env + "groff -t -man -Tutf8 -P-cbou " + page + " 2>/dev/null");
    return out;
}

// The lines of the page's no-fill examples that hold a tab, their cells
// with the few escapes they use turned into the characters shown.
std::vector<std::vector<std::string>> tabbedExampleLines(const std::string &source) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(source);
    bool noFill = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(".nf")) noFill = true;
        else if (line.starts_with(".fi")) noFill = false;
        if (!noFill || line.find('\t') == std::string::npos) continue;
        std::vector<std::string> cells(1);
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\t') cells.emplace_back();
            else if (line[i] == '\\' && i + 1 < line.size()) cells.back() += line[++i] == '&' ? "" : line.substr(i, 1);
            else cells.back() += line[i];
        }
        lines.push_back(cells);
    }
    return lines;
}

// Columns of a terminal line up to byte at, a character of UTF-8 one column.
std::size_t columnOf(const std::string &line, std::size_t at) {
    std::size_t column = 0;
    for (std::size_t i = 0; i < at && i < line.size(); ++i)
        column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return column;
}

// Whether some rendered line shows the cells in order, each after the first
// at a tab stop of a terminal (every 8 columns from the first cell) and apart
// from the cell before it.
bool shownAtTabStops(const std::string &page, const std::vector<std::string> &cells) {
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);) {
        std::size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos) continue;
        const std::size_t first = columnOf(line, at);
        bool all = true;
        for (std::size_t c = 0; c < cells.size() && all; ++c) {
            if (c) {
                const std::size_t next = line.find_first_not_of(' ', at);
                all = next != std::string::npos && next > at && (columnOf(line, next) - first) % 8 == 0;
                at = next;
            }
            all = all && line.compare(at, cells[c].size(), cells[c]) == 0;
            at += cells[c].size();
        }
        if (all && line.find_first_not_of(' ', at) == std::string::npos) return true;
    }
    return false;
}

TEST(ManPage, ExamplesKeepTheirTabs) {
    const std::string page = rendered();
    if (page.empty()) GTEST_SKIP() << "neither man nor groff renders the page here";
    std::ifstream file(GAUSS_MAN_PAGE, std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto lines = tabbedExampleLines(source);

    // The matrix of the steps and the check's lines are among them.
    const std::vector<std::vector<std::string>> known = {
        {"1", "1", "1", "6"},
        {"1", "2", "3", "14"},
        {"x1=1", "верных цифр: 15 из 15", "погрешность: 0"},
    };
    for (const auto &cells : known)
        EXPECT_NE(std::find(lines.begin(), lines.end(), cells), lines.end()) << cells.front();
    for (const auto &cells : lines) {
        std::string joined;
        for (const std::string &cell : cells) joined += (joined.empty() ? "" : "\\t") + cell;
        EXPECT_TRUE(shownAtTabStops(page, cells)) << joined;
    }
}

} // namespace
