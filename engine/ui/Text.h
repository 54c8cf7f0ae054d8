#pragma once
// A graphic that shows text in the engine's font: size in interface units, alignment in its rectangle,
// colour, and (when rich text is on) the markup <size=N>, <size=N%>, <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name>, <b>, <i> with their closing tags. Sizes and colours nest; bold and italic are accepted
// and drawn plain. An unknown or malformed tag is shown as written. The text is rasterized at the
// canvas's pixel scale when the geometry is rebuilt (only after a change), one quad per run.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

/// A stretch of text with one size and colour.
struct TextRun {
    std::string text;   ///< the characters (may hold '\n')
    float size = 0;     ///< font size in interface units
    Color color;        ///< the run's colour (before the graphic's tint)
};

/// The markup reader of Text.
class RichText {
public:
    /// Splits `text` into runs; without markup the whole text is one run of `baseSize` and `baseColor`.
    static std::vector<TextRun> Parse(const std::string& text, float baseSize, const Color& baseColor);
    /// The text without its markup.
    static std::string StripTags(const std::string& text);
    /// Reads "#RRGGBB", "#RRGGBBAA" or a colour name (white, black, red, green, blue, yellow, cyan,
    /// magenta, grey, gray, orange); false when it is none of them.
    static bool ParseColor(const std::string& value, Color& color);
};

class Text : public Graphic {
public:
    /// An empty text of size 36 that takes no raycasts.
    Text();
    /// Releases the rasterized texture.
    ~Text() override;

    /// The text (with markup).
    const std::string& GetText() const { return m_text; }
    /// Sets the text; marks the geometry dirty when it changes.
    void SetText(std::string text);
    /// Font size in interface units (36 for a new text).
    float FontSize() const { return m_fontSize; }
    /// Sets the font size.
    void SetFontSize(float size);
    /// Where the text sits in its rectangle.
    TextAnchor Alignment() const { return m_alignment; }
    /// Sets the alignment.
    void SetAlignment(TextAnchor alignment);
    /// Whether markup is read (true for a new text).
    bool SupportRichText() const { return m_richText; }
    /// Sets whether markup is read.
    void SetSupportRichText(bool value);
    /// The runs of the current text.
    std::vector<TextRun> Runs() const;

    /// The rasterized text, or null before the first rebuild or without a font.
    std::shared_ptr<Texture> MainTexture() const override { return m_texture; }

protected:
    void OnPopulateMesh(VertexStream& stream) override;

private:
    std::string m_text;
    float m_fontSize = 36.0f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_richText = true;
    std::shared_ptr<Texture> m_texture;
};

}  // namespace Engine
