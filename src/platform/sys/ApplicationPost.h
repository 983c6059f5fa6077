#pragma once
// The one way from a worker thread to the application's thread: work handed over runs there, from
// the application's event loop. The application's end closes the way before it tears anything down
// and waits for a hand-over in progress, so a worker never reaches an application that is going or
// gone, whenever the worker runs; what it hands over later is dropped. A worker still needs its
// owner to wait for it before the owner goes: the way keeps only the application safe.
#include <functional>

namespace sys {

// Opens the way to the application that exists now (nothing without one). Called on the
// application's thread before a worker that hands work over starts.
void OpenApplicationPost();

// From any thread: hands inWork to the application's thread. False, with nothing done, when the way
// is closed (never opened, or the application's end has begun).
bool PostToApplication(std::function<void()> inWork);

} // namespace sys
