// Shakes and punches: they move, stay within their strength, leave still axes alone, fade, end
// exactly where they began, repeat under a seed, add up when they overlap, and an endless shake cut
// to one remaining cycle ends at the end of that cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TweenTestSupport.h"

namespace TweenTests {
namespace {

using Engine::ShakeSettings;
using Engine::Tween;

using ShakeTest = TweenTest;

// Runs shakes and punches frame by frame and checks the values they leave behind. CameraShake
// builds the settings for most tests. Time then moves either through Record, which keeps the
// position after each 1/64 s frame, or through the fixture's Step, where only the elapsed time
// matters. Both frame lengths are powers of two, so their sums are exact and the frame that ends a
// shake is known in advance: 32 frames of 1/64 s make 0.5 s. That is why many end states are
// compared for exact equality.
ShakeSettings CameraShake(float strength, float duration, bool constant) {
    ShakeSettings s;
    // Strength 0 on z gives the tests an axis that must not move at all.
    s.strength = glm::vec3(strength, strength, 0.0f);
    s.duration = duration;
    s.frequency = 10.0f;
    // One flag sets two things: constant means no falloff and endless cycles, otherwise the shake
    // fades over a single cycle. A test that needs another mix overwrites a field afterwards or
    // calls SetCycles.
    s.enableFalloff = !constant;
    s.cycles = constant ? -1 : 1;
    return s;
}

/// Local positions of `t` after each of `frames` frames of 1/64 s.
std::vector<glm::vec3> Record(Engine::Transform& t, int frames) {
    std::vector<glm::vec3> path;
    for (int i = 0; i < frames; ++i) {
        Engine::Frame::Run(1.0f / 64.0f);
        // The position is read after the frame has run, so entry i belongs to time (i + 1)/64 s
        // and the starting position is not in the list.
        path.push_back(t.LocalPosition());
    }
    return path;
}

TEST_F(ShakeTest, ShakeMovesWithinItsStrengthAndReturnsExactlyToItsStart) {
    // 0.1 and -7.3 have no exact binary form, so a start rebuilt by adding and subtracting offsets
    // could come back slightly off. The exact comparison at the end would notice that.
    const glm::vec3 start(0.1f, -7.3f, 2.5f);
    Engine::Transform& t = MakeObject(start);
    Tween shake = Tween::ShakeLocalPosition(t, CameraShake(0.5f, 0.5f, false));
    // 31 frames reach 31/64 s, one frame short of the 0.5 s duration, so the shake is still
    // running.
    const std::vector<glm::vec3> path = Record(t, 31);
    float largest = 0.0f;
    for (const glm::vec3& p : path) {
        EXPECT_EQ(p.z, start.z) << "an axis with strength 0 stays still";
        // The strength limits each axis by itself. The small margin covers the rounding of adding
        // an offset to the start and subtracting the start again.
        EXPECT_LE(std::fabs(p.x - start.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(p.y - start.y), 0.5f + 1e-5f);
        largest = std::max(largest, glm::length(glm::vec2(p - start)));
    }
    EXPECT_GT(largest, 0.1f) << "it shook";
    EXPECT_TRUE(shake.IsAlive());
    Record(t, 1);  // 32/64 s: the end
    EXPECT_FALSE(shake.IsAlive());
    EXPECT_EQ(t.LocalPosition(), start) << "bit for bit";
}

TEST_F(ShakeTest, FalloffShrinksTheSwingsAndWithoutItTheyKeepTheirSize) {
    // Each call shakes a fresh object for its whole 1 s cycle and returns the largest swing of
    // each half. The random source is not reseeded between the calls, so a run is compared only
    // with itself.
    auto halves = [&](bool falloff) {
        Engine::Transform& t = MakeObject();
        ShakeSettings s = CameraShake(1.0f, 1.0f, false);
        s.enableFalloff = falloff;
        Tween::ShakeLocalPosition(t, s);
        const std::vector<glm::vec3> path = Record(t, 64);
        float early = 0.0f, late = 0.0f;
        for (std::size_t i = 0; i < path.size(); ++i) {
            // Entries 0 to 31 cover the time up to 0.5 s, the rest the second half.
            float& half = i < 32 ? early : late;
            half = std::max(half, glm::length(path[i]));
        }
        Engine::Destroy(&t.GetSceneObject());
        return std::pair(early, late);
    };
    const auto [earlyFalloff, lateFalloff] = halves(true);
    // The two bounds leave a clear gap: for an early peak of 0.8 the late one must stay under 0.4
    // with falloff and exceed 0.56 without it.
    EXPECT_LT(lateFalloff, earlyFalloff * 0.5f);
    const auto [earlySteady, lateSteady] = halves(false);
    EXPECT_GT(lateSteady, earlySteady * 0.7f);
}

TEST_F(ShakeTest, SameSeedGivesTheSamePathAnotherSeedAnother) {
    auto path = [&](std::uint64_t seed) {
        // Seeding must come before the shake is created and its frames run, so that both draw from
        // the same point of the random sequence.
        Engine::Random::InitState(seed);
        Engine::Transform& t = MakeObject();
        Tween::ShakeLocalPosition(t, CameraShake(1.0f, 0.5f, false));
        std::vector<glm::vec3> p = Record(t, 16);
        // 16 frames cover half of the 0.5 s shake. Without this stop it would go on running during
        // the frames of the next call.
        Engine::TweenRunner::StopAll();
        return p;
    };
    EXPECT_EQ(path(7), path(7));
    EXPECT_NE(path(7), path(8));
}

TEST_F(ShakeTest, EndlessShakeCutToOneCycleEndsAtTheEndOfItsCurrentCycle) {
    const glm::vec3 start(3.0f, 4.0f, -10.0f);
    Engine::Transform& t = MakeObject(start);
    int completions = 0;
    Tween shake = Tween::ShakeLocalPosition(t, CameraShake(1.0f, 0.5f, true)).OnComplete([&] { ++completions; });
    Step(0.125f, 9);  // 1.125 s: a quarter into the third cycle
    EXPECT_EQ(shake.CyclesTotal(), -1);
    EXPECT_EQ(shake.CyclesDone(), 2);
    EXPECT_NE(t.LocalPosition(), start);
    // The running cycle counts as the remaining one: two done plus one makes three, so the shake
    // ends at 3 * 0.5 = 1.5 s.
    shake.SetRemainingCycles(1);
    // Reaches 1.375 s, one frame before that end.
    Step(0.125f, 2);
    EXPECT_TRUE(shake.IsAlive()) << "the current cycle plays out";
    EXPECT_NE(t.LocalPosition(), start);
    Step(0.125f, 1);  // 1.5 s: the end of the third cycle
    EXPECT_FALSE(shake.IsAlive());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.LocalPosition(), start);
}

TEST_F(ShakeTest, EndlessShakeWithoutFalloffKeepsShakingAcrossCycles) {
    Engine::Transform& t = MakeObject();
    Tween shake = Tween::ShakeLocalPosition(t, CameraShake(1.0f, 0.25f, true));
    // 192 frames are 3 s, or twelve cycles of 0.25 s. The loop below looks at the last second, so
    // a shake that died down after its first cycles would fail.
    const std::vector<glm::vec3> path = Record(t, 64 * 3);
    float lateLargest = 0.0f;
    for (std::size_t i = 64 * 2; i < path.size(); ++i) lateLargest = std::max(lateLargest, glm::length(path[i]));
    EXPECT_GT(lateLargest, 0.5f);
    EXPECT_TRUE(shake.IsAlive());
}

// Yoyo cycles come in pairs: the backward cycle retraces the forward one's path in reverse, point for
// point; the next pair shakes along a path of its own. The frames of 1/64 s land on the same fractions
// going and coming back, so the positions match exactly.
TEST_F(ShakeTest, YoyoShakesBackCycleMirrorsItsForwardCycle) {
    for (const bool falloff : {true, false}) {
        const glm::vec3 start(1.0f, 2.0f, 0.0f);
        Engine::Transform& t = MakeObject(start);
        // For the constant case CameraShake asks for endless cycles; SetCycles on the next line
        // replaces that with four.
        ShakeSettings s = CameraShake(1.0f, 0.5f, !falloff);
        Tween::ShakeLocalPosition(t, s).SetCycles(4, Engine::CycleMode::Yoyo);
        const std::vector<glm::vec3> path = Record(t, 4 * 32);  // 32 frames a cycle
        // Frames count from 1 within a cycle, hence the - 1: at(0, 31) is path[30] and at(1, 1) is
        // path[32]. Both lie one frame away from the turn at path[31], so they must be equal.
        auto at = [&](int cycle, int frame) { return path[static_cast<std::size_t>(cycle * 32 + frame - 1)]; };
        for (int pair = 0; pair < 2; ++pair)
            for (int frame = 1; frame < 32; ++frame)
                ASSERT_EQ(at(2 * pair + 1, frame), at(2 * pair, 32 - frame))
                    << (falloff ? "falloff" : "constant") << ", pair " << pair << ", frame " << frame;
        bool samePath = true;
        // Compares the forward cycles of the two pairs; a single differing frame is enough to tell
        // them apart.
        for (int frame = 1; frame < 32; ++frame) samePath = samePath && at(2, frame) == at(0, frame);
        EXPECT_FALSE(samePath) << "the second pair shakes along its own path";
        EXPECT_NE(at(0, 8), start) << "it shook";
        EXPECT_EQ(t.LocalPosition(), start);
        Engine::TweenRunner::StopAll();
    }
}

TEST_F(ShakeTest, ShakeStandsStillWhileTheGameIsPaused) {
    Engine::Transform& t = MakeObject();
    Tween shake = Tween::ShakeLocalPosition(t, CameraShake(1.0f, 1.0f, false));
    Step(0.125f, 1);
    const glm::vec3 held = t.LocalPosition();
    Engine::Time::SetTimeScale(0.0f);
    // At normal speed these four frames would add 0.5 s. At time scale 0 neither the offset nor
    // the cycle time may change.
    Step(0.125f, 4);
    EXPECT_EQ(t.LocalPosition(), held);
    EXPECT_EQ(shake.CycleTime(), 0.125f);
}

TEST_F(ShakeTest, OverlappingShakesAddUpAndLeaveTheValueWhereItWas) {
    // The second shake starts while the first is displaced and outlives it. Each shake adds its own
    // offset, so when both are over the camera is back where it was, not where the first left it.
    const glm::vec3 start(1.0f, 2.0f, 0.0f);
    Engine::Transform& t = MakeObject(start);
    Tween::ShakeLocalPosition(t, CameraShake(1.0f, 0.5f, false));
    // The first shake is now at 13/64 s and ends at 32/64 s. The second starts here and ends at
    // 45/64 s, well within the 40 frames that follow.
    Record(t, 13);
    // An assertion that ends the test, because a second shake starting from the rest position
    // would prove nothing.
    ASSERT_GT(glm::length(t.LocalPosition() - start), 0.01f);
    Tween::ShakeLocalPosition(t, CameraShake(0.3f, 0.5f, false));
    Record(t, 40);
    EXPECT_EQ(Engine::TweenRunner::ActiveCount(), 0u);
    // A tolerance instead of equality, since adding and removing two overlapping offsets can leave
    // rounding errors.
    EXPECT_NEAR(t.LocalPosition().x, start.x, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().y, start.y, 1e-5f);
}

TEST_F(ShakeTest, ShakeKeepsWhatOthersWriteToTheAxesItLeavesStill) {
    Engine::Transform& t = MakeObject(glm::vec3(1, 2, 3));
    Tween::ShakeLocalPosition(t, CameraShake(0.2f, 0.5f, false));
    // The z tween ends after two of the four frames, while the shake goes on for two more. If the
    // shake wrote back its whole starting position at its end, z would return to 3.
    Tween::LocalPositionZ(t, 10.0f, 0.25f, Engine::Ease::Linear);
    Step(0.125f, 4);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 10));
}

