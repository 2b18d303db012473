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
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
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

// Where a value is read from, for errors: a file and a JSON pointer. A context made by At or Key
// only points at its parent and keeps its own key, so reading a field builds no path; the path is
// spelled out when an error needs it or when the context is copied (a copy may outlive the parent).
class ReadContext {
public:
    GameObject* self = nullptr;
    std::vector<PendingRef>* refs = nullptr;

    ReadContext() = default;
    ReadContext(std::string file, std::string jsonPath, GameObject* self_ = nullptr,
                std::vector<PendingRef>* refs_ = nullptr)
        : self(self_), refs(refs_), file_(std::move(file)), path_(std::move(jsonPath)) {}
    // A context over strings that outlive it and its moves (the template tree being built):
    // nothing is copied. A copy still spells them out.
    static ReadContext Over(const std::string& file, const std::string& jsonPath, GameObject* self_ = nullptr,
                            std::vector<PendingRef>* refs_ = nullptr) {
        ReadContext c;
        c.self = self_;
        c.refs = refs_;
        c.fileView_ = &file;
        c.pathView_ = &jsonPath;
        return c;
    }
    ReadContext(const ReadContext& o) : self(o.self), refs(o.refs), file_(o.File()), path_(o.Path()) {}
    ReadContext& operator=(const ReadContext& o) {
        if (this != &o) *this = ReadContext(o);
        return *this;
    }
    ReadContext(ReadContext&& o) noexcept { *this = std::move(o); }
    ReadContext& operator=(ReadContext&& o) noexcept {
        if (this == &o) return *this;
        self = o.self;
        refs = o.refs;
        if (o.parent_) {  // spelled out: the parent may be gone once this one is moved on
            file_ = o.File();
            path_ = o.Path();
            fileView_ = pathView_ = nullptr;
        } else {
            file_ = std::move(o.file_);
            path_ = std::move(o.path_);
            fileView_ = o.fileView_;
            pathView_ = o.pathView_;
        }
        parent_ = nullptr;
        key_.clear();
        index_ = kNoIndex;
        return *this;
    }

    std::string File() const { return parent_ ? parent_->File() : fileView_ ? *fileView_ : file_; }
    std::string Path() const {
        if (!parent_) return pathView_ ? *pathView_ : path_;
        std::string p = parent_->Path();
        p += '/';
        p += index_ == kNoIndex ? key_ : std::to_string(index_);
        return p;
    }

    // The context of a key or an index inside this one. On a temporary the result is spelled out.
    ReadContext At(std::string_view key) const& { return Child(key, kNoIndex); }
    ReadContext At(size_t index) const& { return Child({}, index); }
    ReadContext At(std::string_view key) && {
        return ReadContext(File(), Path() + "/" + std::string(key), self, refs);
    }
    ReadContext At(size_t index) && { return std::move(*this).At(std::string_view(std::to_string(index))); }
    // The context of `key` of `object`: where a nesting template's patch wrote it, if one did.
    ReadContext Key(const Json& object, std::string_view key) const& {
        return KeyIn(OverridesOf(object), key);
    }
    ReadContext Key(const Json& object, std::string_view key) && {
        return std::move(*this).KeyIn(OverridesOf(object), key);
    }
    // The same, given the object's overrides (OverridesOf) found once.
    ReadContext KeyIn(const Json* overrides, std::string_view key) const& {
        if (const Json* at = OverrideIn(overrides, key))
            return ReadContext((*at)[0].get<std::string>(), (*at)[1].get<std::string>(), self, refs);
        return At(key);
    }
    ReadContext KeyIn(const Json* overrides, std::string_view key) && {
        if (const Json* at = OverrideIn(overrides, key))
            return ReadContext((*at)[0].get<std::string>(), (*at)[1].get<std::string>(), self, refs);
        return std::move(*this).At(key);
    }
    // Where a nesting template's patches wrote the keys of `object`, or null.
    static const Json* OverridesOf(const Json& object) {
        if (!object.is_object()) return nullptr;
        auto over = object.find("$over");
        return over != object.end() && over->is_object() ? &*over : nullptr;
    }
    [[noreturn]] void Fail(const std::string& problem) const { throw AssetError(File(), Path(), problem); }

private:
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);
    ReadContext(const ReadContext* parent, std::string_view key, size_t index)
        : self(parent->self),
          refs(parent->refs),
          parent_(parent),
          key_(key),
          index_(index) {}  // short keys: no allocation
    ReadContext Child(std::string_view key, size_t index) const { return ReadContext(this, key, index); }
    static const Json* OverrideIn(const Json* overrides, std::string_view key) {
        if (!overrides) return nullptr;
        auto at = overrides->find(key);
        if (at == overrides->end() || !at->is_array() || at->size() != 2 || !(*at)[0].is_string() ||
            !(*at)[1].is_string())
            return nullptr;
        return &*at;
    }

    std::string file_, path_;
    const std::string* fileView_ = nullptr;
    const std::string* pathView_ = nullptr;
    const ReadContext* parent_ = nullptr;
    std::string key_;
    size_t index_ = kNoIndex;
};

