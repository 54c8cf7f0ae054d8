// The component pool: hand-out, hand-back, reuse order, purges, scene loads and parenting.
#include "ObjectManagerTestSupport.h"

namespace ObjectManagerTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kitwork::ObjectManager::ObjectPool;
using Kitwork::ObjectManager::PoolableComponent;

// Fixture for the component pool tests. All of them share the template m_effect, and the number in
// a tag such as fx2 tells which created instance spoke. Take() returns the events noted since the
// last call and empties the log, so a bare Take() drops the set-up's events before an exact
// sequence is checked. Step() runs one frame, which also carries out deferred destroys.
class ComponentPoolTest : public ObjectManagerTest {
protected:
    // With the default arguments the instance is handed out as a root of the active scene.
    Effect* GetEffect(Engine::Transform* parent = nullptr, bool worldPositionStay = false) {
        return ObjectPool::Get<Effect>(*m_effect, parent, worldPositionStay);
    }
    // Counts and collection calls address the pool by the template's id, not by an instance.
    std::int64_t Key() const { return m_effect->GetInstanceID(); }
};

// OnCreated comes once in an instance's life, right after the engine's own Awake and OnEnable,
// while OnInstantiated comes at both hand-outs. Code that must run again on reuse therefore
// belongs in OnInstantiated.
TEST_F(ComponentPoolTest, FirstHandOutCreatesAndLaterOnesReuseWithoutOnCreated) {
    Effect* first = GetEffect();
    ASSERT_NE(first, nullptr);
    EXPECT_THAT(Take(), ElementsAre("fx1.Awake", "fx1.OnEnable", "fx1.OnCreated", "fx1.OnInstantiated"));
    // The pool stamps the template's id on the instance, which links it to the collection that
    // Key() addresses.
    EXPECT_EQ(first->templateId, Key());
    EXPECT_FALSE(first->isInPool);
    EXPECT_TRUE(first->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(ObjectPool::InUseCount(Key()), 1u);

    ObjectPool::Recycle(first);
    // OnBeforeRecycle sees the object as the caller left it, OnAfterRecycle parked in the pool.
    EXPECT_THAT(Take(), ElementsAre("fx1.OnBeforeRecycle active", "fx1.OnDisable", "fx1.OnAfterRecycle inactive pooled underPool"));
    EXPECT_EQ(ObjectPool::InUseCount(Key()), 0u);
    EXPECT_EQ(ObjectPool::IdleCount(Key()), 1u);

    // The same object comes back with its Awake long past, so the log holds just the activation
    // and the hand-out callback.
    Effect* second = GetEffect();
    EXPECT_EQ(second, first);
    EXPECT_THAT(Take(), ElementsAre("fx1.OnEnable", "fx1.OnInstantiated"));
    EXPECT_FALSE(second->isInPool);
    EXPECT_TRUE(second->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(ObjectPool::IdleCount(Key()), 0u);
    EXPECT_EQ(ObjectPool::InUseCount(Key()), 1u);
}

// Idle instances form a stack: a is pushed, then b, so b comes out first and a second.
TEST_F(ComponentPoolTest, InstancesHandedBackComeOutLastInFirstOut) {
    Effect* a = GetEffect();
    Effect* b = GetEffect();
    ASSERT_NE(a, b);
    ObjectPool::Recycle(a);
    ObjectPool::Recycle(b);
    EXPECT_EQ(GetEffect(), b);
    EXPECT_EQ(GetEffect(), a);
    Take();
    Effect* c = GetEffect();  // the idle stack is empty again: a third instance
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_THAT(Take(), ElementsAre("fx3.Awake", "fx3.OnEnable", "fx3.OnCreated", "fx3.OnInstantiated"));
}

/// An actor that hands its attached effect back to the pool when it is destroyed.
class EffectCarrier : public Engine::Behaviour {
public:
    // A Ref turns empty once its object is destroyed, so OnDestroy can tell whether there is still
    // an effect to hand back. A raw pointer could not show that.
    Engine::Ref<Effect> effect;
    void OnDestroy() override {
        if (Effect* attached = effect.Get()) ObjectPool::Recycle(attached);
    }
};

// The effect is a child of the actor and would be deleted along with it. The carrier's OnDestroy
// recycles it during the deletion, which moves it under the pool root in time. It must come out of
// this without a pending destroy, or the pool would keep an instance that it cannot hand out
// again.
TEST_F(ComponentPoolTest, EffectHandedBackByADyingActorIsHandedOutAlive) {
    Engine::SceneObject* actor = Engine::SceneObject::Create("actor");
    auto* carrier = actor->AddComponent<EffectCarrier>();
    Effect* effect = GetEffect(&actor->GetTransform());
    carrier->effect = effect;
    // Watches the effect's lifetime, since the raw pointer looks the same whether the object lives
    // or not.
    const Engine::Ref<Effect> effectRef(effect);
    Step();
    Take();

    Engine::Destroy(actor);
    Step();
    ASSERT_TRUE(effectRef) << "the effect left the actor before the deletion and survives it";
    EXPECT_FALSE(effect->IsDestroyPending());
    EXPECT_TRUE(effect->isInPool);
    EXPECT_EQ(ObjectPool::IdleCount(Key()), 1u);
    Take();

    // The rescued instance must behave like any idle one: same object, no second Awake or
    // OnCreated, and fully active again.
    Effect* again = GetEffect();
    EXPECT_EQ(again, effect);
    EXPECT_THAT(Take(), ElementsAre("fx1.OnEnable", "fx1.OnInstantiated"));
    EXPECT_TRUE(again->IsActiveAndEnabled());
    EXPECT_TRUE(again->GetSceneObject().ActiveInHierarchy());
}

// Destroy is deferred, so doomed is still a live object on the idle stack when the next hand-out
// looks there. The pool has to check for a pending destroy, not just for a dead object, or the
// caller would lose its instance at the end of the frame.
TEST_F(ComponentPoolTest, IdleInstanceAboutToBeDestroyedIsNotHandedOut) {
    Effect* doomed = GetEffect();
    ObjectPool::Recycle(doomed);
    Engine::Destroy(&doomed->GetSceneObject());  // deferred to the end of the frame
    Take();
    Effect* handedOut = GetEffect();
    ASSERT_NE(handedOut, nullptr);
    EXPECT_NE(handedOut, doomed);
    EXPECT_FALSE(handedOut->IsDestroyPending());
    Step();
    // The doomed entry has left the stack, and the replacement is the one instance in use.
    EXPECT_EQ(ObjectPool::IdleCount(Key()), 0u);
    EXPECT_EQ(ObjectPool::InUseCount(Key()), 1u);
}

// If the second call pushed the instance again, two later hand-outs would give the same object to
// two callers. Neither callbacks nor counts may change.
TEST_F(ComponentPoolTest, SecondRecycleOfTheSameInstanceDoesNothing) {
    Effect* a = GetEffect();
    ObjectPool::Recycle(a);
    Take();
    ObjectPool::Recycle(a);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(ObjectPool::IdleCount(Key()), 1u);
    EXPECT_EQ(GetEffect(), a);
    EXPECT_NE(GetEffect(), a);  // it was on the stack once only
}

/// Asks in its LateUpdate for a component to be handed back at the end of the frame and notes whether
/// it is still out then.
class LateHandBack : public Engine::Behaviour {
public:
    // Refs, so that a component destroyed between the request and LateUpdate would read as null
    // here and not as a stale pointer.
    std::vector<Engine::Ref<PoolableComponent>> handBack;
    void LateUpdate() override {
        for (const auto& handle : handBack) ObjectPool::RecycleAtEndOfFrame(handle.Get());
        // Each request counts for one frame; without this the next frame would ask for the same
        // components again.
        handBack.clear();
        // Marks the point in the log that the hand-backs have to come after.
        Note("LateUpdate done");
    }
};

// The requests arrive as c, a, c, but the pool works through them as a, c: hand-out order decides,
// not request order, and the repeated c counts once. With a pushed first and c second, c ends on
// top of the idle stack.
TEST_F(ComponentPoolTest, EndOfFrameHandBacksWaitForTheFrameToEndAndGoInHandOutOrder) {
    Effect* a = GetEffect();
    Effect* b = GetEffect();
    Effect* c = GetEffect();
    auto* asker = Engine::SceneObject::Create("Asker")->AddComponent<LateHandBack>();
    Step();  // the asker joins the lists
    Take();
    // Asked for out of hand-out order, and one of them twice.
    asker->handBack = {c, a, c};
    Step();
    EXPECT_THAT(Take(), ElementsAre("LateUpdate done", "fx1.OnBeforeRecycle active", "fx1.OnDisable",
                                    "fx1.OnAfterRecycle inactive pooled underPool", "fx3.OnBeforeRecycle active", "fx3.OnDisable",
                                    "fx3.OnAfterRecycle inactive pooled underPool"));
    // Nobody asked for b, so it stays out and is the one instance still counted as in use.
    EXPECT_FALSE(b->isInPool);
    EXPECT_EQ(ObjectPool::InUseCount(Key()), 1u);
    EXPECT_EQ(ObjectPool::IdleCount(Key()), 2u);
    EXPECT_EQ(GetEffect(), c) << "the last handed back is on top";
    Take();
    // By now c is out again on a new hand-out. A request left over from the last frame would
    // wrongly take it back here.
    Step();
    EXPECT_THAT(Take(), ElementsAre("LateUpdate done")) << "nothing is handed back twice";
}

// A request made for the end of the frame holds for the hand-out it was made in. If the instance
// has been returned and taken again, destroyed, or was never from the pool, the end of the frame
// must leave it as it is.
TEST_F(ComponentPoolTest, AnEndOfFrameHandBackLeavesAloneWhatChangedMeanwhile) {
    const struct {
        const char* name;
        bool recycleAndTakeAgain;  // handed back at once and out again: a new flight, left out
        bool destroy;
        bool neverPooled;
    } cases[] = {
        {"HandedBackAndOutAgain", true, false, false},
        {"Destroyed", false, true, false},
        {"NotFromThePool", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loose effect is built directly on a scene object, so no collection lists it.
        Effect* effect = c.neverPooled ? Engine::SceneObject::Create("Loose")->AddComponent<Effect>() : GetEffect();
        const Engine::Ref<Effect> handle(effect);
        ObjectPool::RecycleAtEndOfFrame(effect);
        if (c.recycleAndTakeAgain) {
            ObjectPool::Recycle(effect);
            // The case depends on getting the same object back: its pointer is unchanged, so the
            // pool needs more than the pointer to tell the new hand-out from the old one. A
            // different instance would make the case prove nothing, hence ASSERT.
            ASSERT_EQ(GetEffect(), effect);
        }
        if (c.destroy) Engine::Destroy(&effect->GetSceneObject());
        Step();
        if (c.destroy) {
            EXPECT_FALSE(handle);
            // A zero here shows that the dead object was not pushed onto the idle stack.
            EXPECT_EQ(ObjectPool::IdleCount(Key()), 0u);
        } else {
            ASSERT_TRUE(handle);
            EXPECT_TRUE(effect->GetSceneObject().ActiveSelf());
            EXPECT_FALSE(effect->isInPool);
        }
        // Removes the scene objects and the pool's records, so that the next case starts from zero
        // counts.
        Engine::World::Instance().Shutdown();
        ObjectPool::Clear();
    }
}

TEST_F(ComponentPoolTest, RecycleOfAComponentNotHandedOutIsIgnored) {
    Effect* pooled = GetEffect();  // gives the template a collection
    Engine::SceneObject* holder = Engine::SceneObject::Create("Holder");
    // The parent lets the test notice a wrongful recycle, which would move the object under the
    // pool root.
    Engine::SceneObject* loose = Engine::SceneObject::Create("Loose", &holder->GetTransform());
    Effect* neverPooled = loose->AddComponent<Effect>();
    Effect* sameKey = loose->AddComponent<Effect>();
    sameKey->templateId = Key();  // claims the template's collection, but was never handed out
    Take();

    // The casts give the list one element type, which a mix of Effect pointers and nullptr would
    // not deduce. They also select the component overload of Recycle for the null entry.
    for (PoolableComponent* foreign : {static_cast<PoolableComponent*>(neverPooled), static_cast<PoolableComponent*>(sameKey),
                                       static_cast<PoolableComponent*>(nullptr)}) {
        ObjectPool::Recycle(foreign);
        EXPECT_THAT(Take(), IsEmpty());
        EXPECT_TRUE(loose->ActiveSelf());
        EXPECT_EQ(loose->GetTransform().Parent(), &holder->GetTransform());
        EXPECT_FALSE(sameKey->isInPool);
        EXPECT_EQ(ObjectPool::IdleCount(Key()), 0u);
        // The one in use is pooled, which none of these calls may disturb.
        EXPECT_EQ(ObjectPool::InUseCount(Key()), 1u);
    }
    // As an IPoolableObject it is looked for among plain objects, where no collection knows it.
    ObjectPool::Recycle(static_cast<Kitwork::ObjectManager::IPoolableObject*>(pooled));
    // The static type of the argument picks the overload, so pooled stays out although it is a
    // component in use.
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(ObjectPool::InUseCount(Key()), 1u);
}

// The root lives in the persistent scene so that loading another scene leaves the idle instances
// alone. The root count of 1 also shows that parked instances hang below it and not beside it.
TEST_F(ComponentPoolTest, PoolRootIsOnePersistentObjectNamedObjectPool) {
    Engine::SceneObject& root = ObjectPool::PoolObject();
    EXPECT_EQ(root.Name(), "ObjectPool");
    EXPECT_EQ(root.GetScene(), &Engine::World::Instance().PersistentScene());
    ObjectPool::Recycle(GetEffect());
    ObjectPool::Recycle(GetEffect());
    EXPECT_EQ(&ObjectPool::PoolObject(), &root);
    EXPECT_EQ(Engine::World::Instance().PersistentScene().RootCount(), 1);
}

TEST_F(ComponentPoolTest, IdleInstancesSurviveASceneLoadAndAreReused) {
    Engine::SceneLoader::Register("Level", [](Engine::Scene&) {});
    // Makes Level the active scene, so that the second load has an old scene to tear down, with
    // inUse in it.
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow("Level"));
    Engine::Ref<Effect> idle = GetEffect();
    Engine::Ref<Effect> inUse = GetEffect();
    ObjectPool::Recycle(idle.Get());

    // The two instances part here: idle is parked under the persistent root and stays, while inUse
    // goes down with the scene.
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow("Level"));
    ASSERT_TRUE(idle);
    EXPECT_FALSE(inUse);  // in use at the root of the old scene: gone with it
    EXPECT_EQ(idle->GetTransform().Parent(), &ObjectPool::PoolObject().GetTransform());
    EXPECT_EQ(idle->GetSceneObject().GetScene(), &Engine::World::Instance().PersistentScene());

    Take();
    EXPECT_EQ(GetEffect(), idle.Get());
    EXPECT_THAT(Take(), ElementsAre("fx1.OnEnable", "fx1.OnInstantiated"));
    // Handed out without a parent it is a root of the active scene again, and dies with it.
    EXPECT_EQ(idle->GetTransform().Parent(), nullptr);
    EXPECT_EQ(idle->GetSceneObject().GetScene(), &Engine::SceneLoader::ActiveScene());
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow("Level"));
    EXPECT_FALSE(idle);

    // Both dead entries are skipped: the next hand-out makes a new instance.
    Take();
    Effect* fresh = GetEffect();
    ASSERT_NE(fresh, nullptr);
    EXPECT_THAT(Take(), ElementsAre("fx3.Awake", "fx3.OnEnable", "fx3.OnCreated", "fx3.OnInstantiated"));
    // The in-use list now holds the dead fx2 and fx1 ahead of the live fx3. Recycling and purging
    // the collection must get past the dead entries without touching them.
    ObjectPool::RecycleCollection(Key());
    ObjectPool::PurgeCollection(Key());
    Step();
}

