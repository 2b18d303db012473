// Field reflection: each component class names its authored fields once,
//
//     void Reflect(Reflector& r) override { Base::Reflect(r); r("count", count); r("label", label); }
//
// and the template loader reads them from JSON through it. FieldCodec<T> says how one C++ type is
// read from and written to JSON; specialise it for new field types. References to other objects
// are relative paths from the component's object ("Body/Arm", "../Exit", "." for itself, a leading
// "/" for the template's root) resolved once the whole template is built.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/AssetError.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace burrow {

// Optional names of an enum's values, so authored JSON can say "Easy" instead of 1:
//   template <> struct EnumNames<DifficultyState> { static constexpr std::pair<const char*, DifficultyState> values[] = {...}; };
template <class E>
struct EnumNames;

struct PendingRef {
    GameObject* self;
    std::string path;
    std::string file;
    std::string jsonPath;
    std::function<bool(GameObject* target)> assign;  // false: target lacks what the field needs
    std::string wants;                              // what the field needs, for the error
};

struct ReadContext {
    std::string file;
    std::string jsonPath;
    GameObject* self = nullptr;
    std::vector<PendingRef>* refs = nullptr;

    ReadContext At(const std::string& key) const {
        ReadContext c = *this;
        c.jsonPath += "/" + key;
        return c;
    }
    ReadContext At(size_t index) const { return At(std::to_string(index)); }
    [[noreturn]] void Fail(const std::string& problem) const { throw AssetError(file, jsonPath, problem); }
};

template <class T, class Enable = void>
struct FieldCodec;

class Reflector {
public:
    enum class Mode { Read, Write };

    // Reads fields from `source`; keys that no field claims are reported by CheckAllUsed.
    static Reflector Reader(const Json& source, const ReadContext& ctx) {
        Reflector r;
        r.mode = Mode::Read;
        r.source_ = &source;
        r.ctx_ = ctx;
        return r;
    }
    static Reflector Writer(Json& target) {
        Reflector r;
        r.mode = Mode::Write;
        r.target_ = &target;
        return r;
    }

    template <class T>
    void operator()(const char* name, T& field) {
        if (mode == Mode::Read) {
            auto it = source_->find(name);
            if (it == source_->end()) return;
            used_.insert(name);
            FieldCodec<T>::Read(*it, field, ctx_.At(name));
        } else {
            FieldCodec<T>::Write(field, (*target_)[name]);
        }
    }

    // Throws for a key of `source` that no field took, skipping the listed structural keys.
    void CheckAllUsed(std::initializer_list<const char*> structural) const {
        for (auto it = source_->begin(); it != source_->end(); ++it) {
            const std::string& k = it.key();
            if (used_.count(k) || (!k.empty() && k[0] == '$')) continue;
            bool skip = false;
            for (const char* s : structural) skip |= k == s;
            if (!skip) ctx_.At(k).Fail("unknown field \"" + k + "\"");
        }
    }

    Mode mode = Mode::Read;

private:
    const Json* source_ = nullptr;
    Json* target_ = nullptr;
    ReadContext ctx_;
    std::set<std::string> used_;
};

// ---- codecs of the basic types ----

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, const ReadContext& c) {
        if (!j.is_boolean()) c.Fail("expected true or false");
        v = j.get<bool>();
    }
    static void Write(const bool& v, Json& j) { j = v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, const ReadContext& c) {
        if (!j.is_number_integer()) c.Fail("expected an integer");
        v = j.get<T>();
    }
    static void Write(const T& v, Json& j) { j = v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, const ReadContext& c) {
        if (!j.is_number()) c.Fail("expected a number");
        v = j.get<T>();
    }
    static void Write(const T& v, Json& j) { j = v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, const ReadContext& c) {
        if (!j.is_string()) c.Fail("expected a string");
        v = j.get<std::string>();
    }
    static void Write(const std::string& v, Json& j) { j = v; }
};

template <class E>
concept NamedEnum = requires { EnumNames<E>::values; };

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, const ReadContext& c) {
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<int>());
            return;
        }
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                for (const auto& [name, value] : EnumNames<E>::values)
                    if (j.get<std::string>() == name) {
                        v = value;
                        return;
                    }
                c.Fail("unknown value \"" + j.get<std::string>() + "\"");
            }
        }
        c.Fail("expected an enumeration value");
    }
    static void Write(const E& v, Json& j) {
        if constexpr (NamedEnum<E>) {
            for (const auto& [name, value] : EnumNames<E>::values)
                if (value == v) {
                    j = name;
                    return;
                }
        }
        j = static_cast<int>(v);
    }
};

