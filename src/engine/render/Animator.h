// Animator: named animation parameters (float, bool, int, trigger) that game code sets and the
// game's procedural rigs read. There is no state machine: a trigger stays set until the rig takes
// it with ConsumeTrigger (or game code resets it). Reading a parameter never set gives 0 / false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace burrow {

class Animator : public Component {
public:
    Animator();

    float speed = 1.0f;  // playback rate the rig applies

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetInteger(name, value); }
    int GetInt(std::string_view name) const { return GetInteger(name); }
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    // True once per SetTrigger: reads and clears it.
    bool ConsumeTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    void Reflect(Reflector& r) override;

private:
    enum class Kind { Float, Bool, Int, Trigger };
    struct Parameter {
        std::string name;
        Kind kind;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    Parameter* Find(std::string_view name, Kind kind);
    const Parameter* Find(std::string_view name, Kind kind) const;
    Parameter& Slot(std::string_view name, Kind kind);
    std::vector<Parameter> params_;
};

}  // namespace burrow
