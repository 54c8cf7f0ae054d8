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
    static constexpr int kExecutionOrder = -5;
    Ref<Behaviour> target;
    void Update() override {
        if (target) target->SetEnabled(false);
    }
};

/// Adds a recorder to its object during Update, once.
class Spawner : public Behaviour {
public:
    void Update() override {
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
    void Awake() override { sawSibling = GetComponent<EarlyRecorder>() != nullptr; }
};

}  // namespace

TEST_F(SceneTest, InstantiateCreatesEverythingFirstThenRunsHandlersByExecutionOrder) {
    ObjectTemplate& tmpl = ObjectTemplates::Register("Thing", [](SceneObject& root) {
        root.AddComponent<Recorder>("a");
        root.AddComponent<SiblingProbe>();
        SceneObject* child = SceneObject::Create("child", &root.GetTransform());
        child->AddComponent<Recorder>("b");
        root.AddComponent<EarlyRecorder>("early");
    });
    SceneObject& thing = Instantiate(tmpl);
    EXPECT_THAT(Take(), ElementsAre("early.Awake", "early.OnEnable", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
    EXPECT_TRUE(thing.GetComponent<SiblingProbe>()->sawSibling);
}

TEST_F(SceneTest, SceneBuildRunsCreationHandlersByExecutionOrder) {
    SceneLoader::Register("Level", [](Scene&) {
        SceneObject::Create("first")->AddComponent<Recorder>("plain");
        SceneObject::Create("second")->AddComponent<EarlyRecorder>("controller");
    });
    ASSERT_TRUE(SceneLoader::LoadSceneNow("Level"));
    EXPECT_THAT(Take(), ElementsAre("controller.Awake", "controller.OnEnable", "plain.Awake", "plain.OnEnable"));
}

TEST_F(SceneTest, FrameRunsStartThenUpdateThenLateUpdateInOrder) {
    SceneObject* object = SceneObject::Create("o");
    object->AddComponent<Recorder>("a");
    object->AddComponent<EarlyRecorder>("e");
    Take();
    Step();
    EXPECT_THAT(Take(), ElementsAre("e.Start", "a.Start", "e.Update", "a.Update", "e.LateUpdate", "a.LateUpdate"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("e.Update", "a.Update", "e.LateUpdate", "a.LateUpdate"));
}

TEST_F(SceneTest, ComponentDisabledDuringFrameGetsNoFurtherStep) {
    SceneObject* object = SceneObject::Create("o");
    auto* victim = object->AddComponent<Recorder>("victim");
    Step();
    Take();
    object->AddComponent<Disabler>()->target = victim;
    Step();  // the disabler joins the lists this frame and disables the victim before its Update
    EXPECT_THAT(Take(), ElementsAre("victim.OnDisable"));
    victim->SetEnabled(true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("victim.OnEnable", "victim.OnDisable"));
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    SceneObject* object = SceneObject::Create("o");
    object->AddComponent<Spawner>();
    Step();
    EXPECT_THAT(Take(), ElementsAre("late.Awake", "late.OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

TEST_F(SceneTest, InactiveObjectDefersCreationUntilActivated) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
    auto* recorder = child->AddComponent<Recorder>("r");
    Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());

    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("r.Awake", "r.OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("r.Start", "r.Update", "r.LateUpdate"));

    parent->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("r.OnDisable"));
    EXPECT_FALSE(recorder->IsActiveAndEnabled());
    recorder->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_TRUE(Take().empty());  // disabled itself: no enable handler
    recorder->SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("r.OnEnable"));
}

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
    EXPECT_TRUE(child->IsDestroyPending());
    Step();  // this frame still updates them; the destroy runs at its end
    EXPECT_THAT(Take(), ElementsAre("root.Update", "child.Update", "root.LateUpdate", "child.LateUpdate", "root.OnDisable",
                                    "child.OnDisable", "root.OnDestroy", "child.OnDestroy"));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_TRUE(childRecorder == nullptr);
    Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(World::Instance().UpdateListSize(), 0u);
}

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
    EXPECT_EQ(object->GetComponent<Recorder>()->Tag(), "b");
}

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

    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->Tag(), "deep");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true)->Tag(), "hidden");
    EXPECT_EQ(deep->GetComponentInParent<Recorder>()->Tag(), "deep");
    EXPECT_EQ(SceneObject::Create("leaf", &second->GetTransform())->GetComponentInParent<Recorder>()->Tag(), "second");
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    std::vector<Recorder*> all;
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(root->GetTransform().Find("first/deep"), &deep->GetTransform());
}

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
    SceneLoader::Register("Level", [&](Scene&) {
        ++builds;
        SceneObject::Create("levelObject")->AddComponent<Recorder>("level");
    });
    ASSERT_TRUE(SceneLoader::LoadSceneNow("Level"));
    SceneObject* keeper = SceneObject::Create("keeper");
    keeper->AddComponent<Recorder>("keeper");
    SceneLoader::KeepAlive(*keeper);
    Ref<SceneObject> keeperRef = keeper;
    Ref<SceneObject> levelObject = SceneLoader::ActiveScene().FindRoot("levelObject");
    Step();
    Take();

    ASSERT_TRUE(SceneLoader::ReloadActiveScene());
    EXPECT_TRUE(levelObject);  // not before the end of the frame
    Step();
    auto journal = Take();
    EXPECT_FALSE(levelObject);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(SceneLoader::ActiveScene().Name(), "Level");
    ASSERT_NE(SceneLoader::ActiveScene().FindRoot("levelObject"), nullptr);
    EXPECT_THAT(std::vector<std::string>(journal.end() - 4, journal.end()),
                ElementsAre("level.OnDisable", "level.OnDestroy", "level.Awake", "level.OnEnable"));
    EXPECT_FALSE(SceneLoader::LoadScene("NoSuchScene"));
}

