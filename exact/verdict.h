// The verdict of a check that did not finish, as both front ends give it.
// Free of FLINT, like program.h: gauss-solve words it without the module.
#ifndef GAUSS_EXACT_VERDICT_H
#define GAUSS_EXACT_VERDICT_H

#include <string>
#include <string_view>

namespace gauss::exact {

// «Проверка не выполнена: why».
std::string notDoneVerdict(std::string_view why);

// The verdict of a cancelled check.
inline constexpr const char *kCancelledVerdict = "Проверка отменена";

} // namespace gauss::exact

#endif // GAUSS_EXACT_VERDICT_H
