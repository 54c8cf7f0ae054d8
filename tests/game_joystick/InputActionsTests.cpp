// The game's input-action asset: read from the content folder, the "Move" composite over the keyboard,
// the listener registration, and refusal of broken assets.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "game/ProjectSettings/Input/InputActions.h"
#include "tests/support/TestNames.h"

using namespace Engine;
using Orbelle::Dustwain::IPlayerActions;
using Orbelle::Dustwain::InputActions;

namespace {

// Checks the input-action asset from loading to callbacks: it is read from the content folder,
// looked up by name, id and binding, driven by simulated key presses, and finally damaged on
// purpose. Keys are queued and followed by one frame, after which the action's combined vector or
// the recorded callbacks are compared. Input state is global, so it is reset around each fixture
// test. The broken-asset tests work on a copy of the asset's text, change one piece of it and
// expect a JsonError naming the file and field.
std::string AssetText() {
    std::ifstream in(std::string(DUSTWAIN_SOURCE_DIR) + "/content/ProjectSettings/Input/InputActions.json");
    std::stringstream s;
    // A file that cannot be opened leaves the text empty; the search for the piece to replace then
    // fails its assertion, so no case passes by accident.
    s << in.rdbuf();
    return s.str();
}

class InputActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // Has to be set before a test builds InputActions, whose default constructor reads the
        // asset from the content folder.
        Resources::SetContentRoot(std::string(DUSTWAIN_SOURCE_DIR) + "/content");
    }
    void TearDown() override { Input::Reset(); }
    // The key stays held until Release is called, so successive presses build up combinations.
    static void Press(Key key) {
        Input::Enqueue(InputEvent::KeyPressed(key));
        Frame::Run(1.0f / 60.0f);
    }
    static void Release(Key key) {
        Input::Enqueue(InputEvent::KeyReleased(key));
        Frame::Run(1.0f / 60.0f);
    }
};

TEST_F(InputActionsTest, ReadsThePlayerMapFromTheContentFolder) {
    InputActions actions;
    EXPECT_EQ(actions.asset()->Name(), "InputActions");
    EXPECT_TRUE(actions.controlSchemes().empty());
    const InputActionMap& player = actions.Player().Get();
    EXPECT_EQ(player.Id(), "e7c6df1f-2e0c-4593-8971-f8c792606b85");
    const InputAction& move = actions.Player().Move();
    EXPECT_EQ(move.Name(), "Move");
    EXPECT_EQ(move.Type(), InputActionType::Value);
    EXPECT_EQ(move.ExpectedControlType(), "Vector2");
    EXPECT_EQ(move.Id(), "4e892c42-959f-4c68-bab5-12ef63bf9abe");
    EXPECT_TRUE(move.InitialStateCheck());
    const std::vector<InputBinding> bindings = actions.bindings();
    // One composite entry followed by its eight parts, two keys for each of the four directions.
    ASSERT_EQ(bindings.size(), 9u);
    EXPECT_TRUE(bindings[0].isComposite);
    EXPECT_EQ(bindings[0].path, "2DVector");
    EXPECT_EQ(bindings[2].path, "<Keyboard>/upArrow");
    EXPECT_EQ(bindings[8].id, "7400be97-bfe4-4ee6-98ca-5f1350b6a04b");
    for (std::size_t i = 1; i < bindings.size(); ++i) EXPECT_TRUE(bindings[i].isPartOfComposite);
    // The lookup takes either "map/action" or the action's id and gives back the very same object,
    // hence the comparison of addresses.
    EXPECT_EQ(actions.FindAction("Player/Move"), &move);
    EXPECT_EQ(actions.FindAction("4e892c42-959f-4c68-bab5-12ef63bf9abe"), &move);
    // An unknown name quietly gives null by default; passing true turns that into an exception.
    EXPECT_EQ(actions.FindAction("Jump"), nullptr);
    EXPECT_THROW(actions.FindAction("Jump", true), std::out_of_range);
    EXPECT_TRUE(actions.Contains(&move));
    InputAction* found = nullptr;
    InputBinding mask;
    // Only the path is filled in, so the search goes by path alone. Index 3 follows from the order
    // composite, W, up arrow, S.
    mask.path = "<Keyboard>/s";
    EXPECT_EQ(actions.FindBinding(mask, found), 3);
    EXPECT_EQ(found, &move);
}

TEST_F(InputActionsTest, KeysCombineIntoOneVectorWhileTheMapIsEnabled) {
    InputActions actions;
    InputAction& move = actions.Player().Move();
    Press(Key::W);
    EXPECT_FALSE(move.IsPressed());  // not enabled yet
    actions.Player().Enable();       // the initial state check reads the held key at once
    EXPECT_EQ(move.ReadValue(), glm::vec2(0, 1));
    Press(Key::S);
    EXPECT_EQ(move.ReadValue(), glm::vec2(0, 0));  // opposite keys cancel
    EXPECT_FALSE(move.IsPressed());
    // W and S are still held and cancel each other, leaving only the horizontal part.
    Press(Key::LeftArrow);
    EXPECT_EQ(move.ReadValue(), glm::vec2(-1, 0));
    Release(Key::S);
    // The diagonal is not scaled to length 1: each axis keeps its full value.
    EXPECT_EQ(move.ReadValue(), glm::vec2(-1, 1));
    // Left arrow and A together still give -1, not -2, and A alone keeps the direction after the
    // arrow is released.
    Press(Key::A);  // both keys of one direction count once
    Release(Key::LeftArrow);
    EXPECT_EQ(move.ReadValue(), glm::vec2(-1, 1));
    // Right cancels the held A, and letting go of W removes the last vertical input.
    Press(Key::RightArrow);
    Release(Key::W);
    EXPECT_EQ(move.ReadValue(), glm::vec2(0, 0));
    Press(Key::UpArrow);
    EXPECT_EQ(move.ReadValue(), glm::vec2(0, 1));
    // A and both the right and up arrows are still down here, so the zero comes from disabling the
    // map, not from released keys.
    actions.Player().Disable();
    EXPECT_FALSE(actions.Player().enabled());
    EXPECT_EQ(move.ReadValue(), glm::vec2(0, 0));
}

