/*
 * Turns the object at a steady rate until a guy's touch calls Stop, which sets iStopped; after
 * that Update and further collisions do nothing.
 */
#include "level_elements/RotatingObstecles.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAnimation.h"

namespace burrow {

void RotatingObstecles::Update() {
    if (iStopped) return;
    // Scaling by frame time keeps the rate steady: 90 degrees per second over a 0.02 s frame is
    // 1.8 degrees.
    transform->Rotate(Vector3(0.0f, 0.0f, RotateSpeed * Time::deltaTime));
}

void RotatingObstecles::Stop() {
    if (iStopped) return;
    iStopped = true;
    // Without a material the walls keep their look, but the rotation still ends.
    if (untractableMat)
        for (MeshRenderer* r : wallRenderer)
            if (r) r->SetSharedMaterial(untractableMat);
    if (tweenAnimation) tweenAnimation->DOPlayForward();
}

void RotatingObstecles::OnCollisionEnter2D(const Collision2D& collision) {
    if (!iStopped && collision.gameObject && collision.gameObject->CompareTag(v_GuyTag)) Stop();
}

void RotatingObstecles::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("v_GuyTag", v_GuyTag);
    r("RotateSpeed", RotateSpeed);
    r("tweenAnimation", tweenAnimation);
    r("untractableMat", untractableMat);
    r("wallRenderer", wallRenderer);
}

}  // namespace burrow
