// MeshRenderer: draws its object's MeshFilter mesh with its material. Renderers sharing a mesh and
// a material (or per-object copies that differ only in colour) draw as one instanced call.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Bounds.h"
#include "engine/render/ComponentList.h"
#include "engine/render/Material.h"

namespace burrow {

class MeshFilter;
class Mesh;
class World;

class MeshRenderer : public Component {
public:
    bool castShadows = false;     // accepted from templates, not drawn
    bool receiveShadows = false;  // accepted from templates, not drawn
    int sortingOrder = 0;         // transparent draws: lower first, then back to front

    // The first material (the one drawn), shared with whoever else holds it.
    Material* sharedMaterial() const { return first_; }
    const std::shared_ptr<Material>& sharedMaterialPtr() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    // This renderer's own copy of its first material, made on the first call (it then replaces the
    // shared one here); editing it changes nothing else. With no material, a copy of the default.
    Material* material();

    // The mesh (null without a MeshFilter or mesh).
    Mesh* mesh() const;
    // The mesh's bounds in world space (a point at the object's position without a mesh).
    Bounds bounds() const;
    // The world of its object, kept here so a frame's walk over renderers need not visit objects.
    const World* world() const { return world_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;
    void Reflect(Reflector& r) override;

private:
    friend class MeshFilter;
    friend struct ComponentList<MeshRenderer>;
    MeshFilter* filter() const;
    mutable MeshFilter* filter_ = nullptr;
    mutable Mesh* mesh_ = nullptr;  // the filter's, kept here by the filter
    int listIndex_ = -1;
    std::vector<std::shared_ptr<Material>> materials_;
    Material* first_ = nullptr;  // materials_[0], read every frame without touching the vector
    const World* world_ = nullptr;
    bool ownsCopy_ = false;
    void KeepFirst() { first_ = materials_.empty() ? nullptr : materials_[0].get(); }
};

}  // namespace burrow