// Taking b out of the middle must close the gap without reordering. The stack a, b, c, d becomes
// a, c, d and comes out as d, c, a. Filling the gap with the top entry would give a, d, c and hand
// out c first.
TEST_F(ComponentPoolTest, PurgeOfAnIdleInstanceKeepsTheOthersInOrder) {
    Effect* a = GetEffect();
    Engine::Ref<Effect> b = GetEffect();
    Effect* c = GetEffect();
    Effect* d = GetEffect();
    for (Effect* effect : {a, b.Get(), c, d}) ObjectPool::Recycle(effect);
    Take();

    ObjectPool::Purge(b.Get());
    EXPECT_THAT(Take(), IsEmpty());  // no pool callback
    // The entry leaves the count at once, although the object itself lives until the end of the
    // frame.
    EXPECT_EQ(ObjectPool::IdleCount(Key()), 3u);
    Step();
    EXPECT_FALSE(b);
    EXPECT_THAT(Take(), ElementsAre("fx2.OnDestroy"));  // the engine's handler only; it was inactive

    EXPECT_EQ(GetEffect(), d);
    EXPECT_EQ(GetEffect(), c);
    EXPECT_EQ(GetEffect(), a);
}

TEST_F(ComponentPoolTest, PurgeOfAnInUseInstanceTakesItOffTheList) {
    Effect* a = GetEffect();
    Engine::Ref<Effect> b = GetEffect();
    ObjectPool::Purge(b.Get());
    // Purge drops b from the in-use list straight away, before its deferred destroy runs, so the
    // later walk over the collection meets just fx1.
    EXPECT_EQ(ObjectPool::InUseCount(Key()), 1u);
    Step();
    EXPECT_FALSE(b);
    Take();
    ObjectPool::RecycleCollection(Key());
    EXPECT_THAT(Take(), ElementsAre("fx1.OnBeforeRecycle active", "fx1.OnDisable", "fx1.OnAfterRecycle inactive pooled underPool"));
    EXPECT_EQ(GetEffect(), a);
}

