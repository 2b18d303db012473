// MeshFilter: holds the mesh a MeshRenderer on the same object draws. Templates name a shared
// mesh ("mesh": "Cube"); game code hands over its own (a field chunk's slab).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Mesh.h"

namespace burrow {

class MeshFilter : public Component {
public:
    Mesh* mesh() const { return mesh_.get(); }
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    // Takes the mesh (again): marks it changed, so arrays written directly are re-uploaded.
    void SetMesh(std::shared_ptr<Mesh> m);

    void Awake() override;
    void OnDestroy() override;
    ~MeshFilter() override;
    void Reflect(Reflector& r) override;

private:
    void Detach();
    // Hands the mesh to the renderers that draw through this filter; they keep it for the frame.
    void Publish();
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace burrow
