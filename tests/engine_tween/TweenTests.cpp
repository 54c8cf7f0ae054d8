// Value tweens: progress over frames, cycles, delays, time modes, completing and stopping, targets
// that go away, cut endless tweens, handles that expire and records that are reused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/Behaviour.h"

namespace TweenTests {
namespace {

using Engine::CycleMode;
using Engine::Ease;
using Engine::Tween;
using Engine::TweenRunner;
using ::testing::ElementsAre;

/// Records every value a float tween writes.
struct FloatLog {
    // Holds one entry per setter call, in call order, so its size also tells how often a tween
    // wrote.
    std::vector<float> values;
    // The returned function keeps the address of this log, so the log has to stay in place for as
    // long as a tween may still call it.
    std::function<void(float)> Setter() {
        return [this](float v) { values.push_back(v); };
    }
    // The fallback lies far outside the values tweened here, so a log that was never written fails
    // a comparison instead of reading the back of an empty vector.
    float Last() const { return values.empty() ? -1000.0f : values.back(); }
};

using TweenBasics = TweenTest;

TEST_F(TweenBasics, LinearTweenReachesItsEndOnTimeAndCompletesOnce) {
    FloatLog log;
    int completions = 0;
    Tween tween = Tween::Custom(nullptr, 2.0f, 6.0f, 1.0f, log.Setter(), Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_TRUE(tween.IsAlive());
    EXPECT_TRUE(log.values.empty()) << "nothing is applied before the first runner pass";
    // Four frames of 0.25 s fill the 1 s duration. Each adds a quarter of the distance 6 - 2, so
    // the first write is 2 + 4 * 0.25 = 3 and the start value 2 is never written.
    Step(0.25f, 4);
    EXPECT_THAT(log.values, ElementsAre(3.0f, 4.0f, 5.0f, 6.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsAlive());
    // Frames after the end must neither write again nor repeat the completion.
    Step(0.25f, 4);
    EXPECT_EQ(log.values.size(), 4u);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenBasics, DefaultEaseIsOutQuad) {
    FloatLog log;
    Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, log.Setter());
    Step(0.5f / 2.0f, 2);  // half way
    // OutQuad at half time gives 1 - (1 - 0.5)^2 = 0.75; a linear curve would give 0.5.
    EXPECT_FLOAT_EQ(log.Last(), 0.75f);
}

TEST_F(TweenBasics, YoyoPlaysForwardThenTheMirrorImageBack) {
    FloatLog log;
    Tween::Custom(nullptr, 0.0f, 8.0f, 1.0f, log.Setter(), Ease::Linear).SetCycles(2, CycleMode::Yoyo);
    // Each cycle takes four frames. The turning point 8 is written once, in the fourth frame, and
    // the fifth already shows 6 on the way back.
    Step(0.25f, 8);
    EXPECT_THAT(log.values, ElementsAre(2.0f, 4.0f, 6.0f, 8.0f, 6.0f, 4.0f, 2.0f, 0.0f));

    // With a curve the back cycle is the forward one mirrored in time, not the curve replayed.
    FloatLog eased;
    Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, eased.Setter(), Ease::OutCubic).SetCycles(2, CycleMode::Yoyo);
    // Entry i is written at (i + 1) / 8 s, so entries i and 14 - i lie equally far from the turn
    // at 1 s. Entries 0 and 14 are at 0.125 s and 1.875 s, and both are 1 - 0.875^3, about 0.33.
    // Running the curve again from 1 down to 0 would leave entry 14 near 0.002 instead.
    Step(0.125f, 16);
    ASSERT_EQ(eased.values.size(), 16u);
    // Stops before entry 7, which is the turn itself and has no partner.
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(eased.values[i], eased.values[14 - i]) << i;
    EXPECT_EQ(eased.values[7], 1.0f);
    EXPECT_EQ(eased.values[15], 0.0f);
}

TEST_F(TweenBasics, RestartCyclesReplayFromTheStart) {
    FloatLog log;
    int completions = 0;
    Tween tween = Tween::Custom(nullptr, 0.0f, 4.0f, 0.5f, log.Setter(), Ease::Linear)
                      .SetCycles(3)
                      .OnComplete([&] { ++completions; });
    Step(0.25f, 2);
    // At exactly 0.5 s the first cycle already counts as done, although the value written in that
    // frame is its end, 4, and not the start of the next cycle.
    EXPECT_EQ(tween.CyclesDone(), 1);
    Step(0.25f, 4);
    EXPECT_THAT(log.values, ElementsAre(2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenBasics, StartDelayHoldsTheTweenAndEndDelayHoldsItsCompletion) {
    FloatLog log;
    int completions = 0;
    // The three spans add up to 0.5 + 0.5 + 0.25 = 1.25 s, which is five frames: the start shows
    // in the second, the end value in the fourth, and the completion runs in the fifth.
    Tween tween = Tween::Custom(nullptr, 0.0f, 1.0f, 0.5f, log.Setter(), Ease::Linear)
                      .SetDelay(0.5f)
                      .SetEndDelay(0.25f)
                      .OnComplete([&] { ++completions; });
    Step(0.25f, 1);
    EXPECT_TRUE(log.values.empty());
    Step(0.25f, 1);  // the delay is over: the start shows
    EXPECT_THAT(log.values, ElementsAre(0.0f));
    Step(0.25f, 2);
    EXPECT_THAT(log.values, ElementsAre(0.0f, 0.5f, 1.0f));
    EXPECT_EQ(completions, 0) << "the end delay has not passed";
    EXPECT_TRUE(tween.IsAlive());
    // This frame only uses up the end delay. The tween counts as alive until then, even though its
    // value stopped changing a frame earlier.
    Step(0.25f, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsAlive());
}

TEST_F(TweenBasics, ToFormTakesItsStartWhenItStartsNotWhenCreated) {
    float value = 1.0f;
    Tween::To(nullptr, [&] { return value; }, [&](float v) { value = v; }, 3.0f, 1.0f, Ease::Linear).SetDelay(0.25f);
    value = 2.0f;  // changed after creation, before the tween starts
    // The delay ends exactly with this frame, so the getter is read now and the start becomes 2.
    // Writing progress 0 leaves the value unchanged.
    Step(0.25f, 1);
    EXPECT_EQ(value, 2.0f);
    Step(0.25f, 2);
    // Half way from 2 to 3 is 2.5. A start taken at creation would have been 1 and would give 2
    // here.
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenBasics, ScaledTweensStandStillAtTimeScaleZeroUnscaledOnesRun) {
    FloatLog scaled, unscaled;
    Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, scaled.Setter(), Ease::Linear);
    Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, unscaled.Setter(), Ease::Linear).SetUnscaledTime();
    Engine::Time::SetTimeScale(0.0f);
    // The first pass writes the start even though no scaled time has passed. The second finds no
    // progress and writes nothing, so one entry remains after two frames.
    Step(0.25f, 2);
    EXPECT_THAT(scaled.values, ElementsAre(0.0f)) << "only the start is shown";
    EXPECT_THAT(unscaled.values, ElementsAre(0.25f, 0.5f));
    Engine::Time::SetTimeScale(1.0f);
    Step(0.25f, 1);
    EXPECT_THAT(scaled.values, ElementsAre(0.0f, 0.25f));
    Engine::Time::SetTimeScale(2.0f);
    Step(0.25f, 1);
    // At scale 2 the 0.25 s frame counts as 0.5 s, which takes progress from 0.25 to 0.75.
    EXPECT_EQ(scaled.Last(), 0.75f);
}

TEST_F(TweenBasics, CompleteJumpsToTheEndAndRunsTheCompletionStopDoesNeither) {
    FloatLog completedLog, stoppedLog;
    int completions = 0;
    int stoppedCompletions = 0;
    Tween completed = Tween::Custom(nullptr, 0.0f, 10.0f, 1.0f, completedLog.Setter(), Ease::Linear)
                          .OnComplete([&] { ++completions; });
    Tween stopped = Tween::Custom(nullptr, 0.0f, 10.0f, 1.0f, stoppedLog.Setter(), Ease::Linear)
                        .OnComplete([&] { ++stoppedCompletions; });
    Step(0.25f, 1);
    // Complete works at once: the end value and the callback are checked below without another
    // frame in between.
    completed.Complete();
    stopped.Stop();
    EXPECT_EQ(completedLog.Last(), 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(stoppedLog.Last(), 2.5f) << "a stopped tween stays where it was";
    EXPECT_EQ(stoppedCompletions, 0);
    EXPECT_FALSE(completed.IsAlive());
    EXPECT_FALSE(stopped.IsAlive());
    Step(0.25f, 4);
    // The two entries are 2.5 from the frame and 10 from Complete. The stopped tween has only its
    // 2.5.
    EXPECT_EQ(completedLog.values.size(), 2u);
    EXPECT_EQ(stoppedLog.values.size(), 1u);
    completed.Complete();  // expired: nothing happens
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenBasics, CompletingATweenInItsDelayTakesItsStartThenItsEnd) {
    float value = 5.0f;
    Tween tween = Tween::To(nullptr, [&] { return value; }, [&](float v) { value = v; }, 9.0f, 1.0f).SetDelay(3.0f);
    // No frame has run, so the 3 s delay is still pending. Complete has to skip it and write the
    // end value before it returns.
    tween.Complete();
    EXPECT_EQ(value, 9.0f);
}

TEST_F(TweenBasics, CompletingAYoyoFlashEndsOnItsStart) {
    glm::vec4 colour(0.0f);
    const glm::vec4 start(1, 1, 1, 1), end(1, 0, 0, 1);
    Tween flash = Tween::Custom(nullptr, start, end, 0.5f, [&](glm::vec4 c) { colour = c; }, Ease::Linear)
                      .SetCycles(2, CycleMode::Yoyo);
    Step(0.25f, 1);
    // Half way through the first cycle, green and blue have gone from 1 to 0.5.
    EXPECT_EQ(colour, glm::vec4(1, 0.5f, 0.5f, 1));
    // Complete goes to the end of all cycles, not of the current one. The second yoyo cycle runs
    // back, so the final colour is the start and not the red end.
    flash.Complete();
    EXPECT_EQ(colour, start);
}

// A zero-length tween plays all its cycles at once and lands where they end, the same value that
// completing it gives: a hit flash of length 0 leaves no tint.
TEST_F(TweenBasics, ZeroLengthTweenEndsWhereItsCyclesEndAsCompletingItDoes) {
    struct Case {
        const char* name;
        int cycles;
        CycleMode mode;
        // The values run from 1 to 2, so an odd number of yoyo cycles ends on 2 and an even number
        // on 1.
        float end;
    };
    const Case cases[] = {
        {"one cycle", 1, CycleMode::Restart, 2.0f},
        {"two restart cycles", 2, CycleMode::Restart, 2.0f},
        {"two yoyo cycles: back at the start", 2, CycleMode::Yoyo, 1.0f},
        {"three yoyo cycles", 3, CycleMode::Yoyo, 2.0f},
        {"four yoyo cycles", 4, CycleMode::Yoyo, 1.0f},
        {"endless yoyo: its first cycle", -1, CycleMode::Yoyo, 2.0f},
    };
    for (const Case& c : cases) {
        // Two equal tweens are compared: one is left to the runner, the other is completed before
        // any frame. Only the stepped one counts its completions.
        FloatLog stepped, completed;
        int completions = 0;
        Tween::Custom(nullptr, 1.0f, 2.0f, 0.0f, stepped.Setter(), Ease::Linear)
            .SetCycles(c.cycles, c.mode)
            .OnComplete([&] { ++completions; });
        Tween twin = Tween::Custom(nullptr, 1.0f, 2.0f, 0.0f, completed.Setter(), Ease::Linear).SetCycles(c.cycles, c.mode);
        twin.Complete();
        // One frame is enough to finish; the second shows that the completion does not run again.
        Step(0.25f, 2);
        EXPECT_EQ(stepped.Last(), c.end) << c.name;
        EXPECT_EQ(completed.Last(), c.end) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
    }
}

TEST_F(TweenBasics, ZeroDurationTweenEndsOnItsFirstStep) {
    FloatLog log;
    int completions = 0;
    // Endless cycles of no length would never use up a frame's time, so such a tween ends after a
    // single cycle, with one write and one completion.
    Tween::Custom(nullptr, 1.0f, 2.0f, 0.0f, log.Setter()).SetCycles(-1).OnComplete([&] { ++completions; });
    Step(0.25f, 2);
    EXPECT_THAT(log.values, ElementsAre(2.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenBasics, EndlessTweenCutToOneRemainingCycleEndsAfterItsCurrentCycle) {
    FloatLog log;
    int completions = 0;
    Tween tween = Tween::Custom(nullptr, 0.0f, 4.0f, 1.0f, log.Setter(), Ease::Linear)
                      .SetCycles(-1)
                      .OnComplete([&] { ++completions; });
    Step(0.25f, 10);  // 2.5 s: in the third cycle
    EXPECT_EQ(tween.CyclesTotal(), -1);
    EXPECT_EQ(tween.CyclesDone(), 2);
    // The remaining count includes the cycle in progress: two done plus one remaining makes a
    // total of 3.
    tween.SetRemainingCycles(1);
    EXPECT_EQ(tween.CyclesTotal(), 3);
    // This frame reaches 2.75 s, still inside the third cycle; the next reaches 3 s and ends it.
    Step(0.25f, 1);
    EXPECT_TRUE(tween.IsAlive());
    Step(0.25f, 1);
    EXPECT_FALSE(tween.IsAlive());
    EXPECT_EQ(log.Last(), 4.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenBasics, CompletingAnEndlessTweenEndsItsCurrentCycle) {
    FloatLog log;
    Tween tween = Tween::Custom(nullptr, 0.0f, 4.0f, 1.0f, log.Setter(), Ease::Linear).SetCycles(-1, CycleMode::Yoyo);
    Step(0.25f, 5);  // in the second cycle, going back
    // An endless tween has no last cycle to jump to, so the current one is finished. At 1.25 s
    // that is the way back, which ends on 0 and not on 4.
    tween.Complete();
    EXPECT_EQ(log.Last(), 0.0f);
    EXPECT_FALSE(tween.IsAlive());
}

TEST_F(TweenBasics, ExpiredAndEmptyHandlesAreHarmless) {
    Tween empty;
    EXPECT_FALSE(empty.IsAlive());
    empty.Stop();
    empty.Complete();
    empty.SetRemainingCycles(1);
    // Setters on an empty handle still return something to chain on, and the callback passed here
    // must never run.
    empty.SetEase(Ease::Linear).SetCycles(3).SetDelay(1.0f).OnComplete([] { FAIL(); });
    EXPECT_EQ(empty.CyclesTotal(), 0);
    EXPECT_EQ(empty.Duration(), 0.0f);
    // None of the calls above may have brought a tween into being.
    EXPECT_EQ(TweenRunner::ActiveCount(), 0u);
}

TEST_F(TweenBasics, RecordsAreReusedAndOldHandlesDoNotReachTheNewTween) {
    FloatLog first, second;
    Tween old = Tween::Custom(nullptr, 0.0f, 1.0f, 0.25f, first.Setter());
    Step(0.25f, 1);
    ASSERT_FALSE(old.IsAlive());
    // Taken once the first tween is done, so its record is free and the next tween must fit
    // without growing the pool.
    const std::size_t pool = TweenRunner::PoolSize();
    Tween fresh = Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, second.Setter(), Ease::Linear);
    EXPECT_EQ(TweenRunner::PoolSize(), pool) << "the finished record is reused";
    // The old handle refers to a tween that has ended. Calls through it must not touch the new
    // one, even though the record was taken over.
    old.Stop();
    old.Complete();
    EXPECT_TRUE(fresh.IsAlive());
    EXPECT_FALSE(old == fresh);
    Step(0.25f, 1);
    EXPECT_EQ(second.Last(), 0.25f);
}

TEST_F(TweenBasics, StoppedAndReusedSlotIsNotSteppedTwice) {
    // A tween stopped between frames frees its record at once; the next one created reuses it while
    // the runner still lists the old entry. It must still move once per frame.
    FloatLog log;
    Tween a = Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, [](float) {});
    Step(0.25f, 1);
    a.Stop();
    Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, log.Setter(), Ease::Linear);
    Step(0.25f, 1);
    // Two steps in one frame would also log 0.5.
    EXPECT_THAT(log.values, ElementsAre(0.25f));
}

TEST_F(TweenBasics, CallbacksMayStopCompleteAndStartTweens) {
    FloatLog log;
    Tween chained;
    // The callbacks capture the handles by reference and read them only when they run, so the
    // handles must outlive their tweens.
    Tween first = Tween::Custom(nullptr, 0.0f, 1.0f, 0.25f, log.Setter(), Ease::Linear).OnComplete([&] {
        EXPECT_FALSE(first.IsAlive()) << "inside its completion a tween no longer runs";
        // Made during the runner's pass, this tween first moves in the next frame, which is why
        // the log continues with 15 and has no entry for 10.
        chained = Tween::Custom(nullptr, 10.0f, 20.0f, 0.5f, log.Setter(), Ease::Linear);
    });
    int updates = 0;
    Tween selfStopping = Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, [](float) {});
    selfStopping.OnUpdate([&] {
        ++updates;
        selfStopping.Stop();
    });
    Tween selfCompleting;
    int selfCompletions = 0;
    selfCompleting = Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([&] { ++selfCompletions; });
    // Completing from the update callback must run the completion once, and the runner must not
    // complete the tween again when the callback returns.
    selfCompleting.OnUpdate([&] { selfCompleting.Complete(); });

    Step(0.25f, 1);
    EXPECT_TRUE(chained.IsAlive());
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(selfStopping.IsAlive());
    EXPECT_EQ(selfCompletions, 1);
    Step(0.25f, 2);
    EXPECT_THAT(log.values, ElementsAre(1.0f, 15.0f, 20.0f));
}

TEST_F(TweenBasics, TransformShortcutsDriveTheirValues) {
    Engine::Transform& parent = MakeObject(glm::vec3(10, 0, 0), "Parent");
    Engine::SceneObject* child = Engine::SceneObject::Create("Child", &parent);
    Engine::Transform& t = child->GetTransform();
    t.SetLocalPosition(glm::vec3(1, 2, 3));

    // This form gives both start and end: half way from 2 to 6 is 4, whatever y was before.
    Tween::LocalPositionY(t, 2.0f, 6.0f, 1.0f, Ease::Linear);
    // Only the end is given, so the start is the current scale 1, and half way to 3 is 2.
    Tween::LocalScaleX(t, 3.0f, 1.0f, Ease::Linear);
    Step(0.25f, 2);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 4, 3));
    EXPECT_EQ(t.LocalScale(), glm::vec3(2, 1, 1));

