/*
 * Runs a column of diggable chunks and turns pointer input into cuts on them. Accepted stroke
 * points wait in a queue; Update takes one per frame, walks a pen towards it in short steps,
 * places the two cap anchors and hands the samples to the chunks. Discs and outlines bypass the
 * queue and reach the chunks at once. For a level build, DoPrecess collects chunks and utilities
 * first, then InitGrassFieldChunks sizes the column and notifies those utilities.
 */
#include "field/GrassFieldManager.h"

#include <cmath>
#include <string>

#include "engine/core/AssetError.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "field/GrassField.h"
#include "field/GrassUtility.h"
#include "game_flow/GameManager.h"

namespace burrow {

GrassFieldManager* GrassFieldManager::Instance = nullptr;

void GrassFieldManager::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("grassFieldPrefab", grassFieldPrefab);
    r("Point1", Point1);
    r("Point2", Point2);
    r("CapPoints", CapPoints);
}

void GrassFieldManager::Awake() { Instance = this; }

// A later manager's Awake may already have replaced Instance, so only the current holder clears
// it.
void GrassFieldManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

float GrassFieldManager::raduis() const {
    return grassFields.empty() ? 1.0f : grassFields[0]->m_circleRadius;
}

void GrassFieldManager::ReInstantiateComponents() {
    grassFields.clear();
    InitiateComponents();
}

// Searches only while the list is empty, so code that adds chunks must call
// ReInstantiateComponents to have them seen.
void GrassFieldManager::InitiateComponents() {
    if (grassFields.empty()) gameObject->GetComponentsInChildren<GrassField>(grassFields);
}

void GrassFieldManager::DoPrecess(Transform* levelContainer) {
    ReInstantiateComponents();
    grassU.clear();
    if (levelContainer) levelContainer->gameObject()->GetComponentsInChildren<GrassUtility>(grassU);
    const Vector3 p = transform->position();
    for (GrassField* g : grassFields) g->setInit(p);
}

void GrassFieldManager::InitGrassFieldChunks(int count) {
    if (count < 0) count = 0;
    // The spacing comes from the first chunk, so an empty list is filled from the scene first.
    InitiateComponents();
    const size_t size = grassFields.size();
    if (static_cast<size_t>(count) <= size) {
        while (grassFields.size() > static_cast<size_t>(count)) {
            GrassField* g = grassFields.back();
            // The chunk's template instance goes with it; a chunk standing directly under the
            // manager goes alone.
            Transform* parent = g->transform->parent();
            GameObject* victim = parent && parent != transform ? parent->gameObject() : g->gameObject;
            // Dropped from the list before destruction, so the list never holds a dead pointer.
            grassFields.pop_back();
            DestroyImmediate(victim);
        }
    } else if (!grassFieldPrefab) {
        Debug::LogError("GrassFieldManager on \"" + gameObject->name +
                        "\": no grassFieldPrefab; the column keeps " + std::to_string(size) + " chunks");
    } else {
        size_t k = size;
        try {
            if (grassFields.empty()) {
                // No chunk in the scene to take the spacing from: the first new one gives it.
                Instantiate(grassFieldPrefab, transform)->transform()->SetLocalPosition(Vector3(0, 0, 0));
                ReInstantiateComponents();
                k = 1;
            }
            const float spacing = grassFields.empty() ? 0.0f : grassFields[0]->Width;
            for (; k < static_cast<size_t>(count); ++k) {
                GameObject* chunk = Instantiate(grassFieldPrefab, transform);
                // Slot k sits k spacings along local z: with a Width of 20, growing from 3 chunks
                // to 5 places the new ones at 60 and 80.
                chunk->transform()->SetLocalPosition(Vector3(0, 0, 1) * (static_cast<float>(k) * spacing));
            }
        } catch (const AssetError& e) {
            Debug::LogError(std::string("GrassFieldManager: chunk template refused: ") + e.what());
        }
        // Also runs after a refused template, so chunks made before the failure still join the
        // column.
        ReInstantiateComponents();
    }
    for (GrassField* g : grassFields) g->InitMeshNow();
    // Utilities hear of the build after every chunk is full again; a cut made from the callback
    // would otherwise be lost to InitMeshNow.
    for (GrassUtility* u : grassU)
        if (u && !u->IsDestroyed()) u->OnGrassManagerInitiated();
}

