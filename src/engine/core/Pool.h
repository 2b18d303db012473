// Object pools: instances of one template made once and then handed out and taken back, so the
// game creates nothing during play. Pools are found by template or by a numeric id.
// Taking activates the object (OnEnable runs); returning deactivates it (OnDisable runs) and parks
// it under the pool's holder in the pose it was made with. Every take and return starts a new life
// (World::Renew): references to the old one go stale and its tweens end, so nothing of one life
// reaches the next.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"

namespace burrow {

class Template;

class ObjectPool {
public:
    ObjectPool(World* world, const Template* t, Transform* holder, int preload);

    // An inactive instance made active under `parent` (or the holder), creating one if none is free.
    GameObject* Take(Transform* parent = nullptr);
    // The same, placed at a world pose before it activates, so its body and first callbacks
    // already see it there.
    GameObject* Take(Transform* parent, Vector3 position, Quaternion rotation);
    // Deactivates and parks an instance of this pool. Objects of other pools are ignored.
    void Return(GameObject* go);
    // Returns every instance handed out.
    void ReturnAll();
    bool Owns(const GameObject* go) const;

    const Template* prototype() const { return template_; }
    Transform* holder() const { return holder_; }
    int countAll() const { return static_cast<int>(all_.size()); }
    int countInactive() const { return static_cast<int>(free_.size()); }
    int countActive() const { return countAll() - countInactive(); }

private:
    friend class Pools;
    GameObject* Make();
    GameObject* Next(Transform* parent);
    void Forget(GameObject* go);

    struct Pose {
        Vector3 position{0.0f};
        Quaternion rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);  // w, x, y, z
        Vector3 scale{1.0f};
    };
    World* world_;
    const Template* template_;
    Transform* holder_;
    std::vector<GameObject*> all_;
    std::vector<GameObject*> free_;
    Pose made_;  // local pose of a fresh instance under the holder
    bool madeOne_ = false;
};

// The registry of pools of the current world. It forgets objects the world frees, so a pool never
// hands out a destroyed object.
class Pools : public Subsystem {
public:
    explicit Pools(World* world);
    ~Pools() override;
    static Pools* Instance() { return instance_; }

    // The pool of `t` (or of id), created with `holder` and `preload` instances when missing.
    ObjectPool* Get(const Template* t, Transform* holder = nullptr, int preload = 0);
    ObjectPool* Get(int id, const Template* t, Transform* holder = nullptr, int preload = 0);
    ObjectPool* Find(int id) const;
    ObjectPool* Find(const Template* t) const;
    // Returns the object to whichever pool made it; false when no pool did.
    bool Return(GameObject* go);
    void Clear();
    const std::vector<std::unique_ptr<ObjectPool>>& all() const { return pools_; }

    void OnObjectFreed(GameObject* go) override;

private:
    ObjectPool* Create(const Template* t, Transform* holder, int preload);

    static Pools* instance_;
    World* world_;
    std::map<int, ObjectPool*> byId_;
    std::map<const Template*, ObjectPool*> byTemplate_;
    std::vector<std::unique_ptr<ObjectPool>> pools_;
    std::unordered_map<const GameObject*, ObjectPool*> owner_;
    friend class ObjectPool;
};

}  // namespace burrow
