/*
 * Checks text layout by looking at the glyph quads a frame produces, and the number formatting and
 * font metrics beneath it directly. The fixture tests make a label with MakeLabel, change its
 * fields and call Ink, which draws a frame and returns the box around all its vertices. The
 * renderer's triangle list holds the last frame only, so counts must be taken before the next
 * draw. The format and font tests at the end use no fixture, and the font test depends on no
 * renderer being alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "UITestKit.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"

using namespace burrow;
using namespace burrow::testkit;

namespace {

class TextTest : public UITest {
protected:
    // A 600 x 300 label centred on screen: x 240..840, y 810..1110.
    Text* MakeLabel(const std::string& s) {
        // Each call adds a canvas of its own to the same world, so earlier labels keep being drawn
        // until they are switched off.
        Text* t = Box(MakeCanvas(), {540, 960}, {600, 300})->AddComponent<Text>();
        t->text = s;
        t->fontSize = 60;
        return t;
    }
    // Starts inside out, so the first vertex replaces both corners. If nothing is drawn it stays
    // that way, with lo above hi.
    struct Bounds {
        Vector2 lo{1e9f}, hi{-1e9f};
    };
    // Measures the corners of the glyph quads, not the lit pixels, over everything in the world.
    // The result covers one label only while no other graphic is active.
    Bounds Ink() {
        Bounds b;
        for (const Triangle& t : Draw())
            for (const UIVertex& v : t.v) {
                b.lo = glm::min(b.lo, v.position);
                b.hi = glm::max(b.hi, v.position);
            }
        return b;
    }
};

}  // namespace

TEST_F(TextTest, GlyphsStayInsideTheLabelAndHugTheAlignedEdges) {
    // The first line brings a capital and the last line brings descenders, so both the top and the
    // bottom checks have ink that comes close to the edge.
    Text* label = MakeLabel("Level 3\ngypsy");
    ASSERT_NE(label->font(), nullptr) << "DejaVu Sans is missing (package fonts-dejavu-core)";
    const Rect r(240, 810, 600, 300);
    const float slack = 12.0f;  // side bearings and the gap between the ink and the line box
    for (int a = 0; a < 9; ++a) {
        label->alignment = static_cast<TextAnchor>(a);
        Bounds b = Ink();
        SCOPED_TRACE("alignment " + std::to_string(a));
        EXPECT_GE(b.lo.x, r.xMin());
        EXPECT_LE(b.hi.x, r.xMax());
        EXPECT_GE(b.lo.y, r.yMin());
        EXPECT_LE(b.hi.y, r.yMax());
        // Relies on the anchors being numbered row by row from the upper left: 5 gives row 1 and
        // column 2, the middle of the right edge.
        int row = a / 3, col = a % 3;
        if (col == 0) {
            EXPECT_LT(b.lo.x - r.xMin(), slack);
        }
        if (col == 2) {
            EXPECT_LT(r.xMax() - b.hi.x, slack);
        }
        if (col == 1) {
            EXPECT_NEAR((b.lo.x + b.hi.x) * 0.5f, r.center().x, slack);
        }
        if (row == 0) {
            EXPECT_LT(b.lo.y - r.yMin(), slack + 15.0f);  // the ascent sits above capitals
        }
        if (row == 2) {
            EXPECT_LT(r.yMax() - b.hi.y, slack);  // descenders reach the bottom
        }
        if (row == 1) {
            EXPECT_NEAR((b.lo.y + b.hi.y) * 0.5f, r.center().y, slack);
        }
    }
}

TEST_F(TextTest, WrapsAtSpacesToTheLabelWidth) {
    Text* label = MakeLabel("tap to play tap to play tap to play");
    label->fontSize = 50;
    label->wrap = false;
    Bounds one = Ink();
    // Counts triangles, two per glyph. Taken right after the unwrapped draw, because the next Ink
    // call empties the list.
    size_t glyphs = renderer.triangles.size();
    EXPECT_GT(one.hi.x - one.lo.x, 600.0f);  // spills out on one line
    label->wrap = true;
    Bounds wrapped = Ink();
    EXPECT_EQ(renderer.triangles.size(), glyphs);  // the same glyphs, moved
    EXPECT_GE(wrapped.lo.x, 240.0f);
    EXPECT_LE(wrapped.hi.x, 840.0f);
    // Height relative to a single line: a second line adds about one more line height, so anything
    // above 1.5 means the text really broke.
    float lines = (wrapped.hi.y - wrapped.lo.y) / (one.hi.y - one.lo.y);
    EXPECT_GT(lines, 1.5f);
}

TEST_F(TextTest, EveryGlyphIsOneTexturedQuadInTheTextColour) {
    Text* label = MakeLabel("AB C");
    label->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    // This is a reference to the renderer's own list, so the Draw call at the end of the test
    // overwrites what it shows. Three visible letters at two triangles each give the 6.
    const auto& tris = Draw();
    ASSERT_EQ(tris.size(), 6u);  // the space draws nothing
    EXPECT_EQ(tris[0].texture, label->font()->atlas());
    for (const Triangle& t : tris)
        for (const UIVertex& v : t.v) EXPECT_EQ(v.color, label->color);
    label->text.clear();
    EXPECT_TRUE(Draw().empty());
}

// The last field says whether the text must be drawn below its authored size of 60 to fit the 600
// x 300 box.
struct FitCase {
    const char* text;
    bool wrap;
    bool shrinks;
};

// A label asked to fit is drawn inside its rect whatever it holds, at its own size when that fits
// and never larger; the same text without the flag spills out.
TEST_F(TextTest, AShrinkingLabelKeepsEveryGlyphInsideItsRect) {
    // The six short lines would get 300 / 6 = 50 units each, less than the font size of 60, so
    // height alone forces the shrinking. The 28 digits would get about 21 units each, so there it
    // is the width.
    const FitCase cases[] = {
        {"42", false, false},
        {"2147483647", false, false},                         // ten digits fit 600 units at 60
        {"2147483647214748364721474836", false, true},        // too wide
        {"1\n2\n3\n4\n5\n6", false, true},                   // too tall
        {"tap to play tap to play tap to play", true, false},  // wrapped lines fit: no shrinking
        {"tap to play tap to play tap to play tap to play tap to play tap to play tap to play tap to play "
         "tap to play tap to play tap to play tap to play",
         true, true},  // too many wrapped lines
    };
    const Rect r(240, 810, 600, 300);
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.text);
        Text* label = MakeLabel(c.text);
        label->wrap = c.wrap;
        label->alignment = TextAnchor::MiddleCenter;
        // The baseline has to be measured before the flag is set. It shows that the shrinking
        // cases do overflow, and that the others do not move at all.
        Bounds loose = Ink();
        const size_t glyphs = renderer.triangles.size();
        label->shrinkToFit = true;
        Bounds b = Ink();
        EXPECT_EQ(renderer.triangles.size(), glyphs) << "every glyph is still drawn";
        EXPECT_GE(b.lo.x, r.xMin());
        EXPECT_LE(b.hi.x, r.xMax());
        EXPECT_GE(b.lo.y, r.yMin());
        EXPECT_LE(b.hi.y, r.yMax());
        // The box passed in must match the label's rect, or the size reported would belong to
        // another layout than the one just drawn.
        const float drawn = label->DrawnFontSize(Vector2(600, 300));
        EXPECT_EQ(label->fontSize, 60.0f) << "the authored size is kept";
        if (c.shrinks) {
            EXPECT_LT(drawn, 60.0f);
            // One side is enough: a text may be too wide but not too tall, or the reverse.
            EXPECT_TRUE(loose.lo.x < r.xMin() || loose.hi.x > r.xMax() || loose.lo.y < r.yMin() || loose.hi.y > r.yMax())
                << "without the flag it spills out";
        } else {
            EXPECT_EQ(drawn, 60.0f);
            EXPECT_EQ(b.lo, loose.lo);
            EXPECT_EQ(b.hi, loose.hi);
        }
        // Takes this label out of the next round, whose Ink call would otherwise measure both.
        label->gameObject->SetActive(false);
    }
}

TEST_F(TextTest, AShrunkNumberFillsTheWidthOfItsRect) {
    Text* label = MakeLabel("21474836472147483647");
    label->alignment = TextAnchor::MiddleCenter;
    label->shrinkToFit = true;
    Bounds b = Ink();
    // Guards against shrinking too far: staying inside the rect would also hold for tiny text, so
    // the ink must cover more than 540 of the 600 units.
    EXPECT_GT(b.hi.x - b.lo.x, 600.0f * 0.9f) << "shrunk only as far as needed";
    EXPECT_NEAR((b.lo.x + b.hi.x) * 0.5f, 540.0f, 4.0f) << "still aligned in its rect";
}

TEST(TextFormatTest, NumbersFormatLikeTheGameAsks) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Ties round away from zero: 2.25, -1.25 and 12.5 are exact in binary, and printf's usual
    // half-to-even rule would give 2.2, -1.2 and 12. A negative value that rounds to zero loses
    // its sign, 0.999 carries into the whole part, and large numbers get no grouping.
    const Case cases[] = {{2, 1, "2.0"},   {2.25, 1, "2.3"},   {-1.25, 1, "-1.3"},     {-0.04, 1, "0.0"},
                          {12.5, 0, "13"}, {0.999, 2, "1.00"}, {1234567, 0, "1234567"}};
    Text t;
    for (const Case& c : cases) {
        t.SetNumber(c.value, c.decimals);
        EXPECT_EQ(t.text, c.text) << c.value;
    }
    t.SetNumber(-12);
    EXPECT_EQ(t.text, "-12");
}

TEST(FontTest, MetricsDecodingAndFallback) {
    Font* f = Font::Get(false);
    ASSERT_NE(f, nullptr);
    Font* b = Font::Get(true);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(f, b);
    EXPECT_GT(f->ascent, 0.0f);
    // The descent is measured downwards from the baseline and is negative, so subtracting it adds
    // to the height of a line.
    EXPECT_LT(f->descent, 0.0f);
    EXPECT_GE(f->lineHeight, f->ascent - f->descent);

    std::string s = "\xC3\xA9!";  // é then !
    size_t i = 0;
    // Two bytes make one code point: (0x03 << 6) | 0x29 = 0xE9. The call also moves the index past
    // them, which is why the next call finds the exclamation mark.
    EXPECT_EQ(Font::DecodeUtf8(s, i), 0xE9u);
    EXPECT_EQ(Font::DecodeUtf8(s, i), uint32_t('!'));
    std::string bad = "\xE2\x82";  // cut short
    i = 0;
    // 0xE2 announces three bytes but the string ends after two, so the result is the Unicode
    // replacement character and not a read past the end.
    EXPECT_EQ(Font::DecodeUtf8(bad, i), 0xFFFDu);

    // A character without a glyph yields the very same glyph as the question mark, so comparing
    // pointers tells a fallback from a real hit.
    EXPECT_EQ(f->Find(0x4E2D), f->Find('?'));  // no CJK in the atlas
    EXPECT_NE(f->Find(0xE9), f->Find('?'));
    EXPECT_LT(f->Kerning('A', 'V'), 0.0f);
    Vector2 av = f->Measure("AV", 32), a = f->Measure("A", 32), v = f->Measure("V", 32);
    EXPECT_LT(av.x, a.x + v.x);
    // Metrics are held at the font's base size and scaled by 32 / baseSize. The line break makes
    // it two full line heights.
    EXPECT_FLOAT_EQ(f->Measure("a\nb", 32).y, 2.0f * f->lineHeight * 32.0f / f->baseSize);
    EXPECT_GT(b->Measure("Level", 40).x, f->Measure("Level", 40).x);  // bold is wider

    // Without a renderer the metrics work and there is no atlas.
    ASSERT_EQ(Renderer::Instance(), nullptr);
    EXPECT_EQ(f->atlas(), nullptr);
    // The atlas holds real coverage.
    int lit = 0;
    // Samples every third pixel in both directions, about a ninth of the atlas, which is plenty to
    // tell drawn glyphs from an empty image.
    for (int y = 0; y < f->atlasHeight(); y += 3)
        for (int x = 0; x < f->atlasWidth(); x += 3) lit += f->CoverageAt(x, y) > 128;
    EXPECT_GT(lit, 100);
}

TEST(FontTest, MissingOrBrokenFileIsRefusedByName) {
    EXPECT_EQ(Font::Load("/nonexistent/Nope.ttf"), nullptr);
    // A file that exists but is not a font must fail the same way as a missing one.
    EXPECT_EQ(Font::Load(BURROW_SOURCE_DIR "/CMakeLists.txt"), nullptr);
}
