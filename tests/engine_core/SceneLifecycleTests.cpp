/*
 * Builds small scenes, runs frames over them and compares the handler calls with an exact list.
 * Recorder components write lines such as "a.Update" to one shared journal; Step runs frames, and
 * Take hands over what was written and empties the journal, so a bare Take() drops the lines of
 * the set-up. Helper behaviours act from inside their own handlers to disable, add, move or load
 * something in the middle of a pass. The transform tests check numbers instead and shut the World
 * down themselves.
 */
#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "SceneTestSupport.h"

using namespace Engine;
using EngineTests::EarlyRecorder;
using EngineTests::Recorder;
using EngineTests::SceneTest;
using ::testing::ElementsAre;

namespace {

/// Disables another behaviour from its own Update.
class Disabler : public Behaviour {
public:
    // Lower values run earlier, so this Update comes before the recorder's and disables it ahead
    // of its turn.
    static constexpr int kExecutionOrder = -5;
    // A Ref reads as null once its object is destroyed, which the test in Update relies on.
    Ref<Behaviour> target;
    void Update() override {
        if (target) target->SetEnabled(false);
    }
};

/// Adds a recorder to its object during Update, once.
class Spawner : public Behaviour {
public:
    void Update() override {
        // The new component gets Awake and OnEnable within this frame, but its Start waits for the
        // next one. Without the flag a further recorder would be added in each frame.
        if (!m_done) GetSceneObject().AddComponent<Recorder>("late");
        m_done = true;
    }

private:
    bool m_done = false;
};

/// Looks, in Awake, for a sibling added after it.
class SiblingProbe : public Behaviour {
public:
    bool sawSibling = false;
    // True only if the whole object was built before the first Awake ran, since the sibling is
    // added later than this probe.
    void Awake() override { sawSibling = GetComponent<EarlyRecorder>() != nullptr; }
};

}  // namespace