TEST_F(ShakeTest, PunchSwingsAlongItsVectorAndReturnsExactly) {
    Engine::Transform& t = MakeObject();
    t.SetLocalScale(glm::vec3(1.5f, 0.7f, 1.0f));
    const glm::vec3 start = t.LocalScale();
    const glm::vec3 punch(0.4f, 0.2f, 0.0f);
    Tween tween = Tween::PunchScale(t, punch, 0.5f, 10.0f, 1.0f);
    float largest = 0.0f, lowest = 0.0f;
    for (int i = 0; i < 31; ++i) {
        Engine::Frame::Run(1.0f / 64.0f);
        const glm::vec3 offset = t.LocalScale() - start;
        // The punch is (0.4, 0.2, 0), so x must move twice as far as y at each moment: an offset
        // of 0.1 in x goes with 0.05 in y.
        EXPECT_NEAR(offset.x, 2.0f * offset.y, 1e-5f) << "along the punch vector";
        EXPECT_EQ(offset.z, 0.0f);
        largest = std::max(largest, offset.x);
        lowest = std::min(lowest, offset.x);
    }
    EXPECT_GT(largest, 0.2f);
    EXPECT_LT(lowest, -0.05f) << "with full elasticity it springs past the start";
    Engine::Frame::Run(1.0f / 64.0f);
    EXPECT_FALSE(tween.IsAlive());
    EXPECT_EQ(t.LocalScale(), start);
}

