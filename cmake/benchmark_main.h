#pragma once
// The main function of every benchmark executable (cmake/benchmark_main.cpp) runs the cases, then the
// clean-ups handed to bench::AtEnd, last first, before it returns: windows and the application object
// go while the toolkit's per-thread data still stands (a std::atexit handler runs after it is gone).
#include <functional>

namespace bench {

void AtEnd(std::function<void()> cleanUp);

} // namespace bench