// Creation handlers are held back until the template's build function has returned, then run
// sorted by execution order.
TEST_F(SceneTest, InstantiateCreatesEverythingFirstThenRunsHandlersByExecutionOrder) {
    ObjectTemplate& tmpl = ObjectTemplates::Register("Thing", [](SceneObject& root) {
        root.AddComponent<Recorder>("a");
        root.AddComponent<SiblingProbe>();
        SceneObject* child = SceneObject::Create("child", &root.GetTransform());
        child->AddComponent<Recorder>("b");
        root.AddComponent<EarlyRecorder>("early");
    });
    SceneObject& thing = Instantiate(tmpl);
    // The early recorder was added last but runs first; a and b share an order and keep the order
    // of creation. Each component gets its Awake and OnEnable as a pair before the next one has
    // its turn.
    EXPECT_THAT(Take(), ElementsAre("early.Awake", "early.OnEnable", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
    EXPECT_TRUE(thing.GetComponent<SiblingProbe>()->sawSibling);
}

TEST_F(SceneTest, SceneBuildRunsCreationHandlersByExecutionOrder) {
    SceneLoader::Register("Level", [](Scene&) {
        SceneObject::Create("first")->AddComponent<Recorder>("plain");
        SceneObject::Create("second")->AddComponent<EarlyRecorder>("controller");
    });
    // Outside a frame the scene is built, and its creation handlers are run, before this call
    // returns.
    ASSERT_TRUE(SceneLoader::LoadSceneNow("Level"));
    // The order holds across objects: the controller sits on the second object and still goes
    // first.
    EXPECT_THAT(Take(), ElementsAre("controller.Awake", "controller.OnEnable", "plain.Awake", "plain.OnEnable"));
}

TEST_F(SceneTest, FrameRunsStartThenUpdateThenLateUpdateInOrder) {
    SceneObject* object = SceneObject::Create("o");
    object->AddComponent<Recorder>("a");
    object->AddComponent<EarlyRecorder>("e");
    Take();
    Step();
    // A phase is finished for all components before the next phase begins, and within each phase
    // the early recorder leads although it was added second.
    EXPECT_THAT(Take(), ElementsAre("e.Start", "a.Start", "e.Update", "a.Update", "e.LateUpdate", "a.LateUpdate"));
    Step();
    // Start is not repeated in the second frame.
    EXPECT_THAT(Take(), ElementsAre("e.Update", "a.Update", "e.LateUpdate", "a.LateUpdate"));
}

// Shows that the update passes look at the enabled state when a component's turn comes, not just
// when the lists are made.
TEST_F(SceneTest, ComponentDisabledDuringFrameGetsNoFurtherStep) {
    SceneObject* object = SceneObject::Create("o");
    auto* victim = object->AddComponent<Recorder>("victim");
    // Gets the victim's Start out of the way, so that it is already in the update lists when the
    // disabler arrives.
    Step();
    Take();
    object->AddComponent<Disabler>()->target = victim;
    Step();  // the disabler joins the lists this frame and disables the victim before its Update
    EXPECT_THAT(Take(), ElementsAre("victim.OnDisable"));
    victim->SetEnabled(true);
    Step();
    // Enabling outside a frame calls OnEnable at once. The disabler then acts again in the next
    // frame, so neither Update nor LateUpdate appears.
    EXPECT_THAT(Take(), ElementsAre("victim.OnEnable", "victim.OnDisable"));
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    SceneObject* object = SceneObject::Create("o");
    object->AddComponent<Spawner>();
    Step();
    // The component was added while the update pass was running, so it gets no LateUpdate in this
    // frame either.
    EXPECT_THAT(Take(), ElementsAre("late.Awake", "late.OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

// Creation handlers wait for the whole parent chain to be active, not just for the object itself.
TEST_F(SceneTest, InactiveObjectDefersCreationUntilActivated) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
    auto* recorder = child->AddComponent<Recorder>("r");
    Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag stays on; it is the parent that keeps it inactive in the hierarchy.
    EXPECT_TRUE(child->ActiveSelf());

    parent->SetActive(true);
    // Activating the parent runs the delayed handlers at once, without waiting for a frame; Start
    // then comes with the next frame.
    EXPECT_THAT(Take(), ElementsAre("r.Awake", "r.OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("r.Start", "r.Update", "r.LateUpdate"));

    parent->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("r.OnDisable"));
    EXPECT_FALSE(recorder->IsActiveAndEnabled());
    // The component is already inactive through its parent, so switching its own flag off causes
    // no second OnDisable.
    recorder->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_TRUE(Take().empty());  // disabled itself: no enable handler
    recorder->SetEnabled(true);
    // Both conditions hold again, the component's flag and an active parent. Awake is not
    // repeated.
    EXPECT_THAT(Take(), ElementsAre("r.OnEnable"));
}

// Destroy marks the whole hierarchy at once but frees it at the end of the frame, so pointers and
// handles stay usable until then.
TEST_F(SceneTest, DestroyIsDeferredToEndOfFrameAndHandlesReadNull) {
    SceneObject* root = SceneObject::Create("root");
    root->AddComponent<Recorder>("root");
    SceneObject* child = SceneObject::Create("child", &root->GetTransform());
    child->AddComponent<Recorder>("child");
    Ref<SceneObject> rootRef = root;
    Ref<Recorder> childRecorder = child->GetComponent<Recorder>();
    Step();
    Take();

    Destroy(root);
    EXPECT_TRUE(rootRef);
    // The mark has reached the child although Destroy was called on the root.
    EXPECT_TRUE(child->IsDestroyPending());
    Step();  // this frame still updates them; the destroy runs at its end
    // OnDisable runs through the whole hierarchy before the first OnDestroy, parents ahead of
    // children in both passes.
    EXPECT_THAT(Take(), ElementsAre("root.Update", "child.Update", "root.LateUpdate", "child.LateUpdate", "root.OnDisable",
                                    "child.OnDisable", "root.OnDestroy", "child.OnDestroy"));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_TRUE(childRecorder == nullptr);
    Step();
    EXPECT_TRUE(Take().empty());
    // The freed components' entries are gone from the update list after one more frame.
    EXPECT_EQ(World::Instance().UpdateListSize(), 0u);
}

// A component can be destroyed alone: it still updates in the current frame, and its object and
// sibling live on.
TEST_F(SceneTest, DestroyingOneComponentKeepsTheRest) {
    SceneObject* object = SceneObject::Create("o");
    auto* a = object->AddComponent<Recorder>("a");
    object->AddComponent<Recorder>("b");
    Step();
    Take();
    Destroy(a);
    Destroy(a);  // twice: one destroy
    Step();
    EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("b.Update", "b.LateUpdate"));
    // Lookup by type returned a before; with a gone it finds b.
    EXPECT_EQ(object->GetComponent<Recorder>()->Tag(), "b");
}

// The tree is root with the children inactive, first and second, and deep below first. The answers
// depend on this order of creation.
TEST_F(SceneTest, ComponentLookupInChildrenIsDepthFirstOverActiveObjects) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* inactive = SceneObject::Create("inactive", &root->GetTransform());
    inactive->AddComponent<Recorder>("hidden");
    inactive->SetActive(false);
    SceneObject* first = SceneObject::Create("first", &root->GetTransform());
    SceneObject* deep = SceneObject::Create("deep", &first->GetTransform());
    deep->AddComponent<Recorder>("deep");
    SceneObject* second = SceneObject::Create("second", &root->GetTransform());
    second->AddComponent<Recorder>("second");

    // The inactive branch is skipped, and the search goes all the way down below `first` before it
    // looks at `second`.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->Tag(), "deep");
    // Passing true includes inactive objects, so the very first child wins.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true)->Tag(), "hidden");
    // The upward search begins with the object itself and goes to the parent only when nothing is
    // found there, as with the leaf below.
    EXPECT_EQ(deep->GetComponentInParent<Recorder>()->Tag(), "deep");
    EXPECT_EQ(SceneObject::Create("leaf", &second->GetTransform())->GetComponentInParent<Recorder>()->Tag(), "second");
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    std::vector<Recorder*> all;
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 3u);
    // Find takes a path of names separated by slashes, relative to the transform it is called on.
    EXPECT_EQ(root->GetTransform().Find("first/deep"), &deep->GetTransform());
}

// Moving an object changes its active state in the hierarchy, so the handlers run during SetParent
// itself and not in the next frame.
TEST_F(SceneTest, ReparentingUnderInactiveParentDisablesAndBackEnables) {
    SceneObject* hidden = SceneObject::Create("hidden");
    hidden->SetActive(false);
    SceneObject* object = SceneObject::Create("o");
    object->AddComponent<Recorder>("r");
    Take();
    object->GetTransform().SetParent(&hidden->GetTransform());
    EXPECT_THAT(Take(), ElementsAre("r.OnDisable"));
    object->GetTransform().SetParent(nullptr);
    EXPECT_THAT(Take(), ElementsAre("r.OnEnable"));
}

TEST_F(SceneTest, SceneLoadHappensAtEndOfFrameAndKeepsPersistentObjects) {
    int builds = 0;
    // The builder refers to the local counter, so it must not run after this test has returned.
    SceneLoader::Register("Level", [&](Scene&) {
        ++builds;
        SceneObject::Create("levelObject")->AddComponent<Recorder>("level");
    });
    ASSERT_TRUE(SceneLoader::LoadSceneNow("Level"));
    SceneObject* keeper = SceneObject::Create("keeper");
    keeper->AddComponent<Recorder>("keeper");
    // Takes the object out of what a scene change destroys; without this the reload below would
    // free it with the level.
    SceneLoader::KeepAlive(*keeper);
    Ref<SceneObject> keeperRef = keeper;
    Ref<SceneObject> levelObject = SceneLoader::ActiveScene().FindRoot("levelObject");
    Step();
    Take();

    // This only files the request and reports that it was accepted; the scene is replaced at the
    // end of the next frame.
    ASSERT_TRUE(SceneLoader::ReloadActiveScene());
    EXPECT_TRUE(levelObject);  // not before the end of the frame
    Step();
    auto journal = Take();
    EXPECT_FALSE(levelObject);
    EXPECT_TRUE(keeperRef);
    // One build came from the first load and one from the reload.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(SceneLoader::ActiveScene().Name(), "Level");
    ASSERT_NE(SceneLoader::ActiveScene().FindRoot("levelObject"), nullptr);
    // Just the last four lines are compared, because the frame's ordinary updates come before
    // them. They show that the old level is fully destroyed before the new one is created.
    EXPECT_THAT(std::vector<std::string>(journal.end() - 4, journal.end()),
                ElementsAre("level.OnDisable", "level.OnDestroy", "level.Awake", "level.OnEnable"));
    // An unregistered name is refused with false.
    EXPECT_FALSE(SceneLoader::LoadScene("NoSuchScene"));
}

// Registering a name again replaces the build function inside the existing template, so references
// to it and its id stay valid.
TEST_F(SceneTest, TemplateKeepsItsIdWhenRegisteredAgain) {
    ObjectTemplate& first = ObjectTemplates::Register("T", [](SceneObject&) {});
    const std::int64_t id = first.GetInstanceID();
    ObjectTemplate& second = ObjectTemplates::Register("T", [](SceneObject& root) { root.AddComponent<Recorder>("x"); });
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.GetInstanceID(), id);
    // Finding the recorder proves that the second build function is in use, as the first adds no
    // component.
    EXPECT_NE(Instantiate(second).GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(ObjectTemplates::Find("missing"), nullptr);
}

TEST(TransformTest, WorldAndLocalPlacementFollowTheParent) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalAngle(90);
    parent->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and
    // moved by 10 along x to (10, 2, 0).
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform().Position(), glm::vec3(10, 2, 0), 1e-5f)));
    EXPECT_NEAR(child->GetTransform().Angle(), 90.0f, 1e-4f);

    parent->GetTransform().SetLocalPosition({0, 0, 0});  // the cached child matrix must follow
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform().Position(), glm::vec3(0, 2, 0), 1e-5f)));

    // SetPosition takes a world position and has to undo the parent's turn and scale: the local
    // position becomes (2, -2, 0).
    child->GetTransform().SetPosition({4, 4, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform().Position(), glm::vec3(4, 4, 0), 1e-5f)));

    SceneObject* other = SceneObject::Create("other");
    other->GetTransform().SetLocalPosition({-3, 1, 0});
    // With true the world placement is kept, so position, angle and scale are recomputed against
    // the new parent; here the local position becomes (7, 3, 0).
    child->GetTransform().SetParent(&other->GetTransform(), true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform().Position(), glm::vec3(4, 4, 0), 1e-5f)));
    EXPECT_NEAR(child->GetTransform().Angle(), 90.0f, 1e-4f);
    EXPECT_NEAR(child->GetTransform().LossyScale().x, 2.0f, 1e-5f);

    const glm::vec3 local = child->GetTransform().LocalPosition();
    // With false the local values are kept exactly, and the world placement changes with the new
    // parent.
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    EXPECT_EQ(child->GetTransform().LocalPosition(), local);

    parent->GetTransform().SetParent(&child->GetTransform());  // a cycle is refused
    // The refused call leaves the old state in place: the parent is still a root.
    EXPECT_EQ(parent->GetTransform().Parent(), nullptr);
    // These tests do not use the scene fixture, so the objects would otherwise stay in the shared
    // World for the next test.
    World::Instance().Shutdown();
}

