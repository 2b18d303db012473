// The player's crowd: guys from one template's pool, children of the crowd object, so the crowd
// grows and shrinks in play without creating or destroying anything. It keeps the live list and
// announces its size, lays the start crowd out in a grid, tracks the highest point reached (the
// camera follows it), and answers which guy is nearest to a point. An empty crowd at a refresh
// loses the level, and so does a stalled one: in play, with no finger on the screen, no guy
// moving, fighting, pushing or inside a hole for StallSeconds in a row.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"

namespace burrow {

class AddedGuy;
class Camera;
class GuyController;
class Multiplicator;
class ObjectPool;
class Template;

class GuyCrowd : public Component {
public:
    static constexpr int MaxGuys = 200;

    Event<int> onGuysArrayChanged;
    // Authored.
    const Template* PrefabGuyCrowd = nullptr;  // the guy; its pool holds every guy of the crowd
    int Count = 10;  // editor tool only
    float Space = 0.25f;
    int RowCount = 10;      // guys per layout row, positive
    int CollumeCount = 10;  // layout columns, positive
    // Guys made when the pool is first created, so gates never have to make one in play: the cap
    // plus one gate's worth of copies.
    int PoolPreload = 210;
    float StallSeconds = 10.0f;  // of stalled play before the level is lost; 0 never

    // Run-time state.
    std::vector<GuyController*> guys;          // live guys at the last refresh, hierarchy order
    std::vector<GuyController*> GuysSortList;  // scratch for trimming and nearest-guy queries
    bool isDirty = false;
    Vector3 StartCrowdPosition{0.0f};
    Vector3 crowdPosition{0.0f};  // x, z fixed at start; y the highest guy position reached
    float stallTime = 0.0f;       // seconds the crowd has stood idle with no finger down

    GuyCrowd();

    int guysCount() const { return static_cast<int>(guys.size()); }

    // Makes the crowd hold `count` guys. A level start lays the whole crowd out afresh; InGame
    // (a bought upgrade) keeps the guys there and puts the new ones in the next layout slots.
    void ReCreate(int count, bool InGame);
    void reset();
    // Copies for a multiplier gate, all at one point; the physics pushes them apart.
    void InstantiateGuy(int count, Vector3 pos, Quaternion rot, Multiplicator* multiplicator);
    // An idle guy becomes a crowd member (nothing at the cap).
    void DoDublicateGuy(AddedGuy* addedGuy);
    void OnGuyDestroyed(GuyController* guyController);
    // Every guy reports its position each frame; the camera hears it too.
    void doCharacterPosition(Vector3 pos);
    void doCrowdPosition(Vector3 c_Position);
    GuyController* GetCloserEnemey(const Transform* from);
    Bounds GetBounds() const;
    static bool IsVisibleFrom(const Bounds& bounds, const Camera* camera);
    void RefreashCrowd();
    void ReinstatiteComponents();
    void ReRange();
    // Local position of layout slot i.
    Vector3 SlotPosition(int i, float z) const;
    // Counts stalled play and loses the level once it lasts StallSeconds.
    void StallUpdate(float dt);
    // The guy pool, created (and preloaded) if missing; null without a template or pools.
    ObjectPool* GuyPool();

    // Editor tools, not used in play.
    void ReCreateEditor();
    void ClearAll();

    // Fills the guy pool with the scene, so no level build pays for making guys.
    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
