// Child and root lists keep their order however their entries leave (re-parented, handed to another
// scene, destroyed), also once they are long enough for the lists to leave holes behind and close them.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "SceneTestSupport.h"

using namespace Engine;
using EngineTests::SceneTest;

namespace {

/// The order in which entries leave a list of `count`.
enum class Leaving { FirstToLast, LastToFirst, EveryOtherThenTheRest, Shuffled };

struct LeavingCase {
    const char* name;
    Leaving pattern;
    int count;
};

std::vector<int> LeavingOrder(Leaving pattern, int count) {
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    switch (pattern) {
        case Leaving::FirstToLast: break;
        case Leaving::LastToFirst: std::reverse(order.begin(), order.end()); break;
        case Leaving::EveryOtherThenTheRest:
            std::stable_partition(order.begin(), order.end(), [](int i) { return i % 2 == 1; });
            break;
        case Leaving::Shuffled: std::shuffle(order.begin(), order.end(), std::mt19937(7)); break;
    }
    return order;
}

std::vector<std::string> ChildNames(const Transform& parent) {
    std::vector<std::string> names;
    for (int i = 0; i < parent.ChildCount(); ++i) names.push_back(parent.GetChild(i).GetSceneObject().Name());
    return names;
}

std::vector<std::string> RootNames(const Scene& scene) {
    std::vector<std::string> names;
    for (int i = 0; i < scene.RootCount(); ++i) names.push_back(scene.GetRoot(i).Name());
    return names;
}

class ChildOrderTest : public SceneTest, public ::testing::WithParamInterface<LeavingCase> {};

// After every departure the remaining children read in their first order, each knows its index, and a
// walk by name still finds them; children added meanwhile go to the end.
TEST_P(ChildOrderTest, ChildrenKeepTheirOrderAsOthersLeave) {
    const LeavingCase& c = GetParam();
    Transform& parent = SceneObject::Create("parent")->GetTransform();
    Transform& elsewhere = SceneObject::Create("elsewhere")->GetTransform();
    std::vector<SceneObject*> children;
    std::vector<std::string> expected;
    for (int i = 0; i < c.count; ++i) {
        children.push_back(SceneObject::Create("c" + std::to_string(i), &parent));
        expected.push_back("c" + std::to_string(i));
    }
    int added = 0;
    for (int leaving : LeavingOrder(c.pattern, c.count)) {
        const std::string name = "c" + std::to_string(leaving);
        children[static_cast<std::size_t>(leaving)]->GetTransform().SetParent(&elsewhere, false);
        expected.erase(std::find(expected.begin(), expected.end(), name));
        if (leaving % 7 == 0) {  // now and then one joins at the end
            const std::string late = "late" + std::to_string(added++);
            SceneObject::Create(late, &parent);
            expected.push_back(late);
        }
        ASSERT_EQ(ChildNames(parent), expected) << "after " << name << " left";
        ASSERT_EQ(parent.Find(name), nullptr);
    }
    for (int i = 0; i < parent.ChildCount(); ++i) EXPECT_EQ(parent.GetChild(i).GetSiblingIndex(), i);
    EXPECT_EQ(elsewhere.ChildCount(), c.count);
}

// The roots of a scene likewise, as objects are re-parented under another root and handed to the
// persistent scene and back.
TEST_P(ChildOrderTest, RootsKeepTheirOrderAsOthersLeave) {
    const LeavingCase& c = GetParam();
    Scene& scene = World::Instance().ActiveScene();
    Transform& holder = SceneObject::Create("holder")->GetTransform();
    std::vector<SceneObject*> roots;
    std::vector<std::string> expected{"holder"};
    for (int i = 0; i < c.count; ++i) {
        roots.push_back(SceneObject::Create("r" + std::to_string(i)));
        expected.push_back("r" + std::to_string(i));
    }
    for (int leaving : LeavingOrder(c.pattern, c.count)) {
        SceneObject& object = *roots[static_cast<std::size_t>(leaving)];
        if (leaving % 3 == 0) {
            World::Instance().KeepAlive(object);
            World::Instance().MoveToActiveScene(object);  // back, at the end
            const std::string name = object.Name();
            expected.erase(std::find(expected.begin(), expected.end(), name));
            expected.push_back(name);
        } else {
            object.GetTransform().SetParent(&holder, false);
            expected.erase(std::find(expected.begin(), expected.end(), object.Name()));
        }
        ASSERT_EQ(RootNames(scene), expected) << "after " << object.Name() << " moved";
    }
    for (int i = 0; i < scene.RootCount(); ++i) EXPECT_EQ(scene.GetRoot(i).GetTransform().GetSiblingIndex(), i);
}

INSTANTIATE_TEST_SUITE_P(Patterns, ChildOrderTest,
                         ::testing::Values(LeavingCase{"FirstToLast", Leaving::FirstToLast, 100},
                                           LeavingCase{"LastToFirst", Leaving::LastToFirst, 100},
                                           LeavingCase{"EveryOtherThenTheRest", Leaving::EveryOtherThenTheRest, 100},
                                           LeavingCase{"Shuffled", Leaving::Shuffled, 100},
                                           LeavingCase{"ShortShuffled", Leaving::Shuffled, 5}),
                         [](const ::testing::TestParamInfo<LeavingCase>& info) { return std::string(info.param.name); });

// Sibling moves, destroys and departures mixed on a list with holes keep one consistent order.
TEST_F(SceneTest, SiblingMovesAndDestroysAmongHolesKeepOneOrder) {
    Transform& parent = SceneObject::Create("parent")->GetTransform();
    Transform& elsewhere = SceneObject::Create("elsewhere")->GetTransform();
    std::vector<SceneObject*> children;
    std::vector<std::string> expected;
    for (int i = 0; i < 60; ++i) {
        children.push_back(SceneObject::Create("c" + std::to_string(i), &parent));
        expected.push_back("c" + std::to_string(i));
    }
    auto drop = [&](const std::string& name) { expected.erase(std::find(expected.begin(), expected.end(), name)); };
    // Departures from the front leave holes (and, past half, get them closed).
    for (int i = 0; i < 40; i += 2) {
        children[static_cast<std::size_t>(i)]->GetTransform().SetParent(&elsewhere, true);
        drop("c" + std::to_string(i));
    }
    // Moves by index see the list without holes.
    children[59]->GetTransform().SetSiblingIndex(0);
    drop("c59");
    expected.insert(expected.begin(), "c59");
    children[1]->GetTransform().SetSiblingIndex(5);
    drop("c1");
    expected.insert(expected.begin() + 5, "c1");
    ASSERT_EQ(ChildNames(parent), expected);
    EXPECT_EQ(children[1]->GetTransform().GetSiblingIndex(), 5);
    // Destroys sweep the list; departures after them still find their places.
    for (int i = 41; i < 50; i += 2) {
        Destroy(children[static_cast<std::size_t>(i)]);
        drop("c" + std::to_string(i));
    }
    Step();
    ASSERT_EQ(ChildNames(parent), expected);
    children[58]->GetTransform().SetParent(&elsewhere, false);
    drop("c58");
    children[3]->GetTransform().SetParent(nullptr, false);
    drop("c3");
    EXPECT_EQ(ChildNames(parent), expected);
    for (int i = 0; i < parent.ChildCount(); ++i) EXPECT_EQ(parent.GetChild(i).GetSiblingIndex(), i);
    // Destroying the parent takes every remaining child with it.
    Destroy(&parent.GetSceneObject());
    Step();
    EXPECT_EQ(World::Instance().ActiveScene().FindRoot("parent"), nullptr);
}

}  // namespace
