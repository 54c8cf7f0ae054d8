// The instance locator: creation on first request, templates, registration, dropping instances, and
// the type descriptor behind IsSameOrSubclass and the short names.
#include "ObjectManagerTestSupport.h"

namespace Located::Deep {

using ObjectManagerTests::Note;

/// A plain unique instance.
class PlainService : public Kitwork::ObjectManager::IUniqueInstance {
public:
    // The typed tests expect the text to be the short type name followed by the callback name.
    // Renaming the class without changing these strings breaks them.
    void OnCreated() override { Note("PlainService.OnCreated"); }
    void OnDestroyed() override { Note("PlainService.OnDestroyed"); }
};

/// A component unique instance made on a fresh scene object.
class LocatedComponent : public Engine::Behaviour, public Kitwork::ObjectManager::IUniqueInstance {
public:
    void OnCreated() override { Note("LocatedComponent.OnCreated"); }
    void OnDestroyed() override { Note("LocatedComponent.OnDestroyed"); }
};

/// A component unique instance made from a template.
class TemplatedComponent : public Engine::Behaviour, public Kitwork::ObjectManager::IUniqueInstance {
public:
    void OnCreated() override { Note("TemplatedComponent.OnCreated"); }
    void OnDestroyed() override { Note("TemplatedComponent.OnDestroyed"); }
};

/// Chooses its own short name.
class Renamed : public Engine::Behaviour, public Kitwork::ObjectManager::IUniqueInstance {
public:
    // Type::Name() returns this text in place of the name taken from the C++ type, and the locator
    // gives it to the scene object it creates.
    static constexpr std::string_view TypeName = "Custom Name";
    void OnCreated() override {}
    void OnDestroyed() override {}
};

class BaseService : public Kitwork::ObjectManager::IUniqueInstance {
public:
    // The tag tells several instances apart in the log. The default lets the locator construct a
    // BaseService by itself, which then logs as "base".
    explicit BaseService(std::string tag = "base") : m_tag(std::move(tag)) {}
    void OnCreated() override { Note(m_tag + ".OnCreated"); }
    void OnDestroyed() override { Note(m_tag + ".OnDestroyed"); }

private:
    std::string m_tag;
};
// Adds no behaviour. It exists so that an object can have a run-time type that differs from the
// static type of the pointer it is registered through.
class DerivedService : public BaseService {
public:
    explicit DerivedService(std::string tag = "derived") : BaseService(std::move(tag)) {}
};

}  // namespace Located::Deep

namespace ObjectManagerTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kitwork::ObjectManager::InstanceLocator;
using Kitwork::ObjectManager::Type;
using namespace Located::Deep;

// Registers a template for TemplatedComponent before each test and for no other type.
// LocatedComponent therefore stands for the case without a template, and the two differ only in
// that.
class InstanceLocatorTest : public ObjectManagerTest {
protected:
    void SetUp() override {
        // The override hides the base version, so the base preparation has to be called
        // explicitly, and before anything here uses the engine.
        ObjectManagerTest::SetUp();
        m_templated = &Engine::ObjectTemplates::Register("TemplatedRoot", [](Engine::SceneObject& root) {
            root.AddComponent<TemplatedComponent>();
            // The child marks objects built from this template. An object the locator makes
            // without a template has none.
            Engine::SceneObject::Create("Child", &root.GetTransform());
        });
        InstanceLocator::RegisterTemplate<TemplatedComponent>(*m_templated);
    }
    // Points to a template held by the ObjectTemplates registry, so it is no longer valid after
    // ObjectTemplates::Clear().
    const Engine::ObjectTemplate* m_templated = nullptr;
};

// The three ways of creating an instance behave alike: made once, OnCreated once, remade after a drop.
template <typename T>
class InstanceLocatorKindsTest : public InstanceLocatorTest {};
using Kinds = ::testing::Types<PlainService, LocatedComponent, TemplatedComponent>;
// Runs each TYPED_TEST once per type in Kinds: a plain object, a component on a fresh scene object
// and a component from a template.
TYPED_TEST_SUITE(InstanceLocatorKindsTest, Kinds);

