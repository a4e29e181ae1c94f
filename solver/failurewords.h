// Where a pass stopped, in the words its failure step opens with: the same
// for the program's passes and the lab's.
#ifndef GAUSS_SOLVER_FAILUREWORDS_H
#define GAUSS_SOLVER_FAILUREWORDS_H

#include "solver/steps.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gauss {

// "Ошибка при делении строки 2, столбец 3" and the like: row, pivot and
// column as the stage names them; in the back pass x of unknown, and the
// term with x of term when one was being taken.
std::string failurePlaceWords(PassStage stage, std::int32_t row, std::int32_t pivot, std::int32_t column,
                              std::int32_t unknown, std::optional<std::int32_t> term);

} // namespace gauss

#endif // GAUSS_SOLVER_FAILUREWORDS_H
