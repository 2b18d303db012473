// Looking into an authored JSON tree from tests: the first object of a name, depth first.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace burrow::testing {

inline const nlohmann::json* FindNamed(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (node.contains("children"))
        for (const nlohmann::json& c : node["children"])
            if (const nlohmann::json* f = FindNamed(c, name)) return f;
    return nullptr;
}

}  // namespace burrow::testing
