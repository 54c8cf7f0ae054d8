// The debug menu framework: discovery and order of the menus, one open section at a time, and the
// controls' rules (sliders, dropdowns, conditional and per-item groups, labels, buttons).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/json/Json.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Plugins/Tinkerdeck/DebugMenuController.h"
#include "game/Plugins/Tinkerdeck/DebugMenuTypes.h"
#include "game/Plugins/Tinkerdeck/DefaultContainer.h"
#include "game/Plugins/Tinkerdeck/DefaultTemplates.h"
#include "game/Plugins/Tinkerdeck/UI/Containers.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultButton.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultCheckBox.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultLabel.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultSlider.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"
#include "tests/support/MouseClick.h"

namespace {

using namespace Tinkerdeck;

// Builds real debug menus from test menu types and checks what the controller and its controls do
// with them. A test sets a menu type's static name and build function, registers the type and
// loads the controller, then steps frames by hand so that getters, conditions and layout take
// effect. The menus write their callbacks to one shared journal, while control callbacks append to
// vectors local to the test. Interface references handed out during construction are later cast to
// the default control classes, so that a test can act as the user and read internal state. The
// static state outlives a single test, so the fixture clears it before the next one.
enum class Fruit : int { Apple = 3, Pear = 1, Plum = 7 };

}  // namespace

// The entries stand in declaration order, not in order of their numbers (3, 1, 7). The dropdown
// test relies on this: its first option must read "Apple", while sorting by number would put Pear
// first. The specialization has to sit outside the unnamed namespace, because it belongs to a
// template of Engine.
template <>
inline constexpr auto Engine::EnumTable<Fruit> =
    std::to_array<Engine::EnumEntry<Fruit>>({{Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::Plum, "Plum"}});

namespace {

// What the test menus saw, in order.
std::vector<std::string>& Journal() {
    // One list serves all the TestMenu instantiations, which is what lets a test check the order
    // of calls between two different menus.
    static std::vector<std::string> journal;
    return journal;
}

// A menu whose name and construction the test chooses.
template <int N>
class TestMenu final : public ADebugMenu {
public:
    // Registration passes a type and no arguments, so a menu is configured through statics. Each N
    // is a separate class with its own copies, which gives a test up to five independent menus.
    // SetUp does not reset the name, so a test must set it before loading the controller.
    static inline std::string name;
    static inline std::function<void(IContainer&)> build;
    static inline int created = 0;
    TestMenu() { ++created; }
    void Construct(IContainer& container) override {
        // Calling an empty std::function throws, and tests that need no controls leave this one
        // empty, as the backdrop test does with OpenOne({}).
        if (build) build(container);
    }
    std::string Name() const override { return name; }
    void Update() override { Journal().push_back(name + ".Update"); }
    void OnShow() override { Journal().push_back(name + ".OnShow"); }
    void OnHide() override { Journal().push_back(name + ".OnHide"); }
    void OnEnabledChanged(bool enabled) override { Journal().push_back(name + (enabled ? ".Enabled" : ".Disabled")); }
};

class TinkerdeckTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, Orbelle::Dustwain::Run::GameScopeParts()};
    void SetUp() override {
        Engine::Resources::SetContentRoot(DUSTWAIN_SOURCE_DIR "/content");
        Journal().clear();
        // These counters and build functions are static and would otherwise carry over from the
        // previous test. A leftover build function would also hold references to that test's dead
        // local variables. A menu type with a higher N must be added to both lines.
        TestMenu<0>::created = TestMenu<1>::created = TestMenu<2>::created = TestMenu<3>::created = TestMenu<4>::created = 0;
        TestMenu<0>::build = TestMenu<1>::build = TestMenu<2>::build = TestMenu<3>::build = TestMenu<4>::build = {};
        DefaultTemplates::Register();
    }
    void TearDown() override { engineScope.End(); }
    static void Step(int frames = 1) {
        // Each step advances a fixed sixtieth of a second, so results do not depend on the speed
        // of the machine.
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }

    // A debug menu with one test menu built by `build`, opened on that menu's section.
    DebugMenuController& OpenOne(std::function<void(IContainer&)> build) {
        // The name and the build function must be in place before the controller is loaded, since
        // the menu gets both from these statics.
        TestMenu<0>::name = "Test";
        TestMenu<0>::build = std::move(build);
        DebugMenuTypes::Register<TestMenu<0>>();
        DebugMenuController& controller = *DebugMenuLoading::LoadDefaultDebugMenu();
        controller.SetDebugMenuShown(true);
        Step();
        // Index 0 is the sole menu registered here. The handler is called directly, without a
        // mouse event, and the frame after it lets the newly opened section update before the test
        // looks at it.
        MenuToggles(controller)[0]->OnToggleChanged(true);
        Step();
        return controller;
    }

    // The toggles of the root section, one per menu, in order.
    static std::vector<UI::DefaultCheckBox*> MenuToggles(DebugMenuController& controller) {
        auto* section = controller.m_selectionSection.Get()->GetComponent<UI::MenuSection>();
        std::vector<UI::DefaultCheckBox*> toggles;
        Engine::Transform& content = *section->content.Get();
        // Children without a check box are skipped, so an index into the result is a menu's
        // position and not a child index. The order is that of the children in the section.
        for (int i = 0; i < content.ChildCount(); ++i)
            if (auto* box = content.GetChild(i).GetSceneObject().GetComponent<UI::DefaultCheckBox>()) toggles.push_back(box);
        return toggles;
    }
    static std::string Title(UI::DefaultCheckBox& box) { return box.m_title.Get()->GetText(); }
};

