// The registry of component classes: name, factory and execution order of each, so templates can
// create components by name and the World can order their Update calls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace burrow {

class Component;

struct TypeInfo {
    std::string name;
    int executionOrder = 0;  // lower runs first; creation order breaks ties
    std::function<std::unique_ptr<Component>()> create;  // null for types not registered by name
    bool ticks = true;  // has an Update or LateUpdate of its own: worth calling every frame
};

class TypeRegistry {
public:
    // Registers T under `name` with its execution order. Registering again updates the order.
    template <class T>
    static const TypeInfo* Register(const std::string& name, int executionOrder = 0) {
        TypeInfo* info = Slot(typeid(T), name);
        info->name = name;
        info->executionOrder = executionOrder;
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        info->ticks = Ticks<T>();
        Index(info);
        return info;
    }
    // The info of T, created unnamed (order 0) if T was never registered.
    template <class T>
    static const TypeInfo* Get() {
        TypeInfo* info = Slot(typeid(T), "");
        info->ticks = Ticks<T>();
        return info;
    }
    static const TypeInfo* Find(const std::string& name);
    static std::vector<const TypeInfo*> All();

private:
    // A class that declares neither names the base's empty ones.
    template <class T>
    static constexpr bool Ticks() {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()> ||
               !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    }
    static TypeInfo* Slot(std::type_index type, const std::string& fallbackName);
    static void Index(TypeInfo* info);
};

}  // namespace burrow
