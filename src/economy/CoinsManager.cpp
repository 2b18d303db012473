/*
 * Keeps the coin balance and plays the awards that feed it. An award with a position raises
 * LevelCoins at once, then CoinsShower takes sprites from a ring of free ones; each jumps, flies
 * to the target through StartFlight and adds its value to the balance in Land. The overload
 * without a position and RemoveCoins change the balance directly. Each flight is either waiting in
 * the ring or flying, and the tween callbacks hold plain pointers into flights_, so that vector
 * must keep its size after Awake.
 */
#include "economy/CoinsManager.h"

#include <climits>
#include <cmath>
#include <string>

#include "economy/UpgradesShop.h"
#include "economy/UpgradesShopManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Random.h"
#include "engine/settings/Settings.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game_flow/GameManager.h"

namespace burrow {

CoinsManager* CoinsManager::Instance = nullptr;

namespace {
void TraceBalance(int value) {
    TraceLine("balance").Add("value", value);
}
}  // namespace

// [SECTION] lifecycle

void CoinsManager::Awake() {
    Instance = this;
    _c = Settings::GetInt(GameManager::COINSKEY, 0);
    RefreshLabel();
    TraceBalance(_c);

    // Both vectors get their full size before a pointer into flights_ is taken; growing it later
    // would leave the ring and the callbacks pointing at freed memory.
    flights_.assign(CoinsPoolSize, CoinFlight{});
    coinsQueue.assign(CoinsPoolSize, nullptr);
    queueHead_ = queueCount_ = flyingCount_ = 0;
    if (!p_CoinPrefab) {
        Debug::LogWarning("CoinsManager on \"" + gameObject->name +
                          "\": no p_CoinPrefab, awards will show no coins");
        return;
    }
    try {
        for (CoinFlight& f : flights_) {
            f.owner = this;
            f.go = Instantiate(p_CoinPrefab, transform);
            f.rect = f.go->GetComponent<RectTransform>();
            f.go->SetActive(false);
            // A flight joins the ring only once its sprite is complete, so if a later one throws,
            // the shower still runs with those made so far.
            Enqueue(&f);
        }
    } catch (const AssetError& e) {
        // A broken sprite template costs the shower, not the wallet: the balance still works.
        Debug::LogError(std::string("CoinsManager: ") + e.what());
    }
}

void CoinsManager::Start() {
    if (UpgradesShopManager::Instance)
        coinsMultUpgradeItem = UpgradesShopManager::Instance->GetUpgradesShop(coinsMultUpgradeItemID);
    // Without an upgrade line Multiplie stays as it is, 1 by default.
    if (!coinsMultUpgradeItem) return;
    SubscribeUpgrade();
    if (const UpgradeItem* bought = coinsMultUpgradeItem->getShopedItem()) Multiplie = bought->Count;
}

// The line is found before the first frame; a wallet that is disabled and enabled again listens
// to it again.
void CoinsManager::OnEnable() {
    // Before Start the line has not been looked up, so there is nothing to listen to yet; Start
    // subscribes by itself.
    if (HasStarted()) SubscribeUpgrade();
}

void CoinsManager::OnDisable() {
    // Coins that landed since the last timed write exist only in memory here.
    if (storeDue_) Store();
    if (coinsMultUpgradeItem)
        coinsMultUpgradeItem->onUpgraded.Remove(this, &CoinsManager::UpgradesShopUpdated);
}

void CoinsManager::OnDestroy() {
    if (storeDue_) Store();
    if (Instance == this) Instance = nullptr;
}

// Start and OnEnable both come through here; the Contains test keeps a second subscription from
// being added.
void CoinsManager::SubscribeUpgrade() {
    if (coinsMultUpgradeItem &&
        !coinsMultUpgradeItem->onUpgraded.Contains(this, &CoinsManager::UpgradesShopUpdated))
        coinsMultUpgradeItem->onUpgraded.Add(this, &CoinsManager::UpgradesShopUpdated);
}

void CoinsManager::UpgradesShopUpdated(UpgradeItem upgradesItem) { Multiplie = upgradesItem.Count; }

// [SECTION] balance

void CoinsManager::AddCoins(Vector3 FromPosition, int amount, bool Direct) {
    // A lost level pays nothing more: not a crowd wiped out after the last guy, not a late pickup.
    if (GameManager::Instance && GameManager::Instance->LevelLost()) return;
    Debug::Log("from" + std::to_string(amount));
    // The product is formed in 64 bits before it is clamped: 2000000000 coins at multiplier 2 give
    // 4000000000, which becomes 2147483647 instead of overflowing.
    if (!Direct) amount = Saturate(static_cast<long long>(amount) * Multiplie);
    if (amount < 0) amount = 0;
    LevelCoins = AddSaturated(LevelCoins, amount);
    TraceLine("coins").Add("amount", amount).Add("direct", Direct).Add("level_coins", LevelCoins);
    if (v_startAnimDelay > 0.0f) {
        // The amount is captured with the multiplier already applied, so an upgrade bought during
        // the delay does not change this award.
        Tweens::DelayedCall(v_startAnimDelay, [this, FromPosition, amount] {
            CoinsShower(FromPosition, amount);
        }).SetLink(gameObject);
    } else {
        CoinsShower(FromPosition, amount);
    }
}

void CoinsManager::AddCoins(int amount) {
    amount = Saturate(static_cast<long long>(amount) * Multiplie);
    if (amount < 0) amount = 0;
    _c = AddSaturated(_c, amount);
    LevelCoins = AddSaturated(LevelCoins, amount);
    TraceLine("coins").Add("amount", amount).Add("direct", false).Add("level_coins", LevelCoins);
    Store();
    RefreshLabel();
    TraceBalance(_c);
}

void CoinsManager::RemoveCoins(int amount) {
    // Widened before subtracting, so a large spend from a negative balance stops at the int
    // minimum.
    _c = Saturate(static_cast<long long>(_c) - amount);
    RefreshLabel();
    Store();
    TraceBalance(_c);
    onCoinsUpdated.Invoke();
}

// Coins still in the air are left alone: they land in the balance as usual and do not touch the
// new level's LevelCoins.
void CoinsManager::Reset() {
    LevelCoins = 0;
    ++levelCoinsLife_;
}

int CoinsManager::Saturate(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int CoinsManager::AwardOf(double value) {
    // Written as a negated test because every comparison with NaN is false, which sends NaN to 0
    // together with zero and negative values.
    if (!(value > 0.0)) return 0;
    // Converting a double beyond the int range is undefined, so the upper end is caught before the
    // cast.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(std::trunc(value));
}

// Writes the whole balance, so a spend or a direct credit also settles landed coins that were
// still due, and the one-second wait starts again.
void CoinsManager::Store() {
    Settings::SetInt(GameManager::COINSKEY, _c);
    storeDue_ = false;
    lastStoreTime_ = Time::unscaledTime;
}

void CoinsManager::RefreshLabel() {
    if (t_coinsText) t_coinsText->SetNumber(_c);
}

// Larger awards use dearer sprites to stay within the pool: 200 coins are 200 sprites of 1, 2000
// are 200 of 10 and 20000 are 200 of 100. Only above 20000 can the count pass CoinsPoolSize, from
// 201000 on.
CoinsManager::CoinTier CoinsManager::TierOf(int amount) {
    if (amount > 20000) return {amount / 1000, 1000};
    if (amount > 2000) return {amount / 100, 100};
    if (amount > 200) return {amount / 10, 10};
    return {amount > 0 ? amount : 0, 1};
}

// [SECTION] coin shower

void CoinsManager::CoinsShower(Vector3 FromPosition, int amount) {
    const CoinTier tier = TierOf(amount);
    const float k = CanvasScale();
    // Without t_bottom the coins jump around the award position itself.
    const Vector3 bottom = t_bottom ? ScreenPointOf(t_bottom) : FromPosition;
    for (int i = 0; i < tier.count; ++i) {
        CoinFlight* f = Dequeue();
        if (!f) break;  // pool exhausted: the rest is neither shown nor credited
        Transform* t = f->go->transform();
        f->go->SetActive(true);
        t->SetLocalScale(v_StartScale);
        // One draw for both axes: the coins start along a diagonal through the award position.
        const float r = Random::Range(-v_spreadStart, v_spreadStart) * k;
        t->SetPosition(FromPosition + Vector3(r, r, 0.0f));
        const float d1 = Random::Range(v_AnimationDurationExplosion.x, v_AnimationDurationExplosion.y);
        const float s1 = Random::Range(-v_spread, v_spread) * k;
        const float s2 = Random::Range(-v_spread, v_spread) * k;
        const float jumpPower = Random::Range(v_JumpPower.x, v_JumpPower.y) * k;
        // Truncation means a draw of 7.9 gives 7 jumps.
        const int jumps = static_cast<int>(Random::Range(v_NumsJump.x, v_NumsJump.y));
        f->value = tier.value;
        f->flying = true;
        ++flyingCount_;
        Tweens::Jump(t, bottom + Vector3(s1, s2, 0.0f), jumpPower, jumps, d1).OnComplete([f] {
            f->owner->StartFlight(f);
        });
    }
    // The rects still hold the place of an earlier flight, so they are set now instead of waiting
    // for the next LateUpdate.
    if (flyingCount_ > 0) SyncSprites();
}

// Second leg, begun when the jump ends. The target is read once, so a wallet icon that moves
// meanwhile is not followed. Scale and move share one duration, so the coin reaches its normal
// size just as it arrives.
void CoinsManager::StartFlight(CoinFlight* f) {
    Transform* t = f->go->transform();
    const float d2 = Random::Range(v_AnimationDuration.x, v_AnimationDuration.y);
    const Vector3 target = t_Target ? ScreenPointOf(t_Target) : t->position();
    Tweens::Scale(t, Vector3(1.0f), d2).SetEase(e_EaseType);
    Tweens::Move(t, target, d2).SetEase(e_EaseType).OnComplete([f] { f->owner->Land(f); });
}

// The flight is back in the ring and the counters are right before onCoinsUpdated runs, so a
// listener may start a new award from there. The event comes before the label is refreshed:
// listeners should read Coins, not the text.
void CoinsManager::Land(CoinFlight* f) {
    f->go->SetActive(false);
    f->flying = false;
    --flyingCount_;
    Enqueue(f);
    _c = AddSaturated(_c, f->value);
    // One write per shower, not per coin: when the last coin lands, and once a second meanwhile
    // so a long stream of coins is never far from stored.
    storeDue_ = true;
    if (flyingCount_ == 0 || Time::unscaledTime - lastStoreTime_ >= kStoreInterval) Store();
    TraceBalance(_c);
    onCoinsUpdated.Invoke();
    RefreshLabel();
}

CoinsManager::CoinFlight* CoinsManager::Dequeue() {
    if (queueCount_ == 0) return nullptr;
    CoinFlight* f = coinsQueue[static_cast<size_t>(queueHead_)];
    // Wraps at the end of the ring: after slot 199 comes slot 0.
    queueHead_ = (queueHead_ + 1) % CoinsPoolSize;
    --queueCount_;
    return f;
}

// Puts the flight behind the last waiting one: with the head at 150 and 60 waiting it goes to slot
// 210 % 200 = 10. There is no test for a full ring; it relies on a flight being returned once per
// Dequeue.
void CoinsManager::Enqueue(CoinFlight* f) {
    coinsQueue[static_cast<size_t>((queueHead_ + queueCount_) % CoinsPoolSize)] = f;
    ++queueCount_;
}

// [SECTION] screen space

void CoinsManager::LateUpdate() {
    if (flyingCount_ > 0) SyncSprites();
}

// Puts each flying sprite's rect where its Transform is in screen space.
void CoinsManager::SyncSprites() {
    const UILayout parent = RectTransform::LayoutOf(transform);
    const float height = Canvas::ScreenSize().y;
    const Vector2 pMin = parent.rect.min(), pSize = parent.rect.size();
    for (CoinFlight& f : flights_) {
        if (!f.flying || !f.rect) continue;
        const Vector3 p = f.go->transform()->position();
        // Transforms count y upwards from the bottom and the layout downwards from the top: on a
        // screen 1000 high, y 300 becomes 700.
        const Vector2 local = parent.ToCanvas(Vector2(p.x, height - p.y));
        const Vector2 aMin = pMin + f.rect->anchorMin * pSize;
        const Vector2 aMax = pMin + f.rect->anchorMax * pSize;
        // anchoredPosition is measured from the pivot's point between the anchors. With both
        // anchors at the middle of a parent 400 wide starting at 0, that point is 200, so a local
        // x of 260 gives 60.
        f.rect->anchoredPosition = local - (aMin + (aMax - aMin) * f.rect->pivot);
    }
}

Vector3 CoinsManager::ScreenPointOf(const Transform* uiObject) {
    if (!uiObject) return Vector3(0.0f);
    const Vector2 c = RectTransform::LayoutOf(uiObject).ScreenRect().center();
    return Vector3(c.x, Canvas::ScreenSize().y - c.y, 0.0f);
}

// Screen pixels per canvas unit of the outermost canvas above the wallet.
float CoinsManager::CanvasScale() const {
    // The walk goes up to the root and overwrites the result at each canvas, so the last one
    // found, the outermost, wins; without one the scale is 1.
    const Canvas* canvas = nullptr;
    for (const Transform* t = transform; t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) canvas = c;
    return canvas ? canvas->scaleFactor() : 1.0f;
}

void CoinsManager::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("t_coinsText", t_coinsText);
    r("p_CoinPrefab", p_CoinPrefab);
    r("t_Target", t_Target);
    r("t_bottom", t_bottom);
    r("v_StartScale", v_StartScale);
    r("v_startAnimDelay", v_startAnimDelay);
    r("v_AnimationDurationExplosion", v_AnimationDurationExplosion);
    r("v_AnimationDuration", v_AnimationDuration);
    r("v_spreadStart", v_spreadStart);
    r("v_spread", v_spread);
    r("e_EaseType", e_EaseType);
    r("v_JumpPower", v_JumpPower);
    r("v_NumsJump", v_NumsJump);
    r("coinsMultUpgradeItemID", coinsMultUpgradeItemID);
}

}  // namespace burrow