TEST_F(TinkerdeckTest, MenusAreCreatedOnceAndListedInOrdinalOrder) {
    TestMenu<0>::name = "Perks";
    TestMenu<1>::name = "General";
    TestMenu<2>::name = "Horses";
    TestMenu<3>::name = "Outfits";
    // The comparison is by character code: 'P' is 80 and 'a' is 97, so "admin" follows "Perks". An
    // order that ignored case would put it first.
    TestMenu<4>::name = "admin";  // lower case sorts after every upper-case name
    DebugMenuTypes::Register<TestMenu<0>>();
    DebugMenuTypes::Register<TestMenu<1>>();
    DebugMenuTypes::Register<TestMenu<2>>();
    DebugMenuTypes::Register<TestMenu<4>>();
    // Registered after "admin" on purpose: the expected order differs from the order of
    // registration, so a list that was not sorted would fail.
    DebugMenuTypes::Register<TestMenu<3>>();
    DebugMenuTypes::Register<TestMenu<0>>();  // a second registration keeps one entry
    DebugMenuController* controller = DebugMenuLoading::LoadDefaultDebugMenu();
    ASSERT_NE(controller, nullptr);
    std::vector<std::string> names;
    for (const auto& menu : controller->m_menus) names.push_back(menu->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"General", "Horses", "Outfits", "Perks", "admin"}));
    // The type was registered twice, yet one object was constructed. Counting constructions also
    // catches a duplicate that was built and then dropped.
    EXPECT_EQ(TestMenu<0>::created, 1);
    Step();
    std::vector<std::string> titles;
    for (UI::DefaultCheckBox* toggle : MenuToggles(*controller)) titles.push_back(Title(*toggle));
    // Comparing whole vectors checks the number of toggles too: a missing or doubled one fails as
    // much as a wrong order.
    EXPECT_EQ(titles, names);
    EXPECT_FALSE(controller->IsDebugMenuShown());  // starts closed
}

