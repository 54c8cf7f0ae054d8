#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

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

struct Tag {
    bool closing = false;
    std::string name;
    std::string value;
    std::size_t length = 0;  // characters from '<' to '>' inclusive
};

// Reads a tag starting at text[i] == '<'; false when it is not a well-formed tag.
bool ReadTag(const std::string& text, std::size_t i, Tag& tag) {
    const std::size_t end = text.find('>', i);
    if (end == std::string::npos) return false;
    std::string body = text.substr(i + 1, end - i - 1);
    tag = {};
    tag.length = end - i + 1;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.erase(0, 1);
    }
    const std::size_t eq = body.find('=');
    tag.name = body.substr(0, eq);
    if (eq != std::string::npos) tag.value = body.substr(eq + 1);
    for (char& c : tag.name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tag.value.size() >= 2 && (tag.value.front() == '"' || tag.value.front() == '\'') && tag.value.back() == tag.value.front())
        tag.value = tag.value.substr(1, tag.value.size() - 2);
    return tag.name == "size" || tag.name == "color" || tag.name == "b" || tag.name == "i";
}

// A size value: "N" (units), "N%" (of the enclosing size), "+N"/"-N" (relative units).
bool ParseSize(const std::string& value, float current, float& size) {
    if (value.empty()) return false;
    char* end = nullptr;
    const float number = std::strtof(value.c_str(), &end);
    if (end == value.c_str()) return false;
    const std::string rest(end);
    if (rest == "%") size = current * number / 100.0f;
    else if (!rest.empty()) return false;
    else if (value[0] == '+' || value[0] == '-') size = current + number;
    else size = number;
    return size >= 0;
}
// A stretch of one run on one line, as it is rasterized.
struct Segment {
    std::string text;
    std::size_t run = 0;
    int line = 0;
};

