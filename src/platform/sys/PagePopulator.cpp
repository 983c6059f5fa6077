#include "platform/sys/PagePopulator.h"

#include <algorithm>
#include <system_error>

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

namespace sys {

namespace {

// A huge page: the unit the kernel fills large anonymous mappings in.
constexpr size_t kChunk = size_t(2) << 20;

// Whether the kernel populates writable pages without a write (Linux 5.14 and later).
bool CanPopulate() {
#ifdef MADV_POPULATE_WRITE
    static const bool can = [] {
        const long page = ::sysconf(_SC_PAGESIZE);
        void *p = ::mmap(nullptr, size_t(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return false;
        const bool ok = ::madvise(p, size_t(page), MADV_POPULATE_WRITE) == 0;
        ::munmap(p, size_t(page));
        return ok;
    }();
    return can;
#else
    return false;
#endif
}

// The cores this process may run on (its affinity, which a container or taskset narrows), else the
// machine's.
unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

PagePopulator::PagePopulator(void *inStart, size_t inBytes, bool inFromEnd)
    : start_(static_cast<uint8_t *>(inStart)), bytes_(inBytes), fromEnd_(inFromEnd) {
    if (!start_ || bytes_ < kMinBytes || !CanPopulate())
        return;
    // Chunks aligned to the huge page; the partial ones at the ends count as chunks too.
    const uintptr_t first = reinterpret_cast<uintptr_t>(start_) / kChunk;
    const uintptr_t last = (reinterpret_cast<uintptr_t>(start_) + bytes_ - 1) / kChunk;
    chunks_ = size_t(last - first + 1);
    const unsigned cores = UsableCores();
    const int count = int(std::min<unsigned>(3, cores > 1 ? cores - 1 : 1));
    for (int i = 0; i < count; ++i) {
        try {
            threads_.emplace_back([this] { run(); });
        } catch (const std::system_error &) {
            break; // fewer threads, or none: the writer faults its own pages
        }
    }
}

PagePopulator::~PagePopulator() {
    stop_.store(true, std::memory_order_relaxed);
    for (std::thread &t : threads_)
        t.join();
}

void PagePopulator::wait() {
    for (std::thread &t : threads_)
        t.join();
    threads_.clear();
}

void PagePopulator::run() {
#ifdef MADV_POPULATE_WRITE
    const uintptr_t base = reinterpret_cast<uintptr_t>(start_);
    const uintptr_t end = base + bytes_;
    const uintptr_t firstChunk = base / kChunk;
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    for (;;) {
        if (stop_.load(std::memory_order_relaxed))
            return;
        const size_t n = next_.fetch_add(1, std::memory_order_relaxed);
        if (n >= chunks_)
            return;
        const size_t index = fromEnd_ ? chunks_ - 1 - n : n;
        const uintptr_t from = std::max(base, (firstChunk + index) * kChunk);
        const uintptr_t to = std::min(end, (firstChunk + index + 1) * kChunk);
        // madvise wants a page-aligned start: the page holding the range's first byte is taken
        // whole (it is the range's own page or one the allocator gave with it).
        const uintptr_t alignedFrom = from / page * page;
        if (::madvise(reinterpret_cast<void *>(alignedFrom), to - alignedFrom, MADV_POPULATE_WRITE) != 0)
            return; // out of memory, or a range the kernel will not fill: the writer faults the rest
    }
#endif
}

} // namespace sys
