/*
 * Turns node JSON into live objects in two stages. Expand flattens nested templates, patches and
 * overrides into one plain tree whose parts carry "$file" and "$path" marks, and Builder then
 * creates objects from that tree, collecting references and resolving them once every object
 * exists. The free function Build joins the stages inside a World batch, so nothing wakes before
 * references and placement are settled, and the instantiate and read functions all go through it.
 * Template::Load keeps expanded trees in a cache that lasts until ClearCache.
 */
#include "engine/core/Template.h"

#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/core/World.h"

namespace burrow {

namespace {

// The map owns each Template through a unique_ptr, so pointers given out by Load stay valid as
// entries are added, up to the next ClearCache.
std::map<std::string, std::unique_ptr<Template>>& cache() {
    static std::map<std::string, std::unique_ptr<Template>> c;
    return c;
}

const char* const kNodeKeys[] = {"name", "tag", "layer", "active", "transform", "components", "children",
                                 "template", "overrides"};

void CheckNodeKeys(const Json& node, const std::string& file, const std::string& ptr) {
    if (!node.is_object()) throw AssetError(file, ptr, "expected an object");
    for (auto it = node.begin(); it != node.end(); ++it) {
        // Keys starting with '$' pass, being notes or marks written by the expansion. An empty key
        // reads as a null character here and is reported as unknown.
        bool known = it.key()[0] == '$';
        for (const char* k : kNodeKeys) known |= it.key() == k;
        if (!known) throw AssetError(file, ptr + "/" + it.key(), "unknown key \"" + it.key() + "\"");
    }
}

void Annotate(Json& j, const std::string& file, const std::string& ptr) {
    j["$file"] = file;
    j["$path"] = ptr;
}

// A key a patch sets keeps where it was written, so an error in it names the patching file and
// an error in the keys it left alone still names the nested template's own file.
void MarkOverride(Json& target, const std::string& key, const std::string& file, const std::string& ptr) {
    if (key.empty() || key[0] == '$') return;
    // For example, a patch at "/objects/2" that sets "tag" leaves "$over": {"tag": [file,
    // "/objects/2/tag"]} on the target, while the target's own "$file" and "$path" stay unchanged.
    target["$over"][key] = Json::array({file, ptr + "/" + key});
}

Json Expand(const Json& node, const std::string& file, const std::string& ptr, std::vector<std::string>& stack,
            int depth);

// Appends to the children already in out, so children listed by a patch come after the template's
// own and replace none of them. Callers pass the depth of the children, one more than that of the
// node.
void ExpandChildrenInto(Json& out, const Json& children, const std::string& file, const std::string& ptr,
                        std::vector<std::string>& stack, int depth) {
    if (!children.is_array()) throw AssetError(file, ptr, "expected an array of nodes");
    if (depth > Template::kMaxDepth)
        throw AssetError(file, ptr, "objects nested deeper than " + std::to_string(Template::kMaxDepth) + " levels");
    if (!out.contains("children")) out["children"] = Json::array();
    for (size_t i = 0; i < children.size(); ++i)
        out["children"].push_back(Expand(children[i], file, ptr + "/" + std::to_string(i), stack, depth));
}

// `deepest` is left at the last node the path reached, to say whose children lack the next name.
Json* FindDescendant(Json& node, const std::string& path, int& levels, Json*& deepest) {
    // For "Arm/Hand" the walk takes "Arm", then "Hand", and leaves levels at 2. If Arm has no such
    // child, the result is null and deepest points at Arm. An empty path gives the starting node
    // with levels 0.
    Json* cur = &node;
    levels = 0;
    size_t start = 0;
    while (start < path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Json* next = nullptr;
        if (cur->contains("children"))
            for (Json& c : (*cur)["children"])
                if (c.is_object() && c.contains("name") && c["name"] == part) {
                    // Among siblings of the same name the first one wins.
                    next = &c;
                    break;
                }
        deepest = cur;
        if (!next) return nullptr;
        cur = next;
        ++levels;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

// Applies the keys of `patch` (from `file` at `ptr`) over an expanded node.
void ApplyPatch(Json& base, const Json& patch, const std::string& file, const std::string& ptr,
                std::vector<std::string>& stack, int depth) {
    CheckNodeKeys(patch, file, ptr);
    for (const char* k : {"name", "tag", "layer", "active"})
        if (patch.contains(k)) {
            base[k] = patch[k];
            MarkOverride(base, k, file, ptr);
        }
    if (patch.contains("transform")) {
        const Json& t = patch["transform"];
        if (!t.is_object()) throw AssetError(file, ptr + "/transform", "expected an object");
        // Merged key by key: a patch giving only "position" keeps the template's rotation and
        // scale.
        for (auto it = t.begin(); it != t.end(); ++it) {
            if (it.key().empty() || it.key()[0] == '$') continue;  // notes, and never our own marks
            base["transform"][it.key()] = it.value();
            MarkOverride(base["transform"], it.key(), file, ptr + "/transform");
        }
    }
    if (patch.contains("components")) {
        const Json& comps = patch["components"];
        if (!comps.is_array()) throw AssetError(file, ptr + "/components", "expected an array of components");
        if (!base.contains("components")) base["components"] = Json::array();
        for (size_t i = 0; i < comps.size(); ++i) {
            const Json& c = comps[i];
            std::string cptr = ptr + "/components/" + std::to_string(i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw AssetError(file, cptr, "a component needs a \"type\"");
            Json* target = nullptr;
            // Components are matched by type, and the first match takes the patch. Since this
            // searches the list as it grows, a type listed twice in one patch is added once and
            // then merged into, so a patch cannot give a node a second component of the same type.
            // Each field is replaced whole, lists included.
            for (Json& bc : base["components"])
                if (bc["type"] == c["type"]) {
                    target = &bc;
                    break;
                }
            if (target) {
                for (auto it = c.begin(); it != c.end(); ++it) {
                    if (it.key().empty() || it.key()[0] == '$') continue;
                    (*target)[it.key()] = it.value();
                    if (it.key() != "type") MarkOverride(*target, it.key(), file, cptr);
                }
            } else {
                base["components"].push_back(c);
                target = &base["components"].back();
                // A component new to the node belongs entirely to the patching file, so it gets
                // full marks rather than a "$over" entry for each key.
                Annotate(*target, file, cptr);
            }
        }
    }
    if (patch.contains("children"))
        ExpandChildrenInto(base, patch["children"], file, ptr + "/children", stack, depth + 1);
    // Comes after the children are added, so an override path can also name a child this same
    // patch brought in.
    if (patch.contains("overrides")) {
        const Json& o = patch["overrides"];
        if (!o.is_object()) throw AssetError(file, ptr + "/overrides", "expected an object of paths");
        for (auto it = o.begin(); it != o.end(); ++it) {
            std::string optr = ptr + "/overrides/" + it.key();
            int levels = 0;
            Json* deepest = &base;
            Json* target = FindDescendant(base, it.key(), levels, deepest);
            if (!target)
                throw AssetError(file, optr,
                                 "no descendant \"" + it.key() + "\" to override (under " +
                                     deepest->value("$file", std::string("?")) + " " +
                                     deepest->value("$path", std::string()) + ")");
            // ApplyPatch never expands a "template" key, so without this check it would be dropped
            // silently. A value that is not an object passes here and is rejected by the key check
            // inside ApplyPatch.
            if (it.value().contains("template"))
                throw AssetError(file, optr + "/template", "an override cannot nest a template");
            // The target lies levels below base, so the depth limit goes on counting from there.
            // The recursion lets an override carry children and overrides of its own.
            ApplyPatch(*target, it.value(), file, optr, stack, depth + levels);
        }
    }
}

// A node that names a template becomes that template's expanded tree with the node applied over it
// as a patch; otherwise it is copied key by key and marked. The stack holds the templates now
// being expanded, outermost first, and serves both the cycle check and the nesting limit.
Json Expand(const Json& node, const std::string& file, const std::string& ptr, std::vector<std::string>& stack,
            int depth) {
    CheckNodeKeys(node, file, ptr);
    if (node.contains("template")) {
        if (!node["template"].is_string()) throw AssetError(file, ptr + "/template", "expected a template path");
        std::string path = node["template"];
        // If A nests B and B nests A, the stack holds A and B when A turns up again, and the
        // message reads "A -> B -> A". Using one template twice side by side is no cycle, since
        // its path is popped in between.
        for (const auto& s : stack)
            if (s == path) {
                std::string chain;
                for (const auto& p : stack) chain += p + " -> ";
                throw AssetError(file, ptr + "/template", "cycle of nested templates: " + chain + path);
            }
        if (!Assets::Exists(path)) throw AssetError(file, ptr + "/template", "no template \"" + path + "\"");
        if (stack.size() >= Template::kMaxNesting)
            throw AssetError(file, ptr + "/template",
                             "templates nested more than " + std::to_string(Template::kMaxNesting) + " deep");
        stack.push_back(path);
        // The template's root takes the place of this node, so depth is passed on unchanged.
        Json base = Expand(Assets::LoadJson(path), Assets::FileOf(path), "", stack, depth);
        // Popped before the patch is applied: children added by the patch belong to the outer file
        // and may use this same template again. If the expansion throws, the pop is skipped, but
        // the stack is a local of the outermost call and goes with it.
        stack.pop_back();
        ApplyPatch(base, node, file, ptr, stack, depth);
        return base;
    }
    Json out = Json::object();
    for (const char* k : {"name", "tag", "layer", "active"})
        if (node.contains(k)) out[k] = node[k];
    // Transform and components are written even when the node has neither, because Builder indexes
    // both on a const node, where the key has to exist.
    out["transform"] = node.contains("transform") ? node["transform"] : Json::object();
    if (!out["transform"].is_object()) throw AssetError(file, ptr + "/transform", "expected an object");
    Annotate(out["transform"], file, ptr + "/transform");
    out["components"] = Json::array();
    if (node.contains("components")) {
        const Json& comps = node["components"];
        if (!comps.is_array()) throw AssetError(file, ptr + "/components", "expected an array of components");
        for (size_t i = 0; i < comps.size(); ++i) {
            std::string cptr = ptr + "/components/" + std::to_string(i);
            if (!comps[i].is_object() || !comps[i].contains("type") || !comps[i]["type"].is_string())
                throw AssetError(file, cptr, "a component needs a \"type\"");
            Json c = comps[i];
            Annotate(c, file, cptr);
            out["components"].push_back(c);
        }
    }
    Annotate(out, file, ptr);
    if (node.contains("children")) ExpandChildrenInto(out, node["children"], file, ptr + "/children", stack, depth + 1);
    return out;
}

// An annotation the expansion wrote into a node ("$file", "$path"), read in place. Objects keep
// their keys sorted and '$' sorts before letters, so annotations lead: no search of the object.
const std::string& Annotation(const Json& node, std::string_view key, const std::string& fallback) {
    // The result refers either into node or to fallback, so both must outlive it. This is why
    // callers pass a static empty string.
    if (!node.is_object()) return fallback;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& k = it.key();
        if (!k.empty() && k[0] > '$') break;
        if (k == key) return it->is_string() ? it->get_ref<const std::string&>() : fallback;
    }
    return fallback;
}

// Builds one tree and is then done with: root, refs and fileOf all belong to that tree. The tree
// must outlive the Builder, since fileOf points at strings inside it.
struct Builder {
    World* world;
    std::vector<PendingRef> refs;
    GameObject* root = nullptr;
    // The file each object's node came from; the strings live in the tree being built.
    std::unordered_map<const GameObject*, const std::string*> fileOf;

    GameObject* Build(const Json& node, Transform* parent) {
        static const std::string kNone;
        const std::string& file = Annotation(node, "$file", kNone);
        const std::string& ptr = Annotation(node, "$path", kNone);
        // Spelled out only for an error.
        auto ctx = [&] { return ReadContext(file, ptr, nullptr, &refs); };
        auto name = node.find("name");
        if (name != node.end() && !name->is_string()) ctx().Key(node, "name").Fail("expected a string");
        GameObject* go = world->CreateObject(
            name != node.end() ? name->get_ref<const std::string&>() : std::string("GameObject"), parent);
        // Parents are made before children, so the first object is the root. It is recorded before
        // the remaining keys are read, so that a failure in any of them still lets the caller
        // destroy the partial tree.
        if (!root) root = go;
        fileOf[go] = &file;
        if (auto tag = node.find("tag"); tag != node.end()) {
            if (!tag->is_string()) ctx().Key(node, "tag").Fail("expected a string");
            if (!Project::HasTag(*tag))
                ctx().Key(node, "tag").Fail("unknown tag \"" + tag->get<std::string>() + "\"");
            go->tag = *tag;
        }
        if (auto layer = node.find("layer"); layer != node.end()) {
            const Json& l = *layer;
            if (l.is_string()) {
                int i = Project::LayerIndex(l);
                if (i < 0) ctx().Key(node, "layer").Fail("unknown layer \"" + l.get<std::string>() + "\"");
                go->layer = i;
            } else if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < Project::kLayerCount) {
                go->layer = l;
            } else {
                ctx().Key(node, "layer").Fail("expected a layer name or a number 0..31");
            }
        }
        ReadTransform(node["transform"], go->transform());
        if (auto active = node.find("active"); active != node.end()) {
            if (!active->is_boolean()) ctx().Key(node, "active").Fail("expected true or false");
            go->SetActive(active->get<bool>());
        }
        for (const Json& c : node["components"]) {
            const std::string& type = c["type"].get_ref<const std::string&>();
            // A component may come from another file than its node, for instance when a patch
            // added it, so its own marks come first and the node's are the fallback. References
            // met while reading are gathered in refs for Resolve.
            Reflector r = Reflector::Reader(
                c, ReadContext::Over(Annotation(c, "$file", file), Annotation(c, "$path", ptr), go, &refs));
            const ReadContext& cctx = r.context();
            const TypeInfo* info = TypeRegistry::Find(type);
            if (!info || !info->create) cctx.At("type").Fail("unknown component \"" + type + "\"");
            Component* comp = go->AddComponent(info);
            if (auto enabled = c.find("enabled"); enabled != c.end()) {
                if (!enabled->is_boolean()) cctx.Key(c, "enabled").Fail("expected true or false");
                comp->SetEnabled(enabled->get<bool>());
            }
            try {
                comp->Reflect(r);
            } catch (const AssetError&) {
                // Already names its file and path, so it must not be wrapped again by the handler
                // below.
                throw;
            } catch (const std::exception& e) {
                // A component's own reading (a nested asset, a list it sizes) failed without
                // knowing the file; name it here.
                cctx.Fail(std::string("unreadable ") + type + ": " + e.what());
            }
            // These two keys are read here and not by the component's Reflect, so they are listed
            // to keep them from counting as unused.
            r.CheckAllUsed({"type", "enabled"});
        }
        if (auto children = node.find("children"); children != node.end())
            for (const Json& child : *children) Build(child, go->transform());
        return go;
    }

    void ReadTransform(const Json& t, Transform* tr) {
        static const std::string kNone;
        const ReadContext ctx =
            ReadContext::Over(Annotation(t, "$file", kNone), Annotation(t, "$path", kNone));
        for (auto it = t.begin(); it != t.end(); ++it) {
            const std::string& k = it.key();
            // Marks such as "$file" and "$over" sit among the fields and would otherwise fail as
            // unknown.
            if (k[0] == '$') continue;
            if (k == "position") {
                Vector3 p;
                FieldCodec<Vector3>::Read(it.value(), p, ctx.Key(t, k));
                CheckRange(p, Range::World(), ctx.Key(t, k));
                tr->SetLocalPosition(p);
            } else if (k == "rotation") {
                Quaternion q;
                FieldCodec<Quaternion>::Read(it.value(), q, ctx.Key(t, k));
                tr->SetLocalRotation(q);
            } else if (k == "scale") {
                Vector3 s;
                FieldCodec<Vector3>::Read(it.value(), s, ctx.Key(t, k));
                CheckRange(s, Range::Scale(), ctx.Key(t, k));
                tr->SetLocalScale(s);
            } else {
                ctx.Key(t, k).Fail("unknown field \"" + k + "\"");
            }
        }
    }

    // Which object of which file lacks the next name of a dangling path: the fault may lie in a
    // nested template that lost a child, not in the reference.
    std::string WhereItStops(Transform* from, const std::string& path) const {
        Transform* cur = from;
        size_t start = 0;
        // Repeats the lookup one name at a time. For "../Arm/Hand" it goes to the parent, then to
        // Arm, and if Hand is missing reports that "Arm" has no child "Hand", with the file Arm
        // came from. Empty parts and "." stay on the same object.
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            Transform* next = part.empty() || part == "." ? cur : part == ".." ? cur->parent() : cur->Find(part);
            if (!next) {
                auto f = fileOf.find(cur->gameObject());
                return ": \"" + cur->gameObject()->name + "\" has no " +
                       (part == ".." ? "parent" : "child \"" + part + "\"") +
                       (f != fileOf.end() && !f->second->empty() ? " (made by " + *f->second + ")" : "");
            }
            cur = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return "";
    }

    void Resolve() {
        // Runs after the whole tree is built, so a reference may point at an object created later
        // than the one holding it.
        for (PendingRef& r : refs) {
            Transform* from = r.self->transform();
            std::string path = r.path;
            // A leading slash starts from the root of the tree being built, not from the object
            // holding the reference or from any outer parent: "/Arm/Hand" looks for "Arm/Hand"
            // below that root.
            if (!path.empty() && path[0] == '/') {
                from = root->transform();
                path = path.substr(1);
            }
            Transform* t = from->Find(path);
            if (!t) throw AssetError(r.file, r.jsonPath, "dangling reference \"" + r.path + "\"" + WhereItStops(from, path));
            // The object was found, but assign refused it for lacking what the field wants.
            if (!r.assign(t->gameObject()))
                throw AssetError(r.file, r.jsonPath, "\"" + r.path + "\" has no " + r.wants);
        }
    }
};

}  // namespace

Json ExpandNode(const Json& node, const std::string& file, const std::string& jsonPath) {
    std::vector<std::string> stack;
    return Expand(node, file, jsonPath, stack, 0);
}

const Template* Template::Load(const std::string& assetPath) {
    auto& c = cache();
    if (auto it = c.find(assetPath); it != c.end()) return it->second.get();
    // Starts with the template's own path, so a template that nests itself, directly or through
    // others, is caught as a cycle.
    std::vector<std::string> stack{assetPath};
    auto t = std::make_unique<Template>();
    t->path = assetPath;
    // Throws before the cache is touched, so a template that fails to expand leaves no entry
    // behind and is tried afresh on the next Load.
    t->tree = Expand(Assets::LoadJson(assetPath), Assets::FileOf(assetPath), "", stack, 0);
    // Without a name of its own, a template takes the last part of its path, extension included:
    // "ui/Panel.json" gives "Panel.json". A path with no slash is used whole, because npos + 1
    // wraps to 0.
    t->name_ = t->tree.contains("name") && t->tree["name"].is_string() ? t->tree["name"].get<std::string>()
                                                                        : assetPath.substr(assetPath.rfind('/') + 1);
    const Template* raw = t.get();
    c[assetPath] = std::move(t);
    return raw;
}

std::vector<const Template*> Template::LoadAll(const std::string& folder) {
    std::vector<const Template*> out;
    // Goes through Load, so cached templates are not expanded again, and one that fails ends the
    // whole call with its exception.
    for (const std::string& p : Assets::List("resources/" + folder)) out.push_back(Load(p));
    return out;
}

namespace {
uint64_t cacheGeneration = 0;
}

// Frees every Template, so pointers from earlier Load calls dangle afterwards. The generation goes
// up with each clear, so code that keeps such a pointer can compare numbers and load again.
void Template::ClearCache() {
    cache().clear();
    ++cacheGeneration;
}

uint64_t Template::CacheGeneration() { return cacheGeneration; }

namespace {
// A null world means the current one. A null position or rotation leaves what the node's own
// transform gave. With wake false the tree is built, resolved and destroyed again, and the result
// is null.
GameObject* Build(const Json& node, const std::string& file, Transform* parent, World* world, const Vector3* position,
                  const Quaternion* rotation, bool wake = true) {
    if (!world) world = World::current();
    Json expanded;
    const Json* tree = &node;
    // A "$file" mark on the root shows that the tree is already expanded, as cached templates and
    // the nodes prepared by SceneManager are. Other nodes are expanded here into a local declared
    // outside this block, since Builder keeps pointers into the tree.
    if (!node.contains("$file")) {
        std::vector<std::string> stack;
        expanded = Expand(node, file, "", stack, 0);
        tree = &expanded;
    }
    Builder b{world, {}, nullptr, {}};
    world->BeginBatch();
    try {
        b.Build(*tree, parent);
        b.Resolve();
        // Placed before Awake, so components see their real position from the start.
        if (position) b.root->transform()->SetPosition(*position);
        if (rotation) b.root->transform()->SetRotation(*rotation);
    } catch (...) {
        // Each BeginBatch needs its EndBatch on every way out; null closes it with no root to
        // wake. The root is itself null when the failure came before the first object was made.
        world->EndBatch(nullptr);
        if (b.root) world->DestroyImmediate(b.root);
        throw;
    }
    if (!wake) {
        // Never awoken, so freeing runs no component code.
        world->EndBatch(nullptr);
        world->DestroyImmediate(b.root);
        return nullptr;
    }
    world->EndBatch(b.root);
    return b.root;
}
}  // namespace

GameObject* InstantiateNode(const Json& node, const std::string& file, Transform* parent, World* world) {
    return Build(node, file, parent, world, nullptr, nullptr);
}

// Takes the same path as a real load up to the point of waking, so a faulty field or dangling
// reference throws the same error here.
void ReadNode(const Json& node, const std::string& file, World* world) {
    Build(node, file, nullptr, world, nullptr, nullptr, false);
}

void ReadTemplate(const Template* t, World* world) { Build(t->tree, t->path, nullptr, world, nullptr, nullptr, false); }

GameObject* Instantiate(const Template* t, Transform* parent, World* world) {
    return Build(t->tree, t->path, parent, world, nullptr, nullptr);
}

// Takes no world, so the object goes into the current one. Position and rotation replace those of
// the template's root, while its scale is kept.
GameObject* Instantiate(const Template* t, Vector3 position, Quaternion rotation, Transform* parent) {
    return Build(t->tree, t->path, parent, nullptr, &position, &rotation);
}

}  // namespace burrow
