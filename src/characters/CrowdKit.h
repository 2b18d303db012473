// Shared steps of the two crowds (the player's guys and a crowd of enemies) over their member
// lists: gathering the live members, the refresh that drops dead ones, the nearest member, the box
// around them, the layout grid and the editor's trimming.
#pragma once

#include <vector>

#include "characters/EntitieComparable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"

namespace burrow {

class CrowdKit {
public:
    // A member still in play: present and not destroyed.
    static bool IsLive(const Component* member) { return member && !member->IsDestroyed(); }

    // The members under `root`, in hierarchy order, into `out`. Members parked in a pool are
    // inactive and already left out; a disabled one is on its way out. Members do not nest, so
    // nothing below one is searched: a guy's body parts are most of a crowd's objects.
    template <class T>
    static void Gather(const GameObject* root, std::vector<T*>& out) {
        out.clear();
        GatherUnder(root, out);
    }

    // `live` becomes the live members of `members`; whether any had died since the last gathering.
    template <class T>
    static bool Refresh(const std::vector<T*>& members, std::vector<T*>& live) {
        live = members;
        const size_t before = live.size();
        std::erase_if(live, [](const T* m) { return !IsLive(m); });
        return live.size() != before;
    }

    // The member of `live` nearest to `from` (the first one without a point), null when empty.
    template <class T>
    static T* Nearest(const std::vector<T*>& live, const Transform* from) {
        if (live.empty()) return nullptr;
        if (!from) return live.front();
        // Only the nearest is ever used: finding the least is enough, no sort.
        return EntitieComparable::Nearest(live, EntitieComparable(from->position()));
    }

    // A unit box at the first member grown over the live others; empty when the first is gone.
    template <class T>
    static Bounds BoundsOf(const std::vector<T*>& members) {
        if (members.empty() || !IsLive(members.front())) return Bounds{};
        Bounds b = Bounds::FromCenterSize(members.front()->transform->position(), Vector3(1.0f));
        for (size_t i = 1; i < members.size(); ++i)
            if (IsLive(members[i])) b.Encapsulate(members[i]->transform->position());
        return b;
    }

    // Local position of layout slot i in a grid of `rows` members per row and `columns` columns
    // (both at least 1), `space` apart, centred in x.
    static Vector3 SlotPosition(int i, float space, int rows, int columns, float z);
    // Every member to its slot, in list order; each keeps its own z.
    template <class T>
    static void LayOut(const std::vector<T*>& members, float space, int rows, int columns) {
        for (size_t i = 0; i < members.size(); ++i) {
            Transform* t = members[i]->transform;
            t->SetLocalPosition(SlotPosition(static_cast<int>(i), space, rows, columns, t->localPosition().z));
        }
    }

    // Editor tools: destroys the last members until `keep` are left.
    template <class T>
    static void DestroyPast(std::vector<T*>& members, size_t keep) {
        while (members.size() > keep) {
            GameObject* go = members.back()->gameObject;
            members.pop_back();
            DestroyImmediate(go);
        }
    }

private:
    template <class T>
    static void GatherUnder(const GameObject* go, std::vector<T*>& out) {
        if (!go->activeInHierarchy()) return;
        if (T* m = go->GetComponent<T>()) {
            if (m->enabled()) out.push_back(m);
            return;
        }
        for (const Transform* child : go->transform()->children()) GatherUnder(child->gameObject(), out);
    }
};

}  // namespace burrow