TEST_F(TinkerdeckTest, OneSectionOpenAtATimeAndMenusHearTheirSection) {
    TestMenu<0>::name = "A";
    TestMenu<1>::name = "B";
    DebugMenuTypes::Register<TestMenu<0>>();
    DebugMenuTypes::Register<TestMenu<1>>();
    DebugMenuController& controller = *DebugMenuLoading::LoadDefaultDebugMenu();
    // The same handler opens and closes the menu: this first press opens it, and the press near
    // the end of the test closes it.
    controller.OnDebugButtonPressed();
    EXPECT_TRUE(controller.IsDebugMenuShown());
    Step();
    const auto toggles = MenuToggles(controller);
    toggles[0]->OnToggleChanged(true);
    Step();
    // Exactly one Update appears because one frame ran after opening. OnShow comes before the
    // enabled notice.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnShow", "A.Enabled", "A.Update"}));
    Journal().clear();
    toggles[1]->OnToggleChanged(true);  // opening B closes A
    Step();
    // The old section is told first, in the reverse of its opening order: disabled, then hidden. A
    // has no Update here, so a closed menu is no longer updated.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Disabled", "A.OnHide", "B.OnShow", "B.Enabled", "B.Update"}));
    EXPECT_FALSE(toggles[0]->m_value);  // A's toggle follows its section
    EXPECT_TRUE(toggles[1]->m_value);
    Journal().clear();
    controller.OnDebugButtonPressed();  // closing the menu hides the open section
    Step();
    EXPECT_FALSE(controller.IsDebugMenuShown());
    // A frame ran after closing, and the absence of "B.Update" shows that the hidden menu did not
    // take part in it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B.Disabled", "B.OnHide"}));
}

TEST_F(TinkerdeckTest, ButtonsRunTheirActionAndCanCloseTheMenu) {
    int clicks = 0;
    IButton* plain = nullptr;
    IButton* closing = nullptr;
    DebugMenuController& controller = OpenOne([&](IContainer& c) {
        // The builder calls return a reference to the control itself, so the address taken at the
        // end of a chain is that of the button and can be used after construction.
        plain = &c.Button("Plain").OnClick([&] { ++clicks; });
        closing = &c.Button("Close").OnClick([&] { ++clicks; }).HideMenuOnClick();
    });
    static_cast<UI::DefaultButton*>(plain)->OnButtonClicked();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(controller.IsDebugMenuShown());
    static_cast<UI::DefaultButton*>(closing)->OnButtonClicked();
    // Hiding the menu comes in addition to the action and does not replace it: the count goes from
    // 1 to 2 and the menu closes.
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(controller.IsDebugMenuShown());
}

