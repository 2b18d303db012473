/*
 * Checks the triangles an image produces, without rasterising them: their summed area, where their
 * vertices lie, and the texture coordinates and colours they carry. Area shows how much is covered
 * and vertex positions show where, so together they pin down a shape whatever way it is split into
 * triangles. Each test takes one image from MakeImage, sets its fields and calls Draw, which
 * returns the triangles for the fields as they are at that moment. Expected values are worked out
 * from the rect x 340..740, y 860..1060.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UITestKit.h"
#include "engine/ui/Image.h"

using namespace burrow;
using namespace burrow::testkit;

namespace {

class ImageTest : public UITest {
protected:
    // A 400 x 200 image centred on screen: x 340..740, y 860..1060.
    Image* MakeImage() {
        GameObject* go = Box(MakeCanvas(), {540, 960}, {400, 200});
        return go->AddComponent<Image>();
    }
};

}  // namespace

TEST_F(ImageTest, FilledImageCoversExactlyTheFilledPart) {
    struct FillCase {
        const char* what;
        FillMethod method;
        FillOrigin origin;
        float amount;
        float areaFraction;
        // Only corners are tested: in a convex region, a triangle whose corners are inside lies
        // inside as a whole.
        std::function<bool(Vector2)> inside;  // where every vertex must lie (screen pixels)
    };
    // Slack in pixels for float rounding at the edges.
    const float e = 0.01f;
    // The linear limits come from the rect: a quarter from the right starts at 740 - 100 = 640,
    // and 0.3 from the top ends at 860 + 60 = 920. The radial fill starts at the top and runs
    // clockwise. Its cases keep to quarter turns because the fraction is one of angle, and only
    // there does it equal the area in this wide rect: an eighth of a turn would cover 5000 pixels,
    // not 10000.
    const FillCase cases[] = {
        {"horizontal half from the left", FillMethod::Horizontal, FillOrigin::Left, 0.5f, 0.5f,
         [=](Vector2 p) { return p.x <= 540 + e; }},
        {"horizontal quarter from the right", FillMethod::Horizontal, FillOrigin::Right, 0.25f, 0.25f,
         [=](Vector2 p) { return p.x >= 640 - e; }},
        {"vertical half from the bottom", FillMethod::Vertical, FillOrigin::Bottom, 0.5f, 0.5f,
         [=](Vector2 p) { return p.y >= 960 - e; }},
        {"vertical from the top", FillMethod::Vertical, FillOrigin::Top, 0.3f, 0.3f,
         [=](Vector2 p) { return p.y <= 920 + e; }},
        {"radial half: the right half", FillMethod::Radial360, FillOrigin::Left, 0.5f, 0.5f,
         [=](Vector2 p) { return p.x >= 540 - e; }},
        {"radial quarter: the top-right quadrant", FillMethod::Radial360, FillOrigin::Left, 0.25f, 0.25f,
         [=](Vector2 p) { return p.x >= 540 - e && p.y <= 960 + e; }},
        {"radial three quarters: all but top-left", FillMethod::Radial360, FillOrigin::Left, 0.75f, 0.75f,
         [=](Vector2 p) { return !(p.x < 540 - e && p.y < 960 - e); }},
        {"radial full", FillMethod::Radial360, FillOrigin::Left, 1.0f, 1.0f, [](Vector2) { return true; }},
    };
    Image* img = MakeImage();
    for (const FillCase& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        const auto& tris = Draw();
        ASSERT_FALSE(tris.empty()) << c.what;
        // Overlapping triangles would count twice, so this also catches parts drawn over each
        // other.
        EXPECT_NEAR(TotalArea(tris), 400.0f * 200.0f * c.areaFraction, 1.0f) << c.what;
        for (const Triangle& t : tris)
            for (const UIVertex& v : t.v) {
                EXPECT_TRUE(c.inside(v.position)) << c.what << " at " << v.position.x << "," << v.position.y;
                EXPECT_TRUE(v.position.x >= 340 - e && v.position.x <= 740 + e && v.position.y >= 860 - e &&
                            v.position.y <= 1060 + e)
                    << c.what;
            }
    }
}

TEST_F(ImageTest, TextureCoordinatesFollowTheFilledPart) {
    Image* img = MakeImage();
    img->uvRect = Rect(0.5f, 0.0f, 0.5f, 1.0f);  // the right half of a sprite sheet
    img->fillMethod = FillMethod::Horizontal;
    img->fillAmount = 0.5f;
    // Starts from the opposite extremes, so the first vertices replace both.
    float maxU = 0.0f, minU = 1.0f;
    for (const Triangle& t : Draw())
        for (const UIVertex& v : t.v) {
            maxU = std::max(maxU, v.uv.x);
            minU = std::min(minU, v.uv.x);
            // The top edge of the rect samples the top row of the texture.
            if (v.position.y < 861) {
                EXPECT_NEAR(v.uv.y, 0.0f, 1e-5f);
            }
        }
    EXPECT_NEAR(minU, 0.5f, 1e-5f);
    // The image's u range is 0.5..1.0, and the filled left half uses the first half of it, up to
    // 0.75. The texture is cut off, not squeezed.
    EXPECT_NEAR(maxU, 0.75f, 1e-5f);
}

TEST_F(ImageTest, EmptyFillDrawsNothingAndColourReachesTheVertices) {
    Image* img = MakeImage();
    img->color = Color(1, 0.5f, 0.25f, 0.8f);
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.0f;
    // An amount of 0 gives no triangles at all, not ones without area.
    EXPECT_TRUE(Draw().empty());
    img->fillAmount = 0.6f;
    for (const Triangle& t : Draw())
        for (const UIVertex& v : t.v) EXPECT_EQ(v.color, img->color);
}

TEST_F(ImageTest, RoundedCornersCutTheCornersOnly) {
    Image* img = MakeImage();
    img->cornerRadius = 50.0f;
    const auto& tris = Draw();
    // Each corner square of 50 x 50 keeps a quarter disc, so the four lose (4 - pi) * 2500, about
    // 2146 of 80000. The tolerance of 0.2 % allows for arcs built from straight pieces.
    float exact = 400.0f * 200.0f - (4.0f - Mathf::PI) * 50.0f * 50.0f;
    EXPECT_NEAR(TotalArea(tris), exact, exact * 0.002f);
    bool reachesEdgeMiddle = false;
    for (const Triangle& t : tris)
        for (const UIVertex& v : t.v) {
            // Nothing inside a corner's cut-off square beyond the arc.
            Vector2 c(v.position.x < 540 ? 390 : 690, v.position.y < 960 ? 910 : 1010);
            // The corner squares begin 200 - 50 = 150 from the centre in x and 100 - 50 = 50 in y.
            bool inCornerSquare = glm::abs(v.position.x - 540) > 150 && glm::abs(v.position.y - 960) > 50;
            if (inCornerSquare) {
                EXPECT_LE(glm::length(v.position - c), 50.0f + 0.01f);
            }
            // Shows that the straight sides still reach the rect's edge, so the shape was not
            // simply shrunk to fit.
            reachesEdgeMiddle |= glm::abs(v.position.x - 340) < 0.01f;
        }
    EXPECT_TRUE(reachesEdgeMiddle);

    // A radius beyond half the short side makes a capsule, still inside the rect.
    img->cornerRadius = 1000.0f;
    // The radius is held to half the height, 100, leaving a 200 x 200 middle and two half discs,
    // about 71416 in all.
    float capsule = 200.0f * 200.0f + Mathf::PI * 100.0f * 100.0f;
    EXPECT_NEAR(TotalArea(Draw()), capsule, capsule * 0.005f);
}