TEST_F(ComponentPoolTest, PurgeWithoutACollectionIsIgnored) {
    Engine::SceneObject* loose = Engine::SceneObject::Create("Loose");
    Engine::Ref<Effect> foreign = loose->AddComponent<Effect>();
    ObjectPool::Purge(foreign.Get());
    ObjectPool::Purge(nullptr);
    Step();
    // Having no record of the component, the pool must not destroy it either.
    EXPECT_TRUE(foreign);
}

// The walk goes backwards through the hand-outs, so c is pushed first and a last. The next
// hand-outs then repeat the original order a, b, c.
TEST_F(ComponentPoolTest, RecycleCollectionWalksFromTheLastHandOutToTheFirst) {
    Effect* a = GetEffect();
    Engine::Ref<Effect> b = GetEffect();
    Effect* c = GetEffect();
    Take();
    ObjectPool::RecycleCollection(Key());
    std::vector<std::string> before;
    // Three characters are enough for the tags here, as the test makes just three instances.
    for (const std::string& line : Take())
        if (line.find("OnBeforeRecycle") != std::string::npos) before.push_back(line.substr(0, 3));
    EXPECT_THAT(before, ElementsAre("fx3", "fx2", "fx1"));
    EXPECT_EQ(ObjectPool::InUseCount(Key()), 0u);
    EXPECT_EQ(GetEffect(), a);  // pushed last
    EXPECT_EQ(GetEffect(), b.Get());
    EXPECT_EQ(GetEffect(), c);

    // An in-use instance destroyed from outside is skipped and stays listed; the purge skips it too.
    Engine::Destroy(&b->GetSceneObject());
    Step();
    ASSERT_FALSE(b);
    Take();
    ObjectPool::RecycleCollection(Key());
    std::vector<std::string> recycled;
    for (const std::string& line : Take())
        if (line.find("OnAfterRecycle") != std::string::npos) recycled.push_back(line.substr(0, 3));
    EXPECT_THAT(recycled, ElementsAre("fx3", "fx1"));
    // The remaining count is b's dead entry, not a living instance. InUseCount can thus exceed the
    // number of live objects until the collection is purged.
    EXPECT_EQ(ObjectPool::InUseCount(Key()), 1u);
    ObjectPool::PurgeCollection(Key());
    EXPECT_EQ(ObjectPool::InUseCount(Key()), 0u);
    Step();
}

