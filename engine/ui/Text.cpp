#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"

namespace Engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

enum class TagKind { Size, Color, Bold, Italic };

// A tag read in place: its name and value are views into the text.
struct Tag {
    bool closing = false;
    TagKind kind = TagKind::Size;
    std::string_view value;
    std::size_t length = 0;  // characters from '<' to '>' inclusive
};

// Reads a tag starting at text[i] == '<'; false when it is not a well-formed tag.
bool ReadTag(std::string_view text, std::size_t i, Tag& tag) {
    const std::size_t end = text.find('>', i);
    if (end == std::string_view::npos) return false;
    std::string_view body = text.substr(i + 1, end - i - 1);
    tag = {};
    tag.length = end - i + 1;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const std::size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    if (eq != std::string_view::npos) tag.value = body.substr(eq + 1);
    if (tag.value.size() >= 2 && (tag.value.front() == '"' || tag.value.front() == '\'') && tag.value.back() == tag.value.front())
        tag.value = tag.value.substr(1, tag.value.size() - 2);
    if (EqualsIgnoreCase(name, "size")) tag.kind = TagKind::Size;
    else if (EqualsIgnoreCase(name, "color")) tag.kind = TagKind::Color;
    else if (EqualsIgnoreCase(name, "b")) tag.kind = TagKind::Bold;
    else if (EqualsIgnoreCase(name, "i")) tag.kind = TagKind::Italic;
    else return false;
    return true;
}

// A size value: "N" (units), "N%" (of the enclosing size), "+N"/"-N" (relative units).
bool ParseSize(std::string_view value, float current, float& size) {
    if (value.empty()) return false;
    char digits[64];  // strtof reads a terminated string; longer values are no size
    if (value.size() >= sizeof digits) return false;
    value.copy(digits, value.size());
    digits[value.size()] = '\0';
    char* end = nullptr;
    const float number = std::strtof(digits, &end);
    if (end == digits) return false;
    const std::string_view rest(end);
    if (rest == "%") size = current * number / 100.0f;
    else if (!rest.empty()) return false;
    else if (value[0] == '+' || value[0] == '-') size = current + number;
    else size = number;
    return size >= 0;
}

bool ParseColorValue(std::string_view value, Color& color) {
    if (!value.empty() && value[0] == '#') {
        const std::size_t n = value.size() - 1;
        if (n != 6 && n != 8) return false;
        int bytes[4] = {0, 0, 0, 255};
        for (std::size_t k = 0; k < n / 2; ++k) {
            const int hi = HexDigit(value[1 + 2 * k]), lo = HexDigit(value[2 + 2 * k]);
            if (hi < 0 || lo < 0) return false;
            bytes[k] = hi * 16 + lo;
        }
        color = Color::FromBytes(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]), static_cast<std::uint8_t>(bytes[2]),
                                 static_cast<std::uint8_t>(bytes[3]));
        return true;
    }
    struct Named {
        const char* name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1, 1}},   {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},    {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}}, {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.5f, 0, 1}},
    };
    for (const Named& n : kNames)
        if (EqualsIgnoreCase(value, n.name)) {
            color = n.color;
            return true;
        }
    return false;
}

// Buffers of the markup reader, kept between calls (main thread only) so that reading allocates nothing
// once they have grown to what the texts need.
struct ParseBuffers {
    std::vector<float> sizes;
    std::vector<Color> colors;
    std::string current;
};

