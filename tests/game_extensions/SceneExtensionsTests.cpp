// The scene-object and transform helpers of both libraries, on a small hierarchy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/InterfaceRect.h"
#include "ExtensionsTestSupport.h"
#include "game/Common/Extensions/NodeExtensions.h"
#include "game/Extensions/InterfaceRectExtensions.h"
#include "game/Extensions/NodeExtensions.h"
#include "game/Extensions/SceneObjectExtensions.h"

namespace ExtensionsTests {
namespace {

using Emberly::Extensions::SceneObjectExtensions;
using Engine::SceneObject;

// Two empty types that differ only in identity. Marker is what the lookups search for; Other gives
// them a component to start from that cannot itself be the match.
class Marker : public Engine::Behaviour {};
class Other : public Engine::Behaviour {};

// One list for the whole process, filled in the order in which objects are destroyed. It keeps its
// names from one test to the next, so a test clears it before use.
std::vector<std::string>& Destroyed() {
    static std::vector<std::string> names;
    return names;
}
class DestroyRecorder : public Engine::Behaviour {
public:
    void OnDestroy() override { Destroyed().push_back(Name()); }
};

class SceneExtensions : public SceneFixture {
protected:
    // root ─ a ─ a1
    //      └ b (inactive) ─ b1
    void SetUp() override {
        SceneFixture::SetUp();
        root = SceneObject::Create("root");
        a = SceneObject::Create("a", &root->GetTransform());
        a1 = SceneObject::Create("a1", &a->GetTransform());
        b = SceneObject::Create("b", &root->GetTransform());
        b1 = SceneObject::Create("b1", &b->GetTransform());
        // Only b itself is switched off. b1 keeps its own active flag and is inactive through its
        // parent, which is why activating b alone brings b1 back.
        b->SetActive(false);
    }
    // Plain pointers into the world, which owns the objects; they are no longer valid once an
    // object is destroyed or the world is shut down.
    SceneObject *root = nullptr, *a = nullptr, *a1 = nullptr, *b = nullptr, *b1 = nullptr;
};

TEST_F(SceneExtensions, SetLayerRecursivelySetsEveryDescendantButNotTheObject) {
    // The root gets a layer different from the one passed below, so a call that also changed the
    // root would show up.
    root->SetLayer(3);
    SceneObjectExtensions::SetLayerRecursively(*root, 7);
    EXPECT_EQ(root->Layer(), 3);
    for (SceneObject* o : {a, a1, b, b1}) EXPECT_EQ(o->Layer(), 7) << o->Name();
}

TEST_F(SceneExtensions, TryGetComponentInChildrenLooksAtTheObjectAndItsActiveDescendants) {
    Marker* onInactive = b1->AddComponent<Marker>();
    // Starts as a non-null pointer, so the null check after the failed lookup proves that the
    // helper clears its output and does not merely leave it alone.
    Marker* found = onInactive;
    EXPECT_FALSE(SceneObjectExtensions::TryGetComponentInChildren(*root, found)) << "inactive descendants are skipped";
    EXPECT_EQ(found, nullptr);
    Marker* onGrandchild = a1->AddComponent<Marker>();
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentInChildren(*root, found));
    EXPECT_EQ(found, onGrandchild);
    // The root and a1 now both carry a Marker, and the object's own component wins over the
    // descendant's.
    Marker* onSelf = root->AddComponent<Marker>();
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentInChildren(*root, found));
    EXPECT_EQ(found, onSelf);
    // From a component the search starts at that component's object: beginning at a, it finds the
    // Marker on a1 and does not see the one on the root above.
    Other* owner = a->AddComponent<Other>();
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentInChildren(*owner, found)) << "from a component";
    EXPECT_EQ(found, onGrandchild);
}

TEST_F(SceneExtensions, TryGetComponentInParentAndEverywhere) {
    Marker* found = nullptr;
    Other* owner = a1->AddComponent<Other>();
    EXPECT_FALSE(SceneObjectExtensions::TryGetComponentInParent(*owner, found));
    EXPECT_FALSE(SceneObjectExtensions::TryGetComponentEverywhere(*owner, found));
    EXPECT_EQ(found, nullptr);

    Marker* onRoot = root->AddComponent<Marker>();
    // The match is two levels up, a1 to a to root, so looking at the direct parent alone would not
    // be enough.
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentInParent(*a1, found));
    EXPECT_EQ(found, onRoot);
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentEverywhere(*owner, found)) << "falls back to the ancestors";
    EXPECT_EQ(found, onRoot);

    // Seen from a, there is now a Marker below on a1 and one above on the root, which makes the
    // order of the search visible.
    Marker* below = a1->AddComponent<Marker>();
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentEverywhere(*a, found));
    EXPECT_EQ(found, below) << "children first";
}

TEST_F(SceneExtensions, ActivateAndDeactivateTheComponentsObject) {
    // The component sits on an object that is inactive at this point, so the helper has to work
    // from there too.
    Other* component = b->AddComponent<Other>();
    SceneObjectExtensions::ActivateSceneObject(*component);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_TRUE(b1->ActiveInHierarchy());
    SceneObjectExtensions::DeactivateSceneObject(*component);
    EXPECT_FALSE(b->ActiveSelf());
}