TEST(TransformTest, WorldRevisionMovesWithTheMatrixButNotForTheValueAlreadyThere) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetLocalPosition({1, 2, 0});
    parent->GetTransform().SetLocalAngle(30);
    parent->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({1, 0, 0});
    Transform& t = child->GetTransform();
    const std::uint64_t first = t.WorldRevision();
    // Asking twice without a change in between gives the same number, so reading it does not count
    // as a change.
    EXPECT_EQ(t.WorldRevision(), first);
    // What animations and visuals do every frame: set the values that are there.
    parent->GetTransform().SetLocalPosition({1, 2, 0});
    parent->GetTransform().SetLocalAngle(30);
    parent->GetTransform().SetLocalScale({2, 2, 1});
    t.SetLocalPosition({1, 0, 0});
    // Setting equal values on the parent or the child must not move the revision, or users that
    // compare revisions would redo their work in each frame.
    EXPECT_EQ(t.WorldRevision(), first);
    const glm::vec3 before = t.Position();
    parent->GetTransform().SetLocalScale({-2, 2, 1});  // a mirror: the child's matrix must follow
    // Only the parent was changed, yet the child's revision must move, because its world matrix
    // depends on the parent's.
    EXPECT_NE(t.WorldRevision(), first);
    EXPECT_NE(t.Position(), before);
    const std::uint64_t mirrored = t.WorldRevision();
    // An ordinary float comparison treats -0.0 and 0.0 as equal, so this passes only if the stored
    // bits are compared.
    t.SetLocalPosition({1, -0.0f, 0});  // equal to 0 but not the same bits: a change
    EXPECT_NE(t.WorldRevision(), mirrored);
    World::Instance().Shutdown();
}

