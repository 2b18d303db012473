// Multicast events held by the sender. A handler is identified by its target and method, so the
// same pair can be found again ("already registered?") and removed. Handlers may add or remove
// handlers (themselves included) while the event is being raised: removal takes effect at once,
// handlers added during a raise are first called by the next raise. A handler whose target is a
// component ends with that component: a destroyed listener is never called and its entry goes.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Lifetime.h"

namespace burrow {

template <class... Args>
class Event {
public:
    // Adds a member-function handler. Adding the same pair twice calls it twice, like a C# event.
    // Member handlers are stored as target and method, so adding one allocates nothing.
    template <class T>
    void Add(T* target, void (T::*method)(Args...)) {
        LifeStamp listener;
        if constexpr (std::is_convertible_v<T*, const Component*>) listener = LifeOf(static_cast<const Component*>(target));
        handlers_.push_back({target, KeyOf(method), &CallMember<T>, nullptr, listener, true});
    }
    // Adds a free handler keyed by `owner`; Remove(owner) or RemoveAll(owner) takes it out again.
    void Add(const void* owner, std::function<void(Args...)> fn) {
        if (!fn) return;
        handlers_.push_back(
            {owner, MethodKey{}, nullptr, std::make_shared<const Fn>(std::move(fn)), LifeStamp{}, true});
    }
    template <class T>
    void Remove(T* target, void (T::*method)(Args...)) {
        MethodKey key = KeyOf(method);
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->on && it->member && it->target == target && it->method == key) {
                Erase(it);
                return;
            }
        }
    }
    // Removes every handler whose target or owner is `owner`.
    void RemoveAll(const void* owner) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if (it->on && it->target == owner) Erase(it);
    }
    template <class T>
    bool Contains(T* target, void (T::*method)(Args...)) const {
        MethodKey key = KeyOf(method);
        for (const auto& h : handlers_)
            if (Live(h) && h.member && h.target == target && h.method == key) return true;
        return false;
    }
    bool Contains(const void* owner) const {
        for (const auto& h : handlers_)
            if (Live(h) && h.target == owner) return true;
        return false;
    }
    // Room for `n` handlers, so adding member handlers later (in play) allocates nothing.
    void Reserve(size_t n) { handlers_.reserve(n); }
    int Count() const {
        int n = 0;
        for (const auto& h : handlers_) n += Live(h) ? 1 : 0;
        return n;
    }
    void Clear() {
        if (raising_ > 0) {
            for (auto& h : handlers_) Off(h);
            dirty_ = true;
        } else {
            handlers_.clear();
        }
    }

    void Invoke(Args... args) {
        size_t n = handlers_.size();
        ++raising_;
        for (size_t i = 0; i < n && i < handlers_.size(); ++i) {
            Handler& h = handlers_[i];
            if (!h.on) continue;
            if (!Live(h)) {
                Off(h);
                dirty_ = true;
            } else if (h.member) {
                // Copied out first: a handler added meanwhile may move the list.
                const void* target = h.target;
                const MethodKey method = h.method;
                h.member(target, method, args...);
            } else {
                // Held so a handler that removes itself does not destroy the callable it runs in;
                // sharing it costs no allocation per raise, as copying the callable could.
                std::shared_ptr<const Fn> fn = h.fn;
                (*fn)(args...);
            }
        }
        if (--raising_ == 0 && dirty_) {
            std::erase_if(handlers_, [](const Handler& h) { return !h.on; });
            dirty_ = false;
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    using MethodKey = std::array<unsigned char, 16>;
    using Fn = std::function<void(Args...)>;
    using MemberCall = void (*)(const void* target, const MethodKey& method, Args... args);
    struct Handler {
        const void* target;
        MethodKey method;
        MemberCall member;            // a member handler: calls method on target
        std::shared_ptr<const Fn> fn;  // else a free handler
        LifeStamp listener;  // slot 0: not a component, lives as long as its owner says
        bool on;             // false once removed (while a raise runs the entry stays until it ends)
    };

    static bool Live(const Handler& h) { return h.on && (h.listener.slot == 0 || h.listener.Exists()); }
    static void Off(Handler& h) {
        h.on = false;
        h.fn = nullptr;
    }

    template <class T>
    static void CallMember(const void* target, const MethodKey& key, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, key.data(), sizeof(method));
        (static_cast<T*>(const_cast<void*>(target))->*method)(args...);
    }
    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member pointer larger than expected");
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    template <class It>
    void Erase(It rit) {
        if (raising_ > 0) {
            Off(*rit);
            dirty_ = true;
        } else {
            handlers_.erase(std::next(rit).base());
        }
    }

    std::vector<Handler> handlers_;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace burrow