    Tween::Position(t, glm::vec3(20, 0, 0), 0.5f, Ease::Linear);  // world position, through the parent
    Step(0.25f, 2);
    // Only x is checked, because the LocalPositionY tween is still running in these frames and
    // writes y as well. With the parent at x = 10, world x 20 is local x 10.
    EXPECT_NEAR(t.Position().x, 20.0f, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().x, 10.0f, 1e-5f);

    // The LocalScaleX tween has ended by now and no longer writes x, so all three axes show the
    // midpoint of 0.5 and 1.
    Tween::LocalScale(t, glm::vec3(0.5f), glm::vec3(1.0f), 0.5f, Ease::Linear);
    Step(0.25f, 1);
    EXPECT_EQ(t.LocalScale(), glm::vec3(0.75f));
}

class Probe : public Engine::Behaviour {
public:
    float value = 0.0f;
};

TEST_F(TweenBasics, TweenWhoseTargetIsDestroyedStopsWithoutCallbacks) {
    Engine::Transform& t = MakeObject();
    Probe* probe = t.GetSceneObject().AddComponent<Probe>();
    int completions = 0, updates = 0;
    Tween move = Tween::LocalPositionX(t, 5.0f, 1.0f).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
    // The setter holds a plain pointer to the component, so it must not be called once the
    // component is gone. Passing the component as the target is what ties the tween to its
    // lifetime.
    Tween custom = Tween::Custom(Engine::Ref<Engine::Object>(probe), 0.0f, 1.0f, 1.0f, [probe](float v) { probe->value = v; })
                       .OnComplete([&] { ++completions; });
    Step(0.25f, 1);
    EXPECT_EQ(updates, 1);
    Engine::Destroy(&t.GetSceneObject());
    Step(0.25f, 1);  // destroyed at the end of this frame
    // Read only after the frame that carries out the destruction, since the tween may still be
    // updated during that frame.
    const int updatesBefore = updates;
    Step(0.25f, 4);
    EXPECT_FALSE(move.IsAlive());
    EXPECT_FALSE(custom.IsAlive());
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completions, 0);
    custom.Complete();  // harmless
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenBasics, CompletingATweenWhoseTargetIsGoneOnlyStopsIt) {
    Engine::Transform& t = MakeObject();
    int completions = 0;
    Tween move = Tween::LocalPositionX(t, 5.0f, 1.0f).OnComplete([&] { ++completions; });
    Engine::Destroy(&t.GetSceneObject());
    // Carries out the destruction without running a frame, so the runner has had no chance to
    // notice that the target is gone.
    Engine::World::Instance().ProcessDestroys();
    EXPECT_TRUE(move.IsAlive()) << "noticed at its next step or call";
    move.Complete();
    EXPECT_FALSE(move.IsAlive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenBasics, StopAllAndCompleteAllReachOnlyTheTweensOfTheirTarget) {
    Engine::Transform& a = MakeObject(glm::vec3(0.0f), "A");
    Engine::Transform& b = MakeObject(glm::vec3(0.0f), "B");
    int completedA = 0;
    Tween::LocalPositionX(a, 1.0f, 1.0f).OnComplete([&] { ++completedA; });
    Tween::LocalScaleX(a, 2.0f, 1.0f).OnComplete([&] { ++completedA; });
    Tween onB = Tween::LocalPositionX(b, 1.0f, 1.0f);
    // Both tweens of this target, on different properties, are completed within the call, and the
    // return value is how many there were.
    EXPECT_EQ(TweenRunner::CompleteAll(&a), 2);
    EXPECT_EQ(completedA, 2);
    EXPECT_EQ(a.LocalPosition().x, 1.0f);
    EXPECT_EQ(a.LocalScale().x, 2.0f);
    EXPECT_TRUE(onB.IsAlive());
    // The first two tweens are finished, so this new one is the only tween StopAll can find on the
    // target.
    Tween::LocalPositionX(a, 3.0f, 1.0f);
    EXPECT_EQ(TweenRunner::StopAll(&a), 1);
    EXPECT_TRUE(onB.IsAlive());
    EXPECT_EQ(TweenRunner::ActiveCount(), 1u);
}

TEST_F(TweenBasics, DelayTweenRunsItsCallbackOnTime) {
    int calls = 0;
    Tween::Delay(nullptr, 0.5f, [&] { ++calls; });
    Step(0.25f, 1);
    EXPECT_EQ(calls, 0);
    Step(0.25f, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenBasics, TheFrameStepsTweensAfterEveryComponentUpdate) {
    // Notes the value as seen from inside a component's Update, which reveals whether the tweens
    // were stepped before or after it.
    struct Reader : Engine::Behaviour {
        float* source = nullptr;
        std::vector<float> seen;
        void Update() override { seen.push_back(*source); }
    };
    float value = 0.0f;
    Reader* reader = MakeObject().GetSceneObject().AddComponent<Reader>();
    // Has to be set before the first frame, because Update dereferences the pointer without a
    // check.
    reader->source = &value;
    Step(0.25f, 1);  // the reader's first frame
    Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; }, Ease::Linear);
    Step(0.25f, 2);
    // The frame that first steps the tween still shows 0 to the reader, and its 0.25 is seen one
    // frame later. Stepping tweens before the updates would give 0, 0.25, 0.5.
    EXPECT_THAT(reader->seen, ElementsAre(0.0f, 0.0f, 0.25f));
}

