// The short loads next to memory that cannot be read: every load width the
// callers use, texts shorter and longer than the width, ending at every
// distance from an unreadable page. A load that strays past the page faults
// the test; a load that reads the wrong bytes fails it.
#include "numbers/shortload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace gauss {
namespace {

using Loaded = std::array<unsigned char, 64>;

template <std::size_t Count>
Loaded loadParts(const char *p, std::size_t n) {
    const ShortBytes<Count> parts = loadShort<Count>(p, n);
    Loaded out{};
    std::memcpy(out.data(), parts.part, sizeof parts.part);
    return out;
}

Loaded load16(const char *p, std::size_t n) {
    const __m128i bytes = loadShort16(p, n);
    Loaded out{};
    std::memcpy(out.data(), &bytes, 16);
    return out;
}

// One readable page between two unreadable ones.
class GuardedPage {
public:
    GuardedPage() : size_(std::size_t(sysconf(_SC_PAGESIZE))) {
        void *map = mmap(nullptr, 3 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) return;
        map_ = static_cast<char *>(map);
        if (mprotect(map_, size_, PROT_NONE) != 0 || mprotect(map_ + 2 * size_, size_, PROT_NONE) != 0) {
            munmap(map_, 3 * size_);
            map_ = nullptr;
        }
    }
    ~GuardedPage() {
        if (map_ != nullptr) munmap(map_, 3 * size_);
    }
    GuardedPage(const GuardedPage &) = delete;
    GuardedPage &operator=(const GuardedPage &) = delete;

    bool ok() const { return map_ != nullptr; }
    std::size_t size() const { return size_; }
    char *begin() const { return map_ + size_; }
    char *end() const { return map_ + 2 * size_; } // the first unreadable byte

private:
    std::size_t size_;
    char *map_ = nullptr;
};

TEST(ShortLoad, NeverReadsPastTheReadablePage) {
    GuardedPage page;
    ASSERT_TRUE(page.ok());
    ASSERT_GE(page.size(), kSmallestPage);
    for (std::size_t i = 0; i < page.size(); ++i) page.begin()[i] = char('A' + i % 53);

    struct Width {
        const char *name;
        std::size_t bytes;
        Loaded (*load)(const char *, std::size_t);
    };
    const Width widths[] = {
        {"loadShort16", 16, load16},        // TextToReal's short texts
        {"loadShort<1>", 16, loadParts<1>},
        {"loadShort<2>", 32, loadParts<2>}, // UTF-8 cells of up to 32 characters
        {"loadShort<4>", 64, loadParts<4>}, // UTF-16 cells of up to 32 characters
    };
    // Shorter than, as long as and longer than each width.
    const std::size_t lengths[] = {1, 2, 3, 7, 8, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 100};
    // Readable bytes between the text's end and the unreadable page.
    const std::size_t distances[] = {0, 1, 2, 7, 8, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 100};

    for (const Width &width : widths) {
        for (std::size_t length : lengths) {
            for (std::size_t distance : distances) {
                const char *text = page.end() - distance - length;
                const Loaded loaded = width.load(text, length);
                const std::size_t meant = std::min(length, width.bytes);
                EXPECT_EQ(std::memcmp(loaded.data(), text, meant), 0)
                    << width.name << ", " << length << " bytes, " << distance << " before the unreadable page";
            }
            // At the very start of the page, the unreadable one just before it.
            const Loaded loaded = width.load(page.begin(), length);
            EXPECT_EQ(std::memcmp(loaded.data(), page.begin(), std::min(length, width.bytes)), 0)
                << width.name << ", " << length << " bytes at the start of the page";
        }
    }
}

#ifdef GAUSS_CHECKED_ACCESS
// An empty text has no byte known readable: the loads refuse it in checked builds.
TEST(ShortLoadDeathTest, EmptyTextTraps) {
    const char text[1] = {'1'};
    EXPECT_DEATH(loadShort16(text, 0), "");
    EXPECT_DEATH(loadShort<2>(text, 0), "");
}
#endif

} // namespace
} // namespace gauss
