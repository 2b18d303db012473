// How curves and gradients are authored:
//   AnimationCurve: [[time, value, inTangent, outTangent], ...]   (tangents optional, default 0)
//   Gradient:       {"mode": "Blend" | "Fixed", "colors": [["#RRGGBB", time], ...], "alphas": [[alpha, time], ...]}
#pragma once

#include <vector>

#include "engine/core/Reflect.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

namespace burrow {

template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const Json& j, AnimationCurve& v, const ReadContext& c) {
        if (!j.is_array()) c.Fail("expected an array of keys [time, value, inTangent, outTangent]");
        // Keys are gathered aside and handed over in one SetKeys call, so v keeps its old curve
        // until the whole list has been read. This counts on Fail not returning, as does the
        // indexing after each check.
        std::vector<Keyframe> keys;
        for (size_t i = 0; i < j.size(); ++i) {
            // Zeros stand in for tangents left out: [0.5, 1] becomes time 0.5, value 1 and both
            // tangents 0.
            float k[4] = {0, 0, 0, 0};
            const Json& e = j[i];
            if (!e.is_array() || e.size() < 2 || e.size() > 4) c.At(i).Fail("expected [time, value, in, out]");
            ReadFloats<4>(e, k, c.At(i), 2);
            keys.push_back({k[0], k[1], k[2], k[3]});
        }
        v.SetKeys(std::move(keys));
    }
    static void Write(const AnimationCurve& v, Json& j) {
        j = Json::array();
        // All four numbers are written even when the tangents were left out, so [0.5, 1] comes
        // back as [0.5, 1, 0, 0].
        for (const Keyframe& k : v.keys()) j.push_back({k.time, k.value, k.inTangent, k.outTangent});
    }
};

template <>
struct FieldCodec<Gradient> {
    static void Read(const Json& j, Gradient& v, const ReadContext& c) {
        if (!j.is_object()) c.Fail("expected {\"colors\": [...], \"alphas\": [...]}");
        std::vector<GradientColorKey> colors;
        std::vector<GradientAlphaKey> alphas;
        // Without a "mode" entry v keeps the mode it already had.
        if (j.contains("mode")) {
            if (j["mode"] == "Blend")
                v.mode = GradientMode::Blend;
            else if (j["mode"] == "Fixed")
                v.mode = GradientMode::Fixed;
            else
                c.At("mode").Fail("expected \"Blend\" or \"Fixed\"");
        }
        // A missing list reads as an empty one. It is a named local because cs and as are
        // references that may point at it until the end of the function; contains comes first
        // because a const Json must not be indexed by an absent key.
        const Json empty = Json::array();
        const Json& cs = j.contains("colors") ? j["colors"] : empty;
        const Json& as = j.contains("alphas") ? j["alphas"] : empty;
        if (!cs.is_array()) c.At("colors").Fail("expected an array of [colour, time]");
        if (!as.is_array()) c.At("alphas").Fail("expected an array of [alpha, time]");
        for (size_t i = 0; i < cs.size(); ++i) {
            ReadContext at = c.At("colors").At(i);
            if (!cs[i].is_array() || cs[i].size() != 2 || !cs[i][1].is_number()) at.Fail("expected [colour, time]");
            GradientColorKey k;
            // The explicit size_t selects the index form of At, as a bare 0 is also a null pointer
            // constant.
            FieldCodec<Vector4>::Read(cs[i][0], k.color, at.At(size_t{0}));
            k.time = cs[i][1].get<float>();
            colors.push_back(k);
        }
        for (size_t i = 0; i < as.size(); ++i) {
            ReadContext at = c.At("alphas").At(i);
            if (!as[i].is_array() || as[i].size() != 2 || !as[i][0].is_number() || !as[i][1].is_number())
                at.Fail("expected [alpha, time]");
            alphas.push_back({as[i][0].get<float>(), as[i][1].get<float>()});
        }
        // With no alpha keys the gradient is opaque: one key of alpha 1 at time 0. Colours get no
        // such default, so an empty list goes to SetKeys as it is.
        if (alphas.empty()) alphas.push_back({1.0f, 0.0f});
        std::string error;
        // A refusal by SetKeys concerns the key lists together, so it is reported at the gradient
        // and not at a single key.
        if (!v.SetKeys(colors, alphas, &error)) c.Fail(error);
    }
    static void Write(const Gradient& v, Json& j) {
        j = Json::object();
        j["mode"] = v.mode == GradientMode::Blend ? "Blend" : "Fixed";
        j["colors"] = Json::array();
        // Colours go out as four numbers, alpha included, and not as "#RRGGBB" text.
        for (const auto& k : v.colorKeys()) j["colors"].push_back({{k.color.r, k.color.g, k.color.b, k.color.a}, k.time});
        j["alphas"] = Json::array();
        for (const auto& k : v.alphaKeys()) j["alphas"].push_back({k.alpha, k.time});
    }
};

}  // namespace burrow
