#include "characters/EnemeyCrowd.h"

#include <algorithm>
#include <map>
#include <string>

#include "characters/BloodSplate.h"
#include "characters/CharacterPools.h"
#include "characters/CrowdKit.h"
#include "characters/EnemeyController.h"
#include "characters/GuyCrowd.h"
#include "economy/CoinsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "feedback/SoundManager.h"
#include "game_flow/GameManager.h"

namespace burrow {

namespace {
// The splat an enemy template's controller names, read from its authored tree: a crowd made
// from the template has no enemies before it is seen, and its splats must not be built mid-fight.
const Template* AuthoredSplat(const Template* enemy) {
    if (!enemy) return nullptr;
    auto components = enemy->tree.find("components");
    if (components == enemy->tree.end() || !components->is_array()) return nullptr;
    for (const Json& c : *components) {
        auto type = c.find("type");
        if (type == c.end() || *type != "EnemeyController") continue;
        auto splat = c.find("bloodSplate");
        return splat != c.end() && splat->is_string() ? Template::Load(splat->get<std::string>()) : nullptr;
    }
    return nullptr;
}
}  // namespace

// [SECTION] lifecycle

EnemeyCrowd::EnemeyCrowd() {
    enemeys.reserve(MaxEnemeys);
    EnemeysSortList.reserve(MaxEnemeys);
}

void EnemeyCrowd::Awake() {
    // The level build counts the enemies of its crowds right after making them.
    CrowdKit::Gather(gameObject, enemeys);
}

void EnemeyCrowd::Start() {
    mainCamera = Camera::main();
    ReinstatiteComponents();
    WarmPools();
}

void EnemeyCrowd::Update() {
    time += Time::deltaTime;
    if (time >= refreashRate) {
        time = 0.0f;
        if (isDirty) {
            isDirty = false;
            ReinstatiteComponents();
        }
    }
    if (!isIntantiated) {
        if (!mainCamera) mainCamera = Camera::main();
        // A crowd authored without enemies of its own has no box yet; its own place stands in,
        // or it would fill whenever the course's origin happened to be in view.
        Bounds seen = enemeys.empty() ? Bounds::FromCenterSize(transform->position(), Vector3(1.0f)) : GetBounds();
        if (GuyCrowd::IsVisibleFrom(seen, mainCamera)) {
            isIntantiated = true;
            ReCreate();
        }
    }
}

void EnemeyCrowd::OnDisable() {
    if (!IsDestroyed()) return;
    // The section holding this crowd is going: pooled enemies leave it first, so the pool keeps
    // them for the next level instead of losing them with the section.
    Pools* pools = Pools::Instance();
    ObjectPool* pool = pools ? pools->Find(EffectivePoolId()) : nullptr;
    if (!pool) return;
    std::vector<Transform*> kids = transform->children();
    for (Transform* t : kids)
        if (pool->Owns(t->gameObject())) pool->Return(t->gameObject());
}

void EnemeyCrowd::OnDestroy() { onEnemiesArrayChanged.Clear(); }

// [SECTION] membership

int EnemeyCrowd::EffectivePoolId() const {
    if (PoolId == 0 && GameManager::Instance) return GameManager::Instance->EnemeyPoolId;
    return PoolId;
}

ObjectPool* EnemeyCrowd::EnemeyPool() {
    Pools* pools = Pools::Instance();
    if (!pools) return nullptr;
    int id = EffectivePoolId();
    if (ObjectPool* p = pools->Find(id)) return p;
    if (!PrefabGuyCrowd) {
        Debug::LogError("EnemeyCrowd \"" + gameObject->name + "\": no enemy template (PrefabGuyCrowd) for pool " +
                        std::to_string(id));
        return nullptr;
    }
    // Parked at the root: a pool under a section would be lost with the section.
    return pools->Get(id, PrefabGuyCrowd, nullptr);
}

void EnemeyCrowd::ReinstatiteComponents() {
    CrowdKit::Gather(gameObject, enemeys);
    if (PoolId == 0 && GameManager::Instance) PoolId = GameManager::Instance->EnemeyPoolId;
    const int n = enemeysCount();
    // Counted before the listeners hear of it: the push platform asks whether this count clears the crowd.
    if (n > 0 && !filling_) hadEnemies_ = true;
    GameManager* gm = GameManager::Instance;
    if (Trace::enabled() && gm && gm->IsGameStarted)
        TraceLine("enemies").Add("crowd", gameObject->name).Add("count", n);
    onEnemiesArrayChanged.Invoke(this, n);
    if (count_Text) {
        std::string text = std::to_string(n);
        if (count_Text->text != text) count_Text->SetText(text);
        // A crowd filled again (the standing final crowd at the next level) shows its label again.
        Transform* holder = count_Text->transform->parent();
        // Never the crowd itself: hiding it would take the enemies along.
        if (!holder || holder == transform) holder = count_Text->transform;
        holder->gameObject()->SetActive(n > 0);
    }
    // Paid once per filling, only by a cleared crowd, and never after a loss.
    if (!gm || !gm->IsGameStarted || !isCleared() || wipePaid_) return;
    wipePaid_ = true;
    if (gm->LevelLost()) return;
    if (withSound && SoundManager::Instance) SoundManager::Instance->PushAudioToPlay(clip::LevelUp, 0);
    if (CoinsManager::Instance) {
        Camera* cam = mainCamera ? mainCamera : Camera::main();
        Vector3 from = cam ? cam->WorldToScreenPoint(transform->position()) : transform->position();
        CoinsManager::Instance->AddCoins(from, RewardCoins, false);
    }
    if (finalCrowd) gm->Win(3.0f, 0);
}

void EnemeyCrowd::Fill(int target) {
    // A filling starts the crowd afresh: only losing what this filling leaves in it clears it, so
    // neither the count taken before the fill nor enemies trimmed away count.
    hadEnemies_ = false;
    wipePaid_ = false;
    filling_ = true;
    ReinstatiteComponents();
    ObjectPool* pool = EnemeyPool();
    int n = target - enemeysCount();
    if (n > 0 && pool) {
        // Made up front rather than one by one as taken: the pool's own lists then never grow
        // while enemies die back into it.
        CharacterPools::EnsureFree(pool, n);
        for (int i = 0; i < n; ++i) {
            GameObject* go = pool->Take(transform);
            if (EnemeyController* e = go->GetComponent<EnemeyController>()) e->doReset(isRange);
        }
    } else if (n < 0) {
        EnemeysSortList = enemeys;
        for (int i = 0; i < -n && !EnemeysSortList.empty(); ++i) {
            Release(EnemeysSortList.back());
            EnemeysSortList.pop_back();
        }
    }
    filling_ = false;
}

void EnemeyCrowd::ReCreate(int count) {
    int a = std::clamp(count, 0, MaxEnemeys);
    Fill(a);
    Count = a;
    ReRange();
}

void EnemeyCrowd::ReCreate() {
    Fill(Count);
    ReRange();
}

void EnemeyCrowd::reset() {
    // The standing final crowd is met again at every level: it waits to be seen once more.
    isIntantiated = false;
    for (EnemeyController* e : enemeys)
        if (e && !e->IsDestroyed()) e->doReset(isRange);
}

void EnemeyCrowd::Release(EnemeyController* e) {
    if (!e) return;
    Pools* pools = Pools::Instance();
    ObjectPool* pool = pools ? pools->Find(EffectivePoolId()) : nullptr;
    if (pool && pool->Owns(e->gameObject))
        pool->Return(e->gameObject);
    else
        e->gameObject->SetActive(false);
}

void EnemeyCrowd::OnEnemeyDestroyed(EnemeyController* enemeyController) {
    isDirty = true;
    Release(enemeyController);
}

void EnemeyCrowd::WarmPools() {
    World* w = World::current();
    if (!w) return;
    std::map<int, std::pair<EnemeyCrowd*, int>> need;
    const Template* splat = nullptr;
    for (EnemeyCrowd* c : w->FindObjectsOfType<EnemeyCrowd>()) {
        for (EnemeyController* e : c->enemeys)
            if (e && e->bloodSplate) splat = e->bloodSplate;
        if (!splat) splat = AuthoredSplat(c->PrefabGuyCrowd);
        if (c->isIntantiated || !c->PrefabGuyCrowd) continue;
        auto& slot = need[c->EffectivePoolId()];
        if (!slot.first) slot.first = c;
        const int missing = std::max(0, c->Count - c->enemeysCount());
        slot.second += missing;
        // Its enemies are taken under it when it comes into view.
        c->transform->ReserveChildren(c->transform->childCount() + missing);
    }
    for (auto& [id, slot] : need)
        if (ObjectPool* pool = slot.first->EnemeyPool()) CharacterPools::EnsureFree(pool, slot.second);
    // The enemies' splats, for the deaths to come (the pool is made from an enemy's own splat
    // template when the level reset has not made it).
    BloodSplate::WarmPool(EnemeyController::BloodSplatePoolId, splat);
}

// [SECTION] layout and queries

void EnemeyCrowd::ReRange() {
    ReinstatiteComponents();
    const int n = enemeysCount();
    if (n == 0) return;
    // A crowd smaller than a row is as wide as it is long.
    CrowdKit::LayOut(enemeys, Space, std::max(1, RowCount), std::max(1, std::min(CollumeCount, n)));
}

void EnemeyCrowd::OnGuyFightCrowd(EnemeyController* sender, GuyController* target) {
    RefreashCrowd();
    for (EnemeyController* e : EnemeysSortList) e->TargetFight(sender, target);
}

void EnemeyCrowd::RefreashCrowd() {
    if (CrowdKit::Refresh(enemeys, EnemeysSortList)) isDirty = true;
}

EnemeyController* EnemeyCrowd::GetCloserEnemey(const Transform* from) {
    RefreashCrowd();
    return CrowdKit::Nearest(EnemeysSortList, from);
}

Bounds EnemeyCrowd::GetBounds() const { return CrowdKit::BoundsOf(enemeys); }

float EnemeyCrowd::getActualDifThreshold(float& total) {
    total = static_cast<float>(Count);
    return difThreshold * static_cast<float>(Count);
}

// [SECTION] editor tools

void EnemeyCrowd::ReCreateEditor() {
    ReinstatiteComponents();
    CrowdKit::DestroyPast(enemeys, static_cast<size_t>(std::max(0, Count)));
    ReRange();
}

void EnemeyCrowd::ClearAll() {
    ReinstatiteComponents();
    CrowdKit::DestroyPast(enemeys, 1);
}

void EnemeyCrowd::Reflect(Reflector& r) {
    Obstacle::Reflect(r);
    r("isRange", isRange);
    r("withSound", withSound);
    r("finalCrowd", finalCrowd);
    r("PoolId", PoolId);
    r("refreashRate", refreashRate, Range::NonNegative());
    r("PrefabGuyCrowd", PrefabGuyCrowd);
    r("Count", Count, Range::NonNegative());
    r("Space", Space);
    r("RowCount", RowCount, Range::NonNegative());
    r("CollumeCount", CollumeCount, Range::NonNegative());
    r("count_Text", count_Text);
}

}  // namespace burrow
