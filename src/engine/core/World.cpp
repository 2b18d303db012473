/*
 * Owns the game's objects and drives their lifecycle. Attached components wait in pending_ until
 * MergePending sorts them into updateList_, which both update loops walk. Destroying has two
 * stages: marking runs OnDisable at once, and freeing runs OnDestroy and moves the memory to a
 * graveyard. Collect empties the graveyards only while iterating_ and freeing_ are both zero, so a
 * running update loop or teardown keeps its pointers valid. Frame calls the stages in a fixed
 * order, with the subsystems' hooks between them.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"

namespace burrow {

World* World::current_ = nullptr;

World::World() {
    if (!current_) current_ = this;
}

World::~World() {
    // Subsystems may already be gone (they are often declared after the world); the objects freed
    // now owe them nothing.
    subsystems_.clear();
    Clear();
    if (current_ == this) current_ = nullptr;
}

// [SECTION] objects

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, name));
    GameObject* go = objects_.back().get();
    go->index_ = objects_.size() - 1;
    go->scene = activeScene;
    // Starts as a root even when a parent is given: SetParent then reports the change to
    // OnReparented, which takes it out again.
    roots_.push_back(go);
    if (parent) {
        go->transform_.SetParent(parent, false);
        go->scene = parent->gameObject()->scene;
    }
    return go;
}

void World::OnReparented(GameObject* go, bool wasRoot, bool isRoot) {
    if (wasRoot && !isRoot) std::erase(roots_, go);
    if (!wasRoot && isRoot) roots_.push_back(go);
}

void World::MarkDestroyed(GameObject* go) {
    if (go->destroyed_) return;
    // Disable first, while the hierarchy is intact, then flag the subtree.
    go->destroyed_ = true;
    Lifetimes::End(go->lifeSlot_);
    for (auto& c : go->components_) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        Lifetimes::End(c->lifeSlot_);
        if (c->on_) {
            SetOn(c.get(), false);
            c->OnDisable();
        }
    }
    // A copy, because an OnDisable further down may reparent children and change the list being
    // walked.
    std::vector<Transform*> kids = go->transform_.children();
    for (Transform* t : kids) MarkDestroyed(t->gameObject());
}

void World::Destroy(GameObject* go) {
    if (!go || go->destroyed_) return;
    MarkDestroyed(go);
    // Only the top of the subtree is queued; FreeSubtree reaches the rest through the hierarchy.
    destroyQueue_.push_back(go);
}

void World::MarkDestroyed(Component* c) {
    c->destroyed_ = true;
    Lifetimes::End(c->lifeSlot_);
    if (c->on_) {
        SetOn(c, false);
        c->OnDisable();
    }
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    MarkDestroyed(c);
    destroyComponentQueue_.push_back(c);
}

void World::DestroyImmediate(GameObject* go) {
    if (!go) return;
    if (!go->destroyed_) MarkDestroyed(go);
    std::erase(destroyQueue_, go);
    Free(go);
}

void World::DestroyImmediate(Component* c) {
    if (!c) return;
    if (!c->destroyed_) MarkDestroyed(c);
    std::erase(destroyComponentQueue_, c);
    FreeComponent(c);
}

void World::FreeComponent(Component* c) {
    if (c->awoken_) c->OnDestroy();
    c->freed_ = true;
    auto& list = c->gameObject->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // updateList_ or pending_ may still hold the pointer, so the memory waits for Collect.
        graveyard_.push_back(std::move(*it));
        list.erase(it);
    }
    Collect();
}

void World::Free(GameObject* go) {
    // Memory is released only once the outermost free is done, so every OnDestroy of a torn-down
    // subtree may still touch its neighbours.
    ++freeing_;
    FreeSubtree(go);
    --freeing_;
    Collect();
}

void World::FreeSubtree(GameObject* go) {
    // Children first, last-added first, so parents outlive their children's callbacks.
    while (!go->transform_.children().empty()) FreeSubtree(go->transform_.children().back()->gameObject());
    for (auto& s : subsystems_) s->OnObjectFreed(go);
    for (auto& c : go->components_) {
        if (c->awoken_) c->OnDestroy();
        c->freed_ = true;
    }
    if (go->transform_.parent()) {
        go->transform_.Detach();
    } else {
        std::erase(roots_, go);
    }
    // A descendant may have been queued on its own before its ancestor was freed; left in,
    // FlushDestroyed would free it twice.
    std::erase(destroyQueue_, go);
    // Swaps with the last entry and pops, so nothing shifts: freeing slot 2 of 5 moves the object
    // from slot 4 to slot 2 and rewrites its index_.
    size_t i = go->index_;
    std::swap(objects_[i], objects_.back());
    objects_[i]->index_ = i;
    // Kept alive until no loop can still hold a pointer to it or its components.
    objectGraveyard_.push_back(std::move(objects_.back()));
    objects_.pop_back();
}

void World::Collect() {
    // The update loops and teardowns raise counters, so nested ones hold back collection until the
    // outermost ends. Below, the lists drop freed pointers before the graveyards release the
    // memory.
    if (iterating_ > 0 || freeing_ > 0 || (graveyard_.empty() && objectGraveyard_.empty())) return;
    auto dead = [](const Component* c) { return c == nullptr || c->destroyed_; };
    // Destroyed components still waiting in a destroy queue stay listed until they are freed.
    Relist([](const Component* c) { return c->destroyed_ && c->freed(); });
    std::erase_if(pending_, [&](Component* c) { return dead(c) && c->freed(); });
    graveyard_.clear();
    objectGraveyard_.clear();
}

void World::Renew(GameObject* go) {
    if (!go || go->destroyed_) return;
    struct Walk {
        static void Run(GameObject* g) {
            Lifetimes::Renew(g->lifeSlot_);
            for (auto& c : g->components_) Lifetimes::Renew(c->lifeSlot_);
            for (Transform* child : g->transform_.children()) Run(child->gameObject());
        }
    };
    Walk::Run(go);
    for (Subsystem* s : subsystems_) s->OnObjectRenewed(go);
}

void World::UnloadScene(int scene) {
    // Gathered first, since DestroyImmediate edits roots_. Only a root's scene counts: its
    // children go with it whatever their own scene.
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (r->scene == scene) doomed.push_back(r);
    ++freeing_;
    for (GameObject* go : doomed) DestroyImmediate(go);
    --freeing_;
    Collect();
}

void World::Clear() {
    // Every object's OnDestroy runs before any memory of the world is released.
    ++freeing_;
    while (!roots_.empty()) DestroyImmediate(roots_.back());
    --freeing_;
    Collect();
}

// Searches depth-first in root and child order and returns the first match; an inactive or
// destroyed object hides its whole subtree.
GameObject* World::Find(const std::string& name) const {
    struct Walk {
        static GameObject* Run(GameObject* go, const std::string& n) {
            if (!go->activeInHierarchy() || go->IsDestroyed()) return nullptr;
            if (go->name == n) return go;
            for (Transform* c : go->transform()->children())
                if (GameObject* f = Run(c->gameObject(), n)) return f;
            return nullptr;
        }
    };
    for (GameObject* r : roots_)
        if (GameObject* f = Walk::Run(r, name)) return f;
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    struct Walk {
        static GameObject* Run(GameObject* go, const std::string& t) {
            if (!go->activeInHierarchy() || go->IsDestroyed()) return nullptr;
            if (go->tag == t) return go;
            for (Transform* c : go->transform()->children())
                if (GameObject* f = Run(c->gameObject(), t)) return f;
            return nullptr;
        }
    };
    for (GameObject* r : roots_)
        if (GameObject* f = Walk::Run(r, tag)) return f;
    return nullptr;
}

// [SECTION] lifecycle

void World::OnAttached(Component* c) {
    c->serial_ = nextSerial_++;
    pending_.push_back(c);
    RefreshLifecycle(c);
}

void World::RefreshLifecycle(Component* c) {
    if (batchDepth_ > 0 || c->destroyed_) return;
    GameObject* go = c->gameObject;
    if (go->activeInHierarchy_ && !c->awoken_) {
        // Set before the call, so an Awake that leads back here isn't run twice. Awake needs only
        // an active object: a disabled component wakes but gets no OnEnable.
        c->awoken_ = true;
        c->Awake();
        if (c->destroyed_) return;
    }
    // Worked out after Awake, which may have changed the enabled or active state.
    bool want = go->activeInHierarchy_ && c->enabled_ && c->awoken_;
    if (want == c->on_) return;
    SetOn(c, want);
    if (want)
        c->OnEnable();
    else
        c->OnDisable();
}

void World::RefreshSubtree(GameObject* go) {
    if (batchDepth_ > 0 || go->destroyed_) return;
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < go->components_.size(); ++i) RefreshLifecycle(go->components_[i].get());
    for (size_t i = 0; i < go->transform_.children().size(); ++i)
        RefreshSubtree(go->transform_.children()[i]->gameObject());
}

void World::EndBatch(GameObject* root) {
    // Only the outermost batch refreshes, and only its own root: what inner batches built must lie
    // under that root to wake here.
    if (--batchDepth_ == 0 && root) RefreshSubtree(root);
}

void World::RemoveSubsystem(Subsystem* s) { std::erase(subsystems_, s); }

// [SECTION] frame

void World::MergePending() {
    Collect();
    if (pending_.empty()) return;
    auto before = [](const Component* a, const Component* b) {
        int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
        return oa != ob ? oa < ob : a->serial_ < b->serial_;
    };
    // updateList_ is already in order, so only the newcomers are sorted and then merged in. Orders
    // 0, 5 joined by a later 0 become 0, 0, 5, with the older 0 first.
    std::sort(pending_.begin(), pending_.end(), before);
    size_t mid = updateList_.size();
    updateList_.insert(updateList_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    std::inplace_merge(updateList_.begin(), updateList_.begin() + static_cast<long>(mid), updateList_.end(),
                       before);
    // Drops nothing; it rewrites listIndex_ and updateOn_ for the components the merge shifted.
    Relist([](const Component*) { return false; });
}

void World::SetOn(Component* c, bool on) {
    c->on_ = on;
    // A pending or dropped component can have a stale listIndex_, so the slot must really hold c
    // before its flag is written. Writing at once makes a running loop skip a component switched
    // off ahead of it.
    if (c->listIndex_ < updateList_.size() && updateList_[c->listIndex_] == c) updateOn_[c->listIndex_] = on;
}

void World::Relist(bool (*drop)(const Component*)) {
    updateOn_.resize(updateList_.size());
    // Compacts in place: kept never passes the read position, so no unread entry is overwritten.
    // Entries move, so no update loop may be running.
    size_t kept = 0;
    for (Component* c : updateList_) {
        if (!c || drop(c)) continue;
        c->listIndex_ = static_cast<uint32_t>(kept);
        updateOn_[kept] = c->on_;
        updateList_[kept++] = c;
    }
    updateList_.resize(kept);
    updateOn_.resize(kept);
}

void World::RunUpdate() {
    MergePending();
    ++iterating_;
    // Components added during this loop wait for the next frame, so the list does not move under us.
    bool idleStarted = false;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        if (!updateOn_[i]) continue;
        Component* c = updateList_[i];
        if (!c->started_) {
            // Start waits for the first update pass that finds the component on, which may come
            // long after Awake.
            c->started_ = true;
            c->Start();
            if (c->type_ && !c->type_->ticks) {
                idleStarted = true;
                continue;
            }
            // Start may have disabled or destroyed it.
            if (!c->on_) continue;
        }
        c->Update();
    }
    --iterating_;
    // A started component with no Update or LateUpdate of its own leaves the frame's lists.
    if (idleStarted && iterating_ == 0)
        Relist([](const Component* c) { return c->started_ && c->type_ && !c->type_->ticks; });
}

void World::RunLateUpdate() {
    ++iterating_;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        if (!updateOn_[i]) continue;
        Component* c = updateList_[i];
        // The list isn't merged again here. A component switched on during Update after its turn
        // had passed is listed but not started, and waits for the next frame.
        if (c->started_) c->LateUpdate();
    }
    --iterating_;
}

void World::FlushDestroyed() {
    // Components go before objects here, as FreeComponent reaches the owner's list through
    // c->gameObject.
    while (!destroyComponentQueue_.empty()) {
        Component* c = destroyComponentQueue_.back();
        // Popped before OnDestroy runs, which may queue more; the loop picks those up.
        destroyComponentQueue_.pop_back();
        FreeComponent(c);
    }
    ++freeing_;
    while (!destroyQueue_.empty()) Free(destroyQueue_.back());
    --freeing_;
    Collect();
}

void World::Frame(float realSeconds) {
    World* previous = current_;
    current_ = this;
    Time::BeginFrame(realSeconds);
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->BeginFrame();

    // The cap bounds how many physics steps one long frame can cause. Below the cap, with a step
    // of 0.02 and frames of 0.05, the first frame runs 2 steps and carries 0.01 over, and the next
    // runs 3.
    fixedAccumulator_ += std::min(Time::deltaTime, maximumDeltaTime);
    fixedStepsLastFrame_ = 0;
    // A small tolerance keeps 50 steps per second from dropping one to float rounding.
    while (fixedAccumulator_ + 1e-6f >= Time::fixedDeltaTime) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        ++fixedStepsLastFrame_;
        for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->FixedStep(Time::fixedDeltaTime);
    }

    RunUpdate();
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->AfterUpdate();
    RunLateUpdate();
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->AfterLateUpdate();
    FlushDestroyed();
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->Render();
    // Raised last, so everything in this frame, Render included, reads the same number.
    ++Time::frameCount;
    current_ = previous ? previous : this;
}

}  // namespace burrow
