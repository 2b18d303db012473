// Materials: copies, properties, batching identity and the authored form.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/AssetError.h"

namespace burrow::test {
namespace {

// Calling material() is what makes a renderer private: the first call swaps in a copy for that
// renderer alone. Renderer b never calls it, so it must still point at the shared object after a's
// copy has been recoloured.
TEST(MaterialTest, RendererCopyLeavesTheSharedMaterialAlone) {
    World w;
    auto shared = std::make_shared<Material>(ShaderKind::Lit, Color(1, 0, 0, 1), "Guy");
    MeshRenderer* a = AddMesh(w, Mesh::Cube(), shared, Vector3(0));
    MeshRenderer* b = AddMesh(w, Mesh::Cube(), shared, Vector3(1));
    Material* own = a->material();
    // Stops the test here if no copy was made, since the writes below would then land on the
    // shared material itself.
    ASSERT_NE(own, shared.get());
    own->SetColor(Color(0, 0, 1, 1));
    own->SetFloat("_Glow", 2);
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));
    // GetFloat reads 0 for a name that was never set, so HasProperty is the clearer proof that the
    // write did not leak.
    EXPECT_FALSE(shared->HasProperty("_Glow"));
    EXPECT_EQ(b->sharedMaterial(), shared.get());
    // The copy is kept: asking again gives the same one, and it is what the renderer now shows.
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(own->name, "Guy (Instance)");
    // Setting a shared material again drops the copy; the next one starts from the shared colour.
    a->SetSharedMaterial(shared);
    // The dropped copy was blue. Reading red shows that the new copy was taken from the shared
    // material and not from the old copy.
    EXPECT_EQ(a->material()->color(), Color(1, 0, 0, 1));
}

TEST(MaterialTest, TheDrawnMaterialIsTheFirstOfTheListHoweverTheListIsSet) {
    World w;
    auto red = std::make_shared<Material>(ShaderKind::Lit, Color(1, 0, 0, 1), "Red");
    auto blue = std::make_shared<Material>(ShaderKind::Lit, Color(0, 0, 1, 1), "Blue");
    MeshRenderer* r = AddMesh(w, Mesh::Cube(), red, Vector3(0));
    // Both materials stay in the list and only the order decides: red was drawn before, now blue
    // comes first.
    r->SetSharedMaterials({blue, red});
    EXPECT_EQ(r->sharedMaterial(), blue.get());
    // An empty list means no material at all; the last one drawn is not kept.
    r->SetSharedMaterials({});
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    // With nothing assigned, material() still returns something writable and installs it on the
    // renderer, so callers need no null check after an empty list.
    Material* own = r->material();  // a copy of the default
    EXPECT_EQ(r->sharedMaterial(), own);
    r->SetSharedMaterial(red);
    EXPECT_EQ(r->sharedMaterial(), red.get());
}

// batchKey() is the identity that materials are grouped by. A copy reports its source's address
// while it differs at most in colour, and its own address once anything else is changed.
TEST(MaterialTest, CopiesBatchWithTheirSourceUntilMoreThanColourChanges) {
    auto shared = std::make_shared<Material>(ShaderKind::Lit);
    auto copy = Material::CopyOf(shared);
    // Copied from a copy, yet its key must be the first source: the chain resolves to its root,
    // not to the material one step up.
    auto copyOfCopy = Material::CopyOf(copy);
    copy->SetColor(Color(0, 1, 0, 1));
    EXPECT_EQ(copy->batchKey(), shared.get());
    EXPECT_EQ(copyOfCopy->batchKey(), shared.get());
    copy->SetFloat("_Wobble", 1);
    EXPECT_EQ(copy->batchKey(), copy.get());
    // The source changing its shader breaks the link too: the copy kept the old one.
    auto other = Material::CopyOf(shared);
    // Here the source changes and not the copy. The key has to notice that too, or an Unlit source
    // and a Lit copy would share a batch.
    shared->SetShader(ShaderKind::Unlit);
    EXPECT_EQ(other->batchKey(), other.get());
    EXPECT_EQ(other->shader(), ShaderKind::Lit);
}

