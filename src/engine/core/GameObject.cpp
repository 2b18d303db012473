#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/World.h"

namespace burrow {

GameObject::GameObject(World* world, std::string n)
    : name(std::move(n)), world_(world), transform_(this), lifeSlot_(Lifetimes::Acquire()) {}

GameObject::~GameObject() {
    // Last added first, each taken out of the list before it goes: a component's destructor may
    // look through the components still here (a mesh filter unlinks its renderer).
    while (!components_.empty()) {
        std::unique_ptr<Component> last = std::move(components_.back());
        components_.pop_back();
    }
    Lifetimes::Release(lifeSlot_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // Flags of the whole subtree first, so callbacks see a consistent hierarchy.
    struct Walk {
        static bool Set(GameObject* go) {
            const Transform* p = go->transform_.parent();
            bool now = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
            bool changed = now != go->activeInHierarchy_;
            go->activeInHierarchy_ = now;
            for (Transform* c : go->transform_.children()) changed |= Set(c->gameObject());
            return changed;
        }
    };
    if (Walk::Set(this)) world_->RefreshSubtree(this);
}

Component* GameObject::AddComponent(const TypeInfo* type) {
    if (!type || !type->create) return nullptr;
    auto c = type->create();
    Component* raw = c.get();
    AttachComponent(std::move(c), type);
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, const TypeInfo* type) {
    Component* raw = c.get();
    raw->gameObject = this;
    raw->transform = &transform_;
    raw->type_ = type;
    components_.push_back(std::move(c));
    world_->OnAttached(raw);
}

}  // namespace burrow
