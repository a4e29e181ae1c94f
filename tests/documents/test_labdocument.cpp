// The lab's steps as documents: LaTeX that pdflatex compiles at the widest
// numbers and the largest n a document is written for, with no long line;
// text that is the lab's own step list under the choice's line; a failure
// as the document's last step.
#include "documents/labdocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace gauss {
namespace {

using Cells = std::vector<std::vector<std::string>>;

// Diagonally dominant, so that every choice solves it; off the diagonal
// numbers of many digits, so that eighteen-digit texts are as wide as any.
Cells system(int n, char separator = ',') {
    Cells cells(std::size_t(n), std::vector<std::string>(std::size_t(n + 1)));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= n; ++j)
            cells[std::size_t(i)][std::size_t(j)] =
                i == j ? std::to_string(1000 + i) : "-" + std::to_string((i * 7 + j * 3) % 11) + separator + "123456789012345678";
    return cells;
}

std::size_t longestLine(const std::string &text) {
    std::size_t longest = 0, start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        longest = std::max(longest, end - start);
    return std::max(longest, text.size() - start);
}

bool compiles(const std::string &tex, std::string *log) {
    char pattern[] = "/tmp/gauss-labdoc-XXXXXX";
    const char *dir = ::mkdtemp(pattern);
    if (!dir) return false;
    std::ofstream(std::string(dir) + "/lab.tex", std::ios::binary) << tex;
    const std::string command =
        std::string("cd '") + dir + "' && pdflatex -interaction=nonstopmode -halt-on-error lab.tex > out.txt 2>&1";
    const bool ok = std::system(command.c_str()) == 0;
    std::ifstream in(std::string(dir) + "/out.txt");
    log->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    return ok;
}

std::string document(const LabSteps &steps, StepFormat format, LabDocumentOptions options = {}) {
    std::ostringstream out;
    writeLabDocument(out, format, steps, std::move(options));
    return out.str();
}

TEST(LabDocument, LatexOfWideSystemsCompiles) {
    const struct {
        const char *name;
        int n;
        LabChoice choice;
    } cases[] = {
        {"14 unknowns in 18 digits, complete", 14,
         {LabArithmetic::Decimal, 18, false, LabPivot::Complete, LabOrder::Program}},
        {"40 unknowns in float, scaled, textbook", 40,
         {LabArithmetic::Float, 0, false, LabPivot::Scaled, LabOrder::Textbook}},
        {"5 unknowns in double along the row, whole", 5,
         {LabArithmetic::Double, 0, false, LabPivot::Row, LabOrder::Program}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LabSteps steps = LabSteps::record(system(c.n), c.choice, ',');
        ASSERT_FALSE(steps.failure()) << steps.failure()->message;
        const std::string tex = document(steps, StepFormat::Latex);
        EXPECT_LE(longestLine(tex), kLatexLongestLine);
        // Above the documents' whole matrices the changed rows alone, in parts of columns.
        EXPECT_EQ(tex.find("только строки, которые он изменил") != std::string::npos,
                  c.n > kWholeMatricesInDocumentsUpTo);
        if (c.n > kWholeMatricesInDocumentsUpTo) {
            EXPECT_NE(tex.find("[k = 1\\ldots "), std::string::npos);
        }
        // Every unknown answered, numbered as typed.
        for (int j = 1; j <= c.n; ++j)
            EXPECT_NE(tex.find("$x_{" + std::to_string(j) + "} = " + steps.x()[std::size_t(j - 1)].substr(0, 1)),
                      std::string::npos)
                << j;
        std::string log;
        EXPECT_TRUE(compiles(tex, &log)) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    }
}

// The text document is the lab's step list under the choice's line, whole
// matrices by the text's own rule.
TEST(LabDocument, TextIsTheStepListUnderTheChoice) {
    for (const int n : {3, 25}) {
        const LabSteps steps = LabSteps::record(
            system(n, '.'), {LabArithmetic::Decimal, 4, true, LabPivot::Column, LabOrder::Textbook}, '.');
        ASSERT_FALSE(steps.failure()) << steps.failure()->message;
        std::string list;
        writeLabStepsText(steps, list, n <= kWholeMatricesUpTo);
        EXPECT_EQ(document(steps, StepFormat::Text),
                  "# арифметика: dec:4:chop, выбор ведущего: column, порядок: textbook\n\n" + list)
            << n;
    }
}

// A cell that cannot be read ends the document with its words and no
// matrix or answer; --only-triangular's document stops before the back pass.
TEST(LabDocument, FailureAndForwardPassAlone) {
    Cells cells = system(2, '.');
    cells[1][0] = "abc";
    const LabSteps failed = LabSteps::record(cells, {LabArithmetic::Double, 0, false, LabPivot::None, LabOrder::Program}, '.');
    ASSERT_TRUE(failed.failure());
    const std::string html = document(failed, StepFormat::Html);
    EXPECT_NE(html.find("<p>Ошибка в ячейке исходной матрицы: строка 2, столбец 1: "), std::string::npos) << html;
    EXPECT_EQ(html.find("<table>"), std::string::npos) << html;
    EXPECT_EQ(html.find("Ответ"), std::string::npos) << html;
    EXPECT_TRUE(html.ends_with("</html>\n"));
    std::string log;
    EXPECT_TRUE(compiles(document(failed, StepFormat::Latex), &log)) << log;

    const LabSteps solved =
        LabSteps::record(system(3, '.'), {LabArithmetic::Double, 0, false, LabPivot::None, LabOrder::Program}, '.');
    const std::string forward = document(solved, StepFormat::Html, {false, {}, true});
    EXPECT_NE(forward.find("Строка 3 := строка 3 : "), std::string::npos) << forward;
    EXPECT_EQ(forward.find("x1"), std::string::npos) << forward;
    EXPECT_EQ(forward.find("Ответ"), std::string::npos) << forward;
}

} // namespace
} // namespace gauss
