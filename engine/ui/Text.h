#pragma once
// A string drawn in the rect. The string is kept as given, rich-text tags and all; layout sizes count
// what would show (tags stripped when rich text is on).
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
public:
    COMPONENT_TYPE(Text)

    const std::string& text() const { return content; }
    virtual void SetText(const std::string& value) { content = value; }
    int fontSize = 14;
    std::string font = "DejaVuSans";
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // What would show: the text without rich-text tags (when rich text is on).
    std::string VisibleText() const;
    // Estimates without a font: glyphs are 0.55 of the font size wide, lines 1.15 of it tall.
    float preferredWidth() const override;
    float preferredHeight() const override;

    void Visit(Archive& a) override;

private:
    std::string content;
};

} // namespace engine
