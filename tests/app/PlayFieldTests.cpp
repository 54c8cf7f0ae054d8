// The play field on screens of every shape, headless: a landscape screen shows the portrait 9:16 frame
// whole and centred between plain bars, with the interface scaled into it (the field's picture is a
// portrait window's of the same size); a taller portrait screen shows the same 9 units of world width
// and more road.
#include <cstdio>
#include <string>

#include "Pictures.h"
#include "ProgramRunner.h"

namespace AppTests {
namespace {

/// Level1 at `size` ("" for the default 540 x 960) after 3 s of the same seeded run, as drawn.
Engine::FramePixels Level1Frame(const ScratchFolder& scratch, const std::string& size, const std::string& name) {
    // A data folder of its own: each run is a first run (the first-run hints show in every one).
    std::vector<std::string> args = {"--headless", "--seconds", "3", "--seed", "3", "--data-dir", "data-" + name, "--screenshot", name};
    if (!size.empty()) args.insert(args.end(), {"--size", size});
    const RunResult r = RunProgram(scratch, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Engine::FramePixels pixels;
    EXPECT_TRUE(ReadPng(scratch.Path() / name, pixels)) << name;
    return pixels;
}

// The field of a landscape screen is compared with a portrait window of the field's own size: the same
// frame, HUD, hints and all, to the pixel (texts are rasterized at the same size in both).
TEST(PlayField, LandscapeScreensShowThePortraitFrameWholeAndCentredBetweenBars) {
    ScratchFolder scratch;
    const struct {
        const char* size;
        int width, height, fieldX, fieldWidth;
        const char* portrait;
    } screens[] = {{"1366x768", 1366, 768, 467, 432, "432x768"},
                   {"1920x1080", 1920, 1080, 656, 608, "608x1080"},
                   {"2340x1080", 2340, 1080, 866, 608, "608x1080"}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.size);
        const Engine::FramePixels frame = Level1Frame(scratch, screen.size, std::string(screen.size) + ".png");
        const Engine::FramePixels portrait = Level1Frame(scratch, screen.portrait, std::string(screen.size) + "-field.png");
        ASSERT_EQ(frame.width, screen.width);
        ASSERT_EQ(frame.height, screen.height);
        ASSERT_EQ(portrait.width, screen.fieldWidth);
        // The bars are one plain colour from the screen's edge to the field's, on both sides.
        const std::uint8_t* corner = frame.At(0, 0);
        const std::uint32_t bar = static_cast<std::uint32_t>(corner[0]) << 16 | corner[1] << 8 | corner[2];
        int off = 0, fieldEdgesInBarColour = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < screen.fieldX; ++x) off += !IsColour(frame, x, y, bar);
            for (int x = screen.fieldX + screen.fieldWidth; x < frame.width; ++x) off += !IsColour(frame, x, y, bar);
            fieldEdgesInBarColour += IsColour(frame, screen.fieldX, y, bar) + IsColour(frame, screen.fieldX + screen.fieldWidth - 1, y, bar);
        }
        EXPECT_EQ(off, 0) << "pixels beside the field that are not the bars' colour";
        EXPECT_LT(fieldEdgesInBarColour, frame.height / 10) << "the game does not reach the field's edges";
        // Inside the field: the portrait frame of that size.
        const double difference = MeanDifference(Resampled(frame, screen.fieldX, screen.fieldWidth, screen.fieldWidth, screen.height), portrait);
        EXPECT_LT(difference, 1.0) << "the field shows another picture than a portrait window of its size";
        std::printf("%s: mean difference of the field to a %s window %.2f of 255\n", screen.size, screen.portrait, difference);
    }
}

TEST(PlayField, ATallPortraitScreenShowsTheSameWorldWidthAndMoreRoad) {
    ScratchFolder scratch;
    const Engine::FramePixels portrait = Level1Frame(scratch, "", "portrait.png");
    const Engine::FramePixels tall = Level1Frame(scratch, "1080x2340", "tall.png");
    ASSERT_EQ(tall.width, 1080);
    // The camera is centred on the cowboy in both: the middle band of the world (free of interface) is
    // the same picture at twice the size when both show 9 units across.
    Engine::FramePixels middle;
    middle.width = 1080;
    middle.height = 1920;
    const int skipped = (2340 - 1920) / 2;
    middle.rgba.assign(tall.rgba.begin() + static_cast<std::ptrdiff_t>(skipped) * 1080 * 4,
                       tall.rgba.begin() + static_cast<std::ptrdiff_t>(skipped + 1920) * 1080 * 4);
    const double difference = MeanDifference(BoxAveraged(Resampled(middle, 0, 1080, 540, 960), 4), BoxAveraged(portrait, 4), 80, 160);
    EXPECT_LT(difference, 6.0) << "the tall screen shows another width of the world";
    std::printf("1080x2340: mean difference of the world's middle band to the 9:16 frame %.2f of 255\n", difference);
}

}  // namespace
}  // namespace AppTests