TYPED_TEST(InstanceLocatorKindsTest, GetCreatesOnceAndAgainAfterDestroyInstance) {
    // Calls to Take() in this test go through this-> because the base class depends on the
    // template parameter, and an unqualified name would not be looked up there.
    const std::string name = Type::Of<TypeParam>().Name();
    TypeParam* first = InstanceLocator::Get<TypeParam>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(InstanceLocator::Get<TypeParam>(), first);
    // Two requests but a single line: the second Get returned the stored instance without calling
    // OnCreated again.
    EXPECT_THAT(this->Take(), ElementsAre(name + ".OnCreated"));

    EXPECT_TRUE(InstanceLocator::DestroyInstance<TypeParam>());
    EXPECT_THAT(this->Take(), ElementsAre(name + ".OnDestroyed"));
    // The result tells whether an instance was dropped. The first call removed the entry, so there
    // is nothing left for this one.
    EXPECT_FALSE(InstanceLocator::DestroyInstance<TypeParam>());

    TypeParam* second = InstanceLocator::Get<TypeParam>();
    ASSERT_NE(second, nullptr);
    EXPECT_THAT(this->Take(), ElementsAre(name + ".OnCreated"));
    // Decided at compile time, since PlainService has no IsDestroyPending() and the branch would
    // not compile for it.
    if constexpr (std::is_base_of_v<Engine::Component, TypeParam>) {
        // The locator destroys nothing: the first object is still in the scene beside the new one.
        EXPECT_NE(second, first);
        EXPECT_FALSE(first->IsDestroyPending());
    }
}

TEST_F(InstanceLocatorTest, ComponentWithoutTemplateGetsAnObjectNamedAfterItsShortTypeName) {
    LocatedComponent* component = InstanceLocator::Get<LocatedComponent>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetSceneObject().Name(), "LocatedComponent");
    EXPECT_EQ(component->GetTransform().Parent(), nullptr);
    EXPECT_EQ(component->GetSceneObject().GetScene(), &Engine::SceneLoader::ActiveScene());
    // The name chosen through TypeName is used as it stands, including the space.
    EXPECT_EQ(InstanceLocator::Get<Renamed>()->GetSceneObject().Name(), "Custom Name");
}

TEST_F(InstanceLocatorTest, ComponentWithTemplateIsInstantiatedFromIt) {
    TemplatedComponent* component = InstanceLocator::Get<TemplatedComponent>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetSceneObject().Name(), "TemplatedRoot");
    EXPECT_NE(component->GetTransform().Find("Child"), nullptr);
}

TEST_F(InstanceLocatorTest, RegisterTemplateKeepsTheFirstOne) {
    const Engine::ObjectTemplate& second = Engine::ObjectTemplates::Register("SecondRoot", [](Engine::SceneObject& root) {
        root.AddComponent<TemplatedComponent>();
    });
    // A refused registration changes nothing, so the object below is still built from the first
    // template.
    EXPECT_FALSE(InstanceLocator::RegisterTemplate<TemplatedComponent>(second));
    EXPECT_EQ(InstanceLocator::Get<TemplatedComponent>()->GetSceneObject().Name(), "TemplatedRoot");

    EXPECT_TRUE(InstanceLocator::UnregisterTemplate<TemplatedComponent>());
    EXPECT_FALSE(InstanceLocator::UnregisterTemplate<TemplatedComponent>());
    EXPECT_TRUE(InstanceLocator::RegisterTemplate<TemplatedComponent>(second));
    // The instance made earlier is still stored and Get would keep returning it. Only after it is
    // dropped does the next request build a new one, from the template now registered.
    InstanceLocator::DestroyInstance<TemplatedComponent>();
    EXPECT_EQ(InstanceLocator::Get<TemplatedComponent>()->GetSceneObject().Name(), "SecondRoot");
}

// The locator still has an entry for the template, but it points to something destroyed. Creation
// then takes the path for types without a template and names the object after the type.
TEST_F(InstanceLocatorTest, DestroyedTemplateCountsAsNone) {
    Engine::ObjectTemplates::Clear();  // destroys the registered template
    TemplatedComponent* component = InstanceLocator::Get<TemplatedComponent>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetSceneObject().Name(), "TemplatedComponent");
    const Engine::ObjectTemplate& replacement = Engine::ObjectTemplates::Register("Replacement", [](Engine::SceneObject& root) {
        root.AddComponent<TemplatedComponent>();
    });
    // A dead entry does not block a new registration, whereas a live one makes this call return
    // false.
    EXPECT_TRUE(InstanceLocator::RegisterTemplate<TemplatedComponent>(replacement));
}

