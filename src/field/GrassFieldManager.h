// The column of field chunks over a level's course, and the stroke pen that digs through it.
//
// Touched points are queued (each at least 0.1 from the last one taken); each frame the pen walks
// towards the queue's head in steps of 0.4 until it is within 0.2 of it, the two anchors are put
// at the ends of that walk, and every chunk cuts either a disc around a lone sample or the
// polygon through the cap points that ride on the anchors. One queued point is consumed a frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"

namespace burrow {

class GrassField;
class GrassUtility;
class Template;

class GrassFieldManager : public Component {
public:
    static GrassFieldManager* Instance;

    static constexpr float kAcceptDistance = 0.1f;  // nearer touched points are ignored
    static constexpr float kPenStep = 0.4f;
    static constexpr float kArriveDistance = 0.2f;
    static constexpr int kMaxSamples = 1000;  // per frame step

    std::vector<GrassUtility*> grassU;
    std::vector<GrassField*> grassFields;
    const Template* grassFieldPrefab = nullptr;  // one chunk; the chunk component sits on a child of its root
    Transform* Point1 = nullptr;                 // end anchor, up along the step
    Transform* Point2 = nullptr;                 // start anchor, up against the step
    std::vector<Transform*> CapPoints;  // ring both anchors; in order they outline the step's capsule
    std::vector<Vector3> deformerPoints;
    Vector3 deformePoint{0, 0, 0};
    Vector3 lastDeformePoint{0, 0, 0};
    int i = 0;
    std::vector<Vector3> deformerPointsTemp;
    // The frame of the last throttled chunk rebuild: one chunk rebuilds per frame, so a stroke
    // along a chunk border does not rebuild both chunks in the same frame, every time.
    int lastRebuildFrame = -1;

    // The first chunk's disc radius, or 1 without chunks.
    float raduis() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

    // Level build, in this order.
    void DoPrecess(Transform* levelContainer);
    void InitGrassFieldChunks(int count);

    void ReInstantiateComponents();
    void InitiateComponents();
    void setInit(Vector3 _deformePoint);
    void setClear();
    void DeformUpdate(Vector3 point);
    void CircleRemove(Vector3 point, float radius);
    void RemovePoint(const std::vector<Vector3>& points, const Bounds& bounds);

private:
    // Turns an anchor about the field's normal so its up axis points along `d` (in the XY plane).
    static void PlaceAnchor(Transform* anchor, Vector3 position, Vector3 d);
};

}  // namespace burrow