template <class T, class Enable = void>
struct FieldCodec;

// The closed range an authored number must lie in: a scalar itself, each coordinate of a vector,
// each entry of a list. Declared beside the field:  r("count", count, Range::AtLeast(0)).
struct Range {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();

    static constexpr Range AtLeast(double v) { return {v, std::numeric_limits<double>::infinity()}; }
    static constexpr Range Between(double a, double b) { return {a, b}; }
    // An index into a list of `size` entries.
    static constexpr Range IndexOf(size_t size) { return {0, static_cast<double>(size) - 1}; }
    // Counts and sizes.
    static constexpr Range NonNegative() { return AtLeast(0); }
    // A place or distance in the world, in metres: far beyond any course, near enough for float.
    static constexpr double kWorldExtent = 10000;
    static constexpr Range World() { return {-kWorldExtent, kWorldExtent}; }
    // A scale factor, mirrored or not.
    static constexpr Range Scale() { return {-1000, 1000}; }
};

// A list that must hold at least `min` entries, authored or not.
struct Entries {
    size_t min = 1;
};

namespace detail {
// A number as an author writes it: "-3", "0.25", "1e+06".
inline std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

inline std::string RangeText(const Range& r) {
    auto num = Num;
    if (std::isinf(r.max)) return "at least " + num(r.min);
    if (r.max < r.min) return "an index, but the list is empty";
    return "from " + num(r.min) + " to " + num(r.max);
}
}  // namespace detail

template <class T>
void CheckRange(const T& v, const Range& r, const ReadContext& c) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        const double d = static_cast<double>(v);
        if (!(d >= r.min && d <= r.max))
            c.Fail("out of range: " + detail::Num(d) + ", expected " + detail::RangeText(r));
    } else if constexpr (requires { v.length(); v[0]; }) {  // glm vectors
        for (int i = 0; i < static_cast<int>(v.length()); ++i) CheckRange(v[i], r, c.At(static_cast<size_t>(i)));
    } else {
        static_assert(requires { v.size(); v.begin(); }, "no range check for this field type");
        size_t i = 0;
        for (const auto& e : v) CheckRange(e, r, c.At(i++));
    }
}

class Reflector {
public:
    enum class Mode { Read, Write };

    // Reads fields from `source`; keys that no field claims are reported by CheckAllUsed.
    static Reflector Reader(const Json& source, ReadContext ctx) {
        Reflector r;
        r.mode = Mode::Read;
        r.source_ = &source;
        r.overrides_ = ReadContext::OverridesOf(source);
        r.ctx_ = std::move(ctx);
        return r;
    }
    static Reflector Writer(Json& target) {
        Reflector r;
        r.mode = Mode::Write;
        r.target_ = &target;
        return r;
    }

    // A field with a range: an authored value outside it is refused, naming the field.
    template <class T>
    void operator()(const char* name, T& field, const Range& range) {
        if (mode == Mode::Read) {
            auto it = source_->find(name);
            if (it == source_->end()) return;
            MarkUsed(name);
            ReadContext at = ctx_.KeyIn(overrides_, name);
            ReadField(*it, field, at);
            CheckRange(field, range, at);
        } else {
            FieldCodec<T>::Write(field, (*target_)[name]);
        }
    }

