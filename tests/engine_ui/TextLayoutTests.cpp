// Text inside its rectangle: wrapping by words and, for a word too long, by characters; alignment of
// the wrapped lines; best-fit sizes. The text is rasterized at the canvas's scale (1 on the 1080 x 1920
// fixture screen), so interface units are pixels here.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"

using namespace Engine;
using UiTests::UiTest;

namespace {

// The quads of a text grouped into lines (by their top edge), each line as its left and right edge.
struct Line {
    // Heights grow upwards, so top is the larger number and a line lower on the screen has smaller
    // values.
    float left, right, top, bottom;
};
// Each quad takes four consecutive vertices: the first gives left and bottom, the second top, the
// third right. The map sorts by descending top, so the result runs from the highest line down.
// Quads join a line only when their tops are exactly equal, and a line without quads does not
// appear at all.
std::vector<Line> Lines(const Text& text) {
    std::map<float, Line, std::greater<float>> byTop;
    const auto& v = text.Stream().Vertices();
    // The bound is written as an addition because size() is unsigned: size() - 3 would wrap round
    // on an empty stream. Eight vertices give i = 0 and i = 4.
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        const float left = v[i].position.x, right = v[i + 2].position.x, bottom = v[i].position.y, top = v[i + 1].position.y;
        // try_emplace leaves an existing entry untouched, so the first quad at a height starts the
        // line and later ones only widen it below.
        auto [it, added] = byTop.try_emplace(top, Line{left, right, top, bottom});
        if (!added) {
            it->second.left = std::min(it->second.left, left);
            it->second.right = std::max(it->second.right, right);
            it->second.bottom = std::min(it->second.bottom, bottom);
        }
    }
    std::vector<Line> lines;
    for (const auto& [top, line] : byTop) lines.push_back(line);
    return lines;
}

// The width of the string measured on its own in whole pixels; tests pass 40 to match the size
// MakeText sets.
float Width(const std::string& s, int px) {
    int w = 0, h = 0;
    Font::Measure(s, px, w, h);
    return static_cast<float>(w);
}

class TextLayoutTest : public UiTest {
protected:
    // The base set-up comes first because the skip returns from this function; a skip here also
    // keeps the test body from running.
    void SetUp() override {
        UiTest::SetUp();
        if (!Font::IsAvailable()) GTEST_SKIP() << "no font on this machine";
    }
    // The box is centred on the canvas. Nothing is laid out yet: the tests set wrapping or best
    // fit afterwards and run a frame before they read lines.
    Text* MakeText(const std::string& content, glm::vec2 size, TextAnchor alignment = TextAnchor::UpperLeft) {
        Text* text = Box("Text", Root(), {0, 0}, size)->AddComponent<Text>();
        text->SetFontSize(40);
        text->SetAlignment(alignment);
        text->SetText(content);
        return text;
    }
};

TEST_F(TextLayoutTest, WordsWrapAtTheRightEdgeAndSpacesAtABreakAreDropped) {
    // Room for two words and a bit, not for three.
    const float two = Width("word word", 40);
    // Ten spare pixels cannot hold a space and another word, so five words fall into lines of 2, 2
    // and 1.
    Text* text = MakeText("word word word word word", {two + 10, 400});
    text->SetWrapping(true);
    Step();
    ASSERT_EQ(text->LineCount(), 3);
    const std::vector<Line> lines = Lines(*text);
    ASSERT_EQ(lines.size(), 3u);
    const RectF r = text->GetInterfaceRect().Rect();
    for (const Line& line : lines) {
        EXPECT_NEAR(line.left, r.x, 1e-3f);  // no space left at the start of a wrapped line
        EXPECT_LE(line.right, r.x + r.width + 1e-3f);
    }
    // The quad is as wide as the two words measured alone, so the space at the break adds nothing
    // to it.
    EXPECT_NEAR(lines[0].right - lines[0].left, two, 1.0f);
    // One word is a little under half of "word word", so a limit of 0.6 tells one word from two.
    EXPECT_LT(lines[2].right - lines[2].left, two * 0.6f);  // the last word alone
    EXPECT_GT(lines[0].bottom, lines[1].top - 1e-3f);       // lines stack downwards
    // Without wrapping the same text is one line running past the edge.
    text->SetWrapping(false);
    Step();
    EXPECT_EQ(text->LineCount(), 1);
    EXPECT_GT(Lines(*text)[0].right, r.x + r.width);
}

TEST_F(TextLayoutTest, AWordLongerThanTheLineIsBrokenBetweenCharacters) {
    // Five characters fit on a line, so the twenty-character word needs at least four lines; "ok"
    // may add another.
    const float five = Width("abcde", 40);
    Text* text = MakeText("abcdeabcdeabcdeabcde ok", {five + 2, 600});
    text->SetWrapping(true);
    Step();
    const std::vector<Line> lines = Lines(*text);
    ASSERT_GE(lines.size(), 4u);
    const RectF r = text->GetInterfaceRect().Rect();
    float total = 0;
    for (const Line& line : lines) {
        EXPECT_LE(line.right, r.x + r.width + 1e-3f);
        total += line.right - line.left;
    }
    // The summed line widths must match the two words measured whole. The space between them is in
    // neither measure, and the 12 pixels allow for rounding and spacing at the breaks.
    EXPECT_NEAR(total, Width("abcdeabcdeabcdeabcde", 40) + Width("ok", 40), 12.0f);  // every character drawn once
}

