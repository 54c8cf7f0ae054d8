/*
 * Drives the input state with queued events and checks what a game would poll from it, then checks
 * how raw SDL events turn into such input events. Tests of polled state keep one order: enqueue,
 * run a frame with Step, then read, because a queued event has no effect until a frame takes it
 * in. Input is reached through static calls, so the fixture resets it on both sides of a test. The
 * windowed tests add real SDL windows, since a finger's position becomes pixels through the size
 * of the window it touched.
 */
#include "RenderTestSupport.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Application.h"

#include <SDL.h>

namespace RenderTests {
namespace {

using Engine::Input;
using Engine::InputEvent;
using Engine::InputEventType;
using Engine::Key;
using Engine::TouchPhase;

class InputTest : public RenderTest {
protected:
    void SetUp() override {
        // The base also sets the screen to 540 by 960, the size that the finger case without a
        // window is worked out from.
        RenderTest::SetUp();
        // Keys or touches left in the static state by an earlier test would otherwise show up in
        // this one.
        Input::Reset();
        Input::Install();
    }
    void TearDown() override {
        Input::Reset();
        RenderTest::TearDown();
    }
};

TEST_F(InputTest, KeyIsPressedHeldAndReleased) {
    Input::Enqueue(InputEvent::KeyPressed(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::W));  // queued events count from the next frame
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::AnyKey());
    // No new event is queued for this frame: the down edge lasts one frame, while the held state
    // stays until a release arrives.
    Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    Input::Enqueue(InputEvent::KeyReleased(Key::W));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::W));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::W));
}

// The edges are kept apart from the held state, so a press that is over before the frame reads it
// is still seen. Held is false because the release came last.
TEST_F(InputTest, PressAndReleaseInOneFrameShowBoth) {
    Input::Enqueue(InputEvent::KeyPressed(Key::Space));
    Input::Enqueue(InputEvent::KeyReleased(Key::Space));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(InputTest, TouchGoesThroughEveryPhase) {
    // 77 stands for the platform's own finger id. Callers see a small number instead, here 0.
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchDown, 77, {10, 20}));
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 20));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchMove, 77, {15, 20}));
    // Moves within one frame add up to one delta, measured from the last frame's position: (18,
    // 24) - (10, 20) = (8, 4), not the last hop of (3, 4).
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchMove, 77, {18, 24}));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(8, 4));
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchDown, 5, {100, 100}));  // a second finger
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchUp, 77, {18, 24}));
    Step();
    // A lifted finger stays in the list for the frame that shows it as Ended, so both count. It
    // also still holds number 0, which is why the new finger gets 1.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchCancel, 5, {100, 100}));
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    // With finger 77 gone, the second finger has moved to index 0: the argument of GetTouch is a
    // place in the list, not a fingerId.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// A touch has a single phase per frame, so a down and an up in the same frame cannot both show at
