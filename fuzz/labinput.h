// How the lab's fuzz targets read their input: byte 0 the arithmetic, byte 1
// the pivot choice (bits 0-6) and the order (bit 7), byte 2 the separator
// (bit 0) and n; then the cells, one byte each: below 0xC0 a text of the
// target's table (its '.' the separator's), else that many bytes minus 0xC0
// as they stand.
#ifndef GAUSS_FUZZ_LABINPUT_H
#define GAUSS_FUZZ_LABINPUT_H

#include "lab/pass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gauss::fuzzref {

struct LabInput {
    LabChoice choice;
    char separator = '.';
    std::vector<std::vector<std::string>> cells;
};

inline LabInput labInput(const std::uint8_t *data, std::size_t size, int largestN,
                         std::span<const char *const> arithmetics, std::span<const char *const> texts) {
    static const char *const pivots[] = {"none", "first", "column", "scaled", "row", "complete"};
    static const char *const orders[] = {"program", "textbook"};
    LabInput input;
    input.choice = parseLabChoice(arithmetics[data[0] % arithmetics.size()], pivots[(data[1] & 0x7F) % std::size(pivots)],
                                  orders[data[1] >> 7]);
    input.separator = (data[2] & 1) ? ',' : '.';
    const int n = 1 + (data[2] >> 1) % largestN;
    const std::uint8_t *p = data + 3;
    const std::uint8_t *const end = data + size;
    input.cells.resize(static_cast<std::size_t>(n));
    for (auto &row : input.cells)
        for (int c = 0; c <= n; ++c) {
            const std::uint8_t b = p < end ? *p++ : 0;
            std::string text;
            if (b < 0xC0) {
                text = texts[b % texts.size()];
                if (input.separator == ',') std::replace(text.begin(), text.end(), '.', ',');
            } else {
                const std::size_t length = std::min<std::size_t>(b - 0xC0, std::size_t(end - p));
                text.assign(reinterpret_cast<const char *>(p), length);
                p += length;
            }
            row.push_back(std::move(text));
        }
    return input;
}

} // namespace gauss::fuzzref

#endif // GAUSS_FUZZ_LABINPUT_H
