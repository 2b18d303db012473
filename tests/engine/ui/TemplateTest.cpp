/*
 * Builds a small screen from JSON and checks that components, references between objects and
 * derived layout come out as written, then that bad input is refused whole. Both tests start from
 * the same text: the first instantiates it unchanged, the second damages one field at a time in a
 * parsed copy. They rely on the fixture having registered the UI component types, because the JSON
 * names those types by string.
 */
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace burrow;
using namespace burrow::testkit;

namespace {
class UITemplateTest : public UITest {};

// References are paths relative to the object that holds them: "." is the button's own object, and
// "../Label" goes from Bar up to Play and down to its other child. The second test reaches into
// this text by index, so reordering the components of Play changes which field it damages.
const char* kScreen = R"({
  "name": "Start",
  "components": [ { "type": "Canvas", "matchWidthOrHeight": 0.5, "sortingOrder": 3 } ],
  "children": [
    { "name": "Play",
      "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
          "anchoredPosition": [0, 200], "sizeDelta": [600, 180] },
        { "type": "Image", "color": "#FF8800", "cornerRadius": 60, "fillMethod": "Radial360", "fillAmount": 0.5 },
        { "type": "Button", "targetGraphic": ".", "pressedColor": [0.5, 0.5, 0.5] } ],
      "children": [
        { "name": "Label",
          "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "Text", "text": "TAP TO PLAY", "bold": true, "fontSize": 64, "alignment": "MiddleCenter" } ] },
        { "name": "Bar",
          "components": [
            { "type": "RectTransform" },
            { "type": "Slider", "fillRect": "../Label", "wholeNumbers": true, "maxValue": 5, "value": 3,
              "direction": "RightToLeft" } ] } ] } ]
})";
}  // namespace

TEST_F(UITemplateTest, ScreensAreBuiltFromJson) {
    GameObject* root = InstantiateNode(Json::parse(kScreen), "test/Start", nullptr, &world);
    ASSERT_NE(root, nullptr);
    Canvas* canvas = root->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 0.5f);

    GameObject* play = root->transform()->Find("Play")->gameObject();
    Image* img = play->GetComponent<Image>();
    EXPECT_EQ(img->fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(img->color.g, 0x88 / 255.0f);
    Button* button = play->GetComponent<Button>();
    EXPECT_EQ(button->targetGraphic, img);
    // The box stands on the bottom edge, 200 up: its bottom is at 1920 - 200 = 1720 and its top at
    // 1720 - 180 = 1540, with x at 540 - 300 = 240. The canvas scale is 1 here whatever the match
    // value, as the screen has the reference size.
    EXPECT_EQ(play->GetComponent<RectTransform>()->GetWorldRect(), Rect(240, 1540, 600, 180));

    Text* label = root->transform()->Find("Play/Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(label->text, "TAP TO PLAY");
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);

    // A value of 3 out of 5 fills 0.6 of the bar. Running right to left, the fill covers 0.4 to 1,
    // which is why the lower anchor is expected at 0.4 and not 0.
    Slider* bar = root->transform()->Find("Play/Bar")->gameObject()->GetComponent<Slider>();
    EXPECT_EQ(bar->value(), 3.0f);
    EXPECT_EQ(bar->direction, SliderDirection::RightToLeft);
    // The authored value placed the fill (anchored from the right) at Awake.
    EXPECT_FLOAT_EQ(bar->fillRect->anchorMin.x, 0.4f);
}

TEST_F(UITemplateTest, BadFieldsNameTheFileAndField) {
    Json node = Json::parse(kScreen);
    // Component 1 of Play is the Image. By the time it is read, the root and its Canvas come
    // earlier in the tree, so a failure here also tests the clean-up.
    node["children"][0]["components"][1]["fillMethod"] = "Diagonal";
    try {
        InstantiateNode(node, "test/Start", nullptr, &world);
        FAIL() << "an unknown fill method was accepted";
    } catch (const AssetError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("test/Start"), std::string::npos) << what;
        EXPECT_NE(what.find("fillMethod"), std::string::npos) << what;
    }
    // A failed build must leave no objects behind, not even the ones that precede the bad field.
    EXPECT_EQ(world.objectCount(), 0);

    // Parsed afresh so that the bad fill method is gone and the exception can only come from the
    // size, which has one number where two are needed.
    node = Json::parse(kScreen);
    node["children"][0]["components"][0]["sizeDelta"] = Json::array({1});
    EXPECT_THROW(InstantiateNode(node, "test/Start", nullptr, &world), AssetError);
    EXPECT_EQ(world.objectCount(), 0);
}
