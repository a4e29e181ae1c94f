/*
 * Joins a fixed Russian prefix and the caller's reason, unaltered.
 */
#include "exact/verdict.h"

namespace gauss::exact {

std::string notDoneVerdict(std::string_view why) {
    std::string verdict = "Проверка не выполнена: ";
    verdict += why;
    return verdict;
}

} // namespace gauss::exact
