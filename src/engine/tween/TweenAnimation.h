// TweenAnimation: one tween authored on an object (a popup's scale-in, a pulsing arrow, a fading
// hint). The tween is built the first time it is needed and kept after completing, so it can be
// restarted, rewound or played backwards; it dies with the component.
//
//   {"type": "TweenAnimation", "animation": "Scale", "from": 0, "to": 1, "useFrom": true,
//    "duration": 0.35, "ease": "OutBack", "autoPlay": true}
//
// from / to: a number (every component: a uniform scale, an alpha), 2 to 4 numbers, or a colour
// "#RRGGBB(AA)". Without useFrom the tween starts from the current value; isRelative makes `to`
// an offset from that start. Rotations are Euler degrees and go the long way round when asked
// ({0, 0, 360} is a whole turn). Fade and Color work on whatever TweenProperties finds on the
// object (the UI layer registers CanvasGroup / Image finders).
#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Reflect.h"
#include "engine/math/Easing.h"
#include "engine/tween/Tween.h"

namespace burrow {

enum class TweenAnimationType { Move, LocalMove, Scale, Rotate, LocalRotate, Fade, Color };

template <>
struct EnumNames<TweenAnimationType> {
    static constexpr std::pair<const char*, TweenAnimationType> values[] = {
        {"Move", TweenAnimationType::Move},         {"LocalMove", TweenAnimationType::LocalMove},
        {"Scale", TweenAnimationType::Scale},       {"Rotate", TweenAnimationType::Rotate},
        {"LocalRotate", TweenAnimationType::LocalRotate}, {"Fade", TweenAnimationType::Fade},
        {"Color", TweenAnimationType::Color}};
};

template <>
struct EnumNames<LoopType> {
    static constexpr std::pair<const char*, LoopType> values[] = {{"Restart", LoopType::Restart},
                                                                  {"Yoyo", LoopType::Yoyo}};
};

// Eases are authored by name ("OutBack").
template <>
struct FieldCodec<Ease> {
    static void Read(const Json& j, Ease& v, const ReadContext& c) {
        if (!j.is_string()) c.Fail("expected the name of an ease, such as \"OutQuad\"");
        if (!ParseEase(j.get<std::string>(), v)) c.Fail("unknown ease \"" + j.get<std::string>() + "\"");
    }
    static void Write(const Ease& v, Json& j) { j = EaseName(v); }
};

// An authored tween value; unused components are ignored by the animation type.
struct TweenValue {
    Vector4 value{0.0f, 0.0f, 0.0f, 1.0f};
};

template <>
struct FieldCodec<TweenValue> {
    static void Read(const Json& j, TweenValue& v, const ReadContext& c) {
        if (j.is_number()) {
            v.value = Vector4(j.get<float>());
        } else if (j.is_string()) {
            FieldCodec<Vector4>::Read(j, v.value, c);
        } else {
            Vector4 out(0.0f, 0.0f, 0.0f, 1.0f);
            if (!j.is_array() || j.size() < 2 || j.size() > 4)
                c.Fail("expected a number, 2 to 4 numbers, or a colour \"#RRGGBB\"");
            ReadFloats<4>(j, &out.x, c, 2);
            v.value = out;
        }
    }
    static void Write(const TweenValue& v, Json& j) { j = Json::array({v.value.x, v.value.y, v.value.z, v.value.w}); }
};

class TweenAnimation : public Component {
public:
    TweenAnimationType animation = TweenAnimationType::Move;
    TweenValue from;
    TweenValue to;
    bool useFrom = false;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool isRelative = false;
    bool autoPlay = true;  // restarts whenever the component is enabled
    bool ignoreTimeScale = false;
    // Raised each time the tween completes playing forward.
    Event<> onComplete;

    // From the start (delay included), forward.
    void DORestart();
    // From where it is, forward.
    void DOPlayForward();
    // From where it is back to the start.
    void DOPlayBackwards();
    void DOPause();
    // Straight to the end; raises onComplete.
    void DOComplete();
    // Back to the start values, paused.
    void DORewind();

    Tween tween() const { return tween_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    bool Build();
    Tween tween_;
};

}  // namespace burrow
