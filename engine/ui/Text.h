#pragma once
// A graphic that shows text in the engine's font: size in interface units, alignment in its rectangle,
// colour, and (when rich text is on) the markup <size=N>, <size=N%>, <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name>, <b>, <i> with their closing tags. Sizes and colours nest; bold and italic are accepted
// and drawn plain. An unknown or malformed tag is shown as written. The text is rasterized at the
// canvas's pixel scale when the geometry is rebuilt (only after a change), one quad per run and line.
// The colours (each run's times the tint) are written into the texture and the quads are white, so the
// software renderer copies a steady text with its fast untinted blend; a change of tint colours the kept
// coverage again without rasterizing.
//
// Lines break at '\n'. With wrapping on, a line also breaks before a word that would pass the
// rectangle's right edge (spaces at a break are dropped), and a word longer than the whole width is
// broken between characters. With best fit on, the text takes the largest size between the best-fit
// minimum and maximum (whole units) at which it fits its rectangle; markup sizes scale with it. Lines
// are placed by the alignment: left, centre or right, and the block top, middle or bottom.
#include <memory>
#include <string>
#include <string_view>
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
    /// Sets the text; marks the geometry dirty when it changes. The text is copied into the stored
    /// one's storage, so a value that keeps its length allocates nothing.
    void SetText(std::string_view text);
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
    /// Whether long lines wrap inside the rectangle (false for a new text: they run past it).
    bool Wrapping() const { return m_wrapping; }
    /// Sets whether long lines wrap inside the rectangle.
    void SetWrapping(bool value);
    /// Whether the size is chosen to fit the rectangle (false for a new text).
    bool BestFit() const { return m_bestFit; }
    /// Sets whether the size is chosen to fit the rectangle.
    void SetBestFit(bool value);
    /// The smallest size best fit may choose (10 for a new text).
    float BestFitMinSize() const { return m_bestFitMin; }
    /// The largest size best fit may choose (40 for a new text).
    float BestFitMaxSize() const { return m_bestFitMax; }
    /// Sets the range best fit chooses from (each at least 1; the larger one is the maximum).
    void SetBestFitSizes(float minSize, float maxSize);
    /// The size the last rebuild drew at (the font size, or the best-fit choice).
    float ResolvedFontSize() const { return m_resolvedSize; }
    /// Lines drawn by the last rebuild.
    int LineCount() const { return m_lineCount; }
    /// The runs of the current text.
    std::vector<TextRun> Runs() const;

    /// The rasterized text, or null before the first rebuild or without a font.
    std::shared_ptr<Texture> MainTexture() const override { return m_texture; }

    /// Sets the tint. Once built, a change of tint alone recolours the texture without rasterizing again
    /// (a colour flash on a counter).
    void SetColor(const Color& color) override;

protected:
    void OnPopulateMesh(VertexStream& stream) override;
    /// Colours the texture of the last rebuild again with the current tint (the quads stay as they are).
    bool UpdateColors(VertexStream& stream) override;

private:
    std::string m_text;
    float m_fontSize = 36.0f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_richText = true;
    bool m_wrapping = false;
    bool m_bestFit = false;
    float m_bestFitMin = 10.0f;
    float m_bestFitMax = 40.0f;
    float m_resolvedSize = 0.0f;
    int m_lineCount = 0;
    std::shared_ptr<Texture> m_texture;
    // The texture while there is nothing to show, kept to be drawn into again; and the pixel buffer that
    // trades places with the texture's on each rebuild.
    std::shared_ptr<Texture> m_spareTexture;
    std::vector<std::uint8_t> m_atlas;    // white, coverage in alpha: kept to colour again on a tint change
    std::vector<std::uint8_t> m_colored;  // trades places with the texture's pixels on each colouring
    int m_atlasWidth = 0, m_atlasHeight = 0;
    std::vector<Color> m_quadColors;  // per quad of the last rebuild: its run's colour before the tint
    struct QuadSpan {
        int x, width, height;  // the quad's columns and rows in the atlas
    };
    std::vector<QuadSpan> m_quadSpans;
    // Writes the atlas in the runs' colours times the tint into the texture.
    void ColorTexture();
};

}  // namespace Engine
