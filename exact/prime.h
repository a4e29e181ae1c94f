// The word-sized primes the work modulo a prime runs with.
#ifndef GAUSS_EXACT_PRIME_H
#define GAUSS_EXACT_PRIME_H

#include <flint/flint.h>

namespace gauss::exact {

// Returns a prime drawn at random from [2^62, 2^63), from a seed taken at
// run time. A fixed sequence lets a file be built against it: a cell that is
// the product of the next primes makes each of them fail in turn. Which
// prime is used never changes a result, only how soon it is found.
mp_limb_t randomPrime();

} // namespace gauss::exact

#endif // GAUSS_EXACT_PRIME_H