// Splits `text` into the first `count` entries of `runs` (entries past it are kept for reuse, their
// strings keeping their storage).
void ParseRuns(std::string_view text, float baseSize, const Color& baseColor, std::vector<TextRun>& runs, std::size_t& count) {
    static ParseBuffers buffers;
    std::vector<float>& sizes = buffers.sizes;
    std::vector<Color>& colors = buffers.colors;
    std::string& current = buffers.current;
    count = 0;
    sizes.assign(1, baseSize);
    colors.assign(1, baseColor);
    current.clear();
    int bold = 0, italic = 0;
    auto flush = [&] {
        if (current.empty()) return;
        if (count > 0 && runs[count - 1].size == sizes.back() && runs[count - 1].color == colors.back()) {
            runs[count - 1].text += current;
        } else {
            if (count == runs.size()) runs.emplace_back();
            TextRun& run = runs[count++];
            run.text.assign(current);
            run.size = sizes.back();
            run.color = colors.back();
        }
        current.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        Tag tag;
        if (text[i] == '<' && ReadTag(text, i, tag)) {
            bool applied = true;
            if (tag.kind == TagKind::Size) {
                float size = 0;
                if (tag.closing && sizes.size() > 1) { flush(); sizes.pop_back(); }
                else if (!tag.closing && ParseSize(tag.value, sizes.back(), size)) { flush(); sizes.push_back(size); }
                else applied = false;
            } else if (tag.kind == TagKind::Color) {
                Color color;
                if (tag.closing && colors.size() > 1) { flush(); colors.pop_back(); }
                else if (!tag.closing && ParseColorValue(tag.value, color)) { flush(); colors.push_back(color); }
                else applied = false;
            } else {
                int& depth = tag.kind == TagKind::Bold ? bold : italic;
                if (!tag.value.empty()) applied = false;
                else if (tag.closing) { if (depth > 0) --depth; else applied = false; }
                else ++depth;
            }
            if (applied) {
                i += tag.length;
                continue;
            }
        }
        current += text[i];
        ++i;
    }
    flush();
}

// A stretch of one run on one line, as it is rasterized.
struct Segment {
    std::string text;
    std::size_t run = 0;
    int line = 0;
};

// Measures through a kept buffer (the font reads terminated strings).
float TextWidth(std::string_view text, int px) {
    static std::string probe;
    probe.assign(text);
    int w = 0, h = 0;
    return Font::Measure(probe, px, w, h) ? static_cast<float>(w) : 0.0f;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Breaks the first `runCount` runs into lines, filling the first `segmentCount` entries of `out`
// (entries past it are kept for reuse): at '\n', and when `limit` (pixels) is positive also before a
// word that would pass it (the spaces at such a break are dropped) and inside a word wider than the
// whole line (between characters). Returns the number of lines.
int BreakLines(const std::vector<TextRun>& runs, std::size_t runCount, const std::vector<int>& px, float limit, std::vector<Segment>& out,
               std::size_t& segmentCount) {
    static std::string pending;  // spaces waiting for the next word on this line
    static std::string chunk;
    static std::string probe;
    segmentCount = 0;
    const bool wrap = limit > 0.0f;
    int line = 0;
    float lineWidth = 0.0f;
    bool lineHasWord = false, lineFromWrap = false;
    pending.clear();
    std::size_t pendingRun = 0;
    float pendingWidth = 0.0f;
    auto append = [&](std::size_t run, std::string_view text) {
        if (text.empty()) return;
        if (segmentCount > 0 && out[segmentCount - 1].line == line && out[segmentCount - 1].run == run) {
            out[segmentCount - 1].text += text;
            return;
        }
        if (segmentCount == out.size()) out.emplace_back();
        Segment& segment = out[segmentCount++];
        segment.text.assign(text);
        segment.run = run;
        segment.line = line;
    };
    auto newLine = [&](bool fromWrap) {
        ++line;
        lineWidth = 0.0f;
        lineHasWord = false;
        lineFromWrap = fromWrap;
        pending.clear();
        pendingWidth = 0.0f;
    };
    for (std::size_t r = 0; r < runCount; ++r) {
        const std::string_view text = runs[r].text;
        const int size = px[r];
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\n') {
                newLine(false);
                ++i;
                continue;
            }
            std::size_t end = i;
            const bool spaces = IsSpace(text[i]);
            while (end < text.size() && text[end] != '\n' && IsSpace(text[end]) == spaces) ++end;
            const std::string_view token = text.substr(i, end - i);
            i = end;
            if (!wrap) {
                append(r, token);
                continue;
            }
            if (spaces) {
                if (lineHasWord) {
                    if (pending.empty()) pendingRun = r;
                    pending += token;
                    pendingWidth += TextWidth(token, size);
                } else if (!lineFromWrap) {
                    append(r, token);  // indentation at the start of a paragraph stays
                    lineWidth += TextWidth(token, size);
                }
                continue;
            }
            const float w = TextWidth(token, size);
            if (lineHasWord && lineWidth + pendingWidth + w > limit) {
                newLine(true);
            } else if (!pending.empty()) {
                append(pendingRun, pending);
                lineWidth += pendingWidth;
                pending.clear();
                pendingWidth = 0.0f;
            }
            if (lineWidth + w <= limit || (!lineHasWord && lineWidth == 0.0f && w <= limit)) {
                append(r, token);
                lineWidth += w;
                lineHasWord = true;
                continue;
            }
            // Wider than what is left of an empty line: broken between characters (UTF-8 aware).
            chunk.clear();
            for (std::size_t k = 0; k < token.size();) {
                std::size_t next = k + 1;
                while (next < token.size() && (static_cast<unsigned char>(token[next]) & 0xC0) == 0x80) ++next;
                const std::string_view glyph = token.substr(k, next - k);
                k = next;
                if (!chunk.empty()) {
                    probe.assign(chunk);
                    probe += glyph;
                    if (lineWidth + TextWidth(probe, size) > limit) {
                        append(r, chunk);
                        newLine(true);
                        chunk.clear();
                    }
                }
                chunk += glyph;
            }
            append(r, chunk);
            lineWidth += TextWidth(chunk, size);
            lineHasWord = true;
        }
    }
    return line + 1;
}

