/*
 * Turns a failure's stage and indices into a Russian phrase; each stage uses only the numbers that
 * apply to it, and Size uses none.
 */
#include "solver/failurewords.h"

#include "numbers/numtext.h"

namespace gauss {

std::string failurePlaceWords(PassStage stage, std::int32_t row, std::int32_t pivot, std::int32_t column,
                              std::int32_t unknown, std::optional<std::int32_t> term) {
    const std::string r = IntegerToText(row), p = IntegerToText(pivot), c = IntegerToText(column);
    std::string where;
    switch (stage) {
    case PassStage::Size: where = "Ошибка"; break;
    case PassStage::Read: where = "Ошибка в ячейке исходной матрицы: строка " + r + ", столбец " + c; break;
    // eliminate() reports a zero pivot as column 1, so that column selects the diagonal wording:
    // with pivot 2, column 1 blames row 2's diagonal, while column 4 is named as such.
    case PassStage::Eliminate:
        where = "Ошибка при вычитании строки " + p + " из строки " + r;
        where += column > 1 ? ", столбец " + c : " (на диагонали строки " + p + " нуль)";
        break;
    case PassStage::Normalise:
        where = "Ошибка при делении строки " + r;
        where += column > 1 ? ", столбец " + c : " (делитель равен нулю)";
        break;
    case PassStage::Back:
        where = "Ошибка при вычислении x" + IntegerToText(unknown);
        if (term) where += ", член с x" + IntegerToText(*term);
        break;
    }
    return where;
}

} // namespace gauss
