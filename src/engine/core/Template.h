// Templates: authored object trees in JSON, instantiated into the World.
//
// A node:   { "name": "Gate", "tag": "Untagged", "layer": "Default", "active": true,
//             "transform": { "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z] },
//             "components": [ { "type": "Multiplicator", "enabled": true, "count": 2, ... } ],
//             "children": [ node, ... ] }
// Nesting:  { "template": "templates/Gate", ...the same keys, which override the nested root...,
//             "overrides": { "Label/Text": { ...keys to override on that descendant... } } }
// A component entry of a nesting node merges into the nested root's first component of that type,
// or is added when there is none; "children" are appended.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

namespace burrow {

class GameObject;
class Transform;
class World;

class Template {
public:
    // Deepest object hierarchy an expanded template may have, and most templates nested inside
    // one another. Authored content stays below 20 and 8; the builders recurse once per level.
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxNesting = 32;

    std::string path;  // asset path ("templates/Gate")
    Json tree;         // the node with every nested template expanded

    const std::string& name() const { return name_; }

    // Loads and expands once, then caches. Throws AssetError for a missing file, an unknown key, a
    // cycle of nested templates or an override that names no descendant.
    static const Template* Load(const std::string& assetPath);
    // Templates of a resource folder (assets/resources/<folder>), sorted by name.
    static std::vector<const Template*> LoadAll(const std::string& folder);
    static void ClearCache();
    // Changes at every ClearCache: whoever keeps template pointers knows when to fetch them again.
    static uint64_t CacheGeneration();

private:
    std::string name_;
};

// Builds a template's objects under `parent` (or at the root), sets every authored field,
// resolves references, then runs Awake/OnEnable in hierarchy order. Throws AssetError (leaving
// nothing behind) for an unknown component or field, a wrongly typed value or a dangling reference.
GameObject* Instantiate(const Template* t, Transform* parent = nullptr, World* world = nullptr);
GameObject* Instantiate(const Template* t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// Builds a template's (or a node's) objects and reads every authored field and reference as
// Instantiate does, then drops them without waking anything: what Instantiate would refuse, these
// refuse with the same AssetError. For checking content without a game around it.
void ReadTemplate(const Template* t, World* world = nullptr);
void ReadNode(const Json& node, const std::string& file, World* world = nullptr);
// Expands a node's nested templates; `jsonPath` is where the node sits inside `file`.
Json ExpandNode(const Json& node, const std::string& file, const std::string& jsonPath);
// Builds one node (a scene's root entry, for instance). `file` names it in errors.
GameObject* InstantiateNode(const Json& node, const std::string& file, Transform* parent, World* world);

class Resources {
public:
    static std::vector<const Template*> LoadAll(const std::string& folder) { return Template::LoadAll(folder); }
    static const Template* Load(const std::string& assetPath) { return Template::Load(assetPath); }
};

template <>
struct FieldCodec<const Template*> {
    static void Read(const Json& j, const Template*& v, const ReadContext& c) {
        v = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) c.Fail("expected a template path, or null");
        if (!Assets::Exists(j.get<std::string>())) c.Fail("no template \"" + j.get<std::string>() + "\"");
        v = Template::Load(j.get<std::string>());
    }
    static void Write(const Template* const& v, Json& j) {
        if (v)
            j = v->path;
        else
            j = nullptr;
    }
};

}  // namespace burrow
