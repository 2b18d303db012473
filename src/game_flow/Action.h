// A parameterless deferred action with an identity (target object and method), so a producer can
// ask whether its action is already queued and take exactly that one out again. Member actions
// are stored without std::function, so queuing and running them never allocates.
#pragma once

#include <array>
#include <cstring>
#include <functional>

namespace burrow {

struct Action {
    using MethodKey = std::array<unsigned char, 16>;

    const void* target = nullptr;
    MethodKey method{};
    void (*invoke)(const void* target, const MethodKey& method) = nullptr;
    std::function<void()> fn;  // free actions only

    Action() = default;
    // A free action; its identity is `owner` alone.
    Action(const void* owner, std::function<void()> f) : target(owner), fn(std::move(f)) {}

    template <class T>
    static Action Of(T* obj, void (T::*m)()) {
        Action a;
        a.target = obj;
        a.method = KeyOf(m);
        a.invoke = [](const void* t, const MethodKey& key) {
            void (T::*mp)();
            std::memcpy(&mp, key.data(), sizeof(mp));
            (static_cast<T*>(const_cast<void*>(t))->*mp)();
        };
        return a;
    }
    template <class T>
    bool Is(const T* obj, void (T::*m)()) const {
        return invoke && target == obj && method == KeyOf(m);
    }
    bool SameAs(const Action& o) const {
        return target == o.target && method == o.method && (invoke != nullptr) == (o.invoke != nullptr);
    }
    // An empty entry: no member method and no function.
    bool empty() const { return !invoke && !fn; }
    explicit operator bool() const { return !empty(); }
    void operator()() const {
        if (invoke)
            invoke(target, method);
        else if (fn)
            fn();
    }

    template <class M>
    static MethodKey KeyOf(M m) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member pointer larger than expected");
        MethodKey key{};
        std::memcpy(key.data(), &m, sizeof(M));
        return key;
    }
};

}  // namespace burrow
