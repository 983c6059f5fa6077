// Populating new memory ahead of a writer: the pages become present, and neither what the writer
// wrote meanwhile nor the untouched zeros change.
#include "platform/sys/PagePopulator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Mapping {
    explicit Mapping(size_t n) : bytes(n) {
        void *m = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        p = m == MAP_FAILED ? nullptr : static_cast<uint8_t *>(m);
    }
    ~Mapping() {
        if (p)
            ::munmap(p, bytes);
    }
    // Pages of the range that are present.
    size_t Resident(size_t from, size_t n) const {
        const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> v((n + page - 1) / page);
        if (::mincore(p + from, n, v.data()) != 0)
            return 0;
        size_t c = 0;
        for (unsigned char b : v)
            c += b & 1;
        return c;
    }
    uint8_t *p = nullptr;
    size_t bytes;
};

TEST(PagePopulator, PagesBecomePresentWhileTheWriterWritesAndNothingIsWritten) {
    const size_t n = size_t(40) << 20, page = size_t(::sysconf(_SC_PAGESIZE));
    for (const bool fromEnd : {false, true}) {
        SCOPED_TRACE(fromEnd ? "from the end" : "from the start");
        Mapping m(n);
        ASSERT_NE(m.p, nullptr);
        sys::PagePopulator pop(m.p, n, fromEnd);
        if (pop.threads() == 0)
            GTEST_SKIP() << "the system cannot populate pages without writing them";
        // The writer fills the first quarter of the range from its own end, as a decoder would.
        const size_t quarter = n / 4;
        for (size_t i = 0; i < quarter; ++i) {
            const size_t at = fromEnd ? n - 1 - i : i;
            m.p[at] = uint8_t(i * 7 + 1);
        }
        pop.wait();
        EXPECT_EQ(m.Resident(0, n), n / page);
        for (size_t i = 0; i < quarter; ++i)
            ASSERT_EQ(m.p[fromEnd ? n - 1 - i : i], uint8_t(i * 7 + 1)) << i;
        const uint8_t *rest = fromEnd ? m.p : m.p + quarter;
        for (size_t i = 0; i < n - quarter; ++i)
            ASSERT_EQ(rest[i], 0) << i;
    }
}

TEST(PagePopulator, SmallRangesAreLeftAloneAndStoppingEarlyIsSafe) {
    Mapping small(sys::PagePopulator::kMinBytes - 4096);
    {
        sys::PagePopulator pop(small.p, small.bytes, false);
        EXPECT_EQ(pop.threads(), 0);
    }
    EXPECT_EQ(small.Resident(0, small.bytes), 0u);
    // Dropped at once: the threads stop at their next chunk and are gone before the memory is.
    auto *big = new Mapping(size_t(256) << 20);
    ASSERT_NE(big->p, nullptr);
    { sys::PagePopulator pop(big->p, big->bytes, false); }
    delete big;
}

} // namespace
