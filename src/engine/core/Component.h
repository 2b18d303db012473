// Component: the base of every behaviour on a GameObject.
//
// Lifecycle, all driven by the World:
//   Awake      once, the first time the object is active in the hierarchy (even if the component is disabled)
//   OnEnable   whenever "active in hierarchy and enabled" becomes true (also when a pool hands the object out)
//   Start      once, before the component's first Update
//   Update, LateUpdate   every frame while active and enabled, in execution order
//   OnDisable  whenever "active and enabled" becomes false (also on return to a pool, and before destruction)
//   OnDestroy  once, when the object or component is destroyed, if it was ever awoken
#pragma once

#include <cstdint>

namespace burrow {

class GameObject;
class Transform;
class Collider2D;
class Reflector;
struct Collision2D;
struct TypeInfo;

class Component {
public:
    Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // True between OnEnable and OnDisable.
    bool isActiveAndEnabled() const { return on_; }
    // True from the moment Destroy is asked for; the memory lives until the end of the frame.
    bool IsDestroyed() const { return destroyed_; }
    bool HasStarted() const { return started_; }
    // True once the component's memory is only waiting for the World to release it.
    bool freed() const { return freed_; }
    // Slot in the lifetime table that Ref<T> reads.
    uint32_t lifeSlot() const { return lifeSlot_; }

    const TypeInfo* type() const { return type_; }
    const char* TypeName() const;
    int ExecutionOrder() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics callbacks, dispatched after each fixed step to the components of both objects.
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }
    // Names the authored fields once; the template loader reads them through it.
    virtual void Reflect(Reflector& r) { (void)r; }

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool on_ = false;
    bool destroyed_ = false;
    bool freed_ = false;
    const TypeInfo* type_ = nullptr;
    uint64_t serial_ = 0;  // creation order, breaks ties of execution order
    uint32_t lifeSlot_;
    uint32_t listIndex_ = UINT32_MAX;  // place in the world's update list, once merged into it
};

}  // namespace burrow

// GameObject's templates need Component complete, and Component's helpers need GameObject.
#include "engine/core/GameObject.h"