TEST_F(SceneTest, TemplateKeepsItsIdWhenRegisteredAgain) {
    ObjectTemplate& first = ObjectTemplates::Register("T", [](SceneObject&) {});
    const std::int64_t id = first.GetInstanceID();
    ObjectTemplate& second = ObjectTemplates::Register("T", [](SceneObject& root) { root.AddComponent<Recorder>("x"); });
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.GetInstanceID(), id);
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
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform().Position(), glm::vec3(10, 2, 0), 1e-5f)));
    EXPECT_NEAR(child->GetTransform().Angle(), 90.0f, 1e-4f);

    parent->GetTransform().SetLocalPosition({0, 0, 0});  // the cached child matrix must follow
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform().Position(), glm::vec3(0, 2, 0), 1e-5f)));

    child->GetTransform().SetPosition({4, 4, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform().Position(), glm::vec3(4, 4, 0), 1e-5f)));

    SceneObject* other = SceneObject::Create("other");
    other->GetTransform().SetLocalPosition({-3, 1, 0});
    child->GetTransform().SetParent(&other->GetTransform(), true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform().Position(), glm::vec3(4, 4, 0), 1e-5f)));
    EXPECT_NEAR(child->GetTransform().Angle(), 90.0f, 1e-4f);
    EXPECT_NEAR(child->GetTransform().LossyScale().x, 2.0f, 1e-5f);

    const glm::vec3 local = child->GetTransform().LocalPosition();
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    EXPECT_EQ(child->GetTransform().LocalPosition(), local);

    parent->GetTransform().SetParent(&child->GetTransform());  // a cycle is refused
    EXPECT_EQ(parent->GetTransform().Parent(), nullptr);
    World::Instance().Shutdown();
}

namespace {
/// Asks for an immediate scene load from inside its own Update.
class ImpatientLoader : public Behaviour {
public:
    void Update() override {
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
    EXPECT_EQ(SceneLoader::ActiveScene().Name(), "Next");
    EXPECT_NE(SceneLoader::ActiveScene().FindRoot("next"), nullptr);
}
