/*
 * Moves instances of a template between a free list and the callers that use them. Pools creates
 * the pools and keeps in owner_ which pool made an object, so its Return needs nothing but the
 * object. Taking reuses an entry of free_ or makes one, then renews and activates it; returning
 * deactivates, renews and parks it. The world reports freed objects through OnObjectFreed, which
 * drops them from these lists.
 */
#include "engine/core/Pool.h"

#include <algorithm>

#include "engine/core/Template.h"

namespace burrow {

Pools* Pools::instance_ = nullptr;

ObjectPool::ObjectPool(World* world, const Template* t, Transform* holder, int preload)
    : world_(world), template_(t), holder_(holder) {
    for (int i = 0; i < preload; ++i) free_.push_back(Make());
}

GameObject* ObjectPool::Make() {
    GameObject* go = Instantiate(template_, holder_, world_);
    go->SetActive(false);
    // The local pose is recorded from the first instance alone, and Return puts every later one
    // back into it too.
    if (!madeOne_) {
        Transform* t = go->transform();
        made_ = Pose{t->localPosition(), t->localRotation(), t->localScale()};
        madeOne_ = true;
    }
    all_.push_back(go);
    if (Pools::instance_) Pools::instance_->owner_[go] = this;
    return go;
}

GameObject* ObjectPool::Next(Transform* parent) {
    GameObject* go;
    if (free_.empty()) {
        go = Make();
    } else {
        go = free_.back();
        free_.pop_back();
    }
    Transform* p = parent ? parent : holder_;
    if (go->transform()->parent() != p) go->transform()->SetParent(p, false);
    // Renewed while still inactive, so references taken during OnEnable already belong to the new
    // life.
    world_->Renew(go);
    return go;
}

GameObject* ObjectPool::Take(Transform* parent) {
    GameObject* go = Next(parent);
    go->SetActive(true);
    return go;
}

GameObject* ObjectPool::Take(Transform* parent, Vector3 position, Quaternion rotation) {
    GameObject* go = Next(parent);
    go->transform()->SetPositionAndRotation(position, rotation);
    go->SetActive(true);
    return go;
}

void ObjectPool::Return(GameObject* go) {
    // A second return has to stop here: the object would enter free_ twice and be handed to two
    // callers.
    if (!go || !Owns(go) || std::find(free_.begin(), free_.end(), go) != free_.end()) return;
    // OnDisable runs before Renew, so it still belongs to the life that is ending.
    go->SetActive(false);
    world_->Renew(go);
    Transform* t = go->transform();
    if (t->parent() != holder_) t->SetParent(holder_, false);
    t->SetLocalPosition(made_.position);
    t->SetLocalRotation(made_.rotation);
    t->SetLocalScale(made_.scale);
    free_.push_back(go);
}

void ObjectPool::ReturnAll() {
    // Iterates over a copy, since callbacks run by Return may make or free instances and change
    // all_. A pointer freed meanwhile fails Owns, which only compares addresses.
    std::vector<GameObject*> all = all_;
    for (GameObject* go : all) Return(go);
}

bool ObjectPool::Owns(const GameObject* go) const { return std::find(all_.begin(), all_.end(), go) != all_.end(); }

void ObjectPool::Forget(GameObject* go) {
    std::erase(all_, go);
    std::erase(free_, go);
    if (holder_ && holder_->gameObject() == go) holder_ = nullptr;
}

Pools::Pools(World* world) : world_(world) {
    instance_ = this;
    world->AddSubsystem(this);
}

Pools::~Pools() {
    world_->RemoveSubsystem(this);
    if (instance_ == this) instance_ = nullptr;
}

ObjectPool* Pools::Create(const Template* t, Transform* holder, int preload) {
    // Stored empty before preloading, so OnObjectFreed can already reach this pool while its
    // instances are being made.
    pools_.push_back(std::make_unique<ObjectPool>(world_, t, holder, 0));
    ObjectPool* p = pools_.back().get();
    for (int i = 0; i < preload; ++i) p->free_.push_back(p->Make());
    return p;
}

ObjectPool* Pools::Get(const Template* t, Transform* holder, int preload) {
    // An existing pool is returned unchanged; holder and preload matter only on creation.
    if (ObjectPool* p = Find(t)) return p;
    return byTemplate_[t] = Create(t, holder, preload);
}

ObjectPool* Pools::Get(int id, const Template* t, Transform* holder, int preload) {
    if (ObjectPool* p = Find(id)) return p;
    // Not entered in byTemplate_, so one template can have separate pools under different ids.
    return byId_[id] = Create(t, holder, preload);
}

ObjectPool* Pools::Find(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

ObjectPool* Pools::Find(const Template* t) const {
    auto it = byTemplate_.find(t);
    return it == byTemplate_.end() ? nullptr : it->second;
}

bool Pools::Return(GameObject* go) {
    auto it = owner_.find(go);
    if (it == owner_.end()) return false;
    it->second->Return(go);
    return true;
}

void Pools::Clear() {
    // Drops the bookkeeping without destroying the instances; ObjectPool pointers obtained earlier
    // dangle afterwards.
    byId_.clear();
    byTemplate_.clear();
    pools_.clear();
    owner_.clear();
}

void Pools::OnObjectFreed(GameObject* go) {
    // A freed holder leaves its pool without a parking place; instances freed with it are forgotten.
    for (auto& p : pools_)
        if (p->holder_ && p->holder_->gameObject() == go) p->holder_ = nullptr;
    auto it = owner_.find(go);
    if (it == owner_.end()) return;
    it->second->Forget(go);
    owner_.erase(it);
}

}  // namespace burrow