TEST(MaterialTest, NamedPropertiesKeepTheirKindsAndDefaults) {
    Material m;
    // Reading a name that was never set is not an error: floats give 0, colours opaque white and
    // arrays null, so only the array result needs a null check.
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetColor("_Tint"), Color(1, 1, 1, 1));
    EXPECT_EQ(m.GetVectorArray("_polyPoints_1"), nullptr);
    m.SetFloat("_DistortionStrength", 1.5f);
    m.SetColor("_MainColor", Color(0.1f, 0.2f, 0.3f, 0.4f));
    // "_Color" is the main colour under its property name, so color() below must return this
    // value.
    m.SetColor("_Color", Color(0, 0, 1, 1));
    m.SetVectorArray("_polyPoints_1", {{1, 2, 3, 0}, {4, 5, 6, 0}});
    // Setting the same name again replaces the value: 1.5 becomes 0.25.
    m.SetFloat("_DistortionStrength", 0.25f);
    EXPECT_EQ(m.GetFloat("_DistortionStrength"), 0.25f);
    EXPECT_EQ(m.GetColor("_MainColor"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.color(), Color(0, 0, 1, 1));
    ASSERT_NE(m.GetVectorArray("_polyPoints_1"), nullptr);
    EXPECT_EQ(m.GetVectorArray("_polyPoints_1")->size(), 2u);
    // A float and a colour of the same name are different properties.
    EXPECT_EQ(m.GetColor("_DistortionStrength"), Color(1, 1, 1, 1));
}

Json Parse(const char* s) { return Json::parse(s); }

// Materials are shared by what they say, not by how they are written: a and b differ in key order
// only, while c differs by one step of blue, 00 against 01.
TEST(MaterialTest, AuthoredMaterialsAreSharedByContent) {
    std::shared_ptr<Material> a, b, c;
    ReadContext ctx{"templates/Guy.json", "/components/1/material", nullptr, nullptr};
    FieldCodec<std::shared_ptr<Material>>::Read(Parse(R"({"color": "#FF8000", "shader": "Unlit"})"), a, ctx);
    FieldCodec<std::shared_ptr<Material>>::Read(Parse(R"({"shader": "Unlit", "color": "#FF8000"})"), b, ctx);
    FieldCodec<std::shared_ptr<Material>>::Read(Parse(R"({"color": "#FF8001", "shader": "Unlit"})"), c, ctx);
    // Two null pointers would compare equal, so the sharing check below means something only once
    // all three are known to exist.
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a->shader(), ShaderKind::Unlit);
    // Hex 80 is 128, and 128 / 255 is about 0.502, hence the tolerance instead of an exact 0.5.
    EXPECT_NEAR(a->color().g, 128 / 255.0f, 1e-6f);
    std::shared_ptr<Material> d;
    FieldCodec<std::shared_ptr<Material>>::Read(
        Parse(R"({"shader": "Lit", "floats": {"_Glow": 0.5}, "colors": {"_Rim": [1, 0, 0]}})"), d, ctx);
    EXPECT_EQ(d->GetFloat("_Glow"), 0.5f);
    // Three numbers were given for the colour; the missing alpha is filled in as 1.
    EXPECT_EQ(d->GetColor("_Rim"), Color(1, 0, 0, 1));
}

TEST(MaterialTest, MalformedAuthoredMaterialNamesTheField) {
    struct Case {
        const char* json;
        const char* where;
        const char* says;
    };
    // Each row holds the input, the path the error must carry and a piece of text its message must
    // contain. The reader extends the context's path down to the offending key, as in
    // "/material/floats/_Glow"; when the whole value is unusable the path stays "/material".
    const Case cases[] = {
        {R"({"shader": "Glossy"})", "/material/shader", "Glossy"},
        {R"({"color": "#GG0000"})", "/material/color", "colour"},
        {R"({"colour": "#FF0000"})", "/material/colour", "unknown material field"},
        {R"({"floats": {"_Glow": "high"}})", "/material/floats/_Glow", "number"},
        {R"(42)", "/material", "material"},
        {R"("materials/DoesNotExist")", "/material", "no material asset"},
    };
    for (const Case& c : cases) {
        std::shared_ptr<Material> m;
        ReadContext ctx{"templates/Guy.json", "/material", nullptr, nullptr};
        try {
            FieldCodec<std::shared_ptr<Material>>::Read(Parse(c.json), m, ctx);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file, "templates/Guy.json") << c.json;
            EXPECT_EQ(e.jsonPath, c.where) << c.json;
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // The pointer starts null for each case, so this shows that a failed read hands out no
        // half-built material.
        EXPECT_EQ(m, nullptr);
    }
}

}  // namespace
}  // namespace burrow::test
