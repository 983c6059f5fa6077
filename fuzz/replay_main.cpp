// Runs every file of the corpus folders given on the command line through the fuzz entry point
// once, so that the seeds (and every crash found and fixed) stay covered by the ordinary tests. A
// target that reports what went through its gate (fuzz_reach.h) fails the replay when nothing did.
// An empty input goes through first, as the fuzzer hands one over: with a null pointer, as an empty
// file's bytes may come.
#include "fuzz_reach.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    size_t count = 0;
    LLVMFuzzerTestOneInput(nullptr, 0);
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path root(argv[i]);
        if (!std::filesystem::exists(root)) {
            std::fprintf(stderr, "no corpus at %s\n", argv[i]);
            return 1;
        }
        for (const auto &e : std::filesystem::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) continue;
            std::ifstream f(e.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++count;
        }
    }
    std::printf("replayed %zu inputs\n", count);
    const fuzzreach::Count &reach = fuzzreach::Counted();
    if (reach.tried > 0) {
        std::printf("%zu of %zu loads behind the target's gate succeeded\n", reach.loaded, reach.tried);
        if (reach.loaded == 0) {
            std::fprintf(stderr, "no input of the corpus got through the target's gate\n");
            return 1;
        }
    }
    return count ? 0 : 1;
}
