/*
 * Turns finger events and the pointer position into strokes on the grass field. OnFingerDown
 * clears the old stroke and starts a new one, Update extends it frame by frame, and OnFingerUp
 * just sets a flag that makes the next Update in play clear it. Both digging paths go through
 * getMousePos, which shares the last ray hit between calls.
 */
#include "field/Player.h"

#include "characters/GuyCrowd.h"
#include "engine/core/Reflect.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "field/DiggingSystem.h"
#include "field/GrassFieldManager.h"
#include "game_flow/FinalGuysNumberUI.h"
#include "game_flow/GameManager.h"
#include "game_flow/UIManager.h"
#include "level_elements/PushElevation.h"

namespace burrow {

Player* Player::Instance = nullptr;

namespace {
// Every layer but "Ignore Raycast", like the engine's default ray layers.
constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
}  // namespace

void Player::Awake() { Instance = this; }

void Player::OnDestroy() {
    // A newer Player may have taken over Instance by now, so an old one must not null it.
    if (Instance == this) Instance = nullptr;
}

void Player::OnEnable() {
    Touch::onFingerDown.Add(this, &Player::OnFingerDown);
    Touch::onFingerUp.Add(this, &Player::OnFingerUp);
    if (guyCrowd) guyCrowd->onGuysArrayChanged.Add(this, &Player::OnGuysCountChanged);
}

// Mirrors OnEnable; guyCrowd has to be the same object in both, or the removal does not match the
// subscription.
void Player::OnDisable() {
    Touch::onFingerDown.Remove(this, &Player::OnFingerDown);
    Touch::onFingerUp.Remove(this, &Player::OnFingerUp);
    if (guyCrowd) guyCrowd->onGuysArrayChanged.Remove(this, &Player::OnGuysCountChanged);
}

int Player::guysCount() const { return guyCrowd ? guyCrowd->guysCount() : 0; }

Vector3 Player::getMousePos(Vector3 mousePosition) {
    if (!cam) cam = Camera::main();
    // Without a camera the last hit point stands in, as it does after a miss.
    if (!cam) return hit.point;
    // Touches count from the top-left corner, the camera's screen from the bottom-left.
    Vector3 screen(mousePosition.x, static_cast<float>(cam->pixelHeight()) - mousePosition.y, 0.0f);
    Ray ray = cam->ScreenPointToRay(screen);
    // A miss leaves the previous hit: the stroke holds where it last touched the field.
    Physics::Raycast(ray.origin, ray.direction, hit, RayDistance, kDefaultRaycastLayers);
    return hit.point;
}

void Player::OnFingerDown(Finger* lf) {
    (void)lf;
    fingerUp = false;
    Vector2 pointer = Touch::pointerPosition();
    Vector3 p = getMousePos(Vector3(pointer, 0.0f));
    currentMousePosition = p;
    if (GrassFieldManager* field = GrassFieldManager::Instance) {
        // Clear first, so that what setInit sets up for the new stroke is not wiped again.
        field->setClear();
        field->setInit(p);
    }
    if (GameManager::Instance && GameManager::Instance->onGame && PushElevation::Instance)
        PushElevation::Instance->AddExternelPush();
}

void Player::OnFingerUp(Finger* lf) {
    (void)lf;
    fingerUp = true;
}

void Player::Update() {
    if (!GameManager::Instance || !GameManager::Instance->onGame) return;
    GrassFieldManager* field = GrassFieldManager::Instance;
    // Either condition ends the stroke. Lifting one of two fingers sets fingerUp, so digging stops
    // until the next press although the other finger is still down.
    if (Touch::activeFingers().empty() || fingerUp) {
        if (field) field->setClear();
        return;
    }
    Vector2 pointer = Touch::pointerPosition();
    Vector3 p = getMousePos(Vector3(pointer, 0.0f));
    currentMousePosition = p;
    if (!field) return;
    field->DeformUpdate(p);
    if (DiggingSystem::Instance) DiggingSystem::Instance->DiggingPosition(p, field->raduis(), false);
}

void Player::OnGuysCountChanged(int newCount) {
    (void)newCount;
    // The count is read afresh from the crowd rather than taken from newCount, and is 0 without a
    // crowd.
    int n = guysCount();
    if (FinalGuysNumberUI::Instance) FinalGuysNumberUI::Instance->SetGuysCount(n);
    if (UIManager::Instance) UIManager::Instance->SetGuysCount(n);
}

void Player::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("guyCrowd", guyCrowd);
}

}  // namespace burrow