// once as key edges do. The end is held over to the next frame, and the touch leaves the list one
// frame after that.
TEST_F(InputTest, QuickTapShowsBeganThenEnded) {
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchDown, 1, {10, 10}));
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchUp, 1, {10, 10}));
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, LeftMouseButtonIsThePrimaryTouch) {
    // With no button given, the event is for the left one; the right button further down has to be
    // named.
    Input::Enqueue(InputEvent::Mouse(InputEventType::MouseButtonDown, {30, 40}));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(Engine::MouseButton::Left));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::GetTouch(0).fromMouse);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::Enqueue(InputEvent::Mouse(InputEventType::MouseMove, {35, 40}));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::MousePosition(), glm::vec2(35, 40));
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(5, 0));
    Input::Enqueue(InputEvent::Mouse(InputEventType::MouseButtonUp, {35, 40}));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(Engine::MouseButton::Left));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The right button is no touch.
    Input::Enqueue(InputEvent::Mouse(InputEventType::MouseButtonDown, {1, 1}, Engine::MouseButton::Right));
    // After two frames the right button is past its press edge but still held, and the left
    // button's ended touch has left the list.
    Step(2);
    EXPECT_TRUE(Input::GetMouseButton(Engine::MouseButton::Right));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FocusLossPausesReleasesAndCancelsAndCloseQuits) {
    std::vector<bool> pauses;
    Engine::Application::FocusPaused().Add([&](bool paused) { pauses.push_back(paused); });
    Input::Enqueue(InputEvent::KeyPressed(Key::D));
    Input::Enqueue(InputEvent::Touch(InputEventType::TouchDown, 3, {1, 1}));
    Step();
    // Neither a key release nor a touch up is queued: losing focus alone must release the key and
    // cancel the touch, or they would stay down after the player has switched away.
    Input::Enqueue(InputEvent::Of(InputEventType::FocusLost));
    Step();
    EXPECT_TRUE(Engine::Application::IsPaused());
    EXPECT_TRUE(Input::GetKeyUp(Key::D));
    EXPECT_FALSE(Input::GetKey(Key::D));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Input::Enqueue(InputEvent::Of(InputEventType::FocusGained));
    Step();
    EXPECT_FALSE(Engine::Application::IsPaused());
    // One call for each change, in order: paused, then resumed.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    Input::Enqueue(InputEvent::Of(InputEventType::Quit));
    Step();
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
}

TEST_F(InputTest, PlatformEventsBecomeTheSameInputEvents) {
    // type and key are compared only where meaningful is true; in the other rows they are fillers.
    struct Case {
        SDL_Event event;
        bool meaningful;
        InputEventType type;
        Key key;
    };
    auto key = [](Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    };
    // SDL sends window changes under one event type and tells them apart by this inner code.
    auto window = [](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        return e;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event echo{};
    echo.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes up from touches with this id. Passing them on as well
    // would count one finger twice.
    echo.button.which = SDL_TOUCH_MOUSEID;
    echo.button.button = SDL_BUTTON_LEFT;
    const Case cases[] = {
        {key(SDL_KEYDOWN, SDLK_w), true, InputEventType::KeyDown, Key::W},
        {key(SDL_KEYUP, SDLK_LEFT), true, InputEventType::KeyUp, Key::LeftArrow},
        {key(SDL_KEYDOWN, SDLK_F11), true, InputEventType::KeyDown, Key::F11},
        {key(SDL_KEYDOWN, SDLK_w, 1), false, InputEventType::KeyDown, Key::None},  // auto-repeat
        {key(SDL_KEYDOWN, SDLK_PRINTSCREEN), false, InputEventType::KeyDown, Key::None},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), true, InputEventType::FocusLost, Key::None},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), true, InputEventType::FocusGained, Key::None},
        {window(SDL_WINDOWEVENT_CLOSE), true, InputEventType::Quit, Key::None},
        {quit, true, InputEventType::Quit, Key::None},
        {echo, false, InputEventType::KeyDown, Key::None},  // a finger's mouse echo: the finger counts
    };
    for (const Case& c : cases) {
        // A fresh event for each row, so a field that Translate left unset could not pass with the
        // value of the row before.
        InputEvent out;
        EXPECT_EQ(Engine::SdlInput::Translate(c.event, out), c.meaningful) << static_cast<int>(c.type);
        if (!c.meaningful) continue;
        EXPECT_EQ(out.type, c.type);
        EXPECT_EQ(out.key, c.key);
    }
    EXPECT_STREQ(Engine::ToString(Key::UpArrow), "upArrow");
    Key parsed = Key::None;
    EXPECT_TRUE(Engine::TryParse("d", parsed));
    EXPECT_EQ(parsed, Key::D);
}