// Many instances handed back in an order of their own (enough for the in-use list to leave holes and
// close them): the count stays right, a second hand-back still does nothing, and the walk of the rest
// still goes from the last hand-out to the first, also past instances handed out meanwhile.
TEST_F(ComponentPoolTest, HandBacksInAnyOrderKeepTheInUseListInHandOutOrder) {
    // A pattern of hand-backs. The lambdas capture nothing, so they convert to the plain function
    // pointer.
    struct Case {
        const char* name;
        bool (*handBack)(int index);
    };
    const Case cases[] = {
        {"first half", [](int i) { return i < 40; }},
        {"every other", [](int i) { return i % 2 == 0; }},
        {"all but every fifth", [](int i) { return i % 5 != 0; }},
        {"last half", [](int i) { return i >= 40; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Effect*> effects;
        for (int i = 0; i < 80; ++i) effects.push_back(GetEffect());
        std::vector<std::string> expected;  // the walk's order: last hand-out first
        for (int i = 0; i < 80; ++i)
            if (c.handBack(i)) {
                ObjectPool::Recycle(effects[static_cast<std::size_t>(i)]);
                ObjectPool::Recycle(effects[static_cast<std::size_t>(i)]);  // ignored
            } else {
                // Inserting at the front turns hand-out order into walk order, with the latest
                // hand-out first.
                expected.insert(expected.begin(), effects[static_cast<std::size_t>(i)]->Tag());
            }
        // For "all but every fifth", 64 of the 80 are handed back and 16 stay out. The ignored
        // second hand-back must not lower that number.
        EXPECT_EQ(ObjectPool::InUseCount(Key()), expected.size());
        // Hand-outs now reuse the idle ones and join the end of the list.
        for (int i = 0; i < 3; ++i) expected.insert(expected.begin(), GetEffect()->Tag());
        EXPECT_EQ(ObjectPool::InUseCount(Key()), expected.size());
        Take();
        ObjectPool::RecycleCollection(Key());
        std::vector<std::string> walked;
        // Cuts at the dot and not at a fixed length, because these tags run to two digits and
        // more.
        for (const std::string& line : Take())
            if (line.find("OnBeforeRecycle") != std::string::npos) walked.push_back(line.substr(0, line.find('.')));
        EXPECT_EQ(walked, expected);
        EXPECT_EQ(ObjectPool::InUseCount(Key()), 0u);
        // All 80 are idle, so the three extra hand-outs made no new instance.
        EXPECT_EQ(ObjectPool::IdleCount(Key()), 80u);
        // Empties the collection, so that the next pattern starts with 80 fresh instances and not
        // with leftovers in some other order.
        ObjectPool::PurgeCollection(Key());
        Step();
    }
}

TEST_F(ComponentPoolTest, PurgeCollectionDestroysEveryInstanceAndForgetsTheTemplate) {
    Engine::Ref<Effect> idle = GetEffect();
    Engine::Ref<Effect> inUse = GetEffect();
    ObjectPool::Recycle(idle.Get());
    Take();
    ObjectPool::PurgeCollection(Key());
    // Purging runs no pool callback, and the engine's own handlers wait for the end of the frame.
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(ObjectPool::IdleCount(Key()), 0u);
    EXPECT_EQ(ObjectPool::InUseCount(Key()), 0u);
    Step();
    EXPECT_FALSE(idle);
    EXPECT_FALSE(inUse);
    // The in-use fx2 goes first and is still active, so it gets OnDisable before OnDestroy. The
    // idle fx1 was already inactive and gets OnDestroy alone.
    EXPECT_THAT(Take(), ElementsAre("fx2.OnDisable", "fx2.OnDestroy", "fx1.OnDestroy"));

    // Recycling a purged instance before its destroy ran is ignored: its template is forgotten.
    Effect* again = GetEffect();
    ASSERT_NE(again, nullptr);
    EXPECT_THAT(Take(), ElementsAre("fx3.Awake", "fx3.OnEnable", "fx3.OnCreated", "fx3.OnInstantiated"));
    ObjectPool::PurgeCollection(Key());
    // The pointer is still valid, since no frame has ended since the purge. Taking the instance
    // back would put an object about to die on the idle stack.
    ObjectPool::Recycle(again);
    EXPECT_THAT(Take(), IsEmpty());
    ObjectPool::PurgeCollection(Key());  // no collection: nothing happens
}

TEST_F(ComponentPoolTest, BulkRecycleAndPurgeCoverEveryTemplate) {
    // A second template with its own id and so its own collection, building the same component
    // type.
    const Engine::ObjectTemplate& other = Engine::ObjectTemplates::Register("Other", [](Engine::SceneObject& root) {
        root.AddComponent<Effect>();
    });
    Effect* a = GetEffect();
    Effect* b = ObjectPool::Get<Effect>(other);
    ObjectPool::RecycleComponents();
    EXPECT_TRUE(a->isInPool);
    EXPECT_TRUE(b->isInPool);
    EXPECT_EQ(ObjectPool::IdleCount(Key()), 1u);
    EXPECT_EQ(ObjectPool::IdleCount(other.GetInstanceID()), 1u);

    EXPECT_EQ(GetEffect(), a);
    // With a single stack per component type, the hand-outs could mix up a and b.
    EXPECT_EQ(ObjectPool::Get<Effect>(other), b);  // each template reuses its own instances
    ObjectPool::RecycleAll();
    EXPECT_EQ(ObjectPool::InUseCount(Key()) + ObjectPool::InUseCount(other.GetInstanceID()), 0u);

    // Taken while both objects still live, to observe their destruction after the purge.
    Engine::Ref<Effect> ra = a, rb = b;
    ObjectPool::PurgeComponents();
    Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(ObjectPool::IdleCount(Key()) + ObjectPool::IdleCount(other.GetInstanceID()), 0u);
}

// One way of placing a hand-out. The parent stands at x = 10, a fresh instance starts at (1, 2)
// and a reused one was left at (5, 5).
struct PlacementCase {
    const char* name;
    bool reused;             // handed out a second time (from the idle stack) or made fresh
    bool withParent;
    bool worldPositionStay;
    // World position after the hand-out; the test compares x and y.
    glm::vec3 expectedWorld;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // the struct's raw bytes.
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class ComponentPoolPlacementTest : public ComponentPoolTest, public ::testing::WithParamInterface<PlacementCase> {};

// Without worldPositionStay the instance's position is read as local to the new parent: 10 + 1 =
// 11 when fresh, 10 + 5 = 15 when reused. With it the world position holds, so x stays 1 or 5 and
// the local position has to change.
TEST_P(ComponentPoolPlacementTest, ParentsAsAsked) {
    const PlacementCase& c = GetParam();
    Engine::SceneObject* parent = Engine::SceneObject::Create("Parent");
    parent->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    if (c.reused) {
        Effect* first = GetEffect();
        first->GetTransform().SetPosition({5.0f, 5.0f, 0.0f});
        ObjectPool::Recycle(first);  // parked with its local placement kept: (5, 5) under the root at 0
    }
    Effect* effect = GetEffect(c.withParent ? &parent->GetTransform() : nullptr, c.worldPositionStay);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTransform().Parent(), c.withParent ? &parent->GetTransform() : nullptr);
    // Matters most for a reused instance without a parent, which has to leave the pool root's
    // persistent scene.
    EXPECT_EQ(effect->GetSceneObject().GetScene(), &Engine::SceneLoader::ActiveScene());
    const glm::vec3 world = effect->GetTransform().Position();
    EXPECT_NEAR(world.x, c.expectedWorld.x, 1e-5f);
    EXPECT_NEAR(world.y, c.expectedWorld.y, 1e-5f);
}

// The last argument names the tests after their cases; GoogleTest requires such names to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ComponentPoolPlacementTest,
                         ::testing::Values(PlacementCase{"FreshAtRoot", false, false, false, {1.0f, 2.0f, 0.0f}},
                                           PlacementCase{"FreshLocalToParent", false, true, false, {11.0f, 2.0f, 0.0f}},
                                           PlacementCase{"FreshKeepingWorld", false, true, true, {1.0f, 2.0f, 0.0f}},
                                           PlacementCase{"ReusedAtRoot", true, false, false, {5.0f, 5.0f, 0.0f}},
                                           PlacementCase{"ReusedLocalToParent", true, true, false, {15.0f, 5.0f, 0.0f}},
                                           PlacementCase{"ReusedKeepingWorld", true, true, true, {5.0f, 5.0f, 0.0f}}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(ComponentPoolTest, TemplateWithoutTheComponentGivesNullAndLogs) {
    // Bound by reference so that errors logged later show up; a copy would stay empty.
    auto& errors = CaptureErrors();
    const Engine::ObjectTemplate& bare = Engine::ObjectTemplates::Register("Bare", [](Engine::SceneObject&) {});
    EXPECT_EQ(ObjectPool::Get<Effect>(bare), nullptr);
    // Stops the test if nothing was logged, since the next line indexes the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("Bare"));
    // Whether the template has the component shows only after it is built, so an object exists to
    // be cleaned up. The frame lets a deferred destroy finish before the scene is searched.
    Step();
    EXPECT_EQ(Engine::SceneLoader::ActiveScene().FindRoot("Bare"), nullptr);  // the built object is gone
    EXPECT_EQ(ObjectPool::InUseCount(bare.GetInstanceID()), 0u);
}

// An idle Effect is no answer to a request for a Spark from the same template. The request must
// fail with one error, and the failed search must not use up the idle instance.
TEST_F(ComponentPoolTest, IdleInstancesOfAnotherTypeAreNotHandedOut) {
    auto& errors = CaptureErrors();
    ObjectPool::Recycle(GetEffect());
    EXPECT_EQ(ObjectPool::Get<Spark>(*m_effect), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(ObjectPool::IdleCount(Key()), 1u);  // still there for the right type
    EXPECT_NE(GetEffect(), nullptr);
}

// The pool's state is static and outlives the world, so after a shutdown it still knows a dead
// root and a dead idle entry. It must skip the entry, which is why fx2 is created, and make a new
// root when one is next needed.
TEST_F(ComponentPoolTest, PoolKeepsWorkingAfterTheWorldWasShutDown) {
    Engine::Ref<Effect> before = GetEffect();
    ObjectPool::Recycle(before.Get());
    Engine::World::Instance().Shutdown();  // takes the pool's root and its idle instances with it
    ASSERT_FALSE(before);
    Take();

    Effect* after = GetEffect();
    ASSERT_NE(after, nullptr);
    EXPECT_THAT(Take(), ElementsAre("fx2.Awake", "fx2.OnEnable", "fx2.OnCreated", "fx2.OnInstantiated"));
    // Parking is the step that needs a live root, so this hand-back shows that the pool has
    // replaced the old one.
    ObjectPool::Recycle(after);
    EXPECT_EQ(after->GetTransform().Parent(), &ObjectPool::PoolObject().GetTransform());
    EXPECT_EQ(ObjectPool::PoolObject().GetScene(), &Engine::World::Instance().PersistentScene());
    EXPECT_EQ(GetEffect(), after);
}

}  // namespace
}  // namespace ObjectManagerTests