TEST_F(TinkerdeckTest, SlidersClampAndFollowTheirGetters) {
    std::vector<float> floats;
    std::vector<int> ints, coins;
    float followed = 0.5f;
    IFloatSlider* reversed = nullptr;
    IFloatSlider* follower = nullptr;
    IIntSlider* whole = nullptr;
    OpenOne([&](IContainer& c) {
        // The bounds are given the wrong way round. The slider sorts them into 1 to 10, and the
        // start value 4 lies inside, so it is kept.
        reversed = &c.FloatSlider(4.0f).MinMax(10.0f, 1.0f).OnValueChanged([&](float v) { floats.push_back(v); });
        // No range is set, so the default upper bound of 1 applies. That is why the getter's later
        // 3.0 ends up as 1.0.
        follower = &c.FloatSlider(std::function<float()>([&] { return followed; })).OnValueChanged([&](float v) { floats.push_back(v); });
        whole = &c.IntSlider(500).MinMax(1, 100).OnValueChanged([&](int v) { ints.push_back(v); });
        c.IntSlider(100).MinMax(1, 10000).OnValueChanged([&](int v) { coins.push_back(v); });
    });
    auto& r = *static_cast<UI::DefaultFloatSlider*>(reversed);
    EXPECT_EQ(r.m_min, 1.0f);
    EXPECT_EQ(r.m_max, 10.0f);
    EXPECT_EQ(r.m_slider.Get()->MinValue(), 1.0f);
    EXPECT_EQ(r.m_slider.Get()->MaxValue(), 10.0f);
    EXPECT_EQ(r.m_slider.Get()->Value(), 4.0f);
    EXPECT_EQ(r.m_valueText.Get()->GetText(), "4.00");
    EXPECT_TRUE(coins.empty());  // an untouched slider reports nothing

    // A getter outside the range: the clamped value is reported on the next frame.
    floats.clear();
    followed = 3.0f;
    Step();
    // The single entry is the clamped 1.0, not the getter's raw 3.0. The reversed slider has a
    // fixed value and adds nothing during this frame.
    EXPECT_EQ(floats, (std::vector<float>{1.0f}));
    EXPECT_EQ(static_cast<UI::DefaultFloatSlider*>(follower)->m_slider.Get()->Value(), 1.0f);

    // A start value outside the range is clamped at the start; a user move is reported.
    auto& w = *static_cast<UI::DefaultIntSlider*>(whole);
    EXPECT_EQ(w.m_slider.Get()->Value(), 100.0f);
    w.m_slider.Get()->SetValue(42.0f);
    // The list was not cleared before this check, so it also proves that the initial clamp from
    // 500 to 100 was made without a report.
    EXPECT_EQ(ints, (std::vector<int>{42}));
    EXPECT_EQ(w.m_valueText.Get()->GetText(), "42");

    // Narrowing the range of a started slider reports the clamped previous value.
    ints.clear();
    whole->MinMax(50, 60);
    // The previous value 42 lies below the new range 50 to 60, so it moves to the nearer bound,
    // 50. The report comes from the MinMax call itself, with no frame in between.
    EXPECT_EQ(ints, (std::vector<int>{50}));
    EXPECT_EQ(w.m_slider.Get()->Value(), 50.0f);

    // SetValue clamps and reports.
    floats.clear();
    reversed->SetValue(25.0f);
    // 25 is cut to 10, the upper bound after sorting, although 10 was passed as the minimum.
    EXPECT_EQ(floats, (std::vector<float>{10.0f}));
}

TEST_F(TinkerdeckTest, FloatSliderTextShowsTheDigitsAsked) {
    IFloatSlider* slider = nullptr;
    OpenOne([&](IContainer& c) { slider = &c.FloatSlider(0.125f).ShowValue(true, 2); });
    auto& s = *static_cast<UI::DefaultFloatSlider*>(slider);
    // 0.125 is exactly one eighth in binary, so this is a true tie between 0.12 and 0.13. A value
    // such as 0.135 has no exact binary form and would not test the tie rule.
    EXPECT_EQ(s.m_valueText.Get()->GetText(), "0.12");  // the half goes to even
    slider->ShowValue(true, 3);
    EXPECT_EQ(s.m_valueText.Get()->GetText(), "0.125");
    slider->ShowValue(false, 1);
    // Turning the value off deactivates the text's object instead of emptying its string.
    EXPECT_FALSE(s.m_valueText.Get()->GetSceneObject().ActiveSelf());
}