TEST_F(InstanceLocatorTest, TemplateWithoutTheComponentGivesNullAndLogs) {
    auto& errors = CaptureErrors();
    const Engine::ObjectTemplate& bare = Engine::ObjectTemplates::Register("Bare", [](Engine::SceneObject&) {});
    // Uses LocatedComponent because the fixture has already taken the template slot of
    // TemplatedComponent, where this registration would be refused.
    ASSERT_TRUE(InstanceLocator::RegisterTemplate<LocatedComponent>(bare));
    EXPECT_EQ(InstanceLocator::Get<LocatedComponent>(), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    // OnCreated is not called when creation fails.
    EXPECT_THAT(Take(), IsEmpty());
    Step();
    EXPECT_EQ(Engine::SceneLoader::ActiveScene().FindRoot("Bare"), nullptr);
}

TEST_F(InstanceLocatorTest, RegisterInstanceUsesTheRunTimeTypeOrTheStaticOne) {
    DerivedService byRunTimeType("d1");
    BaseService* asBase = &byRunTimeType;
    // With true the key is the run-time type, DerivedService, although the pointer is a
    // BaseService*. With false the key is the static type.
    EXPECT_TRUE(InstanceLocator::RegisterInstance(asBase, true));
    EXPECT_EQ(InstanceLocator::Get<DerivedService>(), &byRunTimeType);
    EXPECT_THAT(Take(), IsEmpty());  // no OnCreated for registered instances

    // Nothing is registered under the base: the locator makes one of its own.
    BaseService* made = InstanceLocator::Get<BaseService>();
    // Lookup goes by the exact type. The registered DerivedService is not offered for its base, so
    // the request creates a second object.
    EXPECT_NE(made, asBase);
    EXPECT_THAT(Take(), ElementsAre("base.OnCreated"));

    DerivedService byStaticType("d2");
    // The template argument is spelled out because deduction from &byStaticType would give
    // DerivedService and so a different key.
    EXPECT_FALSE(InstanceLocator::RegisterInstance<BaseService>(&byStaticType, false));  // taken by `made`
    EXPECT_FALSE(InstanceLocator::RegisterInstance(&byStaticType, true));                // taken by d1
    EXPECT_FALSE(InstanceLocator::RegisterInstance<BaseService>(nullptr, false));
    EXPECT_EQ(InstanceLocator::Get<BaseService>(), made);
    EXPECT_EQ(InstanceLocator::Get<DerivedService>(), &byRunTimeType);

    // The overload that takes a type descriptor frees the entry of made, so the registration
    // refused above now succeeds under the same key.
    EXPECT_TRUE(InstanceLocator::DestroyInstance(Type::Of<BaseService>()));
    EXPECT_TRUE(InstanceLocator::RegisterInstance<BaseService>(&byStaticType, false));
    EXPECT_EQ(InstanceLocator::Get<BaseService>(), &byStaticType);
    // The line comes from dropping made. Registering d2 logs nothing.
    EXPECT_THAT(Take(), ElementsAre("base.OnDestroyed"));
    // The locator holds the addresses of two objects on this function's stack, which would dangle
    // after the test returns. Clear() also calls OnDestroyed on them, so they must still exist
    // here.
    InstanceLocator::Clear();  // before the locals go
    // The order in which Clear() visits the instances is not part of what is tested, hence the
    // unordered match.
    EXPECT_THAT(Take(), ::testing::UnorderedElementsAre("d1.OnDestroyed", "d2.OnDestroyed"));
}

TEST_F(InstanceLocatorTest, ClearDropsEveryInstanceAndTemplate) {
    InstanceLocator::Get<PlainService>();
    InstanceLocator::Get<TemplatedComponent>();
    Take();
    InstanceLocator::Clear();
    EXPECT_THAT(Take(), ::testing::UnorderedElementsAre("PlainService.OnDestroyed", "TemplatedComponent.OnDestroyed"));
    // False shows that the entry itself is gone and not just that its callback ran.
    EXPECT_FALSE(InstanceLocator::DestroyInstance<PlainService>());
    // The template went too: a new instance is made on a fresh object.
    EXPECT_EQ(InstanceLocator::Get<TemplatedComponent>()->GetSceneObject().Name(), "TemplatedComponent");
    EXPECT_THAT(Take(), ElementsAre("TemplatedComponent.OnCreated"));
}

TEST_F(InstanceLocatorTest, DestroyedComponentCountsAsNotRegistered) {
    LocatedComponent* first = InstanceLocator::Get<LocatedComponent>();
    Engine::Destroy(&first->GetSceneObject());
    Step();
    Take();
    EXPECT_FALSE(InstanceLocator::DestroyInstance<LocatedComponent>());  // nothing left to call
    // The dead entry counts as free, so a new component is made and gets its own OnCreated.
    LocatedComponent* second = InstanceLocator::Get<LocatedComponent>();
    ASSERT_NE(second, nullptr);
    EXPECT_THAT(Take(), ElementsAre("LocatedComponent.OnCreated"));
    Engine::Destroy(&second->GetSceneObject());
    Step();
    // The entry of second is dead as well. Clear() has to pass over it, since calling OnDestroyed
    // would touch a destroyed object.
    InstanceLocator::Clear();
    EXPECT_THAT(Take(), IsEmpty());
}

// ---- the type descriptor ----

struct Root {
    // Makes Root and what derives from it polymorphic. Plain has no virtual function, so the table
    // below covers both kinds.
    virtual ~Root() = default;
};
struct Middle : Root {};
struct Leaf : Middle {};
struct Other {
    virtual ~Other() = default;
};
// Reaches Root through its first base and Other as its second, so a check that follows only the
// first base would miss Other.
struct Both : Middle, Other {};
// Outside code cannot convert a Hidden to its private base, and the relation is expected to be
// false accordingly.
struct Hidden : private Root {};
struct Plain {};

struct RelationCase {
    const char* name;
    // A reference, so the descriptor returned by Type::Of must outlive the table of cases.
    const Type& base;
    const Type& descendant;
    bool expected;
};

// The order of the arguments matters: the base comes first. Root and Leaf give true, Leaf and Root
// give false. The entry with const Plain& shows that const and the reference are ignored when
// types are compared.
TEST(TypeTest, IsSameOrSubclassFollowsTheLanguagesDerivation) {
    const std::vector<RelationCase> cases = {
        {"same", Type::Of<Middle>(), Type::Of<Middle>(), true},
        {"direct base", Type::Of<Root>(), Type::Of<Middle>(), true},
        {"two levels up", Type::Of<Root>(), Type::Of<Leaf>(), true},
        {"base asked of descendant", Type::Of<Leaf>(), Type::Of<Root>(), false},
        {"second base of multiple inheritance", Type::Of<Other>(), Type::Of<Both>(), true},
        {"first chain of multiple inheritance", Type::Of<Root>(), Type::Of<Both>(), true},
        {"unrelated", Type::Of<Other>(), Type::Of<Leaf>(), false},
        {"private base", Type::Of<Root>(), Type::Of<Hidden>(), false},
        {"non-polymorphic same", Type::Of<Plain>(), Type::Of<const Plain&>(), true},
        {"engine component base", InstanceLocator::ComponentType(), Type::Of<LocatedComponent>(), true},
        {"plain class is no component", InstanceLocator::ComponentType(), Type::Of<PlainService>(), false},
        {"interface of a component", Type::Of<Kitwork::ObjectManager::IUniqueInstance>(), Type::Of<LocatedComponent>(), true},
        {"scalars", Type::Of<int>(), Type::Of<long>(), false},
    };
    // The case name is streamed into the message, as a failure in a loop would otherwise not tell
    // which row it came from.
    for (const RelationCase& c : cases)
        EXPECT_EQ(InstanceLocator::IsSameOrSubclass(c.base, c.descendant), c.expected) << c.name;
}

// Only the qualifiers in front of the outermost name go. In "A::Box<B::C>" the last "::" lies
// inside the angle brackets, so cutting there would leave "C>"; the cut has to come after "A::",
// giving "Box<B::C>". Outer classes are dropped just like namespaces, so "Outer::Inner" becomes
// "Inner".
TEST(TypeTest, NamesDropNamespacesButKeepTemplateArguments) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Thing", "Thing"},
        {"A::B::Thing", "Thing"},
        {"A::Box<B::C>", "Box<B::C>"},
        {"A::Pair<B::C, std::map<int, D::E> >", "Pair<B::C, std::map<int, D::E> >"},
        {"(anonymous namespace)::Hidden", "Hidden"},
        {"Outer::Inner", "Inner"},
    };
    for (const auto& [full, expected] : cases) EXPECT_EQ(Type::StripNamespaces(full), expected) << full;
    EXPECT_EQ(Type::Of<LocatedComponent>().Name(), "LocatedComponent");
    // The full name keeps its namespaces, so types that share a short name can still be told apart
    // by it.
    EXPECT_EQ(Type::Of<LocatedComponent>().FullName(), "Located::Deep::LocatedComponent");
    EXPECT_EQ(Type::Of<Renamed>().Name(), "Custom Name");
    EXPECT_TRUE(Type::Of<Leaf>() == Type::Of<const Leaf>());
    EXPECT_FALSE(Type::Of<Leaf>() == Type::Of<Middle>());
}

}  // namespace
}  // namespace ObjectManagerTests
