/*
 * Moves an arrow between the first and last sectors and turns the sector under it into extra coins
 * once a rewarded advertisement succeeds. StartGear sets it going, Update moves the arrow and
 * chooses currentGear, StopGear fixes the payout and sends the request, and OnRewardedResult pays.
 * Two numbers guard the money: request_ tells a current answer from a stale one, and LevelLife
 * ties both request and claim to one level.
 */
#include "level_elements/GearHandler.h"

#include <cmath>

#include "economy/CoinsManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game_flow/GameManager.h"
#include "game_flow/UIManager.h"
#include "level_elements/GearStep.h"
#include "services/QuaysideMax.h"

namespace burrow {

namespace {
// Screen widgets are placed in canvas units through their RectTransform; other objects by their
// world position.
Vector3 PointOf(const Transform* t) {
    if (const RectTransform* r = t->gameObject()->GetComponent<RectTransform>()) {
        Rect rc = r->GetLayout().rect;
        return Vector3(rc.x + rc.width * 0.5f, rc.y + rc.height * 0.5f, 0.0f);
    }
    return t->position();
}
void SetPointOf(Transform* t, Vector3 p) {
    if (RectTransform* r = t->gameObject()->GetComponent<RectTransform>()) {
        Vector3 now = PointOf(t);
        // anchoredPosition is relative to the anchors, so the point is reached by shifting it by
        // the remaining distance: from a centre at x = 100 to a target of 130 adds 30.
        r->anchoredPosition += Vector2(p.x - now.x, p.y - now.y);
        return;
    }
    t->SetPosition(p);
}
float WidthOf(const RectTransform* r) { return r->GetLayout().rect.width; }
}  // namespace

Vector3 GearHandler::ArrowPoint() const { return arrow ? PointOf(arrow) : Vector3(0.0f); }

Vector3 GearHandler::ArrowScreenPoint() const {
    if (!arrow) return Vector3(0.0f);
    if (!arrow->gameObject()->GetComponent<RectTransform>()) return arrow->position();
    Rect rc = arrow->gameObject()->GetComponent<RectTransform>()->GetWorldRect();
    return Vector3(rc.x + rc.width * 0.5f, rc.y + rc.height * 0.5f, 0.0f);
}

void GearHandler::OnEnable() {
    RefreshStopButton();
    if (!stopButton) return;
    // Remembers the button actually subscribed, so OnDisable unhooks that one even if stopButton
    // has been reassigned meanwhile.
    bound_ = stopButton;
    bound_->onClick.Add(this, &GearHandler::StopGear);
}

void GearHandler::OnDisable() {
    if (bound_) bound_->onClick.Remove(this, &GearHandler::StopGear);
    bound_ = nullptr;
    // Off the screen the offer is gone: an answer still out pays nothing.
    if (IsWaitingForAd) {
        IsWaitingForAd = false;
        // The callback carries the old number, so this makes its answer stale.
        ++request_;
    }
}

void GearHandler::StartGear() {
    // A new level gives a fresh gear; a gear already paid in this level stays paid.
    if (IsClaimed && claimedLife_ != LevelLife()) IsClaimed = false;
    // A request left from before the restart is abandoned, so its answer cannot pay for the new
    // swing.
    if (IsWaitingForAd) {
        IsWaitingForAd = false;
        ++request_;
    }
    // This is the phase of the swing, not a frame time; phase 0 puts the arrow midway between the
    // end sectors.
    deltaTime = 0.0f;
    IsGearMoving = !IsClaimed;
    RefreshStopButton();
}

void GearHandler::Update() {
    if (!arrow || !IsGearMoving) return;
    deltaTime += Time::deltaTime * ArrowTransitionSpeed;
    MoveArrow();
    UpdateGear();
}

void GearHandler::MoveArrow() {
    if (gearSteps.empty() || !gearSteps.front() || !gearSteps.back()) return;
    // Maps the sine to 0..1: phase 0 gives 0.5, a quarter turn gives 0 (the first sector) and
    // three quarters give 1 (the last).
    float t = (1.0f - std::sin(deltaTime)) * 0.5f;
    Vector3 p = Lerp(PointOf(gearSteps.front()->transform), PointOf(gearSteps.back()->transform), Mathf::Clamp01(t));
    p += Vector3(0.0f, 1.0f, 0.0f) * (curveTransition.Evaluate(t) * height);
    SetPointOf(arrow, p);
    if (!pivot) return;
    Vector3 d = p - PointOf(pivot);
    // With the arrow exactly on the pivot there is no direction to turn to, so the last rotation
    // stays.
    if (d.x == 0.0f && d.y == 0.0f) return;
    // The gear lies in the screen plane: turning about z points the arrow's up along d.
    float angle = std::atan2(-d.x, d.y) * 57.29578f;
    // Straight above the pivot, d = (0, 1) gives 0 degrees; directly to the right, d = (1, 0)
    // gives -90.
    arrow->SetLocalRotation(Euler(Vector3(0.0f, 0.0f, angle)));
}

void GearHandler::UpdateGear() {
    if (arrow) {
        float x = PointOf(arrow).x;
        for (size_t i = 0; i < gearSteps.size() && i < gearStepsComponents.size(); ++i) {
            RectTransform* r = gearSteps[i];
            if (!r) continue;
            // Sectors are matched by x alone: one centred at 50 and 40 wide takes an arrow
            // strictly between 30 and 70. Where sectors overlap the first in the list wins, and in
            // a gap currentGear keeps its previous value.
            if (std::fabs(PointOf(r->transform).x - x) < WidthOf(r) * 0.5f) {
                currentGear = gearStepsComponents[i];
                break;
            }
        }
    }
    if (currentGear && CoinsDublicated) CoinsDublicated->SetText(std::to_string(DublicatedCoins()));
}

// With 120 level coins and a multiplier of 3 this gives 120 x 2 = 240; a multiplier of 1 or less
// gives 0. The product is formed in 64 bits, so it cannot overflow before Saturate brings it back
// to int.
int GearHandler::DublicatedCoins() const {
    if (!currentGear || !CoinsManager::Instance) return 0;
    const long long add = static_cast<long long>(CoinsManager::Instance->LevelCoins) *
                          (static_cast<long long>(currentGear->bonus) - 1);
    return add > 0 ? CoinsManager::Saturate(add) : 0;
}

void GearHandler::StopGear() {
    if (IsWaitingForAd || IsClaimed) return;
    IsGearMoving = false;
    if (!currentGear) return;
    // The payout, the level and the waiting flag are all set before the advertisement is asked
    // for, so even an answer delivered inside the ShowRewarded call finds them ready.
    payout_ = DublicatedCoins();
    requestLife_ = LevelLife();
    IsWaitingForAd = true;
    RefreshStopButton();
    const int request = ++request_;
    // The advertisement may answer late, twice, after the panel or the level is gone, or after the
    // whole scene is: only the first answer to the request still out counts.
    QuaysideMax::ShowRewarded(
        [self = Ref<GearHandler>(this), request](const std::string& status, const std::string&, int) {
            if (self && self->request_ == request) self->OnRewardedResult(status);
        },
        "", 0);
}

void GearHandler::OnRewardedResult(const std::string& status) {
    if (!IsWaitingForAd) return;
    IsWaitingForAd = false;
    // Changed before any coins are paid, so a second answer to the same request no longer matches.
    ++request_;
    // A refused answer leaves IsClaimed false and currentGear as it was, so another tap asks again
    // for the sector where the arrow stopped.
    if (status != "succeeded" || !currentGear || requestLife_ != LevelLife()) {
        RefreshStopButton();  // not watched: the player may try again
        return;
    }
    IsClaimed = true;
    claimedLife_ = requestLife_;
    RefreshStopButton();
    // Pays the amount fixed at the tap, not a new calculation, since the level's coins may have
    // changed while the advertisement ran.
    if (CoinsManager::Instance)
        CoinsManager::Instance->AddCoins(arrow ? ArrowScreenPoint() : transform->position(), payout_, true);
    auto show = [] {
        if (UIManager::Instance) UIManager::Instance->ShowRewardCards(false);
    };
    // Without a GameManager there is no delayed call list, so the cards are shown immediately.
    if (!GameManager::Instance) {
        show();
        return;
    }
    GameManager::Instance->delayedCalls().Add(RewardCardsDelay, show, this);
}

void GearHandler::RefreshStopButton() {
    if (stopButton) stopButton->interactable = !IsWaitingForAd && !IsClaimed;
}

int GearHandler::LevelLife() const { return CoinsManager::Instance ? CoinsManager::Instance->levelCoinsLife() : 0; }

void GearHandler::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("ArrowTransitionSpeed", ArrowTransitionSpeed);
    r("height", height);
    r("gearSteps", gearSteps);
    r("gearStepsComponents", gearStepsComponents);
    r("arrow", arrow);
    r("pivot", pivot);
    r("CoinsDublicated", CoinsDublicated);
    r("curveTransition", curveTransition);
    r("stopButton", stopButton);
}

}  // namespace burrow
