#include "engine/render/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace burrow {

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    if (mesh_) mesh_->MarkDirty();
    Publish();
}

void MeshFilter::Awake() {
    if (auto* r = GetComponent<MeshRenderer>()) {
        r->filter_ = this;
        r->mesh_ = mesh_.get();
    }
}

namespace {
// Calls `f` with each renderer on the filter's object.
template <class F>
void EachRenderer(const MeshFilter* filter, F f) {
    if (!filter->gameObject) return;
    for (const auto& c : filter->gameObject->components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) f(*r);
}
}  // namespace

void MeshFilter::Publish() {
    EachRenderer(this, [this](MeshRenderer& r) {
        if (r.filter_ == this) r.mesh_ = mesh_.get();
    });
}

// The renderer caches this filter and its mesh; it must not keep them past the filter's life.
void MeshFilter::Detach() {
    EachRenderer(this, [this](MeshRenderer& r) {
        if (r.filter_ != this) return;
        r.filter_ = nullptr;
        r.mesh_ = nullptr;
    });
}

void MeshFilter::OnDestroy() { Detach(); }
MeshFilter::~MeshFilter() { Detach(); }

void MeshFilter::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("mesh", mesh_);
    if (r.mode == Reflector::Mode::Read) Publish();
}

}  // namespace burrow
