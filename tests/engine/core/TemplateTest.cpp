/*
 * Writes small JSON projects to a temporary folder and checks what Template::Load, Instantiate,
 * ReadTemplate and the object pools make of them. Gadget carries a field of each kind the tests
 * need, and its Reflect ties those fields to JSON keys. Good input is checked through the
 * resulting objects, and bad input through the file, JSON path and problem held by the AssetError.
 * The fixture writes files first, then loads templates and creates instances in its World; each
 * Write drops the caches, so the next load reads the new text. The last tests follow instances
 * through pools, from taking to returning and reuse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Pool.h"
#include "engine/core/Ref.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

using namespace burrow;
namespace fs = std::filesystem;

namespace {

// A plain struct rather than a Component: it is read as an element of a list through its own
// Reflect, which lets the error cases check that paths and unknown keys are still reported
// correctly one level down.
struct Record {
    int count = 0;
    std::string label;
    void Reflect(Reflector& r) {
        r("count", count);
        r("label", label);
    }
};

enum class Kind { Small, Big };
}  // namespace

// Gives the JSON spelling of each Kind. The specialization has to stand before Gadget::Reflect,
// which reads a Kind field, because a template must be specialized before the first use that would
// instantiate it.
template <>
struct burrow::EnumNames<Kind> {
    static constexpr std::pair<const char*, Kind> values[] = {{"Small", Kind::Small}, {"Big", Kind::Big}};
};

namespace {
struct Gadget : Component {
    int count = 1;
    float speed = 0.5f;
    bool on = false;
    std::string text;
    Vector3 offset{0, 0, 0};
    Color tint{1, 1, 1, 1};
    Kind kind = Kind::Small;
    std::vector<Record> records;
    Gadget* partner = nullptr;
    Transform* target = nullptr;
    const Template* spawn = nullptr;
    bool partnerSetBeforeAwake = false;
    int size = 0;
    std::vector<int> picks;

    // Awake notes whether partner was already set, so a test can tell that references are resolved
    // before components wake. Checking partner after Instantiate alone would not show the order.
    void Awake() override { partnerSetBeforeAwake = partner != nullptr; }
    void Reflect(Reflector& r) override {
        r("count", count);
        r("speed", speed);
        r("on", on);
        r("text", text);
        r("offset", offset);
        r("tint", tint);
        r("kind", kind);
        r("records", records);
        r("partner", partner);
        r("target", target);
        r("spawn", spawn);
        // A range on a single number limits its value. On the list below, the same kind of limit
        // applies to each entry and not to the length: [0, 7] is refused at index 1, because 7 is
        // above 3.
        r("size", size, Range::NonNegative());
        r("picks", picks, Range::Between(0, 3));
    }
};

// Each test gets its own project folder and World. World is a member, so it is destroyed after
// TearDown has run, when the template cache is already empty and the folder gone.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::Register<Gadget>("Gadget");
        // The process id keeps test processes that run at the same time out of each other's files.
        // Ids are reused by the system, so leftovers from an earlier run are removed before the
        // folders are made.
        root_ = fs::temp_directory_path() / ("burrow-templates-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "templates");
        fs::create_directories(root_ / "resources" / "Parts");
        // Order in these lists matters: a layer's position is its number, so Default is 0, Guys 1
        // and Field 2.
        Write("project", R"({"tags": ["GoodGuy", "BadGuy"], "layers": ["Default", "Guys", "Field"]})");
        Assets::SetRoot(root_.string());
        Template::ClearCache();
        Project::Load();
    }
    void TearDown() override {
        Template::ClearCache();
        fs::remove_all(root_);
    }
    // Takes the asset name without ".json". The temporary stream closes at the end of its
    // statement, so the text is on disk before the caches are dropped. Clearing them lets a test
    // rewrite the same asset and load the new content.
    void Write(const std::string& asset, const std::string& text) {
        std::ofstream(root_ / (asset + ".json")) << text;
        Assets::ClearCache();
        Template::ClearCache();
    }
    fs::path root_;
    World world;
};
}  // namespace

TEST_F(TemplateTest, FieldsReferencesAndNestedOverrides) {
    Write("templates/Label", R"({"name": "Label", "components": [{"type": "Gadget", "text": "x2", "count": 2}],
        "children": [{"name": "Inner", "components": [{"type": "Gadget", "count": 9}]}]})");
    Write("templates/Gate", R"({
        "name": "Gate", "tag": "GoodGuy", "layer": "Guys",
        "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2]},
        "components": [{"type": "Gadget", "count": 3, "speed": 1.5, "on": true, "offset": [1, 0, 0],
                        "tint": "#FF8000", "kind": "Big", "records": [{"count": 4, "label": "a"}],
                        "partner": "Label", "target": "Label/Inner", "spawn": "templates/Label"}],
        "children": [{"template": "templates/Label", "transform": {"position": [0, 1, 0]},
                      "components": [{"type": "Gadget", "text": "x5"}],
                      "overrides": {"Inner": {"active": false}}}]
    })");
    // Gate nests Label as a child and points at it from its own Gadget, so the references name
    // objects that come from another file. Paths start at the object holding the component:
    // "Label" is its child and "Label/Inner" its grandchild.
    GameObject* gate = Instantiate(Template::Load("templates/Gate"), nullptr, &world);
    auto* g = gate->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(gate->tag, "GoodGuy");
    EXPECT_EQ(gate->layer, 1);
    EXPECT_EQ(g->count, 3);
    EXPECT_FLOAT_EQ(g->speed, 1.5f);
    EXPECT_TRUE(g->on);
    // The green part of #FF8000 is hexadecimal 80, which is 128 of 255.
    EXPECT_FLOAT_EQ(g->tint.g, 128 / 255.0f);
    EXPECT_EQ(g->kind, Kind::Big);
    ASSERT_EQ(g->records.size(), 1u);
    EXPECT_EQ(g->records[0].label, "a");
    GameObject* label = gate->transform()->Find("Label")->gameObject();
    EXPECT_EQ(g->partner, label->GetComponent<Gadget>());
    // This holds even though the partner sits in a child made from a nested template: the whole
    // hierarchy has to exist before references are resolved, and only then may Awake run.
    EXPECT_TRUE(g->partnerSetBeforeAwake);
    EXPECT_EQ(g->target, gate->transform()->Find("Label/Inner"));
    // Loading the same path twice gives the same Template while the cache is kept, so pointers can
    // be compared.
    EXPECT_EQ(g->spawn, Template::Load("templates/Label"));
    // The nesting node's component entry merged into the nested root's Gadget.
    std::vector<Gadget*> lg;
    label->GetComponents<Gadget>(lg);
    ASSERT_EQ(lg.size(), 1u);
    // Label.json says "x2" and the nesting entry "x5", and the nesting entry wins. Its count is
    // not mentioned there, so the 2 from Label.json stays.
    EXPECT_EQ(lg[0]->text, "x5");
    EXPECT_EQ(lg[0]->count, 2);
    EXPECT_FALSE(label->transform()->Find("Inner")->gameObject()->activeSelf());
    EXPECT_NEAR(label->transform()->localPosition().y, 1.0f, 1e-6f);
}

// The files are written as b, a, c, so a result in order of writing would fail.
TEST_F(TemplateTest, ResourceFoldersAreSortedByName) {
    Write("resources/Parts/b", R"({"name": "B"})");
    Write("resources/Parts/a", R"({"name": "A"})");
    Write("resources/Parts/c", R"({"name": "C"})");
    auto all = Resources::LoadAll("Parts");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name(), "A");
    EXPECT_EQ(all[2]->name(), "C");
}

// One refused template and the error it must give. The path is compared in full, while problem and
// file need only occur in the message and file name. The file defaults to Bad.json and is set only
// where the fault is reported in a template that Bad.json nests.
struct BadCase {
    const char* what;
    const char* json;
    const char* path;     // expected JSON path in the message
    const char* problem;  // expected words
    const char* file = "Bad.json";
};

// Where the 101st level opens: the 97th array inside "records".
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
// The root object, the components array, the component and the records array are levels 1 to 4, so
// 97 more reach level 101. The case below keeps only a pointer to these characters, so the string
// must live as long as the parameters do.
const std::string kDeepPath = "/components/0/records" + Repeat("/0", 97);

class TemplateErrorTest : public TemplateTest, public ::testing::WithParamInterface<BadCase> {};

// Bad is the template under test; the others exist for it to nest. Loop points back at Bad to
// close a cycle, Plain has no children to override, and Holder carries a wrong count of its own.
// Load and Instantiate share the try block because a fault may show up in either.
TEST_P(TemplateErrorTest, RefusedWithFilePathAndProblem) {
    const BadCase& c = GetParam();
    Write("templates/Loop", R"({"name": "Loop", "children": [{"template": "templates/Bad"}]})");
    Write("templates/Plain", R"({"name": "Plain"})");
    Write("templates/Holder", R"({"name": "Holder", "components": [{"type": "Gadget", "count": "bad"}],
        "children": [{"name": "Ring"}]})");
    Write("templates/Bad", c.json);
    // Counted before loading, so objects made before the fault was met show up as a difference at
    // the end.
    int before = world.objectCount();
    try {
        Instantiate(Template::Load("templates/Bad"), nullptr, &world);
        FAIL() << c.what << " was accepted";
    } catch (const AssetError& e) {
        EXPECT_NE(e.file.find(c.file), std::string::npos) << e.what();
        EXPECT_EQ(e.jsonPath, c.path) << e.what();
        EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.what();
    }
    EXPECT_EQ(world.objectCount(), before);  // nothing left behind
}

// The number cases climb through the types: 3000000000 fits int64 but not a 32-bit int, and
// 18446744073709551615 is beyond int64 as well. Likewise 1e39 fits a double but not a float, whose
// largest value is about 3.4e38, and 1e999 fits neither. Indices in the expected paths count from
// zero, so /records/1/count is the second record.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TemplateErrorTest,
    ::testing::Values(
        BadCase{"unknown component", R"({"components": [{"type": "Nope"}]})", "/components/0/type", "unknown component"},
        BadCase{"unknown field", R"({"components": [{"type": "Gadget", "cont": 1}]})", "/components/0/cont",
                "unknown field"},
        BadCase{"wrong type", R"({"components": [{"type": "Gadget", "count": "three"}]})", "/components/0/count",
                "expected an integer"},
        BadCase{"wrong vector", R"({"components": [{"type": "Gadget", "offset": [1, 2]}]})",
                "/components/0/offset", "expected an array of 3"},
        BadCase{"dangling reference", R"({"children": [{"name": "A", "components": [{"type": "Gadget", "partner": "../B"}]}]})",
                "/children/0/components/0/partner", "dangling reference"},
        BadCase{"reference without the component", R"({"components": [{"type": "Gadget", "partner": "Kid"}], "children": [{"name": "Kid"}]})",
                "/components/0/partner", "has no"},
        // The cycle closes inside Loop.json, which names Bad again.
        BadCase{"cycle of nested templates", R"({"children": [{"template": "templates/Loop"}]})", "/children/0/template",
                "cycle of nested templates", "Loop.json"},
        BadCase{"unknown tag", R"({"tag": "Nobody"})", "/tag", "unknown tag"},
        BadCase{"unknown layer", R"({"layer": "Sky"})", "/layer", "unknown layer"},
        BadCase{"unknown node key", R"({"nmae": "x"})", "/nmae", "unknown key"},
        BadCase{"missing nested template", R"({"children": [{"template": "templates/Gone"}]})", "/children/0/template",
                "no template"},
        BadCase{"bad override target", R"({"children": [{"template": "templates/Plain", "overrides": {"Nope": {}}}]})",
                "/children/0/overrides/Nope", "no descendant"},
        // The override may be right and the nested template the one that lost a child: say both.
        BadCase{"override target lost by the nested template",
                R"({"children": [{"template": "templates/Plain", "overrides": {"Nope": {}}}]})",
                "/children/0/overrides/Nope", "Plain.json"},
        BadCase{"reference into a nested template that lacks the child",
                R"({"components": [{"type": "Gadget", "target": "P/Ring"}], "children": [{"name": "P", "template": "templates/Plain"}]})",
                "/components/0/target", "\"P\" has no child \"Ring\" (made by"},
        BadCase{"an empty reference", R"({"components": [{"type": "Gadget", "partner": ""}]})", "/components/0/partner",
                "an empty path"},
        BadCase{"name not a string", R"({"name": 5})", "/name", "expected a string"},
        BadCase{"a number no double holds", R"({"components": [{"type": "Gadget", "speed": 1e999}]})",
                "/components/0/speed", "number overflow"},
        BadCase{"a number no float holds", R"({"components": [{"type": "Gadget", "speed": 1e39}]})",
                "/components/0/speed", "out of range"},
        BadCase{"an integer no int holds", R"({"components": [{"type": "Gadget", "count": 3000000000}]})",
                "/components/0/count", "out of range"},
        BadCase{"an integer beyond int64", R"({"components": [{"type": "Gadget", "count": 18446744073709551615}]})",
                "/components/0/count", "out of range"},
        BadCase{"a vector coordinate of 1e30", R"({"components": [{"type": "Gadget", "offset": [0, 1e30, 0]}]})",
                "/components/0/offset/1", "out of range"},
        BadCase{"a position outside the world", R"({"transform": {"position": [0, 20000, 0]}})",
                "/transform/position/1", "out of range"},
        BadCase{"a scale of -1000000", R"({"transform": {"scale": [-1000000, 1, 1]}})", "/transform/scale/0",
                "out of range"},
        BadCase{"a negative size", R"({"components": [{"type": "Gadget", "size": -1}]})", "/components/0/size",
                "out of range"},
        BadCase{"a list entry out of range", R"({"components": [{"type": "Gadget", "picks": [0, 7]}]})",
                "/components/0/picks/1", "from 0 to 3"},
        // Records read through their own reader, inside a list: the path still runs from the file.
        BadCase{"a field of a record in a list", R"({"components": [{"type": "Gadget", "records": [{"count": 1}, {"count": "x"}]}]})",
                "/components/0/records/1/count", "expected an integer"},
        BadCase{"an unknown key of a record in a list", R"({"components": [{"type": "Gadget", "records": [{"lable": "x"}]}]})",
                "/components/0/records/0/lable", "unknown field"},
        BadCase{"nesting deeper than any file", R"({"components": [{"type": "Gadget", "records": )"
                                                  "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                                  "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]})",
                kDeepPath.c_str(),
                "nested deeper than 100"},
        // A patch names the file that wrote each key it set; the keys it left alone keep theirs.
        BadCase{"a field the nesting file overrides", R"({"children": [{"template": "templates/Plain",
                   "components": [{"type": "Gadget", "size": -5}]}]})",
                "/children/0/components/0/size", "out of range"},
        BadCase{"a field of the nested file a patch left alone", R"({"children": [{"template": "templates/Holder",
                   "components": [{"type": "Gadget", "text": "fine"}], "transform": {"position": [0, 1, 0]}}]})",
                "/components/0/count", "expected an integer", "Holder.json"},
        BadCase{"a transform key the nesting file overrides", R"({"children": [{"template": "templates/Plain",
                   "transform": {"scale": [1, 1e7, 1]}}]})",
                "/children/0/transform/scale/1", "out of range"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "unknown tag" becomes
        // "unknown_tag". They must also be unique, so two descriptions may not differ in
        // punctuation alone.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        // The cast above matters because isalnum is undefined for negative values, which a plain
        // char can have.
        return n;
    });

// Depth across files: each stays shallow, the hierarchy they make together does not.
TEST_F(TemplateTest, AHierarchyTooDeepAcrossNestedTemplatesIsRefused) {
    // Wraps the leaf in the given number of nodes, each the only child of the one above. With 2
    // levels the leaf ends up as a grandchild of the root.
    auto chain = [](int levels, const std::string& leaf) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"name": "n", "children": [)";
            close += "]}";
        }
        return open + leaf + close;
    };
    // Low is 40 wrappers and a leaf, 41 nodes deep, which is under the limit of 64. In High, Low's
    // root takes the place of the leaf, giving 40 + 41 = 81. Each wrapper costs two JSON levels,
    // an object and an array, so either file nests 81 deep and stays under the separate JSON limit
    // of 100.
    Write("templates/Low", chain(40, R"({"name": "end"})"));
    Write("templates/High", chain(40, R"({"template": "templates/Low"})"));
    EXPECT_NO_THROW(Template::Load("templates/Low"));
    try {
        // Load alone must refuse it, with no Instantiate, so nested templates are already followed
        // while loading.
        Template::Load("templates/High");
        FAIL() << "an 80-deep hierarchy was accepted";
    } catch (const AssetError& e) {
        EXPECT_NE(e.problem.find("deeper than 64"), std::string::npos) << e.what();
        // The first 40 nodes come from High, so the limit is passed among the nodes of Low, and
        // that is the file reported.
        EXPECT_NE(e.file.find("Low.json"), std::string::npos) << e.what();
    }
}

TEST_F(TemplateTest, ListsThatMustHoldEntriesSayHowMany) {
    struct Needy : Component {
        std::vector<int> levels;
        // Entries{1} asks for at least one element. It covers a missing key as well as an empty
        // list, and both are reported at the path where the list belongs, even when the file has
        // no such key.
        void Reflect(Reflector& r) override { r("levels", levels, Entries{1}); }
    };
    TypeRegistry::Register<Needy>("Needy");
    for (const char* json : {R"({"components": [{"type": "Needy", "levels": []}]})", R"({"components": [{"type": "Needy"}]})"}) {
        Write("templates/Needs", json);
        try {
            Instantiate(Template::Load("templates/Needs"), nullptr, &world);
            FAIL() << json << " was accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.jsonPath, "/components/0/levels") << e.what();
            EXPECT_NE(e.problem.find("needs at least 1 entry"), std::string::npos) << e.what();
        }
    }
    // Rewrites the asset the loop just used; one entry is enough to be accepted.
    Write("templates/Needs", R"({"components": [{"type": "Needy", "levels": [3]}]})");
    EXPECT_NO_THROW(Instantiate(Template::Load("templates/Needs"), nullptr, &world));
}

// Reading a template builds and checks every field, wakes nothing and leaves nothing behind.
TEST_F(TemplateTest, ReadingATemplateWakesNothingAndKeepsNothing) {
    // A "." path means the object itself, so the Gadget becomes its own partner and the reference
    // resolves without any other object.
    Write("templates/Good", R"({"name": "Good", "components": [{"type": "Gadget", "partner": "."}]})");
    Write("templates/Bad", R"({"name": "Bad", "components": [{"type": "Gadget", "size": -1}]})");
    const int before = world.objectCount();
    EXPECT_NO_THROW(ReadTemplate(Template::Load("templates/Good"), &world));
    EXPECT_THROW(ReadTemplate(Template::Load("templates/Bad"), &world), AssetError);
    // Checked after one success and one failure, so both ways out of ReadTemplate must remove what
    // they built.
    EXPECT_EQ(world.objectCount(), before);
}

TEST_F(TemplateTest, MalformedJsonNamesTheFile) {
    // The text ends where a value should follow, so parsing fails before any field can be looked
    // at.
    Write("templates/Broken", R"({"name": )");
    try {
        Template::Load("templates/Broken");
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_NE(e.file.find("Broken.json"), std::string::npos);
        EXPECT_NE(e.problem.find("malformed JSON"), std::string::npos);
    }
}

TEST_F(TemplateTest, PoolsHandOutAndTakeBackWithoutCreating) {
    Write("templates/Guy", R"({"name": "Guy", "components": [{"type": "Gadget"}]})");
    Pools pools(&world);
    GameObject* holder = world.CreateObject("holder");
    const Template* t = Template::Load("templates/Guy");
    // Asks for three instances made ahead. The later Get with the same key and template returns
    // this pool, without needing the parent or the count again.
    ObjectPool* pool = pools.Get(7977, t, holder->transform(), 3);
    EXPECT_EQ(pools.Get(7977, t), pool);
    EXPECT_EQ(pool->countInactive(), 3);
    // Taken after the pool is filled, so the holder and the three ready instances are already
    // included and any later growth comes from the test's own steps.
    int objects = world.objectCount();
    GameObject* parent = world.CreateObject("crowd");
    GameObject* a = pool->Take(parent->transform());
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    EXPECT_TRUE(a->GetComponent<Gadget>()->isActiveAndEnabled());
    pool->Return(a);
    pool->Return(a);  // twice is harmless
    EXPECT_FALSE(a->activeSelf());
    // Still 3 and not 4: if the second Return had added another entry, the same object could later
    // be handed out to two users at once.
    EXPECT_EQ(pool->countInactive(), 3);
    // Empties the pool, including the instance just returned, and puts all three under parent. The
    // fourth Take joins them there, so destroying parent frees every instance the pool has made.
    for (int i = 0; i < 3; ++i) pool->Take(parent->transform());
    EXPECT_EQ(world.objectCount(), objects + 1);  // only the crowd object was new
    pool->Take(parent->transform());              // empty: grows by one
    EXPECT_EQ(pool->countAll(), 4);
    // Instances freed with their parent are forgotten, never handed out again.
    world.DestroyImmediate(parent);
    EXPECT_EQ(pool->countAll(), 0);
    // With nothing left to reuse, the pool must make a new object here. A remembered pointer to a
    // freed instance would surface at this point.
    GameObject* fresh = pool->Take();
    EXPECT_FALSE(fresh->IsDestroyed());
}

namespace {
// A new life from a pool: placed before it wakes, parked in the pose it was made with, and no
// reference to the last life reaches it.
TEST_F(TemplateTest, EveryTakeAndReturnStartsANewLifeInTheMadePose) {
    Write("templates/Guy", R"({"name": "Guy", "transform": {"position": [0, 1, 0]}, "components": [{"type": "Gadget"}]})");
    Pools pools(&world);
    GameObject* holder = world.CreateObject("holder");
    // The pool holds a single instance, so the second Take below has to give back the same object,
    // and the test can compare its two lives.
    ObjectPool* pool = pools.Get(1, Template::Load("templates/Guy"), holder->transform(), 1);
    GameObject* crowd = world.CreateObject("crowd");
    GameObject* a = pool->Take(crowd->transform(), Vector3(4, 5, 0), Quaternion(1, 0, 0, 0));
    // The position given to Take replaces the template's own (0, 1, 0) for this life only.
    EXPECT_EQ(a->transform()->position(), Vector3(4, 5, 0));
    Ref<Gadget> lastLife(a->GetComponent<Gadget>());
    // Spoils the scale on purpose. The instance has now been moved and shrunk, so the checks after
    // Return can pass only if both position and scale are put back to the made pose, here (0, 1,
    // 0) and 1.
    a->transform()->SetLocalScale(Vector3(0.0f));
    pool->Return(a);
    // The reference ends at Return although the object is not destroyed, so code holding on to a
    // returned instance reads null instead of reaching its next user.
    EXPECT_FALSE(lastLife);
    EXPECT_EQ(a->transform()->localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(a->transform()->localScale(), Vector3(1.0f));
    EXPECT_EQ(pool->Take(crowd->transform()), a);
    EXPECT_FALSE(lastLife);  // the same instance, but not the same guy
}
}  // namespace