TEST_F(ShakeTest, PunchWithoutElasticityNeverPassesItsStart) {
    Engine::Transform& t = MakeObject();
    // The last argument is the elasticity, here 0 where the test above uses 1.
    Tween::PunchScale(t, glm::vec3(0.5f), 0.5f, 10.0f, 0.0f);
    for (int i = 0; i < 32; ++i) {
        Engine::Frame::Run(1.0f / 64.0f);
        // The punch is positive, so swinging past the start would show as a scale below 1.
        EXPECT_GE(t.LocalScale().x, 1.0f - 1e-6f);
    }
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}

TEST_F(ShakeTest, CompletingAShakeOrPunchPutsItBackAtOnce) {
    Engine::Transform& t = MakeObject(glm::vec3(5, 5, 5));
    Tween shake = Tween::ShakeLocalPosition(t, CameraShake(1.0f, 1.0f, true));
    Tween punch = Tween::PunchScale(t, glm::vec3(1.0f), 1.0f);
    Step(0.125f, 3);
    // No frame runs between these calls and the checks, so Complete itself must put the values
    // back, also for the endless shake.
    shake.Complete();
    punch.Complete();
    EXPECT_EQ(t.LocalPosition(), glm::vec3(5, 5, 5));
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}

TEST_F(ShakeTest, CustomShakeDrivesAnyVector) {
    glm::vec3 anchor(100.0f, 50.0f, 0.0f);
    ShakeSettings s;
    s.strength = glm::vec3(0.0f, 8.0f, 0.0f);
    s.duration = 0.5f;
    // The shake has no target object. It reads and writes the anchor through the two lambdas,
    // which hold it by reference, so the anchor must outlive the shake.
    Tween::ShakeCustom(nullptr, [&] { return anchor; }, [&](glm::vec3 v) { anchor = v; }, s);
    bool moved = false;
    for (int i = 0; i < 31; ++i) {
        Engine::Frame::Run(1.0f / 64.0f);
        EXPECT_EQ(anchor.x, 100.0f);
        moved = moved || anchor.y != 50.0f;
    }
    EXPECT_TRUE(moved);
    Engine::Frame::Run(1.0f / 64.0f);
    EXPECT_EQ(anchor, glm::vec3(100.0f, 50.0f, 0.0f));
}

