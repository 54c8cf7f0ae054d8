// Sequences: the timeline that Append, Join, Insert and the callbacks build; elements that begin when
// reached; cycles, yoyo and the sequence's own ease; completing at once; elements whose target goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/Log.h"

namespace TweenTests {
namespace {

using Engine::CycleMode;
using Engine::Ease;
using Engine::Sequence;
using Engine::Tween;
using ::testing::ElementsAre;

// Builds sequences out of short tweens, moves them on with Step in fixed slices of time and checks
// what was written and in which order. Timeline tests use named elements that write their values
// and completions into a shared journal through Entry, where %g prints 0.5 as "0.5" and 1 as "1".
// Other tests read a transform or a captured variable instead. Step sizes are powers of two, so
// the clock adds up without rounding and lands exactly on the element boundaries. That is why many
// checks can compare for equality.
std::string Entry(const char* name, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%s=%g", name, value);
    return text;
}

class SequenceTest : public TweenTest {
protected:
    // The callbacks of all elements append here, so it records the order across elements and not
    // just within one.
    std::vector<std::string> journal;
    /// A linear float tween from 0 to 1 that writes "<name>=<value>" and "<name> done".
    Tween Element(const char* name, float duration) {
        // Only the name's pointer is captured, so callers have to pass text that outlives the
        // tween, such as a string literal.
        return Tween::Custom(nullptr, 0.0f, 1.0f, duration, [this, name](float v) { journal.push_back(Entry(name, v)); },
                             Ease::Linear)
            .OnComplete([this, name] { journal.push_back(std::string(name) + " done"); });
    }
    // Hands over the entries and leaves the journal empty, so each check sees only what happened
    // since the previous one.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }
};

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksBuildTheTimeline) {
    // The resulting timeline is A from 0 to 0.5, B from 0 to 1, D from 0.25 to 0.5, C from 1 to
    // 1.5 and the callback at 1.5.
    Sequence sequence = Sequence::Create()
                            .Append(Element("A", 0.5f))
                            .Join(Element("B", 1.0f))               // with A, at 0
                            .Append(Element("C", 0.5f))             // after the longest so far, at 1
                            .AppendCallback([this] { journal.push_back("callback"); })  // at 1.5
                            .Insert(0.25f, Element("D", 0.25f))
                            .OnComplete([this] { journal.push_back("sequence done"); });
    // B ends at 1 and C adds 0.5. D lies within that span and adds nothing.
    EXPECT_EQ(sequence.Duration(), 1.5f);
    Step(0.25f, 1);
    // D begins exactly at 0.25 and writes its start value in the step that reaches it.
    EXPECT_THAT(Take(), ElementsAre("A=0.5", "B=0.25", "D=0"));
    Step(0.25f, 1);
    // An element's completion comes right after its last value, before the next element is
    // written.
    EXPECT_THAT(Take(), ElementsAre("A=1", "A done", "B=0.5", "D=1", "D done"));
    Step(0.25f, 1);
    EXPECT_THAT(Take(), ElementsAre("B=0.75")) << "finished elements are not written again";
    Step(0.25f, 1);
    EXPECT_THAT(Take(), ElementsAre("B=1", "B done", "C=0"));
    Step(0.25f, 2);
    // The first of these steps gives C=0.5. The second ends C, then runs the callback placed at
    // the same moment, and the sequence's own completion comes last.
    EXPECT_THAT(Take(), ElementsAre("C=0.5", "C=1", "C done", "callback", "sequence done"));
    EXPECT_FALSE(sequence.IsAlive());
}

TEST_F(SequenceTest, JoinWithoutAPreviousElementAndNegativeInsertStartAtZero) {
    Sequence::Create().Join(Element("A", 0.5f)).Insert(-3.0f, Element("B", 0.5f));
    Step(0.25f, 1);
    // Both elements are halfway after 0.25 s, so both began at 0; the insert time of -3 was raised
    // to 0 and not used as a head start.
    EXPECT_THAT(Take(), ElementsAre("A=0.5", "B=0.5"));
}

TEST_F(SequenceTest, ElementsTakeTheirStartWhenReached) {
    // The fold of a banner: squash y to 0, swap, unfold to 1. The unfold starts from the squashed 0.
    Engine::Transform& container = MakeObject();
    int swaps = 0;
    std::vector<float> ys;
    Sequence::Create()
        .Append(Tween::LocalScaleY(container, 0.0f, 0.25f, Ease::InSine))
        .AppendCallback([&] { ++swaps; })
        .Append(Tween::LocalScaleY(container, 1.0f, 0.25f, Ease::OutSine))
        .OnUpdate([&] { ys.push_back(container.LocalScale().y); });
    // The four steps land on the middle and end of the fold, then on the middle and end of the
    // unfold.
    Step(0.125f, 4);
    ASSERT_EQ(ys.size(), 4u);
    // In-sine at one half is 1 - sqrt(0.5), about 0.293, so the scale has gone from 1 down to
    // about 0.707.
    EXPECT_NEAR(ys[0], 1.0f - (1.0f - std::sqrt(0.5f)), 1e-6f);
    EXPECT_EQ(ys[1], 0.0f);
    EXPECT_NEAR(ys[2], std::sqrt(0.5f), 1e-6f) << "the unfold starts from 0, not from the 1 at creation";
    EXPECT_EQ(ys[3], 1.0f);
    EXPECT_EQ(swaps, 1);
}

TEST_F(SequenceTest, CompleteRunsTheRestOfTheTimelineInOrder) {
    Engine::Transform& container = MakeObject();
    std::vector<std::string> order;
    int completions = 0;
    Sequence fold = Sequence::Create()
                        .Append(Tween::LocalScaleY(container, 0.0f, 0.25f, Ease::InSine))
                        .AppendCallback([&] {
                            order.push_back("swap");
                            // The fold must have written its end value before the callback runs,
                            // even when Complete jumps there from the middle of the fold.
                            EXPECT_EQ(container.LocalScale().y, 0.0f);
                        })
                        .Append(Tween::LocalScaleY(container, 1.0f, 0.25f, Ease::OutSine))
                        .AppendCallback([&] { order.push_back("after"); })
                        .OnComplete([&] { ++completions; });
    Step(0.125f, 1);
    fold.Complete();
    EXPECT_THAT(order, ElementsAre("swap", "after"));
    EXPECT_EQ(container.LocalScale().y, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(fold.IsAlive());
    // More than enough time for the rest of the timeline, so a callback that ran a second time
    // would show up in the count below.
    Step(0.125f, 4);
    EXPECT_EQ(order.size(), 2u);

    // A sequence completed before its first step plays all of it too.
    int calls = 0;
    // There is no tween here at all, only an interval and a callback, and Complete still has to
    // pass through both.
    Sequence::Create().AppendInterval(1.0f).AppendCallback([&] { ++calls; }).Complete();
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, RestartCyclesRewindAndReplayTheCallbacks) {
    float value = -1.0f;
    int callbacks = 0, completions = 0;
    Sequence::Create(2)
        .Append(Tween::Custom(nullptr, 0.0f, 4.0f, 0.5f, [&](float v) { value = v; }, Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .OnComplete([&] { ++completions; });
    Step(0.25f, 2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(value, 4.0f) << "a frame ending exactly on the cycle's end shows that end";
    // A quarter second into the second cycle the tween is half done again: 4 * 0.5 = 2.
    Step(0.25f, 1);
    EXPECT_EQ(value, 2.0f) << "rewound and replayed";
    Step(0.25f, 1);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(callbacks, 2);
    // OnComplete belongs to the whole sequence, so it runs once after both cycles, unlike the
    // callback on the timeline.
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackAndRunsCallbacksGoingForwardOnly) {
    std::vector<float> values;
    int callbacks = 0;
    Sequence sequence = Sequence::Create(2, CycleMode::Yoyo)
                            .Append(Tween::Custom(nullptr, 0.0f, 4.0f, 0.5f, [&](float v) { values.push_back(v); },
                                                  Ease::Linear))
                            .InsertCallback(0.25f, [&] { ++callbacks; });
    // Four steps cover the way forward and four the way back. The callback's time is passed in the
    // second step and again in the sixth, but it counts only once.
    Step(0.125f, 8);
    EXPECT_THAT(values, ElementsAre(1.0f, 2.0f, 3.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.0f));
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(sequence.IsAlive());
}

TEST_F(SequenceTest, TheSequenceEaseShapesItsTimeline) {
    float value = -1.0f;
    Sequence::Create(1, CycleMode::Restart, Ease::InQuad)
        .Append(Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; }, Ease::Linear));
    Step(0.25f, 2);
    // Halfway through, in-quad maps 0.5 to 0.25, so the linear element is shown at a quarter of
    // its length.
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(SequenceTest, UnscaledSequencePlaysWhileTheGameIsPaused) {
    float scaledValue = -1.0f, unscaledValue = -1.0f;
    Sequence::Create().Append(Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { scaledValue = v; }, Ease::Linear));
    // The last argument makes the sequence follow unscaled time; the one above uses the default.
    Sequence::Create(1, CycleMode::Restart, Ease::Linear, true)
        .Append(Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { unscaledValue = v; }, Ease::Linear));
    Engine::Time::SetTimeScale(0.0f);
    Step(0.25f, 2);
    // Zero instead of the initial -1: the paused sequence does start and writes its first value,
    // but gets no further.
    EXPECT_EQ(scaledValue, 0.0f);
    EXPECT_EQ(unscaledValue, 0.5f);
}

TEST_F(SequenceTest, ElementTargetDestroyedStopsTheWholeSequenceQuietly) {
    Engine::Transform& visuals = MakeObject();
    int calls = 0;
    Sequence sequence = Sequence::Create()
                            .Append(Tween::LocalScale(visuals, glm::vec3(0.0f), glm::vec3(1.0f), 0.5f))
                            .Append(Element("other", 0.5f))
                            .AppendCallback([&] { ++calls; })
                            .OnComplete([&] { ++calls; });
    Step(0.25f, 1);
    Engine::Destroy(&visuals.GetSceneObject());
    Step(0.25f, 1);
    // Discards whatever was written up to the destruction, so the later check covers only the
    // steps after it.
    Take();
    // One more second is enough to reach the second element and both callbacks if the sequence
    // were still alive.
    Step(0.25f, 4);
    EXPECT_FALSE(sequence.IsAlive());
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(calls, 0);
}

TEST_F(SequenceTest, CallbackThatDestroysAnElementsTargetAtOnceEndsTheSequenceSafely) {
    Engine::Transform& visuals = MakeObject();
    int completions = 0;
    Sequence sequence = Sequence::Create()
                            .AppendInterval(0.25f)
                            .AppendCallback([&] {
                                // Both calls run inside the sequence's own step, so the joined
                                // tween loses its target while the timeline is being advanced.
                                Engine::Destroy(&visuals.GetSceneObject());
                                Engine::World::Instance().ProcessDestroys();  // gone before the next element
                            })
                            .Join(Tween::LocalPositionX(visuals, 3.0f, 0.5f))
                            .OnComplete([&] { ++completions; });
    Step(0.25f, 4);
    EXPECT_FALSE(sequence.IsAlive());
    EXPECT_EQ(completions, 0);
}

TEST_F(SequenceTest, ScoreLikeTimelineEndsOnExactValues) {
    // Pop in, rise, then shrink away from 0.75 s: the shrink starts from the popped-in scale.
    Engine::Transform& visuals = MakeObject();
    bool destroyed = false;
    Sequence::Create()
        .Append(Tween::LocalScale(visuals, glm::vec3(0.0f), glm::vec3(1.0f), 0.25f, Ease::OutBack))
        .Join(Tween::LocalPositionY(visuals, 0.0f, 2.0f, 1.0f, Ease::OutQuart))
        .Insert(0.75f, Tween::LocalScale(visuals, glm::vec3(0.0f), 0.25f, Ease::InOutSine))
        .OnComplete([&] { destroyed = true; });
    Step(0.25f, 1);
    // Out-back overshoots 1 on its way, so exact equality shows that the tween ends on its target
    // value and not on a rounded curve value.
    EXPECT_EQ(visuals.LocalScale(), glm::vec3(1.0f));
    Step(0.25f, 2);
    // The clock is at 0.75, where the shrink begins. It must take the current scale of 1 as its
    // start, so nothing jumps in this step.
    EXPECT_EQ(visuals.LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(destroyed);
    // The rise and the shrink both end at 1 s, so the completion callback follows in this same
    // step.
    Step(0.25f, 1);
    EXPECT_EQ(visuals.LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(visuals.LocalPosition().y, 2.0f);
    EXPECT_TRUE(destroyed);
}

TEST_F(SequenceTest, ElementsBelongToTheSequenceAndBuildingEndsAtItsStart) {
    std::vector<std::string> warnings;
    // The sink holds a reference to a local vector and must be removed before the test returns.
    // Use only EXPECT checks until then, since a failing ASSERT would leave early with the sink
    // still in place.
    Engine::Log::SetSink([&](Engine::LogLevel, std::string_view message) { warnings.emplace_back(message); });
    Tween element = Element("A", 1.0f);
    Tween running = Element("R", 1.0f);
    Sequence sequence = Sequence::Create().Append(element);
    // This step starts the sequence, which closes it for building, and also sets "R" going on its
    // own.
    Step(0.25f, 1);
    Take();

    element.Stop();  // refused: the sequence owns it
    EXPECT_TRUE(element.IsAlive());
    sequence.Append(Element("late", 1.0f));  // refused: the sequence has started
    Sequence other = Sequence::Create().Append(running);  // refused: already running on its own
    Sequence::Create().Append(other);  // refused: no nesting
    // One warning for each of the four refused calls above.
    EXPECT_EQ(warnings.size(), 4u);
    Engine::Log::SetSink(nullptr);

    Step(0.25f, 1);
    const std::vector<std::string> entries = Take();
    // Contains is used because the refused "late" tween may write entries of its own. A is at 0.5
    // after two steps of 0.25 s.
    EXPECT_THAT(entries, ::testing::Contains("A=0.5"));
    EXPECT_THAT(entries, ::testing::Contains("R=0.5")) << "the refused tween goes on alone";
    // Still the length of A alone, so the refused element did not extend the timeline.
    EXPECT_EQ(sequence.Duration(), 1.0f);
    sequence.Stop();
    EXPECT_FALSE(element.IsAlive()) << "stopping the sequence stops its elements";
}

}  // namespace
}  // namespace TweenTests
