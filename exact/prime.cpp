#include "exact/prime.h"

#include <flint/ulong_extras.h>

#include <cstdint>
#include <random>

namespace gauss::exact {

mp_limb_t randomPrime() {
    thread_local std::mt19937_64 random{[] {
        std::random_device device;
        return (std::uint64_t(device()) << 32) ^ device();
    }()};
    // n_nextprime stays below 2^63 from here: primes are far denser than 2^20.
    const mp_limb_t start = (mp_limb_t{1} << 62) + random() % ((mp_limb_t{1} << 62) - (mp_limb_t{1} << 20));
    return n_nextprime(start, 1);
}

} // namespace gauss::exact
