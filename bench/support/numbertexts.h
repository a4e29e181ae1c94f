// The corpus of number texts the benchmarks share: texts of the kind users
// type into cells, the same on every machine.
#ifndef GAUSS_BENCH_SUPPORT_NUMBERTEXTS_H
#define GAUSS_BENCH_SUPPORT_NUMBERTEXTS_H

#include <cstdint>
#include <string>
#include <vector>

namespace gauss::bench {

inline constexpr std::size_t kCorpusSize = 65278;

// A small fixed generator, so the corpus is the same on every machine.
class CorpusGenerator {
public:
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t state_ = 0x6A09E667F3BCC908ull;
};

inline std::string corpusDigits(CorpusGenerator &g, int count, bool leadingNonZero) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + ((i == 0 && leadingNonZero) ? 1 + g.below(9) : g.below(10)));
    return text;
}

// Integers, decimals, negatives, exponents and a few long texts, mostly short.
inline std::vector<std::string> numberTexts() {
    CorpusGenerator g;
    std::vector<std::string> corpus;
    corpus.reserve(kCorpusSize);
    while (corpus.size() < kCorpusSize) {
        std::string text = g.below(4) == 0 ? "-" : "";
        const int kind = g.below(100);
        if (kind < 30) { // integer: 3, 254, -17
            text += corpusDigits(g, 1 + g.below(4), true);
        } else if (kind < 70) { // decimal: 2.5, -0.125, 123.456
            text += g.below(3) == 0 ? "0" : corpusDigits(g, 1 + g.below(4), true);
            text += '.';
            text += corpusDigits(g, 1 + g.below(6), false);
        } else if (kind < 85) { // with an exponent: 1.5E-3, 6.02e23
            text += corpusDigits(g, 1, true) + "." + corpusDigits(g, 1 + g.below(5), false);
            text += g.below(2) == 0 ? 'E' : 'e';
            if (g.below(2) == 0) text += '-';
            text += std::to_string(g.below(40));
        } else if (kind < 97) { // more digits: 0.333333333333333
            text += "0." + corpusDigits(g, 10 + g.below(6), false);
        } else { // long: 20 to 30 digits
            text += corpusDigits(g, 20 + g.below(11), true);
            if (g.below(2) == 0) text += ".5";
        }
        corpus.push_back(std::move(text));
    }
    return corpus;
}

} // namespace gauss::bench

#endif // GAUSS_BENCH_SUPPORT_NUMBERTEXTS_H