TEST_F(SceneExtensions, DestroyAllChildrenGoesFromTheLastChildToTheFirst) {
    b->SetActive(true);
    for (SceneObject* o : {a, b}) o->AddComponent<DestroyRecorder>();
    // Created last, so c is the last child and the sibling order is a, b, c; the expected
    // destruction order is exactly the reverse.
    SceneObject* c = SceneObject::Create("c", &root->GetTransform());
    c->AddComponent<DestroyRecorder>();
    // A Ref turns false when its object is destroyed, which a plain pointer could not tell. a1 is
    // not a direct child of the root, so this checks that it goes together with its parent a.
    Engine::Ref<SceneObject> grandchild(a1);
    Destroyed().clear();
    Emberly::Extensions::NodeExtensions::DestroyAllChildren(root->GetTransform());
    Step();
    EXPECT_THAT(Destroyed(), ::testing::ElementsAre("c", "b", "a"));
    EXPECT_EQ(root->GetTransform().ChildCount(), 0);
    EXPECT_FALSE(grandchild);
}

TEST_F(SceneExtensions, LocalResetRestoresTheIdentity) {
    Engine::Transform& t = a1->GetTransform();
    t.SetLocalPosition(glm::vec3(1, 2, 3));
    t.SetLocalScale(glm::vec3(4));
    t.SetLocalAngle(30.0f);
    Emberly::Extensions::NodeExtensions::LocalReset(t);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(1));
    // The quaternion constructor takes w first, so (1, 0, 0, 0) is the rotation by nothing.
    EXPECT_EQ(t.LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(SceneExtensions, CommonNodeExtensionsReplaceOneComponent) {
    using Orbelle::Common::Extensions::NodeExtensions;
    root->GetTransform().SetLocalPosition(glm::vec3(10, 20, 30));
    Engine::Transform& t = a->GetTransform();
    t.SetLocalPosition(glm::vec3(1, 2, 3));
    NodeExtensions::SetPosX(t, 0.0f);  // world x
    // World x = 0 under a root at x = 10 needs a local x of 0 - 10 = -10. Local y and z must come
    // through unchanged.
    EXPECT_EQ(t.LocalPosition(), glm::vec3(-10, 2, 3));
    NodeExtensions::SetPosY(t, 0.0f);
    NodeExtensions::SetPosZ(t, 33.0f);
    // Read back in world space: local y has become 0 - 20 = -20 and local z 33 - 30 = 3. Whole
    // numbers this small are exact in a float, so plain equality holds.
    EXPECT_EQ(t.Position(), glm::vec3(0, 0, 33));
    NodeExtensions::SetLocalPosX(t, 5.0f);
    NodeExtensions::SetLocalPosY(t, 6.0f);
    NodeExtensions::SetLocalPosZ(t, 7.0f);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(5, 6, 7));
    NodeExtensions::SetLocalScaleX(t, 2.0f);
    NodeExtensions::SetLocalScaleY(t, 3.0f);
    NodeExtensions::SetLocalScaleZ(t, 4.0f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2, 3, 4));
}

TEST_F(SceneExtensions, RectContainsTheLowerLeftEdgeButNotTheUpperRightOne) {
    // Under a moved and scaled parent, a 100 x 40 rectangle with pivot (0.25, 0.5) at (10, 20): in world
    // space it spans x from 70 to 270 and y from 0 to 80.
    root->GetTransform().SetLocalPosition(glm::vec3(100, 0, 0));
    root->GetTransform().SetLocalScale(glm::vec3(2, 2, 1));
    auto* rect = a->AddComponent<Engine::InterfaceRect>();
    // The pivot puts the local left edge at 10 - 0.25 * 100 = -15 and the bottom at 20 - 0.5 * 40
    // = 0, so the rectangle runs to 85 and 40. Doubling and adding 100 to x gives 70 to 270 and 0
    // to 80.
    rect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.5f}, {10, 20}, {100, 40});
    struct Case {
        glm::vec2 point;
        bool inside;
    };
    // The range is half open on both axes: lower bounds belong to the rectangle, upper bounds do
    // not. Two rectangles that share an edge therefore never both contain a point on it.
    const Case cases[] = {
        {{70, 0}, true},       // lower-left corner
        {{70, 40}, true},      // left edge
        {{170, 0}, true},      // bottom edge
        {{269.9f, 79.9f}, true},
        {{270, 80}, false},    // upper-right corner
        {{270, 40}, false},    // right edge
        {{170, 80}, false},    // top edge
        {{69.9f, 40}, false},  // just left of it
        {{170, -0.1f}, false}, // just below it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Emberly::Extensions::InterfaceRectExtensions::Contains(*rect, c.point), c.inside)
            << c.point.x << ", " << c.point.y;
        // The overload for three components has to agree with the flat one for each point.
        EXPECT_EQ(Emberly::Extensions::InterfaceRectExtensions::Contains(*rect, glm::vec3(c.point, 0.0f)), c.inside);
    }
}

}  // namespace
}  // namespace ExtensionsTests