// One rasterized segment.
struct Piece {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    Color color;
    int line = 0;
};

// The buffers of a text rebuild, kept between rebuilds (main thread only): a rebuild allocates nothing
// once they have grown to what the texts need.
struct LayoutBuffers {
    std::vector<TextRun> runs;
    std::size_t runCount = 0;
    std::vector<int> px;
    std::vector<Segment> segments;
    std::size_t segmentCount = 0;
    std::vector<int> fitHeight;
    std::vector<float> fitWidth;
    std::vector<Piece> pieces;
    std::size_t pieceCount = 0;
    std::vector<int> lineWidth, lineHeight;
    std::vector<float> cursor, lineTop;
};
}  // namespace

bool RichText::ParseColor(const std::string& value, Color& color) { return ParseColorValue(value, color); }

std::vector<TextRun> RichText::Parse(const std::string& text, float baseSize, const Color& baseColor) {
    std::vector<TextRun> runs;
    std::size_t count = 0;
    ParseRuns(text, baseSize, baseColor, runs, count);
    runs.resize(count);
    return runs;
}

std::string RichText::StripTags(const std::string& text) {
    std::string out;
    for (const TextRun& run : Parse(text, 1.0f, Color::White())) out += run.text;
    return out;
}

Text::Text() { SetRaycastTarget(false); }
Text::~Text() = default;

void Text::SetText(std::string_view text) {
    if (m_text == text) return;
    m_text.assign(text);
    SetVerticesDirty();
}

void Text::SetColor(const Color& color) {
    if (GetColor() == color) return;
    if (IsVerticesDirty()) {
        Graphic::SetColor(color);
        return;
    }
    StoreColor(color);
    SetColorsDirty();
}

bool Text::UpdateColors(VertexStream& stream) {
    if (stream.Vertices().size() != m_quadColors.size() * 4 || !m_texture) return false;
    // The quads stay white; the texture's pixels are coloured again from the kept coverage.
    ColorTexture();
    return true;
}

