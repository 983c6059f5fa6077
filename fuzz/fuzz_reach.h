#pragma once
// What the replay of a seed corpus asks of a target whose readers stand behind a gate of the
// program's own set-up (a window's name pattern, the graphics library started): that some input of
// the corpus went through it. Such a target reports each input's outcome with Reached(loaded); the
// replay fails when the target reported outcomes and none was a load, so that a target whose
// set-up no longer matches the program's, and which turns every input away at the gate, cannot go
// unseen. Targets without a gate report nothing.
#include <cstddef>

namespace fuzzreach {

struct Count {
    size_t tried = 0, loaded = 0;
};

inline Count &Counted() {
    static Count c;
    return c;
}

// One outcome behind the gate: `loaded` when the reader took the input.
inline void Reached(bool loaded) {
    ++Counted().tried;
    if (loaded)
        ++Counted().loaded;
}

} // namespace fuzzreach
