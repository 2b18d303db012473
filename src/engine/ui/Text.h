// Text: a label drawn from the shared DejaVu Sans atlas (regular or bold), fontSize in canvas
// units (reference pixels), aligned inside its rect, on one line per '\n' or wrapped at spaces to
// the rect's width when wrap is on. Text does not catch touches unless raycastTarget is set, so
// a counter drawn over the play area never swallows a dig. With shrinkToFit a text too large for
// its rect is drawn smaller, so a long number stays inside its label; fontSize keeps the authored
// size.
#pragma once

#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<const char*, TextAnchor> values[] = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    bool bold = false;
    float fontSize = 48.0f;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool shrinkToFit = false;  // draw smaller rather than past the rect; never larger than fontSize

    void SetText(const std::string& s) { text = s; }
    // Whole number in decimal ("-12").
    void SetNumber(int value);
    // Fixed decimals, halves rounded away from zero (2.25 with one decimal gives "2.3").
    void SetNumber(double value, int decimals);
    // Size the text needs on one line per '\n', in canvas units.
    Vector2 PreferredSize() const;
    // The font size the text is drawn at in a rect of `rectSize` canvas units: fontSize, or less
    // with shrinkToFit when the text would not fit.
    float DrawnFontSize(Vector2 rectSize) const;

    Font* font() const;
    void Populate(UIDrawList& out, const UILayout& layout, float alpha) override;
    void Reflect(Reflector& r) override;

    // Formats like SetNumber(value, decimals) into `buffer`; returns the length written.
    static int FormatNumber(double value, int decimals, char* buffer, int size);
};

}  // namespace burrow