    // A list with a least length; a list left out counts as its default.
    template <class T>
    void operator()(const char* name, std::vector<T>& field, const Entries& need) {
        (*this)(name, field);
        if (mode == Mode::Read && field.size() < need.min)
            ctx_.KeyIn(overrides_, name)
                .Fail(std::string(source_->contains(name) ? "" : "missing: ") + "needs at least " +
                      std::to_string(need.min) + (need.min == 1 ? " entry" : " entries"));
    }

    template <class T>
    void operator()(const char* name, T& field) {
        if (mode == Mode::Read) {
            auto it = source_->find(name);
            if (it == source_->end()) return;
            MarkUsed(name);
            ReadField(*it, field, ctx_.KeyIn(overrides_, name));
        } else {
            FieldCodec<T>::Write(field, (*target_)[name]);
        }
    }

    // Throws for a key of `source` that no field took, skipping the listed structural keys.
    void CheckAllUsed(std::initializer_list<const char*> structural) const {
        for (auto it = source_->begin(); it != source_->end(); ++it) {
            const std::string& k = it.key();
            if (Used(k) || (!k.empty() && k[0] == '$')) continue;
            bool skip = false;
            for (const char* s : structural) skip |= k == s;
            if (!skip) ctx_.KeyIn(overrides_, k).Fail("unknown field \"" + k + "\"");
        }
    }

    Mode mode = Mode::Read;
    // Where the fields are read from.
    const ReadContext& context() const { return ctx_; }

private:
    // Whatever a codec or the JSON library throws becomes a refusal of this field.
    template <class T>
    static void ReadField(const Json& j, T& field, const ReadContext& at) {
        try {
            FieldCodec<T>::Read(j, field, at);
        } catch (const AssetError&) {
            throw;
        } catch (const std::exception& e) {
            at.Fail(e.what());
        }
    }

    // The names fields claimed: literals, so pointers do; a component has a few dozen at most.
    void MarkUsed(const char* name) {
        if (usedCount_ < used_.size())
            used_[usedCount_++] = name;
        else
            usedMore_.push_back(name);
    }
    bool Used(const std::string& key) const {
        for (size_t i = 0; i < usedCount_; ++i)
            if (key == used_[i]) return true;
        for (const char* n : usedMore_)
            if (key == n) return true;
        return false;
    }

    const Json* source_ = nullptr;
    const Json* overrides_ = nullptr;  // source_'s "$over", looked up once
    Json* target_ = nullptr;
    ReadContext ctx_;
    std::array<const char*, 48> used_{};
    size_t usedCount_ = 0;
    std::vector<const char*> usedMore_;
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
        // Unsigned JSON numbers beyond int64 are refused too, rather than wrapped.
        const bool fits = j.is_number_unsigned()
                              ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                              : j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                    (std::is_unsigned_v<T> ||
                                     j.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max()));
        if (!fits) c.Fail("integer out of range: " + j.dump());
        v = j.get<T>();
    }
    static void Write(const T& v, Json& j) { j = v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, const ReadContext& c) { v = ReadFinite<T>(j, c); }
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

// A number that the field's floating type holds, not an infinity.
template <class T>
T ReadFinite(const Json& j, const ReadContext& c) {
    if (!j.is_number()) c.Fail("expected a number");
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
        c.Fail("number out of range: " + j.dump());
    return static_cast<T>(d);
}

// No authored vector comes near this, in world metres or canvas pixels alike.
constexpr float kMaxAuthoredCoordinate = 1e6f;

// Vectors are arrays of numbers; colours also "#RRGGBB" or "#RRGGBBAA".
template <int N>
inline void ReadFloats(const Json& j, float* out, const ReadContext& c, int minCount) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N)
        c.Fail("expected an array of " + std::to_string(minCount == N ? N : minCount) +
               (minCount == N ? "" : " to " + std::to_string(N)) + " numbers");
    for (size_t i = 0; i < j.size(); ++i) {
        out[i] = ReadFinite<float>(j[i], c.At(i));
        if (std::fabs(out[i]) > kMaxAuthoredCoordinate) c.At(i).Fail("number out of range: " + j[i].dump());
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
        // "" would quietly find the object itself, which a cleared field never means.
        if (j.get<std::string>().empty()) c.Fail("an empty path: \".\" names the object itself, null no object");
        T** slot = &v;
        PendingRef ref{c.self, j.get<std::string>(), c.File(), c.Path(), nullptr, ""};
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