void Text::SetFontSize(float size) {
    if (m_fontSize == size) return;
    m_fontSize = size;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (m_alignment == alignment) return;
    m_alignment = alignment;
    SetVerticesDirty();
}

void Text::SetSupportRichText(bool value) {
    if (m_richText == value) return;
    m_richText = value;
    SetVerticesDirty();
}

void Text::SetWrapping(bool value) {
    if (m_wrapping == value) return;
    m_wrapping = value;
    SetVerticesDirty();
}

void Text::SetBestFit(bool value) {
    if (m_bestFit == value) return;
    m_bestFit = value;
    SetVerticesDirty();
}

void Text::SetBestFitSizes(float minSize, float maxSize) {
    if (std::isnan(minSize)) minSize = 1.0f;
    if (std::isnan(maxSize)) maxSize = minSize;
    minSize = std::max(minSize, 1.0f);
    maxSize = std::max(maxSize, 1.0f);
    if (maxSize < minSize) std::swap(minSize, maxSize);
    if (m_bestFitMin == minSize && m_bestFitMax == maxSize) return;
    m_bestFitMin = minSize;
    m_bestFitMax = maxSize;
    SetVerticesDirty();
}

std::vector<TextRun> Text::Runs() const {
    if (!m_richText) return m_text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{m_text, m_fontSize, Color::White()}};
    return RichText::Parse(m_text, m_fontSize, Color::White());
}

