// Ref<T>: a reference to a scene object (a GameObject, a Transform or a component) that knows
// when its object is gone. It reads null once the object is destroyed, freed, or handed back to
// its pool, so code that keeps an object it does not own across frames never touches a freed or
// recycled object, and never has to guess with IsDestroyed() on a pointer that may dangle.
#pragma once

#include <cstddef>

#include "engine/core/Lifetime.h"

namespace burrow {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), stamp_(object ? LifeOf(object) : LifeStamp{}) {}

    // The object, or null when it is gone.
    T* get() const { return ptr_ && stamp_.Alive() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    // Compares what is still there: a gone object equals null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    LifeStamp stamp_;
};

}  // namespace burrow