TEST_F(TinkerdeckTest, DropdownsStartOnTheValueOrTheFirstEntryAndReportChanges) {
    std::vector<Fruit> picked;
    Fruit followed = Fruit::Pear;
    IDropdown<Fruit>* everyMember = nullptr;
    IDropdown<Fruit>* missing = nullptr;
    IDropdown<Fruit>* follower = nullptr;
    OpenOne([&](IContainer& c) {
        // Without a list of options the dropdown offers the members in the enum's table, three in
        // this case.
        everyMember = &c.Dropdown(Fruit::Plum).OnValueChanged([&](const Fruit& f) { picked.push_back(f); });
        missing = &c.Dropdown(Fruit::Plum, std::vector<Fruit>{Fruit::Apple, Fruit::Pear});
        follower = &c.Dropdown<Fruit>(std::function<Fruit()>([&] { return followed; }), std::vector<Fruit>{Fruit::Apple, Fruit::Pear})
                        .OnValueChanged([&](const Fruit& f) { picked.push_back(f); });
    });
    auto& all = *static_cast<UI::DropdownOf<Fruit>*>(everyMember);
    EXPECT_EQ(all.Value(), Fruit::Plum);
    ASSERT_EQ(all.Options().size(), 3u);
    auto* control = all.GetSceneObject().GetComponent<UI::DefaultDropdown>();
    // Plum is third in the table, so its index is 2. The control works with positions, not with
    // the enum's number 7.
    EXPECT_EQ(control->dropdown.Get()->Value(), 2);
    EXPECT_EQ(control->dropdown.Get()->Options()[0].text, "Apple");

    auto& absent = *static_cast<UI::DropdownOf<Fruit>*>(missing);
    EXPECT_EQ(absent.Value(), Fruit::Apple);  // the value is not among the options: the first entry

    // A user pick is reported; the options change keeps the index.
    control->OnDropdownChanged(0);
    // The single entry also shows that the start selections, Plum here and Pear in the follower,
    // were not reported.
    EXPECT_EQ(picked, (std::vector<Fruit>{Fruit::Apple}));
    everyMember->ProvideNewOptions({Fruit::Pear, Fruit::Plum});
    // Index 0 was Apple and is Pear in the new list. The position is kept, not the value.
    EXPECT_EQ(all.Value(), Fruit::Pear);

    // A getter's change is selected and reported.
    picked.clear();
    followed = Fruit::Apple;
    Step();
    EXPECT_EQ(static_cast<UI::DropdownOf<Fruit>*>(follower)->Value(), Fruit::Apple);
    // The follower moved from Pear to Apple and reported once. The first dropdown shares this list
    // but has a fixed value, so it stays silent.
    EXPECT_EQ(picked, (std::vector<Fruit>{Fruit::Apple}));
}

