#pragma once
// Makes the pages of a large range of new memory present ahead of a writer that fills it from one
// end to the other (a decoder writing a new picture row by row), on a few threads of its own. The
// first touch of a page is a page fault, and on a virtual machine the first touch of memory new to
// it costs many times more; faulting the pages on other cores, in the writer's order, leaves the
// writer its own work. The contents are never written: pages already present stay as they are, so
// the writer may write anywhere at any time. Ranges too small to gain are left alone, and so is
// everything where the system cannot populate pages without writing them.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace sys {

class PagePopulator {
public:
    // inFromEnd: the writer starts at the range's last byte and goes down.
    PagePopulator(void *inStart, size_t inBytes, bool inFromEnd);
    // Stops at the next chunk and waits for the threads: the range may be freed afterwards.
    ~PagePopulator();
    PagePopulator(const PagePopulator &) = delete;
    PagePopulator &operator=(const PagePopulator &) = delete;

    // The number of threads at work (0 when the range was left alone).
    int threads() const { return int(threads_.size()); }
    // Waits until every chunk was populated or given up.
    void wait();

    static constexpr size_t kMinBytes = size_t(16) << 20;

private:
    void run();

    uint8_t *start_;
    size_t bytes_;
    bool fromEnd_;
    size_t chunks_ = 0;
    std::atomic<size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

} // namespace sys