TEST_F(TextLayoutTest, NewlinesBreakAndAnEmptyLineKeepsItsHeight) {
    Text* text = MakeText("one\n\nthree", {600, 400});
    text->SetWrapping(true);
    Step();
    EXPECT_EQ(text->LineCount(), 3);
    const std::vector<Line> lines = Lines(*text);
    // LineCount includes the empty line, but it draws no quad, so only "one" and "three" are found
    // here.
    ASSERT_EQ(lines.size(), 2u);
    const float lineHeight = lines[0].top - lines[0].bottom;
    // "three" is two lines below "one", so their tops differ by two line heights; if the empty
    // line collapsed, it would be one.
    EXPECT_NEAR(lines[0].top - lines[1].top, 2 * lineHeight, 1.5f);
}

// The column and row restate the alignment for the checks, so they must agree with it in each
// table entry.
struct AlignCase {
    TextAnchor alignment;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};

class WrapAlignTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(WrapAlignTest, WrappedLinesFollowTheAlignment) {
    const AlignCase& c = GetParam();
    // The box is four pixels wider than the first five words' line, too little for "then", which
    // forces exactly two lines.
    Text* text = MakeText("a wide first line then short", {Width("a wide first line", 40) + 4, 500}, c.alignment);
    text->SetWrapping(true);
    Step();
    const std::vector<Line> lines = Lines(*text);
    ASSERT_EQ(lines.size(), 2u);
    const RectF r = text->GetInterfaceRect().Rect();
    for (const Line& line : lines) {
        // The distance between the line's own left edge, centre or right edge and the same feature
        // of the rectangle; zero means aligned. Each line is checked by itself, since their widths
        // differ.
        const float anchor = c.column == 0 ? line.left - r.x : c.column == 1 ? (line.left + line.right) * 0.5f - r.Center().x
                                                                             : line.right - (r.x + r.width);
        EXPECT_NEAR(anchor, 0.0f, 1.0f);
    }
    // Vertically the lines are placed as one block, from the top of the first to the bottom of the
    // last.
    const float blockTop = lines.front().top, blockBottom = lines.back().bottom;
    const float place = c.row == 0 ? blockTop - (r.y + r.height) : c.row == 1 ? (blockTop + blockBottom) * 0.5f - r.Center().y
                                                                             : blockBottom - r.y;
    EXPECT_NEAR(place, 0.0f, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, WrapAlignTest,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0}, AlignCase{TextAnchor::MiddleCenter, 1, 1},
                                           AlignCase{TextAnchor::LowerRight, 2, 2}, AlignCase{TextAnchor::UpperCenter, 1, 0}));

struct FitCase {
    const char* name;
    std::string text;
    glm::vec2 box;
    bool wrap;
    // Both ends are included, so equal values demand one exact size.
    float expectMin, expectMax;  // the chosen size lies in this range
};

class BestFitTest : public TextLayoutTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(BestFitTest, TheLargestSizeThatFitsIsChosen) {
    const FitCase& c = GetParam();
    Text* text = MakeText(c.text, c.box);
    text->SetWrapping(c.wrap);
    text->SetBestFit(true);
    text->SetBestFitSizes(12, 90);
    Step();
    EXPECT_GE(text->ResolvedFontSize(), c.expectMin);
    EXPECT_LE(text->ResolvedFontSize(), c.expectMax);
    // At the minimum size the text may still overflow, as in the 20 x 5 box, so containment is
    // checked only above it.
    if (text->ResolvedFontSize() > 12) {
        const RectF r = text->GetInterfaceRect().Rect();
        for (const Line& line : Lines(*text)) {
            // The text is anchored at the upper left, so one that is too large would run over the
            // right or bottom edge.
            EXPECT_LE(line.right, r.x + r.width + 1.0f);
            EXPECT_GE(line.bottom, r.y - 1.0f);
        }
    }
}

// The range 13 to 60 shows that the size shrank without falling to the minimum of 12. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, BestFitTest,
                         ::testing::Values(FitCase{"RoomyBoxTakesTheMaximum", "Hi", {800, 400}, false, 90, 90},
                                           FitCase{"NarrowLineShrinks", "COINS 1234567", {300, 200}, false, 13, 60},
                                           FitCase{"WrappedParagraphShrinksToItsHeight",
                                                   "Riders gain ten percent speed for the rest of the run", {400, 150}, true, 13, 60},
                                           FitCase{"NothingFitsTakesTheMinimum", "a long line that cannot fit", {20, 5}, false, 12, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextLayoutTest, BestFitSizesAreOrderedAndAtLeastOne) {
    Text* text = MakeText("x", {100, 100});
    // Reversed arguments are swapped, so (50, 20) reads back as 20 and 50. Both of (-4, 0) are
    // raised to 1. No frame is needed for either.
    text->SetBestFitSizes(50, 20);
    EXPECT_FLOAT_EQ(text->BestFitMinSize(), 20);
    EXPECT_FLOAT_EQ(text->BestFitMaxSize(), 50);
    text->SetBestFitSizes(-4, 0);
    EXPECT_FLOAT_EQ(text->BestFitMinSize(), 1);
    EXPECT_FLOAT_EQ(text->BestFitMaxSize(), 1);
}

}  // namespace