float TextWidth(const std::string& text, int px) {
    int w = 0, h = 0;
    return Font::Measure(text, px, w, h) ? static_cast<float>(w) : 0.0f;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Breaks the runs into lines: at '\n', and when `limit` (pixels) is positive also before a word that
// would pass it (the spaces at such a break are dropped) and inside a word wider than the whole line
// (between characters). Returns the number of lines.
int BreakLines(const std::vector<TextRun>& runs, const std::vector<int>& px, float limit, std::vector<Segment>& out) {
    out.clear();
    const bool wrap = limit > 0.0f;
    int line = 0;
    float lineWidth = 0.0f;
    bool lineHasWord = false, lineFromWrap = false;
    std::string pending;  // spaces waiting for the next word on this line
    std::size_t pendingRun = 0;
    float pendingWidth = 0.0f;
    auto append = [&](std::size_t run, const std::string& text) {
        if (text.empty()) return;
        if (!out.empty() && out.back().line == line && out.back().run == run) out.back().text += text;
        else out.push_back({text, run, line});
    };
    auto newLine = [&](bool fromWrap) {
        ++line;
        lineWidth = 0.0f;
        lineHasWord = false;
        lineFromWrap = fromWrap;
        pending.clear();
        pendingWidth = 0.0f;
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& text = runs[r].text;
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
            const std::string token = text.substr(i, end - i);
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
            std::string chunk;
            for (std::size_t k = 0; k < token.size();) {
                std::size_t next = k + 1;
                while (next < token.size() && (static_cast<unsigned char>(token[next]) & 0xC0) == 0x80) ++next;
                const std::string glyph = token.substr(k, next - k);
                k = next;
                if (!chunk.empty() && lineWidth + TextWidth(chunk + glyph, size) > limit) {
                    append(r, chunk);
                    newLine(true);
                    chunk.clear();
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
}  // namespace

bool RichText::ParseColor(const std::string& value, Color& color) {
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
    std::string lower = value;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named& n : kNames)
        if (lower == n.name) {
            color = n.color;
            return true;
        }
    return false;
}

std::vector<TextRun> RichText::Parse(const std::string& text, float baseSize, const Color& baseColor) {
    std::vector<TextRun> runs;
    std::vector<float> sizes{baseSize};
    std::vector<Color> colors{baseColor};
    int bold = 0, italic = 0;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().size == sizes.back() && runs.back().color == colors.back()) runs.back().text += current;
        else runs.push_back({current, sizes.back(), colors.back()});
        current.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        Tag tag;
        if (text[i] == '<' && ReadTag(text, i, tag)) {
            bool applied = true;
            if (tag.name == "size") {
                float size = 0;
                if (tag.closing && sizes.size() > 1) { flush(); sizes.pop_back(); }
                else if (!tag.closing && ParseSize(tag.value, sizes.back(), size)) { flush(); sizes.push_back(size); }
                else applied = false;
            } else if (tag.name == "color") {
                Color color;
                if (tag.closing && colors.size() > 1) { flush(); colors.pop_back(); }
                else if (!tag.closing && RichText::ParseColor(tag.value, color)) { flush(); colors.push_back(color); }
                else applied = false;
            } else {
                int& depth = tag.name == "b" ? bold : italic;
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
    return runs;
}

std::string RichText::StripTags(const std::string& text) {
    std::string out;
    for (const TextRun& run : Parse(text, 1.0f, Color::White())) out += run.text;
    return out;
}

Text::Text() { SetRaycastTarget(false); }
Text::~Text() = default;

void Text::SetText(std::string text) {
    if (m_text == text) return;
    m_text = std::move(text);
    SetVerticesDirty();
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
    m_texture.reset();
    m_lineCount = 0;
    m_resolvedSize = m_fontSize;
    if (m_text.empty() || !Font::IsAvailable()) return;
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? const_cast<Canvas*>(canvas)->RootCanvas().ScaleFactor() : 1.0f;
    const RectF r = GetInterfaceRect().Rect();
    const int alignment = static_cast<int>(m_alignment);
    const int column = alignment % 3, row = alignment / 3;
    const float limit = m_wrapping ? std::max(r.width * scale, 1.0f) : 0.0f;

    // The runs at a size (markup sizes scale with it), broken into lines.
    std::vector<TextRun> runs = Runs();
    std::vector<int> px(runs.size());
    std::vector<Segment> segments;
    auto layOut = [&](float size) {
        const float ratio = m_fontSize > 0.0f ? size / m_fontSize : 0.0f;
        for (std::size_t i = 0; i < runs.size(); ++i) px[i] = std::max(1, static_cast<int>(runs[i].size * ratio * scale + 0.5f));
        return BreakLines(runs, px, limit, segments);
    };
    if (m_bestFit) {
        // The largest whole size that fits: every line inside the width, the block inside the height.
        auto fits = [&](float size) {
            const int lines = layOut(size);
            std::vector<int> height(static_cast<std::size_t>(lines), 0);
            std::vector<float> width(static_cast<std::size_t>(lines), 0.0f);
            const int emptyLine = Font::LineHeight(std::max(1, static_cast<int>(size * scale + 0.5f)));
            for (const Segment& seg : segments) {
                const std::size_t l = static_cast<std::size_t>(seg.line);
                height[l] = std::max(height[l], Font::LineHeight(px[seg.run]));
                width[l] += TextWidth(seg.text, px[seg.run]);
            }
            float total = 0.0f;
            for (std::size_t l = 0; l < height.size(); ++l) {
                total += static_cast<float>(height[l] > 0 ? height[l] : emptyLine);
                if (width[l] > r.width * scale + 0.5f) return false;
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
    struct Piece {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        Color color;
        int line = 0;
    };
    std::vector<Piece> pieces;
    for (const Segment& seg : segments) {
        Piece piece;
        piece.color = runs[seg.run].color;
        piece.line = seg.line;
        if (Font::Rasterize(seg.text, px[seg.run], 0, piece.rgba, piece.w, piece.h)) pieces.push_back(std::move(piece));
    }
    if (pieces.empty()) return;

    std::vector<int> lineWidth(static_cast<std::size_t>(lines), 0), lineHeight(static_cast<std::size_t>(lines), 0);
    int atlasW = 0, atlasH = 0;
    for (const Piece& p : pieces) {
        lineWidth[static_cast<std::size_t>(p.line)] += p.w;
        lineHeight[static_cast<std::size_t>(p.line)] = std::max(lineHeight[static_cast<std::size_t>(p.line)], p.h);
        atlasW += p.w;
        atlasH = std::max(atlasH, p.h);
    }
    const int resolvedPx = std::max(1, static_cast<int>(m_resolvedSize * scale + 0.5f));
    for (int& h : lineHeight)
        if (h == 0) h = Font::LineHeight(resolvedPx);  // an empty line keeps its height
    int totalH = 0;
    for (int h : lineHeight) totalH += h;
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(atlasW) * atlasH * 4, 0);
    int atlasX = 0;
    const Color tint = GetColor();
    const float blockH = static_cast<float>(totalH) / scale;
    float top = r.y + r.height - (r.height - blockH) * 0.5f * static_cast<float>(row);  // top of the text block
    std::vector<float> cursor(static_cast<std::size_t>(lines));
    std::vector<float> lineTop(static_cast<std::size_t>(lines));
    for (int l = 0; l < lines; ++l) {
        const float w = static_cast<float>(lineWidth[static_cast<std::size_t>(l)]) / scale;
        cursor[static_cast<std::size_t>(l)] = r.x + (r.width - w) * 0.5f * static_cast<float>(column);
        lineTop[static_cast<std::size_t>(l)] = top;
        top -= static_cast<float>(lineHeight[static_cast<std::size_t>(l)]) / scale;
    }
    for (const Piece& p : pieces) {
        for (int y = 0; y < p.h; ++y)
            std::copy_n(p.rgba.data() + static_cast<std::size_t>(y) * p.w * 4, p.w * 4,
                        atlas.data() + (static_cast<std::size_t>(y) * atlasW + atlasX) * 4);
        const std::size_t l = static_cast<std::size_t>(p.line);
        const float x0 = cursor[l], x1 = x0 + static_cast<float>(p.w) / scale;
        const float y1 = lineTop[l] - static_cast<float>(lineHeight[l] - p.h) / scale, y0 = y1 - static_cast<float>(p.h) / scale;
        cursor[l] = x1;
        const float u0 = static_cast<float>(atlasX) / atlasW, u1 = static_cast<float>(atlasX + p.w) / atlasW;
        const float v1 = 1.0f, v0 = 1.0f - static_cast<float>(p.h) / atlasH;  // v up: row 0 is the top
        const Color32 c = Color32::From(p.color * tint);
        const UIVertex quad[4] = {
            {{x0, y0, 0}, c, {u0, v0}}, {{x0, y1, 0}, c, {u0, v1}}, {{x1, y1, 0}, c, {u1, v1}}, {{x1, y0, 0}, c, {u1, v0}}};
        stream.AddUIVertexQuad(quad);
        atlasX += p.w;
    }
    m_texture = Texture::FromPixels(atlasW, atlasH, std::move(atlas), true);
}

}  // namespace Engine
