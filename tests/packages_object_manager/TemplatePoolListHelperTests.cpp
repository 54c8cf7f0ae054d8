// TemplatePoolListHelper: tracking the instances one user took from the pool, handing them back.
#include "packages/object-manager/Runtime/ObjectPool/TemplatePoolListHelper.h"

#include "ObjectManagerTestSupport.h"

namespace ObjectManagerTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kitwork::ObjectManager::ObjectPool;
using Helper = Kitwork::ObjectManager::TemplatePoolListHelper<Effect>;

// A destroyed instance keeps its place in the list but tests false, so it is written as "dead"
// instead of being dereferenced for its tag. With the second of three destroyed the result is
// "fx1", "dead", "fx3".
std::vector<std::string> Tags(const Helper& helper) {
    std::vector<std::string> tags;
    for (const auto& instance : helper.Instances()) tags.push_back(instance ? instance->Tag() : "dead");
    return tags;
}

// Reduces a journal to the order in which objects were handed back. A line such as
// "fx2.OnBeforeRecycle active" is cut at its first dot and leaves "fx2"; lines of other callbacks
// are skipped, so each recycle counts once.
std::vector<std::string> BeforeRecycleOrder(const std::vector<std::string>& journal) {
    std::vector<std::string> tags;
    for (const std::string& line : journal)
        if (line.find("OnBeforeRecycle") != std::string::npos) tags.push_back(line.substr(0, line.find('.')));
    return tags;
}

using TemplatePoolListHelperTest = ObjectManagerTest;

TEST_F(TemplatePoolListHelperTest, TracksWhatItTakesAndHandsBackOnlyThat) {
    Helper helper(4);
    EXPECT_FALSE(helper.HasTemplate());
    EXPECT_EQ(helper.GetNewInstance(), nullptr);  // nothing to take without a template
    EXPECT_THAT(helper.Instances(), IsEmpty());

    helper.RegisterTemplate(*m_effect);
    EXPECT_TRUE(helper.HasTemplate());
    Engine::SceneObject* parent = Engine::SceneObject::Create("Parent");
    Effect* a = helper.GetNewInstance(&parent->GetTransform(), false);
    Effect* b = helper.GetNewInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTransform().Parent(), &parent->GetTransform());
    // Tags are predictable because the fixture sets the serial back to 0 before each test, so the
    // first two effects built are fx1 and fx2.
    EXPECT_THAT(Tags(helper), ElementsAre("fx1", "fx2"));

    Effect* outsider = ObjectPool::Get<Effect>(*m_effect);  // from the same pool, not tracked
    // Empties the journal of the creation callbacks, so that the check after the two refused calls
    // sees only what those calls would have written.
    Take();
    EXPECT_FALSE(helper.RecycleInstance(outsider));
    EXPECT_FALSE(helper.RecycleInstance(nullptr));
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_FALSE(outsider->isInPool);

    EXPECT_TRUE(helper.RecycleInstance(a));
    EXPECT_TRUE(a->isInPool);
    EXPECT_THAT(Tags(helper), ElementsAre("fx2"));
    EXPECT_FALSE(helper.RecycleInstance(a));  // no longer tracked
    EXPECT_EQ(b->isInPool, false);
}

TEST_F(TemplatePoolListHelperTest, RecycleAllInstancesHandsBackInListOrder) {
    Helper helper;
    helper.RegisterTemplate(*m_effect);
    Effect* a = helper.GetNewInstance();
    helper.GetNewInstance();
    Effect* c = helper.GetNewInstance();
    Take();
    helper.RecycleAllInstances();
    EXPECT_THAT(BeforeRecycleOrder(Take()), ElementsAre("fx1", "fx2", "fx3"));
    EXPECT_THAT(helper.Instances(), IsEmpty());
    EXPECT_TRUE(helper.HasTemplate());
    EXPECT_EQ(helper.GetNewInstance(), c);  // the pool's top is the last one handed back
    // Shows that the first and third instances were different objects; otherwise the check above
    // could not tell which end of the pool was used.
    EXPECT_NE(a, c);
}

TEST_F(TemplatePoolListHelperTest, DestroyedInstancesAreSkippedWhenHandingBack) {
    Helper helper;
    helper.RegisterTemplate(*m_effect);
    helper.GetNewInstance();
    Effect* b = helper.GetNewInstance();
    helper.GetNewInstance();
    // From here b is no longer used: the destroyed object is looked at only through the helper's
    // list, after one frame has run.
    Engine::Destroy(&b->GetSceneObject());
    Step();
    EXPECT_THAT(Tags(helper), ElementsAre("fx1", "dead", "fx3"));
    Take();
    helper.RecycleAllInstances();
    EXPECT_THAT(BeforeRecycleOrder(Take()), ElementsAre("fx1", "fx3"));
    // The dead entry is dropped along with the live ones, although no callback ran for it.
    EXPECT_THAT(helper.Instances(), IsEmpty());
}

TEST_F(TemplatePoolListHelperTest, ClearForgetsWithoutHandingBack) {
    Helper helper;
    helper.RegisterTemplate(*m_effect);
    Effect* a = helper.GetNewInstance();
    Take();
    helper.Clear();
    EXPECT_THAT(helper.Instances(), IsEmpty());
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_FALSE(a->isInPool);
    // Forgetting is not releasing: the pool still counts the instance as handed out, and whoever
    // holds the pointer is now the one to return it.
    EXPECT_EQ(ObjectPool::InUseCount(m_effect->GetInstanceID()), 1u);
}

TEST_F(TemplatePoolListHelperTest, RecycleMeHandsTheHelperAndItsInstancesBack) {
    // The helper is itself a pooled plain object, fetched by type rather than by template, and
    // shared ownership lets the test go on reading it after it has been returned.
    std::shared_ptr<Helper> helper = ObjectPool::Get<Helper>();
    helper->RegisterTemplate(*m_effect);
    helper->GetNewInstance();
    helper->GetNewInstance();
    Take();

    helper->RecycleMe();
    EXPECT_THAT(BeforeRecycleOrder(Take()), ElementsAre("fx1", "fx2"));
    EXPECT_FALSE(helper->HasTemplate());
    EXPECT_THAT(helper->Instances(), IsEmpty());
    // Two separate pools are counted here: the helper's by its type, with 1 idle, and the effects'
    // by the template's id, with 2 idle.
    EXPECT_EQ(ObjectPool::IdleCount<Helper>(), 1u);
    EXPECT_EQ(ObjectPool::IdleCount(m_effect->GetInstanceID()), 2u);
    EXPECT_EQ(ObjectPool::Get<Helper>(), helper);  // reused from the plain-object pool
    helper->RecycleMe();
    helper->RecycleMe();  // the second time it is not handed out: nothing happens
    EXPECT_EQ(ObjectPool::IdleCount<Helper>(), 1u);
}

TEST_F(TemplatePoolListHelperTest, DestroyedTemplateCountsAsNone) {
    Helper helper;
    const Engine::ObjectTemplate& shortLived = Engine::ObjectTemplates::Register("ShortLived", [](Engine::SceneObject& root) {
        root.AddComponent<Effect>();
    });
    helper.RegisterTemplate(shortLived);
    ASSERT_TRUE(helper.HasTemplate());
    // Takes away a template the helper has already accepted. HasTemplate must therefore look at
    // the template's present state and not just remember that one was registered; shortLived is
    // not used after this line.
    Engine::ObjectTemplates::Clear();
    EXPECT_FALSE(helper.HasTemplate());
    EXPECT_EQ(helper.GetNewInstance(), nullptr);
}

}  // namespace
}  // namespace ObjectManagerTests