// Vectors are arrays of numbers; colours also "#RRGGBB" or "#RRGGBBAA".
template <int N>
inline void ReadFloats(const Json& j, float* out, const ReadContext& c, int minCount) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N)
        c.Fail("expected an array of " + std::to_string(minCount == N ? N : minCount) +
               (minCount == N ? "" : " to " + std::to_string(N)) + " numbers");
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) c.At(i).Fail("expected a number");
        out[i] = j[i].get<float>();
    }
}

template <>
struct FieldCodec<Vector2> {
    static void Read(const Json& j, Vector2& v, const ReadContext& c) { ReadFloats<2>(j, &v.x, c, 2); }
    static void Write(const Vector2& v, Json& j) { j = Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(const Json& j, Vector3& v, const ReadContext& c) { ReadFloats<3>(j, &v.x, c, 3); }
    static void Write(const Vector3& v, Json& j) { j = Json::array({v.x, v.y, v.z}); }
};
// Vector4 doubles as Color: [r, g, b] or [r, g, b, a] in 0..1, or a hex string.
template <>
struct FieldCodec<Vector4> {
    static void Read(const Json& j, Vector4& v, const ReadContext& c) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            unsigned r = 0, g = 0, b = 0, a = 255;
            bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                      s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!ok) c.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            r = std::stoul(s.substr(1, 2), nullptr, 16);
            g = std::stoul(s.substr(3, 2), nullptr, 16);
            b = std::stoul(s.substr(5, 2), nullptr, 16);
            if (s.size() == 9) a = std::stoul(s.substr(7, 2), nullptr, 16);
            v = Vector4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
            return;
        }
        v.w = 1.0f;
        ReadFloats<4>(j, &v.x, c, 3);
    }
    static void Write(const Vector4& v, Json& j) { j = Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are authored as Euler degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& v, const ReadContext& c) {
        Vector3 e;
        ReadFloats<3>(j, &e.x, c, 3);
        v = Euler(e);
    }
    static void Write(const Quaternion& v, Json& j) {
        Vector3 e = glm::degrees(glm::eulerAngles(v));
        j = Json::array({e.x, e.y, e.z});
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, const ReadContext& c) {
        if (!j.is_array()) c.Fail("expected an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], v[i], c.At(i));
    }
    static void Write(const std::vector<T>& v, Json& j) {
        j = Json::array();
        for (const T& e : v) {
            Json item;
            FieldCodec<T>::Write(e, item);
            j.push_back(item);
        }
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static void Read(const Json& j, std::array<T, N>& v, const ReadContext& c) {
        if (!j.is_array() || j.size() > N) c.Fail("expected an array of at most " + std::to_string(N) + " entries");
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], v[i], c.At(i));
    }
    static void Write(const std::array<T, N>& v, Json& j) {
        j = Json::array();
        for (const T& e : v) {
            Json item;
            FieldCodec<T>::Write(e, item);
            j.push_back(item);
        }
    }
};

// Plain authored records (a struct with its own Reflect member) are JSON objects.
template <class T>
concept ReflectedRecord = !std::is_pointer_v<T> && !std::is_base_of_v<Component, T> &&
                          requires(T t, Reflector& r) { t.Reflect(r); };

template <class T>
struct FieldCodec<T, std::enable_if_t<ReflectedRecord<T>>> {
    static void Read(const Json& j, T& v, const ReadContext& c) {
        if (!j.is_object()) c.Fail("expected an object");
        Reflector r = Reflector::Reader(j, c);
        v.Reflect(r);
        r.CheckAllUsed({});
    }
    static void Write(const T& v, Json& j) {
        j = Json::object();
        Reflector r = Reflector::Writer(j);
        const_cast<T&>(v).Reflect(r);
    }
};

// References to objects inside the same template (or scene).
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject> ||
                                       std::is_same_v<T, Transform>>> {
    static void Read(const Json& j, T*& v, const ReadContext& c) {
        v = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) c.Fail("expected a path to an object, or null");
        if (!c.refs) c.Fail("object references are not allowed here");
        T** slot = &v;
        PendingRef ref{c.self, j.get<std::string>(), c.file, c.jsonPath, nullptr, ""};
        if constexpr (std::is_same_v<T, GameObject>) {
            ref.assign = [slot](GameObject* t) { return (*slot = t) != nullptr; };
            ref.wants = "an object";
        } else if constexpr (std::is_same_v<T, Transform>) {
            ref.assign = [slot](GameObject* t) { return (*slot = t->transform()) != nullptr; };
            ref.wants = "an object";
        } else {
            ref.assign = [slot](GameObject* t) { return (*slot = t->GetComponent<T>()) != nullptr; };
            ref.wants = "a component of the field's type";
        }
        c.refs->push_back(std::move(ref));
    }
    static void Write(T* const& v, Json& j) {
        if (v)
            j = "<object>";
        else
            j = nullptr;
    }
};

}  // namespace burrow
