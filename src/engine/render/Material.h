// Material: how a surface is shaded (one of four built-in shaders), its main colour "_Color", an
// optional main texture, and named float / colour / vector / vector-array properties for effects.
//
// Batching: renderer->material() hands out a per-object copy (as the game expects of it). A copy
// whose only change is its "_Color" still draws in the same instanced batch as its source, since
// the colour travels per instance; any other change (shader, texture, another property) makes it a
// batch of its own.
//
// Authored in templates either inline, { "shader": "Lit", "color": "#RRGGBB" } (optional "name",
// "floats": {...}, "colors": {...}, "vectors": {...}), or as the asset path of such an object,
// "materials/Sand". Identical inline objects, and every use of one path, give the same shared
// material, so pooled copies of a template batch together.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

namespace burrow {

class Texture;

enum class ShaderKind {
    Lit,               // flat-shaded by the directional light and ambient
    Unlit,             // texture x colour, opaque
    UnlitTransparent,  // texture x colour, alpha blended, drawn back to front
    Sprite,            // like UnlitTransparent; fully transparent texels are dropped
};

template <>
struct EnumNames<ShaderKind> {
    static constexpr std::pair<const char*, ShaderKind> values[] = {
        {"Lit", ShaderKind::Lit},
        {"Unlit", ShaderKind::Unlit},
        {"UnlitTransparent", ShaderKind::UnlitTransparent},
        {"Sprite", ShaderKind::Sprite}};
};

class Material {
public:
    Material() = default;
    explicit Material(ShaderKind shader, Color color = Color(1, 1, 1, 1), std::string name = "");
    // A plain copy: same properties, not linked to `other` for batching (see CopyOf).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // A copy named "<source name> (Instance)" that keeps batching with its source while only its
    // colour differs.
    static std::shared_ptr<Material> CopyOf(const std::shared_ptr<Material>& source);
    // Shared white material of each shader, for renderers left without one.
    static const std::shared_ptr<Material>& Default(ShaderKind shader);

    std::string name;

    ShaderKind shader() const { return shader_; }
    void SetShader(ShaderKind s);
    // Alpha blended and sorted back to front.
    bool transparent() const {
        return shader_ == ShaderKind::UnlitTransparent || shader_ == ShaderKind::Sprite;
    }

    // "_Color", white unless set.
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    const Texture* mainTexture() const { return mainTexture_; }
    void SetMainTexture(const Texture* t);

    // Named properties. A missing float reads 0, a missing colour white ("_Color" is the main
    // colour), a missing vector zero, a missing array null.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, Vector4 value);
    Vector4 GetVector(std::string_view name) const;
    void SetVectorArray(std::string_view name, const std::vector<Vector4>& values);
    const std::vector<Vector4>* GetVectorArray(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // The material whose draw this one joins: its source while only the colour differs, else itself.
    const Material* batchKey() const;
    // Unique and increasing in creation order (a copy gets its own): a draw order that does not
    // hang on where the heap put a material.
    uint64_t id() const { return id_; }

    // Builds a material from its authored object; throws AssetError naming the field.
    static std::shared_ptr<Material> FromJson(const Json& j, const ReadContext& c);
    Json ToJson() const;

private:
    enum class Kind { Float, Color, Vector, Array };
    struct Property {
        std::string name;
        Kind kind;
        Vector4 value{0, 0, 0, 0};
        std::vector<Vector4> array;
    };
    Property* Find(std::string_view name, Kind kind);
    const Property* Find(std::string_view name, Kind kind) const;
    Property& Slot(std::string_view name, Kind kind);
    void Touched() { ++version_; }

    ShaderKind shader_ = ShaderKind::Lit;
    Color color_{1, 1, 1, 1};
    const Texture* mainTexture_ = nullptr;
    std::vector<Property> properties_;
    // Changes other than the main colour, for batchKey.
    uint32_t version_ = 0;
    std::shared_ptr<const Material> source_;
    uint32_t sourceVersion_ = 0;
    uint32_t versionAtCopy_ = 0;
    uint64_t id_ = NextId();
    static uint64_t NextId();
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const Json& j, std::shared_ptr<Material>& v, const ReadContext& c);
    static void Write(const std::shared_ptr<Material>& v, Json& j);
};

}  // namespace burrow
