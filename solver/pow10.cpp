// Temporary: replaced by the real scaling.
#include "solver/pow10.h"
namespace gauss {
long double powerOfTenFactor(int) { return 1.0L; }
long double scaleByPowerOfTen(long double v, int) { return v; }
}
