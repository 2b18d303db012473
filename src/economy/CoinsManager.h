// The coin wallet: the stored balance and its label, the coins of the current level, the coin
// multiplier bought in the upgrades shop, and the coin shower that shows every award.
//
// Decisions:
// - Award positions are screen points as the main camera gives them: pixels, origin bottom-left,
//   y up (WorldToScreenPoint). Interface objects are turned into such points by ScreenPointOf.
// - The coin sprites live on the overlay, where a RectTransform ignores its Transform's position;
//   the tweens move each coin's Transform through screen space and LateUpdate copies that into the
//   coin's RectTransform, so the engine's transform tweens (jump, move, scale) drive the shower.
// - Spreads and jump heights are authored in canvas units and scaled by the canvas, so the shower
//   looks the same on every screen size.
// - 200 sprites are made once; an award that finds the pool empty skips (and never credits) the
//   coins it cannot show. The balance grows only as coins land, and is stored when the shower's
//   last coin lands (and once a second while coins keep landing), not once per coin.
// - Sums and products of coins saturate at the int maximum instead of wrapping: a player who
//   reaches it keeps it. An award is never negative.
#pragma once

#include <vector>

#include "economy/UpgradeItem.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/math/Easing.h"
#include "engine/math/Types.h"

namespace burrow {

class RectTransform;
class Template;
class Text;
class UpgradesShop;

class CoinsManager : public Component {
public:
    static CoinsManager* Instance;
    static constexpr int CoinsPoolSize = 200;

    // How an award is shown: `count` sprites worth `value` each.
    struct CoinTier {
        int count = 0;
        int value = 1;
    };

    Event<> onCoinsUpdated;                  // after a landing coin or a spend changed the balance
    Text* t_coinsText = nullptr;             // the balance in decimal
    const Template* p_CoinPrefab = nullptr;  // one coin sprite
    Transform* t_Target = nullptr;           // the wallet icon the coins fly to
    Transform* t_bottom = nullptr;           // centre of the area the coins first jump to
    Vector3 v_StartScale{2.0f, 2.0f, 2.0f};
    float v_startAnimDelay = 0.0f;                     // seconds between an award and its burst
    Vector2 v_AnimationDurationExplosion{1.0f, 2.0f};  // seconds of the jump, min and max
    Vector2 v_AnimationDuration{1.0f, 2.0f};           // seconds of the flight, min and max
    float v_spreadStart = 1.8f;                        // canvas units around the award position
    float v_spread = 1.8f;                             // canvas units around t_bottom
    Ease e_EaseType = Ease::InOutBack;                 // scale and flight tweens
    Vector2 v_JumpPower{10.0f, 20.0f};                 // canvas units, min and max
    Vector2 v_NumsJump{5.0f, 8.0f};                    // drawn as a float, truncated
    int _c = 0;                                        // the balance
    int LevelCoins = 0;  // coins awarded in the current level, multiplier included
    int Multiplie = 1;
    int coinsMultUpgradeItemID = 300;
    UpgradesShop* coinsMultUpgradeItem = nullptr;

    int Coins() const { return _c; }
    // Awards coins with the shower; unless Direct, the multiplier applies. The balance grows as
    // the coins land.
    void AddCoins(Vector3 FromPosition, int amount, bool Direct);
    // Credits amount x Multiplie at once, without the shower and without onCoinsUpdated.
    void AddCoins(int amount);
    // Spends without a check: callers test Coins first; a larger spend leaves a negative balance.
    void RemoveCoins(int amount);
    // The level's coins back to 0 (level reset); a new level's coins begin.
    void Reset();
    // Changes at every level reset, so an offer made on the level's coins can tell it is stale.
    int levelCoinsLife() const { return levelCoinsLife_; }
    void UpgradesShopUpdated(UpgradeItem upgradesItem);

    static CoinTier TierOf(int amount);
    // Coin arithmetic that saturates at the ends of the int range instead of wrapping.
    static int Saturate(long long value);
    static int AddSaturated(int a, int b) { return Saturate(static_cast<long long>(a) + b); }
    // An award computed in floating point: truncated toward zero, 0 to the int maximum, NaN 0.
    static int AwardOf(double value);
    // The centre of an interface object as a screen point (pixels, origin bottom-left).
    static Vector3 ScreenPointOf(const Transform* uiObject);

    // Sprites waiting in the pool, and sprites jumping or flying.
    int coinsInQueue() const { return queueCount_; }
    int coinsFlying() const { return flyingCount_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    struct CoinFlight {
        CoinsManager* owner = nullptr;
        GameObject* go = nullptr;
        RectTransform* rect = nullptr;
        int value = 0;
        bool flying = false;
    };

    void CoinsShower(Vector3 FromPosition, int amount);
    void StartFlight(CoinFlight* f);
    void Land(CoinFlight* f);
    void Store();
    void RefreshLabel();
    void SubscribeUpgrade();
    void SyncSprites();
    float CanvasScale() const;

    // coinsQueue: a ring over the flights, so taking and returning coins never allocates.
    CoinFlight* Dequeue();
    void Enqueue(CoinFlight* f);

    std::vector<CoinFlight> flights_;  // sized once; the tweens' callbacks hold pointers into it
    std::vector<CoinFlight*> coinsQueue;
    int queueHead_ = 0;
    int queueCount_ = 0;
    int flyingCount_ = 0;
    // Landed coins not stored yet, and when the balance was last stored (unscaled seconds).
    static constexpr float kStoreInterval = 1.0f;
    bool storeDue_ = false;
    float lastStoreTime_ = -1e9f;
    int levelCoinsLife_ = 0;
};

}  // namespace burrow
