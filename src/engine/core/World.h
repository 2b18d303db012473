// World: every loaded scene's objects, and the frame that drives them.
//
// [SECTION] objects     create, find, destroy (deferred to the end of the frame, or immediate)
// [SECTION] lifecycle   Awake / OnEnable / OnDisable as objects activate and components enable
// [SECTION] frame       platform events, fixed physics steps, Update, tweens, LateUpdate, removal, render
//
// Engine facilities (physics, tweens, input, rendering) plug into the frame as Subsystems; the
// World knows nothing of what they do.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace burrow {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Step 1: platform events and touch handlers.
    virtual void BeginFrame() {}
    // Step 2: one fixed step of `dt` scaled seconds; called as often as the accumulator allows.
    virtual void FixedStep(float dt) { (void)dt; }
    // Step 4: after every Update (tweens and delayed calls).
    virtual void AfterUpdate() {}
    // Step 5b: after every LateUpdate.
    virtual void AfterLateUpdate() {}
    // Step 7: draw.
    virtual void Render() {}
    // An object is about to be freed (end of frame or DestroyImmediate).
    virtual void OnObjectFreed(GameObject* go) { (void)go; }
    // An object and its subtree start a new life from a pool: what they had going is over.
    // Called once, with the subtree's root.
    virtual void OnObjectRenewed(GameObject* root) { (void)root; }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in; Instantiate and Destroy without a world use it.
    static World* current() { return current_; }
    static void SetCurrent(World* w) { current_ = w; }

    // [SECTION] objects
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Marks the object and its descendants destroyed now (they disable at once and receive no
    // further callbacks); they are freed at the end of the frame.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    // Frees at once. Pointers to the object held elsewhere become invalid.
    void DestroyImmediate(GameObject* go);
    void DestroyImmediate(Component* c);
    // A pool hands the object out or takes it back: every Ref to it, its descendants or their
    // components goes stale, and subsystems drop what they held for them (tweens).
    void Renew(GameObject* go);
    // Destroys every object of a scene (immediately).
    void UnloadScene(int scene);
    void Clear();

    const std::vector<GameObject*>& roots() const { return roots_; }
    GameObject* Find(const std::string& name) const;  // active objects, first in hierarchy order
    GameObject* FindWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : roots_)
            if (!r->IsDestroyed())
                if (T* c = r->GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* r : roots_)
            if (!r->IsDestroyed()) r->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    int objectCount() const { return static_cast<int>(objects_.size()); }
    // Scene new objects belong to.
    int activeScene = 0;

    // [SECTION] lifecycle
    // While a batch is open, new components wait; closing it runs Awake/OnEnable over `root`'s
    // subtree in hierarchy order. Used by Instantiate so every reference is set before Awake.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch(GameObject* root);

    // [SECTION] frame
    void AddSubsystem(Subsystem* s) { subsystems_.push_back(s); }
    void RemoveSubsystem(Subsystem* s);
    // One whole frame of `realSeconds`.
    void Frame(float realSeconds);
    // The frame's steps, for callers that drive them one by one.
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    // Longest scaled time one frame may feed to physics, so a stall does not spiral.
    float maximumDeltaTime = 1.0f / 3.0f;
    int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void OnAttached(Component* c);
    // Keeps the root list in step when an object gains or loses its parent.
    void OnReparented(GameObject* go, bool wasRoot, bool isRoot);
    void RefreshLifecycle(Component* c);
    void RefreshSubtree(GameObject* go);
    void MarkDestroyed(GameObject* go);
    void MarkDestroyed(Component* c);
    void Free(GameObject* go);
    void FreeSubtree(GameObject* go);
    void FreeComponent(Component* c);
    void MergePending();
    void Collect();
    void SetOn(Component* c, bool on);
    // Drops the listed components `drop` picks, keeping the order, and renumbers the rest.
    void Relist(bool (*drop)(const Component*));

    static World* current_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> updateList_;  // sorted by (execution order, serial)
    // updateList_[i]->on_, so the frame loops skip the many disabled components (pooled objects)
    // without touching them.
    std::vector<uint8_t> updateOn_;
    std::vector<Component*> pending_;     // added since the last merge
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    std::vector<std::unique_ptr<Component>> graveyard_;  // freed, awaiting a point where no loop runs
    std::vector<std::unique_ptr<GameObject>> objectGraveyard_;
    std::vector<Subsystem*> subsystems_;
    uint64_t nextSerial_ = 1;
    int batchDepth_ = 0;
    int iterating_ = 0;
    int freeing_ = 0;  // nested frees in progress: memory waits in the graveyards
    float fixedAccumulator_ = 0.0f;
    int fixedStepsLastFrame_ = 0;
    uint64_t changeStamps_ = 0;  // the transforms' change clock: a stamp is never reused
};

// Shorthands on the current world.
inline void Destroy(GameObject* go) { go->world()->Destroy(go); }
inline void Destroy(Component* c) { c->gameObject->world()->Destroy(c); }
inline void DestroyImmediate(GameObject* go) { go->world()->DestroyImmediate(go); }

}  // namespace burrow
