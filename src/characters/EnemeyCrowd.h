// A crowd of enemies, authored in a section part or standing on the final platform. It stays
// dormant until its box first comes into the camera's view, then fills (or trims) to Count from
// its enemy pool and lays the enemies out. When one enemy starts fighting, the crowd hands that
// guy to all its idle enemies. The refresh that finds it cleared (its enemies all lost since it was
// last filled) pays 50 coins; a final crowd also wins the level.
#pragma once

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"
#include "level_elements/Obstacle.h"

namespace burrow {

class Camera;
class EnemeyController;
class GuyController;
class ObjectPool;
class Template;
class TextLabel;

class EnemeyCrowd : public Obstacle {
public:
    static constexpr int MaxEnemeys = 200;
    // Coins paid when the crowd is wiped out.
    static constexpr int RewardCoins = 50;

    Event<EnemeyCrowd*, int> onEnemiesArrayChanged;
    // Authored.
    bool isRange = false;
    bool withSound = false;   // LevelUp when wiped out
    bool finalCrowd = false;  // wiping it out wins the level
    int PoolId = 0;           // 0: the game flow's EnemeyPoolId, taken at the first refresh in play
    float refreashRate = 0.4f;
    const Template* PrefabGuyCrowd = nullptr;  // the enemy template of the pool
    int Count = 10;
    float Space = 0.25f;
    int RowCount = 10;
    int CollumeCount = 10;
    TextLabel* count_Text = nullptr;  // optional; its parent hides at 0

    // Run-time state.
    std::vector<EnemeyController*> enemeys;
    std::vector<EnemeyController*> EnemeysSortList;
    Camera* mainCamera = nullptr;
    bool isDirty = false;
    bool isIntantiated = false;
    float time = 0.0f;

    EnemeyCrowd();

    int enemeysCount() const { return static_cast<int>(enemeys.size()); }
    // The crowd held enemies since it was last filled and has lost them all (as of the last
    // refresh). Empty alone is not cleared: a crowd not yet filled is empty too.
    bool isCleared() const { return hadEnemies_ && enemeys.empty(); }

    // Holds min(200, count) enemies from now on (the level build sizes the final crowd so).
    void ReCreate(int count);
    // Fills or trims to Count (when the crowd first comes into view).
    void ReCreate();
    // Level reset of the final crowd: every enemy starts a new life, and the crowd waits to be seen.
    void reset();
    // Hands `target` to every idle enemy of the crowd.
    void OnGuyFightCrowd(EnemeyController* sender, GuyController* target);
    void OnEnemeyDestroyed(EnemeyController* enemeyController);
    EnemeyController* GetCloserEnemey(const Transform* from);
    Bounds GetBounds() const;
    void RefreashCrowd();
    void ReinstatiteComponents();
    void ReRange();
    using Obstacle::getActualDifThreshold;
    float getActualDifThreshold(float& total) override;

    // The pool id in use: PoolId, or the game flow's EnemeyPoolId while PoolId is 0.
    int EffectivePoolId() const;
    // The enemy pool, created if missing; null without a template or pools.
    ObjectPool* EnemeyPool();
    // Tops the enemy pools up so that every crowd of the world still to fill can fill without
    // making an enemy in play, and the enemies' splat pool likewise. Asking again is harmless.
    static void WarmPools();

    // Editor tools, not used in play.
    void ReCreateEditor();
    void ClearAll();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    void Fill(int target);
    // Back to the pool, or (for an enemy authored into the section) out of play.
    void Release(EnemeyController* e);
    bool hadEnemies_ = false;  // a refresh since the last filling counted enemies
    bool wipePaid_ = false;
    bool filling_ = false;
};

}  // namespace burrow
