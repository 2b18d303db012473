// The enabled instances of one render component class, kept by the components themselves in
// OnEnable/OnDisable so a frame walks plain arrays instead of the scene tree. Order is not kept
// (removal swaps the last entry in) except by OrderedRemove.
#pragma once

#include <vector>

namespace burrow {

template <class T>
struct ComponentList {
    static std::vector<T*>& all() {
        // Never destroyed: components in static storage may leave it during exit.
        static auto* list = new std::vector<T*>();
        return *list;
    }
    static void Add(T* c) {
        if (c->listIndex_ >= 0) return;
        c->listIndex_ = static_cast<int>(all().size());
        all().push_back(c);
    }
    static void Remove(T* c) {
        int i = c->listIndex_;
        if (i < 0) return;
        auto& v = all();
        v[i] = v.back();
        v[i]->listIndex_ = i;
        v.pop_back();
        c->listIndex_ = -1;
    }
    // Removal that keeps the order of the rest (cameras: "the first camera" must stay first).
    static void OrderedRemove(T* c) {
        int i = c->listIndex_;
        if (i < 0) return;
        auto& v = all();
        v.erase(v.begin() + i);
        for (size_t k = static_cast<size_t>(i); k < v.size(); ++k) v[k]->listIndex_ = static_cast<int>(k);
        c->listIndex_ = -1;
    }
};

}  // namespace burrow