/// Two hidden windows of the off-screen video driver: neither has mouse or keyboard focus.
class WindowedInputTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // SDL picks its video driver while the subsystem starts, so the hint has to come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The two windows differ in size from each other and from the 540 by 960 screen, so
        // scaling by the wrong one gives visibly wrong pixels.
        small = SDL_CreateWindow("small", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
        tall = SDL_CreateWindow("tall", 0, 0, 300, 400, SDL_WINDOW_HIDDEN);
        ASSERT_NE(small, nullptr) << SDL_GetError();
        ASSERT_NE(tall, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The checks matter because googletest runs TearDown even when an assertion in SetUp has
        // failed, and a window may then be null. Windows go before the video subsystem that owns
        // them.
        if (tall) SDL_DestroyWindow(tall);
        if (small) SDL_DestroyWindow(small);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        InputTest::TearDown();
    }
    // Builds a touch event with x and y as fractions of the window, measured from its top left as
    // SDL reports them. A null window gives window id 0, meaning none.
    static SDL_Event Finger(Uint32 type, SDL_Window* window, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        e.tfinger.windowID = window ? SDL_GetWindowID(window) : 0;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Window* small = nullptr;
    SDL_Window* tall = nullptr;
};

TEST_F(WindowedInputTest, FingerLandsInThePixelsOfItsOwnWindow) {
    // With nothing focused, the size can come only from the window id in the event, not from
    // whichever window has focus.
    ASSERT_EQ(SDL_GetMouseFocus(), nullptr);
    ASSERT_EQ(SDL_GetKeyboardFocus(), nullptr);
    struct Case {
        const char* name;
        Uint32 type;
        SDL_Window* window;
        float x, y;  // 0..1 from the window's top left
        glm::vec2 pixels;  // from the bottom left
    };
    // Expected pixels are x * width and (1 - y) * height, as y is flipped to count from the
    // bottom. On the 300 by 400 window, (0.5, 0.25) gives 150 and 0.75 * 400 = 300. Without a
    // window the 540 by 960 screen is used: 270 and 720.
    const Case cases[] = {
        {"down on the tall window", SDL_FINGERDOWN, tall, 0.5f, 0.25f, {150.0f, 300.0f}},
        {"move on the small window", SDL_FINGERMOTION, small, 0.25f, 0.5f, {50.0f, 50.0f}},
        {"up at the tall window's corner", SDL_FINGERUP, tall, 1.0f, 1.0f, {300.0f, 0.0f}},
        {"no window: the screen's pixels", SDL_FINGERDOWN, nullptr, 0.5f, 0.25f, {270.0f, 720.0f}},
    };
    for (const Case& c : cases) {
        InputEvent out;
        ASSERT_TRUE(Engine::SdlInput::Translate(Finger(c.type, c.window, c.x, c.y), out)) << c.name;
        EXPECT_FLOAT_EQ(out.position.x, c.pixels.x) << c.name;
        EXPECT_FLOAT_EQ(out.position.y, c.pixels.y) << c.name;
    }
}

TEST_F(WindowedInputTest, FingerAndMouseOnTheSameSpotAgree) {
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    // Any id other than SDL_TOUCH_MOUSEID will do here; that one would have the press dropped as a
    // finger's echo.
    mouse.button.which = 0;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.windowID = SDL_GetWindowID(tall);
    // SDL gives mouse positions in whole pixels from the top left. On the 300 by 400 window, (60,
    // 100) is the fraction (0.2, 0.25) used for the finger below, and both should come out at (60,
    // 300).
    mouse.button.x = 60;
    mouse.button.y = 100;
    InputEvent clicked, touched;
    ASSERT_TRUE(Engine::SdlInput::Translate(mouse, clicked));
    ASSERT_TRUE(Engine::SdlInput::Translate(Finger(SDL_FINGERDOWN, tall, 0.2f, 0.25f), touched));
    // A small tolerance, because 0.2 has no exact float value.
    EXPECT_NEAR(touched.position.x, clicked.position.x, 1e-3f);
    EXPECT_NEAR(touched.position.y, clicked.position.y, 1e-3f);

    // Delivered, the finger is a touch at those pixels, as the mouse-as-touch press would be.
    Input::Enqueue(touched);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, clicked.position.x);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, clicked.position.y);
}

}  // namespace
}  // namespace RenderTests
