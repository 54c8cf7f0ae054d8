// The plain-object pool: per-type collections, reuse order, hand-back rules and purges.
#include <memory>

#include "ObjectManagerTestSupport.h"

namespace ObjectManagerTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kitwork::ObjectManager::IPoolableObject;
using Kitwork::ObjectManager::ObjectPool;

/// A plain poolable object that notes its callbacks and its destruction.
class Bullet : public IPoolableObject {
public:
    // The number is taken at construction, so objects made outside the pool use one up too. A
    // TracerBullet runs this constructor as well and shares the counter and the "b" prefix.
    Bullet() : m_tag(std::string("b").append(std::to_string(++Serial()))) {}
    ~Bullet() override { Note(m_tag + ".~"); }
    static int& Serial() {
        static int serial = 0;
        return serial;
    }
    void OnCreated() override { Note(m_tag + ".OnCreated"); }
    void OnInstantiated() override { Note(m_tag + ".OnInstantiated"); }
    void OnBeforeRecycle() override { Note(m_tag + ".OnBeforeRecycle"); }
    void OnAfterRecycle() override { Note(m_tag + ".OnAfterRecycle"); }

private:
    std::string m_tag;
};

/// Pooled separately from Bullet: collections are per exact type.
class TracerBullet : public Bullet {};

class ClassPoolTest : public ObjectManagerTest {
protected:
    void SetUp() override {
        ObjectManagerTest::SetUp();
        // The counter is static and would carry on from test to test. Starting at 0 makes the
        // first object of each test "b1", which the expected notes rely on.
        Bullet::Serial() = 0;
    }
};

TEST_F(ClassPoolTest, FirstGetCreatesAndReuseSkipsOnCreated) {
    std::shared_ptr<Bullet> first = ObjectPool::Get<Bullet>();
    EXPECT_THAT(Take(), ElementsAre("b1.OnCreated", "b1.OnInstantiated"));
    EXPECT_EQ(ObjectPool::InUseCount<Bullet>(), 1u);
    ObjectPool::Recycle(first.get());
    EXPECT_THAT(Take(), ElementsAre("b1.OnBeforeRecycle", "b1.OnAfterRecycle"));
    EXPECT_EQ(ObjectPool::IdleCount<Bullet>(), 1u);
    // The test still holds the first object, so equal pointers prove reuse and not a new object at
    // the same address.
    EXPECT_EQ(ObjectPool::Get<Bullet>(), first);
    EXPECT_THAT(Take(), ElementsAre("b1.OnInstantiated"));
}

TEST_F(ClassPoolTest, HandedBackObjectsComeOutLastInFirstOut) {
    auto a = ObjectPool::Get<Bullet>();
    auto b = ObjectPool::Get<Bullet>();
    ObjectPool::Recycle(a.get());
    ObjectPool::Recycle(b.get());
    // The idle objects behave like a stack: a went in first, so b lies on top and comes out before
    // it.
    EXPECT_EQ(ObjectPool::Get<Bullet>(), b);
    EXPECT_EQ(ObjectPool::Get<Bullet>(), a);
    Take();
    // Both earlier objects are in use again, so the pool has nothing idle and has to create b3.
    auto c = ObjectPool::Get<Bullet>();
    EXPECT_THAT(Take(), ElementsAre("b3.OnCreated", "b3.OnInstantiated"));
}

TEST_F(ClassPoolTest, RecycleIgnoresNullRepeatsAndObjectsNotHandedOut) {
    auto pooled = ObjectPool::Get<Bullet>();
    auto outsider = std::make_shared<Bullet>();  // same type, never taken from the pool
    auto stranger = std::make_shared<TracerBullet>();  // a type without a collection
    ObjectPool::Recycle(pooled.get());
    Take();
    // If a repeated hand-back were accepted, the same object would lie in the pool twice and could
    // go to two users at once. The idle count of 1 below rules this out, and the same count shows
    // that the outsider wasn't taken in.
    ObjectPool::Recycle(pooled.get());
    ObjectPool::Recycle(outsider.get());
    ObjectPool::Recycle(stranger.get());
    ObjectPool::Recycle(static_cast<IPoolableObject*>(nullptr));
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(ObjectPool::IdleCount<Bullet>(), 1u);
    EXPECT_EQ(ObjectPool::IdleCount<TracerBullet>(), 0u);
}

