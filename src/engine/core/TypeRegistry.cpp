/*
 * Owns one record per C++ type and keeps a second table that finds records by registered name. The
 * first holds them through unique_ptr, so the raw pointers in the second, and those handed out,
 * survive a rehash.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace burrow {

namespace {
struct Tables {
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::unordered_map<std::string, TypeInfo*> byName;
};
Tables& tables() {
    // Built on the first call, so registrations made during static initialisation find it ready.
    static Tables t;
    return t;
}
}  // namespace

TypeInfo* TypeRegistry::Slot(std::type_index type, const std::string& fallbackName) {
    auto& slot = tables().byType[type];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->name = fallbackName.empty() ? type.name() : fallbackName;
    }
    return slot.get();
}

void TypeRegistry::Index(TypeInfo* info) { tables().byName[info->name] = info; }

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto it = tables().byName.find(name);
    return it == tables().byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : tables().byName) out.push_back(info);
    // Hash order is unspecified; sorting makes the list repeatable.
    std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return out;
}

}  // namespace burrow
