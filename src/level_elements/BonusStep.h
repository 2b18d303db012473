// One step above the boss: lit by the kicked boss flying through it, it sets the level bonus to its
// multiplier. The boss flies upward, so the last step lit carries the highest value reached.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace burrow {

class Collider2D;
class Material;
class MeshRenderer;
class TextLabel;

class BonusStep : public Component {
public:
    std::string trigger_tag = "Boss";
    float bonus = 1.0f;
    MeshRenderer* meshRenderer = nullptr;
    TextLabel* bonus_Text = nullptr;
    Collider2D* _collider = nullptr;
    std::shared_ptr<Material> GrayMaterial;
    std::shared_ptr<Material> sharedMaterial;
    Color bonusColor{0.0f, 1.0f, 0.0f, 1.0f};
    bool trigged = false;
    // This step's own copy of sharedMaterial, made on the first refresh.
    std::shared_ptr<Material> Instance;

    void UpdateBonusText();
    void OnLevelRestart();
    // "x0.0": the multiplier with exactly one decimal.
    static std::string FormatBonus(float value);

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