void GrassFieldManager::setInit(Vector3 _deformePoint) {
    InitiateComponents();
    deformePoint = _deformePoint;
    lastDeformePoint = _deformePoint;
    for (GrassField* g : grassFields) g->setInit(_deformePoint);
}

void GrassFieldManager::setClear() { InitiateComponents(); }

void GrassFieldManager::DeformUpdate(Vector3 point) {
    InitiateComponents();
    // Distance is measured from the last accepted point, not the last one offered, so slow
    // movement still adds up to an accepted point.
    if (glm::distance(lastDeformePoint, point) < kAcceptDistance) return;
    GameManager::VIB_Rigid_Instance();
    lastDeformePoint = point;
    deformerPoints.push_back(point);
}

void GrassFieldManager::PlaceAnchor(Transform* anchor, Vector3 position, Vector3 d) {
    if (!anchor) return;
    // A turn about z keeps the cap ring in the field plane and in the same sense for every
    // direction (a shortest-arc turn onto straight-down would mirror it).
    const float angle = std::atan2(-d.x, d.y);
    anchor->SetPositionAndRotation(position, glm::angleAxis(angle, Vector3(0, 0, 1)));
}

void GrassFieldManager::Update() {
    if (deformerPoints.empty()) return;
    i = 0;
    const Vector3 target = deformerPoints.front();
    while (glm::distance(deformePoint, target) > kArriveDistance) {
        ++i;
        // Caps the samples per frame. The target is still dequeued, and the pen goes on from where
        // it stopped towards the next one.
        if (i > kMaxSamples) break;
        // Records the pen before it moves, so the target itself is left to open the next walk.
        // From 2.5 steps away the samples lie at 0, 1 and 2 steps, if kArriveDistance is under
        // half a step.
        deformerPointsTemp.push_back(deformePoint);
        const Vector3 to = target - deformePoint;
        const float len = glm::length(to);
        deformePoint = len <= kPenStep ? target : deformePoint + to * (kPenStep / len);
    }
    if (deformerPointsTemp.empty()) {
        if (Point1) Point1->SetPosition(lastDeformePoint);
        if (Point2) Point2->SetPosition(lastDeformePoint);
    } else {
        const Vector3 first = deformerPointsTemp.front(), last = deformerPointsTemp.back();
        if (deformerPointsTemp.size() > 1) {
            // With two or more samples the pen has moved along a straight line, so the difference
            // is not zero and can be normalized.
            const Vector3 d = glm::normalize(last - first);
            PlaceAnchor(Point1, last, d);
            PlaceAnchor(Point2, first, -d);
        } else {
            // A lone sample cuts a disc; the anchors only move.
            if (Point1) Point1->SetPosition(last);
            if (Point2) Point2->SetPosition(first);
        }
    }
    deformerPoints.erase(deformerPoints.begin());
    // Must follow the anchor placement, because chunks receive the cap points as transforms rather
    // than as copied positions.
    for (GrassField* g : grassFields)
        if (!g->removed) g->DeformUpdate(deformerPointsTemp, CapPoints);
    deformerPointsTemp.clear();
}

void GrassFieldManager::CircleRemove(Vector3 point, float radius) {
    InitiateComponents();
    for (GrassField* g : grassFields)
        if (!g->removed) g->DeformUpdate(point, radius);
}

// Works on the chunk list as it stands, without filling it first; an empty list means no cut.
void GrassFieldManager::RemovePoint(const std::vector<Vector3>& points, const Bounds& bounds) {
    for (GrassField* g : grassFields)
        if (!g->removed) g->RemovePoint(points, bounds);
}

}  // namespace burrow