void Text::OnPopulateMesh(VertexStream& stream) {
    // The texture is kept aside (not dropped) while there is nothing to show, to be drawn into again.
    if (m_texture) m_spareTexture = std::move(m_texture);
    m_lineCount = 0;
    m_resolvedSize = m_fontSize;
    m_quadColors.clear();
    m_quadSpans.clear();
    if (m_text.empty() || !Font::IsAvailable()) return;
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? const_cast<Canvas*>(canvas)->RootCanvas().ScaleFactor() : 1.0f;
    const RectF r = GetInterfaceRect().Rect();
    const int alignment = static_cast<int>(m_alignment);
    const int column = alignment % 3, row = alignment / 3;
    const float limit = m_wrapping ? std::max(r.width * scale, 1.0f) : 0.0f;

    // The runs at a size (markup sizes scale with it), broken into lines.
    static LayoutBuffers b;
    if (m_richText) {
        ParseRuns(m_text, m_fontSize, Color::White(), b.runs, b.runCount);
    } else {
        if (b.runs.empty()) b.runs.emplace_back();
        b.runs[0].text.assign(m_text);
        b.runs[0].size = m_fontSize;
        b.runs[0].color = Color::White();
        b.runCount = 1;
    }
    b.px.assign(b.runCount, 0);
    auto layOut = [&](float size) {
        const float ratio = m_fontSize > 0.0f ? size / m_fontSize : 0.0f;
        for (std::size_t i = 0; i < b.runCount; ++i) b.px[i] = std::max(1, static_cast<int>(b.runs[i].size * ratio * scale + 0.5f));
        return BreakLines(b.runs, b.runCount, b.px, limit, b.segments, b.segmentCount);
    };
    if (m_bestFit) {
        // The largest whole size that fits: every line inside the width, the block inside the height.
        auto fits = [&](float size) {
            const int lines = layOut(size);
            b.fitHeight.assign(static_cast<std::size_t>(lines), 0);
            b.fitWidth.assign(static_cast<std::size_t>(lines), 0.0f);
            const int emptyLine = Font::LineHeight(std::max(1, static_cast<int>(size * scale + 0.5f)));
            for (std::size_t s = 0; s < b.segmentCount; ++s) {
                const Segment& seg = b.segments[s];
                const std::size_t l = static_cast<std::size_t>(seg.line);
                b.fitHeight[l] = std::max(b.fitHeight[l], Font::LineHeight(b.px[seg.run]));
                b.fitWidth[l] += TextWidth(seg.text, b.px[seg.run]);
            }
            float total = 0.0f;
            for (std::size_t l = 0; l < b.fitHeight.size(); ++l) {
                total += static_cast<float>(b.fitHeight[l] > 0 ? b.fitHeight[l] : emptyLine);
                if (b.fitWidth[l] > r.width * scale + 0.5f) return false;
            }
            return total <= r.height * scale + 0.5f;
        };
        int lo = static_cast<int>(std::ceil(m_bestFitMin)), hi = static_cast<int>(std::floor(m_bestFitMax));
        if (hi < lo) hi = lo;
        int best = lo;  // the minimum when nothing fits
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (fits(static_cast<float>(mid))) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        m_resolvedSize = static_cast<float>(best);
    }
    const int lines = layOut(m_resolvedSize);
    m_lineCount = lines;

    // Each segment is rasterized on its own; segments of a line share a baseline (bottom-aligned), and
    // all pieces are packed side by side into one texture.
    b.pieceCount = 0;
    for (std::size_t s = 0; s < b.segmentCount; ++s) {
        const Segment& seg = b.segments[s];
        if (b.pieceCount == b.pieces.size()) b.pieces.emplace_back();
        Piece& piece = b.pieces[b.pieceCount];
        piece.color = b.runs[seg.run].color;
        piece.line = seg.line;
        if (Font::Rasterize(seg.text, b.px[seg.run], 0, piece.rgba, piece.w, piece.h)) ++b.pieceCount;
    }
    if (b.pieceCount == 0) return;

    b.lineWidth.assign(static_cast<std::size_t>(lines), 0);
    b.lineHeight.assign(static_cast<std::size_t>(lines), 0);
    int atlasW = 0, atlasH = 0;
    for (std::size_t k = 0; k < b.pieceCount; ++k) {
        const Piece& p = b.pieces[k];
        b.lineWidth[static_cast<std::size_t>(p.line)] += p.w;
        b.lineHeight[static_cast<std::size_t>(p.line)] = std::max(b.lineHeight[static_cast<std::size_t>(p.line)], p.h);
        atlasW += p.w;
        atlasH = std::max(atlasH, p.h);
    }
    const int resolvedPx = std::max(1, static_cast<int>(m_resolvedSize * scale + 0.5f));
    for (int& h : b.lineHeight)
        if (h == 0) h = Font::LineHeight(resolvedPx);  // an empty line keeps its height
    int totalH = 0;
    for (int h : b.lineHeight) totalH += h;
    // The white coverage is drawn into this text's own buffer and kept (a tint change colours it again).
    // It grows with headroom, so a counter gaining a digit does not allocate again at once.
    // At first it takes room for text filling the rectangle at this scale.
    const std::size_t atlasBytes = static_cast<std::size_t>(atlasW) * atlasH * 4;
    if (atlasBytes > m_atlas.capacity()) {
        const double rectBytes = std::ceil(std::max(r.width * scale, 0.0f)) * std::ceil(std::max(r.height * scale, 0.0f)) * 4.0;
        m_atlas.reserve(std::max(atlasBytes + atlasBytes / 2, static_cast<std::size_t>(std::min(rectBytes, 64.0 * 1024 * 1024))));
    }
    m_atlas.assign(atlasBytes, 0);
    int atlasX = 0;
    const float blockH = static_cast<float>(totalH) / scale;
    float top = r.y + r.height - (r.height - blockH) * 0.5f * static_cast<float>(row);  // top of the text block
    b.cursor.assign(static_cast<std::size_t>(lines), 0.0f);
    b.lineTop.assign(static_cast<std::size_t>(lines), 0.0f);
    for (int l = 0; l < lines; ++l) {
        const float w = static_cast<float>(b.lineWidth[static_cast<std::size_t>(l)]) / scale;
        b.cursor[static_cast<std::size_t>(l)] = r.x + (r.width - w) * 0.5f * static_cast<float>(column);
        b.lineTop[static_cast<std::size_t>(l)] = top;
        top -= static_cast<float>(b.lineHeight[static_cast<std::size_t>(l)]) / scale;
    }
    for (std::size_t k = 0; k < b.pieceCount; ++k) {
        const Piece& p = b.pieces[k];
        for (int y = 0; y < p.h; ++y)
            std::copy_n(p.rgba.data() + static_cast<std::size_t>(y) * p.w * 4, p.w * 4,
                        m_atlas.data() + (static_cast<std::size_t>(y) * atlasW + atlasX) * 4);
        const std::size_t l = static_cast<std::size_t>(p.line);
        const float x0 = b.cursor[l], x1 = x0 + static_cast<float>(p.w) / scale;
        const float y1 = b.lineTop[l] - static_cast<float>(b.lineHeight[l] - p.h) / scale, y0 = y1 - static_cast<float>(p.h) / scale;
        b.cursor[l] = x1;
        const float u0 = static_cast<float>(atlasX) / atlasW, u1 = static_cast<float>(atlasX + p.w) / atlasW;
        const float v1 = 1.0f, v0 = 1.0f - static_cast<float>(p.h) / atlasH;  // v up: row 0 is the top
        // The colour is in the texture's pixels: white quads are copied by the renderer untinted.
        const Color32 c = Color32::From(Color::White());
        const UIVertex quad[4] = {
            {{x0, y0, 0}, c, {u0, v0}}, {{x0, y1, 0}, c, {u0, v1}}, {{x1, y1, 0}, c, {u1, v1}}, {{x1, y0, 0}, c, {u1, v0}}};
        stream.AddUIVertexQuad(quad);
        m_quadColors.push_back(p.color);
        m_quadSpans.push_back({atlasX, p.w, p.h});
        atlasX += p.w;
    }
    m_atlasWidth = atlasW;
    m_atlasHeight = atlasH;
    m_texture = std::move(m_spareTexture);
    ColorTexture();
}