// Records phase and value of each call in order, so a test can compare the whole sequence at once.
class Listener : public IPlayerActions {
public:
    std::vector<std::pair<InputActionPhase, glm::vec2>> calls;
    void OnMove(const CallbackContext& context) override { calls.emplace_back(context.phase, context.ReadValue()); }
};

TEST_F(InputActionsTest, CallbacksFollowStartedPerformedAndCanceled) {
    InputActions actions;
    actions.Enable();
    Listener a, b;
    auto player = actions.Player();
    player.AddCallbacks(&a);
    player.AddCallbacks(&a);  // a duplicate is ignored
    player.AddCallbacks(nullptr);
    Press(Key::D);
    Press(Key::W);
    Release(Key::D);
    Release(Key::W);
    using P = InputActionPhase;
    // Four key events make five calls: leaving zero raises Started and Performed with the same
    // value, each later change raises Performed, and the return to zero raises Canceled. A second
    // registration of the listener would double the entries.
    const std::vector<std::pair<P, glm::vec2>> expected{
        {P::Started, {1, 0}}, {P::Performed, {1, 0}}, {P::Performed, {1, 1}}, {P::Performed, {0, 1}}, {P::Canceled, {0, 0}}};
    EXPECT_EQ(a.calls, expected);

    player.SetCallbacks(&b);  // replaces a
    Press(Key::D);
    EXPECT_EQ(a.calls.size(), expected.size());
    // Pressing D from rest gives Started and Performed, hence two calls.
    EXPECT_EQ(b.calls.size(), 2u);
    player.RemoveCallbacks(&a);  // not registered any more: nothing
    player.RemoveCallbacks(&b);
    Release(Key::D);
    // The release would have added a Canceled call if b were still registered.
    EXPECT_EQ(b.calls.size(), 2u);
}

// One way of damaging the asset: a single text replacement and the place where the error must be
// reported.
struct BrokenCase {
    const char* name;
    const char* from;  // text replaced in the asset
    const char* to;
    const char* field; // expected field of the error (a prefix)
};

class BrokenAssetTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenAssetTest, IsRefusedNamingFileAndField) {
    const BrokenCase& c = GetParam();
    std::string text = AssetText();
    const std::size_t at = text.find(c.from);
    // If the asset no longer contains the text, the case would run on an undamaged asset, so it
    // stops here.
    ASSERT_NE(at, std::string::npos) << c.name;
    // Only the first occurrence is changed, which decides the index in the expected field: the
    // first "<Keyboard>/w" belongs to binding 1.
    text.replace(at, std::string(c.from).size(), c.to);
    try {
        InputActions actions(text, "InputActions.json");
        FAIL() << c.name << ": accepted";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.File(), "InputActions.json") << c.name;
        // Searching backwards from position 0 tests for a prefix, so an empty expected field
        // accepts whatever field is reported.
        EXPECT_EQ(e.Field().rfind(c.field, 0), 0u) << c.name << ": " << e.what();
    }
}

// The reported place is where the contradiction shows, which may not be the edited one. Renaming
// the action leaves a valid action, but the first binding still refers to "Move", so the error
// points to that binding. Turning the first brace into a bracket breaks the syntax itself, so no
// field is expected.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenAssetTest,
    ::testing::Values(BrokenCase{"map renamed", "\"name\": \"Player\"", "\"name\": \"Walker\"", "maps"},
                      BrokenCase{"action renamed", "\"name\": \"Move\"", "\"name\": \"Run\"", "maps[0].bindings[0].action"},
                      BrokenCase{"unknown action type", "\"type\": \"Value\"", "\"type\": \"Analog\"", "maps[0].actions[0].type"},
                      BrokenCase{"flag as text", "\"initialStateCheck\": true", "\"initialStateCheck\": \"yes\"", "maps[0].actions[0].initialStateCheck"},
                      BrokenCase{"misspelt member", "\"expectedControlType\"", "\"expectedControl\"", "maps[0].actions[0]"},
                      BrokenCase{"bad key path", "<Keyboard>/w", "<Keyboard>/ww", "maps[0].bindings[1].path"},
                      BrokenCase{"mouse path", "<Keyboard>/s", "<Mouse>/leftButton", "maps[0].bindings[3].path"},
                      BrokenCase{"unknown composite", "\"path\": \"2DVector\"", "\"path\": \"3DVector\"", "maps[0].bindings[0].path"},
                      BrokenCase{"unknown part", "\"name\": \"up\"", "\"name\": \"forward\"", "maps[0].bindings[1].name"},
                      BrokenCase{"no maps", "\"maps\"", "\"mapz\"", "maps"},
                      BrokenCase{"not JSON", "{", "[", ""}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return TestSupport::TestNameFrom(info.param.name); });

}  // namespace