namespace {
/// Asks for an immediate scene load from inside its own Update.
class ImpatientLoader : public Behaviour {
public:
    void Update() override {
        // Inside a frame this must only be remembered. Loading at once would free this component,
        // and the next line would then read its name from freed memory.
        SceneLoader::LoadSceneNow("Next");
        EngineTests::Journal().push_back(Name() + " survived its own load request");
    }
};
}  // namespace

TEST_F(SceneTest, ImmediateLoadAskedDuringAFrameWaitsForTheFrameToEnd) {
    SceneLoader::Register("First", [](Scene&) { SceneObject::Create("loader")->AddComponent<ImpatientLoader>(); });
    SceneLoader::Register("Next", [](Scene&) { SceneObject::Create("next"); });
    ASSERT_TRUE(SceneLoader::LoadSceneNow("First"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("loader survived its own load request"));
    // The frame has ended, so the request made during it has been carried out by the time Step
    // returns.
    EXPECT_EQ(SceneLoader::ActiveScene().Name(), "Next");
    EXPECT_NE(SceneLoader::ActiveScene().FindRoot("next"), nullptr);
}

namespace {
/// Runs `action` from one of its handlers, once.
class HandlerHook : public Recorder {
public:
    enum class When { Disable, Destroy };
    HandlerHook(std::string tag, When when, std::function<void(HandlerHook&)> action)
        : Recorder(std::move(tag)), m_when(when), m_action(std::move(action)) {}
    // The handler's own line is written before the action runs, so the journal shows the cause
    // ahead of its effects.
    void OnDisable() override {
        Recorder::OnDisable();
        if (m_when == When::Disable) Fire();
    }
    void OnDestroy() override {
        Recorder::OnDestroy();
        if (m_when == When::Destroy) Fire();
    }

private:
    void Fire() {
        if (!m_action) return;
        // The action is moved to a local and the member cleared before the call, so a handler that
        // runs again finds nothing to fire. The explicit null is needed because a moved-from
        // std::function need not be empty.
        auto action = std::move(m_action);
        m_action = nullptr;
        action(*this);
    }
    When m_when;
    std::function<void(HandlerHook&)> m_action;
};
}  // namespace

// What a handler adds to a hierarchy being destroyed gets no creation handler and goes with it; a live
// object moved in gets its disable and destroy handlers; nothing stays registered once memory is freed.
TEST_F(SceneTest, WhatHandlersAddToADyingHierarchyIsDestroyedWithIt) {
    using When = HandlerHook::When;
    struct Case {
        const char* name;
        When when;
        std::function<void(HandlerHook&)> action;
        std::vector<std::string> expected;  // after the dying object's own handlers
    };
    // The effect has a child of its own, so the first case covers a whole hierarchy that is
    // instantiated under a dying object.
    ObjectTemplates::Register("DeathEffect", [](SceneObject& root) {
        root.AddComponent<Recorder>("effect");
        SceneObject::Create("spark", &root.GetTransform())->AddComponent<Recorder>("spark");
    });
    const std::vector<Case> cases = {
        {"a template instantiated under it in OnDestroy", When::Destroy,
         [](HandlerHook& self) { Instantiate(*ObjectTemplates::Find("DeathEffect"), &self.GetTransform()); },
         {}},
        {"a component added to it in OnDestroy", When::Destroy,
         [](HandlerHook& self) { self.GetSceneObject().AddComponent<Recorder>("added"); }, {}},
        {"a child created in OnDisable", When::Disable,
         [](HandlerHook& self) { SceneObject::Create("child", &self.GetTransform())->AddComponent<Recorder>("child"); }, {}},
        {"a live object moved under it in OnDestroy", When::Destroy,
         [](HandlerHook& self) {
             SceneObject* outsider = SceneLoader::ActiveScene().FindRoot("outsider");
             // The outsider is alive and has had its creation handlers, unlike things newly made
             // under the dying object, so it is owed OnDisable and OnDestroy.
             outsider->GetTransform().SetParent(&self.GetTransform());
         },
         {"outsider.OnDisable", "outsider.OnDestroy"}},
        {"a live object moved under it in OnDisable", When::Disable,
         [](HandlerHook& self) {
             SceneLoader::ActiveScene().FindRoot("outsider")->GetTransform().SetParent(&self.GetTransform());
         },
         {"outsider.OnDisable", "dying.OnDestroy", "outsider.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared again at the end of each round, so an object that was leaked or left registered
        // shows up as a difference.
        const std::size_t liveBefore = ObjectTable::LiveCount();
        // Created ahead of the dying object, which puts its lines first in each update pass.
        SceneObject* outsider = SceneObject::Create("outsider");
        outsider->AddComponent<Recorder>("outsider");
        SceneObject* dying = SceneObject::Create("dying");
        dying->AddComponent<HandlerHook>("dying", c.when, c.action);
        Step();
        Take();

        Destroy(dying);
        Step();
        std::vector<std::string> journal = Take();
        std::vector<std::string> expected = {"outsider.Update", "dying.Update", "outsider.LateUpdate", "dying.LateUpdate",
                                             "dying.OnDisable"};
        // In the OnDestroy cases the object's own line comes first and the extra lines follow.
        if (c.when == When::Destroy) expected.push_back("dying.OnDestroy");
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        // In the OnDisable cases OnDestroy comes after what the action caused. The outsider row
        // already lists that line, since it falls between the two outsider lines; the row with an
        // empty list gets it added here.
        if (c.when == When::Disable && c.expected.empty()) expected.push_back("dying.OnDestroy");
        EXPECT_EQ(journal, expected);

        Step(2);  // the start pass of the next frames must find nothing of what was freed
        journal = Take();
        // In the rows that moved the outsider it was destroyed too, so the journal is empty and
        // this loop has nothing to check.
        for (const std::string& line : journal)
            EXPECT_EQ(line.rfind("outsider.", 0), 0u) << "only the untouched outsider still runs: " << line;
        Destroy(SceneLoader::ActiveScene().FindRoot("outsider"));
        Step();
        Take();
        // With the outsider gone as well, the object count must be back where the round began.
        EXPECT_EQ(ObjectTable::LiveCount(), liveBefore);
        EXPECT_EQ(SceneLoader::ActiveScene().RootCount(), 0);
    }
}

// An object a handler moves out of a dying hierarchy is not destroyed, carries no mark and lives on.
TEST_F(SceneTest, ObjectMovedOutOfADyingHierarchyLivesOnUnmarked) {
    SceneObject* keeper = SceneObject::Create("keeper");
    SceneObject* actor = SceneObject::Create("actor");
    SceneObject* attached = SceneObject::Create("attached", &actor->GetTransform());
    auto* attachedRecorder = attached->AddComponent<Recorder>("attached");
    Ref<SceneObject> attachedRef = attached;
    // The move happens in the actor's OnDestroy, after the whole hierarchy has been disabled but
    // before the attached object's own OnDestroy has run.
    actor->AddComponent<HandlerHook>("actor", HandlerHook::When::Destroy, [attachedRef, keeper](HandlerHook&) {
        attachedRef->GetTransform().SetParent(&keeper->GetTransform());
    });
    Step();
    Take();

    Destroy(actor);
    EXPECT_TRUE(attached->IsDestroyPending());
    Step();
    // The attached object was disabled with the actor, then moved under a live parent, so it gets
    // OnEnable in place of OnDestroy.
    EXPECT_THAT(Take(), ElementsAre("attached.Update", "actor.Update", "attached.LateUpdate", "actor.LateUpdate",
                                    "actor.OnDisable", "attached.OnDisable", "actor.OnDestroy", "attached.OnEnable"));
    ASSERT_TRUE(attachedRef);
    // The mark set by Destroy has to be lifted from the object and from its component, as either
    // one left marked would still count as being destroyed.
    EXPECT_FALSE(attached->IsDestroyPending());
    EXPECT_FALSE(attachedRecorder->IsDestroyPending());
    EXPECT_TRUE(attachedRecorder->IsActiveAndEnabled());
    // A further frame shows that the rescued component is still in the update lists and is not
    // started a second time.
    Step();
    EXPECT_THAT(Take(), ElementsAre("attached.Update", "attached.LateUpdate"));
}

// Destroying and unloading free each object once and leave every world list consistent, whichever
// path deletes it.
TEST_F(SceneTest, SceneUnloadDestroysWhatHandlersCreateMeanwhile) {
    SceneLoader::Register("Level", [](Scene&) {
        SceneObject::Create("spawner")->AddComponent<HandlerHook>("spawner", HandlerHook::When::Destroy, [](HandlerHook&) {
            // The latecomer is a root of its own and not part of the dying hierarchy, so it does
            // get creation handlers, and the unload must then pick it up as well.
            SceneObject::Create("latecomer")->AddComponent<Recorder>("latecomer");
        });
    });
    SceneLoader::Register("Empty", [](Scene&) {});
    ASSERT_TRUE(SceneLoader::LoadSceneNow("Level"));
    Step();
    Take();
    // No frame is running, so the unload, the late object's whole life and the new scene all fall
    // within this call.
    ASSERT_TRUE(SceneLoader::LoadSceneNow("Empty"));
    EXPECT_THAT(Take(), ElementsAre("spawner.OnDisable", "spawner.OnDestroy", "latecomer.Awake", "latecomer.OnEnable",
                                    "latecomer.OnDisable", "latecomer.OnDestroy"));
    EXPECT_EQ(SceneLoader::ActiveScene().RootCount(), 0);
    Step();
    EXPECT_TRUE(Take().empty());
}

namespace {
/// Enables its target from its Update, once the target was disabled.
class Enabler : public Behaviour {
public:
    Ref<Behaviour> target;
    // Acts just when the target is found disabled, so OnEnable appears once in the journal.
    void Update() override {
        if (target && !target->IsEnabled()) target->SetEnabled(true);
    }
};
// The execution order is a constant of the class, so trying the enabler before and after the
// recorder takes two classes.
class EarlyEnabler : public Enabler {
public:
    static constexpr int kExecutionOrder = -10;
};
class LateEnabler : public Enabler {
public:
    static constexpr int kExecutionOrder = 10;
};
}  // namespace

// A component disabled before its first Start and enabled again by another's Update in the same frame
// has its Start before its first Update, whichever of the two updates first.
TEST_F(SceneTest, ComponentReEnabledBeforeItsFirstStartStartsBeforeItUpdates) {
    for (bool enablerFirst : {true, false}) {
        SCOPED_TRACE(enablerFirst ? "enabler updates first" : "enabler updates last");
        SceneObject* object = SceneObject::Create("o");
        // The casts give both branches the same pointer type, which the conditional operator
        // needs.
        Enabler* enabler = enablerFirst ? static_cast<Enabler*>(object->AddComponent<EarlyEnabler>())
                                        : static_cast<Enabler*>(object->AddComponent<LateEnabler>());
        Step();
        auto* late = object->AddComponent<Recorder>("late");
        // The recorder is disabled before a frame has run, so it has had Awake and OnEnable but no
        // Start.
        late->SetEnabled(false);
        enabler->target = late;
        Take();
        Step();
        Step();
        // Two frames hold a single Update: the first re-enables the component after the start pass
        // has gone by, and the second starts and updates it. An Update ahead of Start, or one
        // already in the first frame, would change this list.
        EXPECT_THAT(Take(), ElementsAre("late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"));
        // Each round needs an empty world, or the first enabler would still be updating in the
        // second; the Take below drops what the shutdown wrote.
        World::Instance().Shutdown();
        Take();
    }
}

namespace {
/// Asks for an immediate load of scene "Second" from one of its handlers.
class LoadingHandler : public Recorder {
public:
    enum class When { Awake, OnEnable, OnDestroy };
    LoadingHandler(std::string tag, When when) : Recorder(std::move(tag)), m_when(when) {}
    // The line is recorded before the load is asked for, so the expected lists can show where in
    // the sequence the request was made.
    void Awake() override {
        Recorder::Awake();
        if (m_when == When::Awake) SceneLoader::LoadSceneNow("Second");
    }
    void OnEnable() override {
        Recorder::OnEnable();
        if (m_when == When::OnEnable) SceneLoader::LoadSceneNow("Second");
    }
    void OnDestroy() override {
        Recorder::OnDestroy();
        if (m_when == When::OnDestroy) SceneLoader::LoadSceneNow("Second");
    }

private:
    When m_when;
};
}  // namespace

// A load asked for while a scene loads outside a frame waits for that load to finish, then runs
// before the outer call returns; the scene being built is never freed under its loader.
TEST_F(SceneTest, ImmediateLoadAskedDuringALoadWaitsForItToFinish) {
    using When = LoadingHandler::When;
    struct Case {
        const char* name;
        When when;
        // All lines come from one outer call: First is completed including its bystander, then
        // unloaded, and only then is Second built.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"creation handler of the first scene", When::Awake,
         {"asker.Awake", "asker.OnEnable", "bystander.Awake", "bystander.OnEnable", "asker.OnDisable",
          "asker.OnDestroy", "bystander.OnDisable", "bystander.OnDestroy", "second.Awake", "second.OnEnable"}},
        {"enable handler of the first scene", When::OnEnable,
         {"asker.Awake", "asker.OnEnable", "bystander.Awake", "bystander.OnEnable", "asker.OnDisable",
          "asker.OnDestroy", "bystander.OnDisable", "bystander.OnDestroy", "second.Awake", "second.OnEnable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The builder is stored by the loader, so it gets its own copy of the value instead of a
        // reference into the table.
        const When when = c.when;
        SceneLoader::Register("First", [when](Scene&) {
            SceneObject::Create("asker")->AddComponent<LoadingHandler>("asker", when);
            SceneObject::Create("bystander")->AddComponent<Recorder>("bystander");
        });
        SceneLoader::Register("Second", [](Scene&) { SceneObject::Create("second")->AddComponent<Recorder>("second"); });
        ASSERT_TRUE(SceneLoader::LoadSceneNow("First"));
        EXPECT_EQ(Take(), c.expected);
        EXPECT_EQ(SceneLoader::ActiveScene().Name(), "Second");
        // The inner request was used up by the outer call and must not run again in the next
        // frame.
        EXPECT_FALSE(SceneLoader::HasPendingLoad());
        ASSERT_NE(SceneLoader::ActiveScene().FindRoot("second"), nullptr);
        // Just the object of Second is left, so nothing of First survived the change.
        EXPECT_EQ(SceneLoader::ActiveScene().RootCount(), 1);
        // Clears the world for the next row, which registers the same scene names again.
        World::Instance().Shutdown();
        Take();
    }

    SCOPED_TRACE("destroy handler of the scene being unloaded");
    SceneLoader::Register("First", [](Scene&) { SceneObject::Create("asker")->AddComponent<LoadingHandler>("asker", When::OnDestroy); });
    SceneLoader::Register("Third", [](Scene&) { SceneObject::Create("third")->AddComponent<Recorder>("third"); });
    ASSERT_TRUE(SceneLoader::LoadSceneNow("First"));
    Take();
    // Loading Third unloads First, whose OnDestroy asks for Second while Third is not yet built.
    ASSERT_TRUE(SceneLoader::LoadSceneNow("Third"));
    // Third is still built in full and its object enabled, then it is unloaded in favour of
    // Second. The later request wins, but it does not cut the running load short.
    EXPECT_THAT(Take(), ElementsAre("asker.OnDisable", "asker.OnDestroy", "third.Awake", "third.OnEnable", "third.OnDisable",
                                    "third.OnDestroy", "second.Awake", "second.OnEnable"));
    EXPECT_EQ(SceneLoader::ActiveScene().Name(), "Second");
}
