#pragma once
// An argument the callee may change, optional for the caller: pass a variable to see the change,
// or a value (or nothing, through the default) when the change does not matter.
//   void f(InOut<int32_t> size = 8);   f(mySize);  f(3);  f();
#include <utility>

template <typename T> class InOut {
public:
    InOut(T &ref) : p_(&ref) {}
    InOut(T &&value) : local_(std::move(value)), p_(&local_) {}
    InOut(const InOut &other) : local_(other.local_), p_(other.p_ == &other.local_ ? &local_ : other.p_) {}
    InOut &operator=(const InOut &) = delete;

    T &get() { return *p_; }
    const T &get() const { return *p_; }
    operator T &() { return *p_; }
    InOut &operator=(const T &v) {
        *p_ = v;
        return *this;
    }

private:
    T local_{};
    T *p_;
};
