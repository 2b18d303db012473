/*
 * Holds a shader kind, colour, texture and named properties, and decides which materials may be
 * drawn together. Setters other than the one for the main colour call Touched, and batchKey
 * compares versions to see whether a copy still matches the source it was made from. Materials
 * read from JSON go through a table kept for the whole run, so equal descriptions yield the same
 * shared object.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>
#include <map>

namespace burrow {

Material::Material(ShaderKind shader, Color color, std::string materialName)
    : name(std::move(materialName)), shader_(shader), color_(color) {}

// The version and the link to a source are not carried over; they start from their defaults, and
// CopyOf fills them in when the copy should batch with its original.
Material::Material(const Material& other)
    : name(other.name),
      shader_(other.shader_),
      color_(other.color_),
      mainTexture_(other.mainTexture_),
      properties_(other.properties_) {}

uint64_t Material::NextId() {
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough because the ids only have to differ; no other data is published
    // through the counter. Ids start at 1, so 0 is never handed out first.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Remembers the versions of both sides at this moment, so batchKey can later tell whether either
// has changed. The name is set directly and does not count as a change. A null source gives null.
std::shared_ptr<Material> Material::CopyOf(const std::shared_ptr<Material>& source) {
    if (!source) return nullptr;
    auto m = std::make_shared<Material>(*source);
    m->name = source->name + " (Instance)";
    m->source_ = source;
    m->sourceVersion_ = source->version_;
    m->versionAtCopy_ = m->version_;
    return m;
}

const std::shared_ptr<Material>& Material::Default(ShaderKind shader) {
    static const std::shared_ptr<Material> defaults[] = {
        std::make_shared<Material>(ShaderKind::Lit, Color(1, 1, 1, 1), "Default-Lit"),
        std::make_shared<Material>(ShaderKind::Unlit, Color(1, 1, 1, 1), "Default-Unlit"),
        std::make_shared<Material>(ShaderKind::UnlitTransparent, Color(1, 1, 1, 1),
                                   "Default-UnlitTransparent"),
        std::make_shared<Material>(ShaderKind::Sprite, Color(1, 1, 1, 1), "Default-Sprite")};
    // The enum value is the index, so the entries must stand in the order of ShaderKind, and a new
    // kind needs its own entry. The objects are shared: changing one changes it for all its users.
    return defaults[static_cast<int>(shader)];
}

void Material::SetShader(ShaderKind s) {
    // Setting the same value again must not count as a change, or a copy would stop batching with
    // its source for nothing.
    if (s == shader_) return;
    shader_ = s;
    Touched();
}

void Material::SetMainTexture(const Texture* t) {
    if (t == mainTexture_) return;
    mainTexture_ = t;
    Touched();
}

// Name and kind must both match, so a float and a vector of the same name are two separate
// properties.
Material::Property* Material::Find(std::string_view n, Kind kind) {
    for (Property& p : properties_)
        if (p.kind == kind && p.name == n) return &p;
    return nullptr;
}

const Material::Property* Material::Find(std::string_view n, Kind kind) const {
    for (const Property& p : properties_)
        if (p.kind == kind && p.name == n) return &p;
    return nullptr;
}

// Returns the property to write to, adding a zeroed one if needed, and counts as a change even if
// the value ends up the same. The reference is good only until another property is added, because
// the vector may move its elements.
Material::Property& Material::Slot(std::string_view n, Kind kind) {
    Touched();
    if (Property* p = Find(n, kind)) return *p;
    properties_.push_back(Property{std::string(n), kind, Vector4(0), {}});
    return properties_.back();
}

void Material::SetFloat(std::string_view n, float value) { Slot(n, Kind::Float).value.x = value; }

float Material::GetFloat(std::string_view n) const {
    const Property* p = Find(n, Kind::Float);
    return p ? p->value.x : 0.0f;
}

void Material::SetColor(std::string_view n, Color value) {
    // The main colour lives in color_, not in the property list, and setting it skips Touched. A
    // copy that differs from its source only in this colour therefore keeps the same batchKey.
    if (n == "_Color") {
        color_ = value;
        return;
    }
    Slot(n, Kind::Color).value = value;
}

Color Material::GetColor(std::string_view n) const {
    if (n == "_Color") return color_;
    const Property* p = Find(n, Kind::Color);
    return p ? p->value : Color(1, 1, 1, 1);
}

void Material::SetVector(std::string_view n, Vector4 value) { Slot(n, Kind::Vector).value = value; }

Vector4 Material::GetVector(std::string_view n) const {
    const Property* p = Find(n, Kind::Vector);
    return p ? p->value : Vector4(0);
}

void Material::SetVectorArray(std::string_view n, const std::vector<Vector4>& values) {
    Slot(n, Kind::Array).array = values;
}

// Null when the array was never set. The pointer leads into the property list, so adding another
// property can invalidate it.
const std::vector<Vector4>* Material::GetVectorArray(std::string_view n) const {
    const Property* p = Find(n, Kind::Array);
    return p ? &p->array : nullptr;
}

bool Material::HasProperty(std::string_view n) const {
    if (n == "_Color") return true;
    for (const Property& p : properties_)
        if (p.name == n) return true;
    return false;
}

// An unchanged copy answers with its source's key, and the recursion takes a copy of a copy back
// to the first material. If the source was at version 3 when copied and is now at 4, the copy
// still holds the old settings and so becomes its own key.
const Material* Material::batchKey() const {
    if (source_ && version_ == versionAtCopy_ && source_->version_ == sourceVersion_)
        return source_->batchKey();
    return this;
}

std::shared_ptr<Material> Material::FromJson(const Json& j, const ReadContext& c) {
    if (!j.is_object()) c.Fail("expected a material object");
    auto m = std::make_shared<Material>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        ReadContext at = c.At(key);
        // Keys starting with '$' are annotations, skipped here and also left out of the key that
        // Read builds for inline materials.
        if (key.empty() || key[0] == '$') continue;
        if (key == "name") {
            FieldCodec<std::string>::Read(v, m->name, at);
        } else if (key == "shader") {
            FieldCodec<ShaderKind>::Read(v, m->shader_, at);
        } else if (key == "color") {
            FieldCodec<Vector4>::Read(v, m->color_, at);
        } else if (key == "floats" || key == "colors" || key == "vectors") {
            if (!v.is_object()) at.Fail("expected an object of named values");
            for (auto p = v.begin(); p != v.end(); ++p) {
                ReadContext pc = at.At(p.key());
                if (key == "floats") {
                    float f = 0;
                    FieldCodec<float>::Read(p.value(), f, pc);
                    m->SetFloat(p.key(), f);
                } else {
                    Vector4 c4(0, 0, 0, 1);
                    FieldCodec<Vector4>::Read(p.value(), c4, pc);
                    if (key == "colors")
                        m->SetColor(p.key(), c4);
                    else
                        m->SetVector(p.key(), c4);
                }
            }
        } else {
            at.Fail("unknown material field \"" + key + "\" (name, shader, color, floats, colors, vectors)");
        }
    }
    // The setters above counted as changes; a material just loaded starts again at version 0.
    m->version_ = 0;
    return m;
}

// A group such as "floats" appears only when a property of that kind exists. Array properties and
// the main texture are not written, and FromJson has no field for them.
Json Material::ToJson() const {
    Json j = Json::object();
    if (!name.empty()) j["name"] = name;
    FieldCodec<ShaderKind>::Write(shader_, j["shader"]);
    FieldCodec<Vector4>::Write(color_, j["color"]);
    for (const Property& p : properties_) {
        const char* group = p.kind == Kind::Float ? "floats" : p.kind == Kind::Color ? "colors" : "vectors";
        if (p.kind == Kind::Array) continue;
        if (p.kind == Kind::Float)
            j[group][p.name] = p.value.x;
        else
            FieldCodec<Vector4>::Write(p.value, j[group][p.name]);
    }
    return j;
}

namespace {

// Authored materials by their canonical text (inline) or asset path, shared for the whole run.
std::map<std::string, std::shared_ptr<Material>>& internedMaterials() {
    // Allocated once and never deleted, so the table stays usable while other static objects are
    // destroyed at exit.
    static auto* m = new std::map<std::string, std::shared_ptr<Material>>();
    return *m;
}

// Works down through nested objects, while arrays are returned as they are.
Json WithoutAnnotations(const Json& j) {
    if (!j.is_object()) return j;
    Json out = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key().empty() || it.key()[0] != '$') out[it.key()] = WithoutAnnotations(it.value());
    return out;
}

}  // namespace

// Accepts null, an asset path or an inline object. Fields with the same path or the same inline
// content receive the same pointer, so a change made through one shows in all of them; CopyOf
// gives a separate material. The prefixes "asset:" and "inline:" keep the two sorts of key apart.
// A path already in the table is not loaded again during the run.
void FieldCodec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& v,
                                                 const ReadContext& c) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    std::string key;
    const Json* source = &j;
    ReadContext ctx = c;
    if (j.is_string()) {
        const std::string path = j.get<std::string>();
        key = "asset:" + path;
        if (auto it = internedMaterials().find(key); it != internedMaterials().end()) {
            v = it->second;
            return;
        }
        if (!Assets::Exists(path)) c.Fail("no material asset \"" + path + "\"");
        source = &Assets::LoadJson(path);
        ctx = ReadContext{Assets::FileOf(path), "", nullptr, nullptr};
    } else if (j.is_object()) {
        key = "inline:" + WithoutAnnotations(j).dump();
        if (auto it = internedMaterials().find(key); it != internedMaterials().end()) {
            v = it->second;
            return;
        }
    } else {
        c.Fail("expected a material object or a material asset path");
    }
    std::shared_ptr<Material> m = Material::FromJson(*source, ctx);
    if (m->name.empty() && j.is_string()) m->name = j.get<std::string>();
    // Stored only after FromJson has returned, so a read that throws leaves no half-filled entry
    // behind.
    internedMaterials()[key] = m;
    v = std::move(m);
}

// Writes the material's full content even if it was read from an asset path.
void FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, Json& j) {
    if (v)
        j = v->ToJson();
    else
        j = nullptr;
}

}  // namespace burrow
