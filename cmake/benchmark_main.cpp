// The main function of the benchmark executables: Google Benchmark's own, with the clean-ups of
// bench::AtEnd run after the last case, while the process is still whole.
#include "benchmark_main.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::function<void()>> &CleanUps() {
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

void bench::AtEnd(std::function<void()> cleanUp) {
    CleanUps().push_back(std::move(cleanUp));
}

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    auto &list = CleanUps();
    while (!list.empty()) {
        const std::function<void()> cleanUp = std::move(list.back());
        list.pop_back();
        cleanUp();
    }
    benchmark::Shutdown();
    return 0;
}