// Tweens made by a running tween's callbacks, many at once so that the pool grows by several blocks
// while the callback's own record is in use: every record stays where it was, the running tween goes
// on and completes, every new tween plays from the next pass to its end, and records come back for
// reuse once they are done.
TEST_F(TweenBasics, ManyTweensMadeFromInsideACallbackGrowThePoolWithoutDisturbingTheRunningOnes) {
    constexpr int kMade = 1500;  // several blocks of records
    // No tween here writes -1, so it marks the entries that have not been written yet.
    std::vector<float> values(kMade, -1.0f);
    float driverValue = 0.0f;
    int driverCompletions = 0;
    bool made = false;
    Engine::Tween driver = Engine::Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { driverValue = v; }, Engine::Ease::Linear);
    driver.OnUpdate([&] {
              // The update callback runs on every pass of the driver, so the flag limits the
              // creation to the first one.
              if (made) return;
              made = true;
              for (int i = 0; i < kMade; ++i)
                  Engine::Tween::Custom(nullptr, 0.0f, static_cast<float>(i), 0.5f, [&values, i](float v) { values[i] = v; },
                                        Engine::Ease::Linear);
          })
        .OnComplete([&] { ++driverCompletions; });
    Step(0.25f);
    EXPECT_EQ(driverValue, 0.25f);
    EXPECT_TRUE(driver.IsAlive());
    EXPECT_EQ(Engine::TweenRunner::ActiveCount(), static_cast<std::size_t>(kMade + 1));
    for (float v : values) ASSERT_EQ(v, -1.0f) << "a tween made during a pass starts with the next one";
    // Two passes of 0.25 s cover the 0.5 s duration, so entry i must end exactly on i. The driver
    // stands at 0.75 meanwhile.
    Step(0.25f, 2);
    for (int i = 0; i < kMade; ++i) ASSERT_EQ(values[i], static_cast<float>(i));
    // The driver reaches 1 s in the first of these frames; the second shows that it does not
    // complete twice.
    Step(0.25f, 2);
    EXPECT_EQ(driverValue, 1.0f);
    EXPECT_EQ(driverCompletions, 1);
    EXPECT_EQ(Engine::TweenRunner::ActiveCount(), 0u);
    // The records are reused: as many again make the pool no larger.
    const std::size_t pool = Engine::TweenRunner::PoolSize();
    // One more than kMade, because the driver's record is free again too. That matches the largest
    // number of tweens that were alive at once.
    for (int i = 0; i < kMade + 1; ++i) Engine::Tween::Delay(nullptr, 1.0f);
    EXPECT_EQ(Engine::TweenRunner::PoolSize(), pool);
}

}  // namespace
}  // namespace TweenTests