// Delays that are not a length of time count as none, as Tween::SetDelay takes them: the shake
// still plays its whole cycle, alone or as an element of a sequence.
TEST_F(ShakeTest, DelaysThatAreNotANumberCountAsNone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float startDelay, endDelay;
        bool inSequence;
    };
    const Case cases[] = {
        {"NaN start delay", nan, 0.0f, false},
        {"NaN end delay", 0.0f, nan, false},
        {"NaN start delay in a sequence", nan, 0.0f, true},
        {"NaN end delay in a sequence", 0.0f, nan, true},
        {"infinite start delay", inf, 0.0f, false},
        {"infinite end delay in a sequence", 0.0f, inf, true},
    };
    for (const Case& c : cases) {
        Engine::Transform& t = MakeObject(glm::vec3(3, 3, 0));
        ShakeSettings s = CameraShake(1.0f, 0.5f, false);
        s.startDelay = c.startDelay;
        s.endDelay = c.endDelay;
        int completions = 0;
        Tween shake = Tween::ShakeLocalPosition(t, s);
        Engine::Sequence sequence;
        // Inside a sequence the completion is counted on the sequence, otherwise on the shake
        // itself.
        if (c.inSequence)
            sequence = Engine::Sequence::Create().Append(shake).OnComplete([&] { ++completions; });
        else
            shake.OnComplete([&] { ++completions; });
        // Half of the 0.5 s cycle. A start delay taken literally as infinite would leave the
        // object at rest here.
        Step(0.125f, 2);
        EXPECT_NE(t.LocalPosition(), glm::vec3(3, 3, 0)) << c.name << ": shaking half way";
        EXPECT_EQ(completions, 0) << c.name;
        // An end delay taken literally would hold back the completion expected after these frames.
        Step(0.125f, 2);
        EXPECT_EQ(completions, 1) << c.name << ": done after its one cycle";
        EXPECT_EQ(t.LocalPosition(), glm::vec3(3, 3, 0)) << c.name;
        EXPECT_EQ(Engine::TweenRunner::ActiveCount(), 0u) << c.name;
    }
}

TEST_F(ShakeTest, ShakesAndPunchesTakePartInSequences) {
    Engine::Transform& t = MakeObject(glm::vec3(2, 2, 0));
    ShakeSettings s = CameraShake(1.0f, 0.5f, false);
    int completions = 0;
    // Join plays the punch alongside the shake, so both end after 0.5 s. Played one after the
    // other they would take 1 s, and the completion checked below would come too late.
    Engine::Sequence::Create()
        .Append(Tween::ShakeLocalPosition(t, s))
        .Join(Tween::PunchScale(t, glm::vec3(0.5f), 0.5f))
        .OnComplete([&] { ++completions; });
    Step(0.125f, 2);
    EXPECT_NE(t.LocalPosition(), glm::vec3(2, 2, 0));
    Step(0.125f, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(2, 2, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace TweenTests