TEST_F(ClassPoolTest, CollectionsArePerExactRunTimeType) {
    auto bullet = ObjectPool::Get<Bullet>();
    std::shared_ptr<TracerBullet> tracer = ObjectPool::Get<TracerBullet>();
    // The pointer's static type is Bullet. If that decided the collection, the tracer would end up
    // among the bullets and the idle counts would be 2 and 0.
    Bullet* tracerAsBase = tracer.get();
    ObjectPool::Recycle(bullet.get());
    ObjectPool::Recycle(tracerAsBase);  // found by its run-time type
    EXPECT_EQ(ObjectPool::IdleCount<Bullet>(), 1u);
    EXPECT_EQ(ObjectPool::IdleCount<TracerBullet>(), 1u);
    EXPECT_EQ(ObjectPool::Get<TracerBullet>(), tracer);
    EXPECT_EQ(ObjectPool::Get<Bullet>(), bullet);
}

TEST_F(ClassPoolTest, RecycleClassesWalksFromTheLastHandOutToTheFirst) {
    auto a = ObjectPool::Get<Bullet>();
    auto b = ObjectPool::Get<Bullet>();
    auto c = ObjectPool::Get<Bullet>();
    Take();
    ObjectPool::RecycleClasses();
    EXPECT_THAT(Take(), ElementsAre("b3.OnBeforeRecycle", "b3.OnAfterRecycle", "b2.OnBeforeRecycle", "b2.OnAfterRecycle",
                                    "b1.OnBeforeRecycle", "b1.OnAfterRecycle"));
    EXPECT_EQ(ObjectPool::InUseCount<Bullet>(), 0u);
    // The walk ends with a, the first one handed out, so a lies on top of the idle objects. After
    // a full recycle, objects therefore come out in their original order again.
    EXPECT_EQ(ObjectPool::Get<Bullet>(), a);
}

TEST_F(ClassPoolTest, PurgeClassesDropsTheCollectionsWithoutCallbacks) {
    auto held = ObjectPool::Get<Bullet>();
    ObjectPool::Recycle(ObjectPool::Get<Bullet>().get());  // b2 idle, only the pool holds it
    Take();
    ObjectPool::PurgeClasses();
    EXPECT_THAT(Take(), ElementsAre("b2.~"));  // dropped, no pool callback; b1 lives on with its holder
    EXPECT_EQ(ObjectPool::IdleCount<Bullet>() + ObjectPool::InUseCount<Bullet>(), 0u);
    // The purge also forgot which objects were in use, so a late hand-back is ignored and the
    // object is not adopted again. The next Get has to create b3.
    ObjectPool::Recycle(held.get());  // no collection any more
    EXPECT_THAT(Take(), IsEmpty());
    auto fresh = ObjectPool::Get<Bullet>();
    EXPECT_NE(fresh, held);
    EXPECT_THAT(Take(), ElementsAre("b3.OnCreated", "b3.OnInstantiated"));
}

TEST_F(ClassPoolTest, RecycleAllHandsBackPlainObjectsThenComponents) {
    auto bullet = ObjectPool::Get<Bullet>();
    Effect* effect = ObjectPool::Get<Effect>(*m_effect);
    ASSERT_NE(effect, nullptr);
    Take();
    ObjectPool::RecycleAll();
    // The plain object is finished before the component starts. The component is still active in
    // its first callback, is then disabled, and gets its last callback when it is inactive and
    // already placed under the pool.
    EXPECT_THAT(Take(), ElementsAre("b1.OnBeforeRecycle", "b1.OnAfterRecycle", "fx1.OnBeforeRecycle active", "fx1.OnDisable",
                                    "fx1.OnAfterRecycle inactive pooled underPool"));
    // Clear empties both kinds of collection: plain objects are counted by type, components by the
    // instance ID of the object they were made from.
    ObjectPool::Clear();
    EXPECT_EQ(ObjectPool::IdleCount<Bullet>(), 0u);
    EXPECT_EQ(ObjectPool::IdleCount(m_effect->GetInstanceID()), 0u);
}

}  // namespace
}  // namespace ObjectManagerTests