TEST_F(TinkerdeckTest, ConditionalGroupsShowWhileTheirConditionHolds) {
    bool visible = false;
    UI::EmptyContainerIf* group = nullptr;
    ILabel* inside = nullptr;
    OpenOne([&](IContainer& c) {
        group = &c.ShowIfEx([&] { return visible; }, [&](IContainer& inner) { inside = &inner.Label("Inside"); });
    });
    Step();
    // The content is built even though the condition is still false. The group hides finished
    // controls and does not delay creating them.
    ASSERT_NE(inside, nullptr);
    EXPECT_FALSE(group->content.Get()->GetSceneObject().ActiveSelf());
    // Hiding alone is not enough: the layout must also skip the group, or it would leave a gap in
    // the list.
    EXPECT_TRUE(group->layoutElement.Get()->IgnoreLayout());
    visible = true;
    Step();
    EXPECT_TRUE(group->content.Get()->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(group->layoutElement.Get()->IgnoreLayout());
}

TEST_F(TinkerdeckTest, PerItemGroupsFollowTheItemsAndTheSelection) {
    std::vector<int> built;
    IShowForEach<int>* groups = nullptr;
    OpenOne([&](IContainer& c) {
        groups = &c.ShowForEach<int>({1, 2, 3}, [&](IContainer& inner, const int& item) {
            built.push_back(item);
            inner.Label("Item " + std::to_string(item));
        }, true);
    });
    EXPECT_EQ(built, (std::vector<int>{1, 2, 3}));
    auto& forEach = *static_cast<UI::ShowForEachOf<int>*>(groups);
    EXPECT_EQ(forEach.Selected(), 1);
    groups->ProvideNewOptions({2, 3, 4});
    // This records builds, not the current items: 1 stays in the list after its group is gone, and
    // 2 and 3 are not built a second time.
    EXPECT_EQ(built, (std::vector<int>{1, 2, 3, 4}));  // only the new item is built
    EXPECT_EQ(forEach.Selected(), 2);                   // the selected item vanished: the first one
    Step();
    groups->ShowEverything(true);
    Step();
}

TEST_F(TinkerdeckTest, LabelsShowFixedTextOrFollowTheirGetter) {
    std::string text = "one";
    ILabel* fixed = nullptr;
    ILabel* follower = nullptr;
    int value = 3;
    OpenOne([&](IContainer& c) {
        fixed = &c.Label("Fixed");
        follower = &c.Label("start");
        // The getter replaces the fixed text "start", and the label then follows the captured
        // string from frame to frame.
        static_cast<UI::DefaultLabel*>(follower)->SetText(TextGetter([&]() -> std::optional<std::string> { return text; }));
        c.LabelValue<int>("Count", std::function<int()>([&] { return value; })).CustomNaming([](const int& v) { return "x" + std::to_string(v); });
    });
    EXPECT_EQ(static_cast<UI::DefaultLabel*>(fixed)->m_text.Get()->GetText(), "Fixed");
    EXPECT_EQ(static_cast<UI::DefaultLabel*>(follower)->m_text.Get()->GetText(), "one");
    text = "two";
    value = 4;
    Step();
    EXPECT_EQ(static_cast<UI::DefaultLabel*>(follower)->m_text.Get()->GetText(), "two");
}

TEST_F(TinkerdeckTest, TheDebugButtonMovesAndTheBackdropCloses) {
    DebugMenuController& controller = OpenOne({});
    controller.SetDebugButtonVerticalAnchor(0.3f);
    auto* rect = controller.m_debugButton.Get();
    EXPECT_EQ(rect->AnchorMin().y, 0.3f);
    EXPECT_EQ(rect->AnchorMax().y, 0.3f);
    // Moving the pivot with the anchors keeps the button inside its parent. With no offset, a
    // button 100 high in a parent 1000 high spans 270 to 370 at 0.3, and 900 to 1000 at 1.0. A
    // pivot fixed at the middle would push half of it out at the ends.
    EXPECT_EQ(rect->Pivot().y, 0.3f);
    EXPECT_EQ(rect->AnchorMin().x, 0.0f);
    controller.m_background.Get()->GetSceneObject().GetComponent<Engine::Button>()->Press();
    EXPECT_FALSE(controller.IsDebugMenuShown());
    EXPECT_FALSE(controller.m_background.Get()->GetSceneObject().ActiveSelf());
}

// A list taller than its container scrolls, no further than its ends, inside a mask.
TEST_F(TinkerdeckTest, ALongListScrollsBetweenItsEndsInsideItsMask) {
    DebugMenuController& controller = OpenOne([](IContainer& c) {
        for (int i = 0; i < 60; ++i) c.Label("Row " + std::to_string(i));
    });
    Step();
    auto* container = controller.m_container.Get();
    EXPECT_NE(container->GetSceneObject().GetComponent<Engine::RectMask>(), nullptr);
    auto* list = controller.m_selectionSection.Get()->GetComponent<Engine::InterfaceRect>();
    // This is the part of the list that does not fit, and so the furthest it may scroll. The check
    // below guards the test itself: without overflow, the scroll checks would prove nothing.
    const float overflow = list->SizeDelta().y - container->Height();
    ASSERT_GT(overflow, 0.0f);
    EXPECT_EQ(list->AnchoredPosition().y, 0.0f);
    controller.Scroll(300.0f);
    Step();
    EXPECT_FLOAT_EQ(list->AnchoredPosition().y, 300.0f);
    controller.Scroll(1e6f);
    Step();
    EXPECT_FLOAT_EQ(list->AnchoredPosition().y, overflow);
    // The amount exceeds the sum of the earlier scrolls, so it aims well past the top and must be
    // stopped at 0.
    controller.Scroll(-1e7f);
    Step();
    EXPECT_FLOAT_EQ(list->AnchoredPosition().y, 0.0f);
}

// A check box or toggle button with a fixed value stays where the user's clicks put it: the first
// click turns it on, the second off again, and frames in between leave it alone.
TEST_F(TinkerdeckTest, AFixedCheckBoxOrToggleTurnsOnAndOffAgainUnderRealClicks) {
    // The clicks go through screen positions, so the size and insets are pinned. The input and
    // event state is reset here and again at the end, so that no press leaks in from, or out to,
    // another test.
    Engine::Screen::SetSize(1080, 1920);
    Engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
    Engine::Input::Reset();
    Engine::EventSystem::Reset();
    std::vector<bool> boxChanges, toggleChanges;
    ICheckBox* box = nullptr;
    ICheckBox* toggle = nullptr;
    OpenOne([&](IContainer& c) {
        box = &c.CheckBox("Fixed Box", false).OnValueChanged([&](bool v) { boxChanges.push_back(v); });
        toggle = &c.ToggleButton("Fixed Toggle", false).OnValueChanged([&](bool v) { toggleChanges.push_back(v); });
    });
    // Lets layout settle first, because the click is aimed at the control's rectangle.
    Step(2);
    struct Case {
        const char* name;
        UI::DefaultCheckBox* control;
        std::vector<bool>* changes;
    };
    for (const Case& c : {Case{"check box", static_cast<UI::DefaultCheckBox*>(box), &boxChanges},
                          Case{"toggle button", static_cast<UI::DefaultCheckBox*>(toggle), &toggleChanges}}) {
        SCOPED_TRACE(c.name);
        const auto& rect = *c.control->GetSceneObject().GetComponent<Engine::InterfaceRect>();
        Engine::Toggle& shown = *c.control->m_toggle.Get();
        TestSupport::ClickWithTheMouse(rect);
        // More frames than the click alone needs, so that a control which wrote its fixed start
        // value back would be caught.
        Step(3);
        EXPECT_TRUE(shown.IsOn());
        EXPECT_TRUE(c.control->m_value);
        TestSupport::ClickWithTheMouse(rect);
        Step(3);
        EXPECT_FALSE(shown.IsOn()) << "the second click turns it off again";
        EXPECT_FALSE(c.control->m_value);
        // Two clicks give exactly two reports, so neither the start value nor the idle frames
        // produced one.
        EXPECT_EQ(*c.changes, (std::vector<bool>{true, false}));
    }
    Engine::Input::Reset();
    Engine::EventSystem::Reset();
}

TEST_F(TinkerdeckTest, TheRegistryIsReadStrictly) {
    const Engine::Json shipped = Engine::Json::parse(*Engine::Resources::LoadText(DefaultContainerRegistry::RESOURCE_NAME));
    // The untouched text must load first. Otherwise the cases below could fail for a reason
    // unrelated to the one change each of them makes.
    EXPECT_NE(DefaultContainerRegistry::FromJsonText(shipped.dump(), "r.json")->debugMenuSection, nullptr);
    struct Case {
        std::function<void(Engine::Json&)> breakIt;
        std::string field;
    };
    // Each case makes one change and names the field the error must point to: a missing key, a
    // value that is not a string, an unknown template, an unknown key, then templates that exist
    // but are of the wrong kind.
    const std::vector<Case> cases = {
        {[](Engine::Json& j) { j.erase("button"); }, "button"},
        {[](Engine::Json& j) { j["label"] = 5; }, "label"},
        {[](Engine::Json& j) { j["dropdown"] = "No Such Template"; }, "dropdown"},
        {[](Engine::Json& j) { j["extra"] = "x"; }, "extra"},
        // Templates of the wrong kind: the menu could not be built from them.
        {[](Engine::Json& j) { j["button"] = "Tinkerdeck/Label"; }, "button"},
        {[](Engine::Json& j) { j["intSlider"] = "Tinkerdeck/FloatSlider"; }, "intSlider"},
        {[](Engine::Json& j) { j["debugMenuSection"] = "Tinkerdeck/EmptyContainerVertical"; }, "debugMenuSection"},
        {[](Engine::Json& j) { j["emptyContainerVertical"] = "Tinkerdeck/Separator"; }, "emptyContainerVertical"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A new copy per case keeps one change from affecting the next.
        Engine::Json broken = shipped;
        c.breakIt(broken);
        try {
            DefaultContainerRegistry::FromJsonText(broken.dump(), "r.json");
            // Reached when the broken text was accepted. It records a failure without ending the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Engine::JsonError& error) {
            EXPECT_EQ(error.Field(), c.field);
        }
    }
}

}  // namespace