void Text::ColorTexture() {
    // Each piece's coverage (the alpha of the white atlas) in its run's colour times the tint, with the
    // same rounding the renderer's tint would give: alpha = coverage * colour alpha / 255, cut down.
    const std::size_t bytes = m_atlas.size();
    if (bytes > m_colored.capacity()) m_colored.reserve(std::max(bytes, m_atlas.capacity()));
    m_colored.assign(bytes, 0);
    const Color tint = GetColor();
    for (std::size_t q = 0; q < m_quadSpans.size(); ++q) {
        const QuadSpan& span = m_quadSpans[q];
        const Color32 c = Color32::From(m_quadColors[q] * tint);
        for (int y = 0; y < span.height; ++y) {
            const std::size_t row = (static_cast<std::size_t>(y) * m_atlasWidth + span.x) * 4;
            for (int x = 0; x < span.width; ++x) {
                const std::size_t at = row + static_cast<std::size_t>(x) * 4;
                const unsigned coverage = m_atlas[at + 3];
                if (coverage == 0) continue;
                m_colored[at] = c.r;
                m_colored[at + 1] = c.g;
                m_colored[at + 2] = c.b;
                m_colored[at + 3] = static_cast<std::uint8_t>(coverage * c.a / 255u);
            }
        }
    }
    // The texture is drawn into again unless someone else holds it; else a new one is made. Its pixel
    // buffer and this text's coloured buffer trade places, so a rebuild reuses both.
    if (m_texture && m_texture.use_count() == 1) {
        m_texture->SwapPixels(m_atlasWidth, m_atlasHeight, m_colored);
    } else {
        std::vector<std::uint8_t> pixels;
        pixels.reserve(m_colored.capacity());
        pixels.assign(m_colored.begin(), m_colored.end());
        m_texture = Texture::FromPixels(m_atlasWidth, m_atlasHeight, std::move(pixels));
    }
}

}  // namespace Engine
