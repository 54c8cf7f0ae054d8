// The layer collision matrix and layer changes at run time.
#include "PhysicsTestSupport.h"

#include "engine/core/Log.h"

using namespace Engine;
using PhysicsTests::PhysicsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Puts a trigger zone and a solid ball in permanent overlap, so that the layers alone decide
// whether a contact exists, and reads the result from the listeners' logs. The matrix is shared by
// the whole process, and the fixture resets it before and after each test. Changes to the matrix
// or to an object's layer show up in the logs after the next step, as an end or a new begin,
// although nothing has moved.
struct LayerCase {
    const char* name;
    int zoneLayer;
    int ballLayer;
    bool meet;
};

// Gives failure messages the case name in place of the raw bytes of the struct.
void PrintTo(const LayerCase& c, std::ostream* out) { *out << c.name; }

class LayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

// The ball's centre is 0.5 from the centre of a zone of radius 1, so the two overlap in every
// case. Layers are set after the objects are built but before the first step, so no step sees the
// pair on its default layers.
TEST_P(LayerMatrixTest, OnlyLayersThatMeetGiveContacts) {
    const LayerCase& c = GetParam();
    // 3 and 5 do not meet, nor 8 with itself; everything else meets.
    Physics2D::SetLayerCollision(3, 5, false);
    Physics2D::SetLayerCollision(8, 8, false);
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    zone->SetLayer(c.zoneLayer);
    SceneObject* ball = MakeBall("ball", {0.5f, 0.0f}, 0.25f);
    ball->SetLayer(c.ballLayer);
    Step(2);
    if (c.meet)
        EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball"));
    else
        EXPECT_THAT(LogOf(zone).Texts(), IsEmpty());
}

// ThreeFive and FiveThree swap the sides of one blocked pair, since the order must not matter.
// ThreeThree shows that blocking 3 with 5 leaves 3 free to meet itself, and ZeroThirtyOne uses the
// lowest and highest layers.
INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrixTest,
                         ::testing::Values(LayerCase{"ThreeFive", 3, 5, false}, LayerCase{"FiveThree", 5, 3, false},
                                           LayerCase{"ThreeThree", 3, 3, true}, LayerCase{"ThreeSix", 3, 6, true},
                                           LayerCase{"EightEight", 8, 8, false}, LayerCase{"EightZero", 8, 0, true},
                                           LayerCase{"ZeroThirtyOne", 0, 31, true}),
                         [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

class LayerTest : public PhysicsTest {};

TEST_F(LayerTest, MatrixIsSymmetricAndRejectsBadLayers) {
    Physics2D::SetLayerCollision(2, 7, false);
    EXPECT_FALSE(Physics2D::GetLayerCollision(2, 7));
    EXPECT_FALSE(Physics2D::GetLayerCollision(7, 2));
    EXPECT_TRUE(Physics2D::GetLayerCollision(2, 2));
    // The mask has one bit for each layer that layer 2 meets, so only bit 7 is clear.
    EXPECT_EQ(Physics2D::LayerCollisionMask(2), ~(1u << 7));
    std::vector<std::string> errors;
    // The sink refers to the local vector, so it has to be replaced before this test returns.
    Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    // Valid layers run from 0 to 31. A bad index on either side logs one error and leaves the
    // matrix as it was, which the second mask check confirms.
    Physics2D::SetLayerCollision(-1, 2, false);
    Physics2D::SetLayerCollision(2, 32, false);
    Log::SetSink({});
    EXPECT_EQ(errors.size(), 2u);
    // Asking about a layer out of range answers false.
    EXPECT_FALSE(Physics2D::GetLayerCollision(32, 2));
    EXPECT_EQ(Physics2D::LayerCollisionMask(2), ~(1u << 7));
    Physics2D::ResetLayerCollisions();
    EXPECT_TRUE(Physics2D::GetLayerCollision(2, 7));
}

// The begin comes from overlap plus permission, so allowing the pair again starts a new contact
// without any movement. Both listeners hear the end.
TEST_F(LayerTest, ChangingTheMatrixEndsAndRestartsContacts) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    zone->SetLayer(4);
    SceneObject* ball = MakeBall("ball", {0.5f, 0.0f}, 0.25f);
    ball->SetLayer(9);
    Step(2);
    Physics2D::SetLayerCollision(4, 9, false);
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball", "-ball"));
    EXPECT_THAT(LogOf(ball).Texts(), ElementsAre("+zone", "-zone"));
    Physics2D::SetLayerCollision(4, 9, true);
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball", "-ball", "+ball"));
}

struct ResetCase {
    const char* name;
    int zoneLayer;
    int ballLayer;
};

void PrintTo(const ResetCase& c, std::ostream* out) { *out << c.name; }

class LayerResetTest : public PhysicsTest, public ::testing::WithParamInterface<ResetCase> {};

// Once the matrix is reset, a pair it kept apart begins its contact at the next step, on both sides,
// while a pair that met all along does not begin again.
TEST_P(LayerResetTest, PairsTheMatrixKeptApartBeginContactsAfterAReset) {
    const ResetCase& c = GetParam();
    Physics2D::SetLayerCollision(c.zoneLayer, c.ballLayer, false);
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    zone->SetLayer(c.zoneLayer);
    SceneObject* ball = MakeBall("ball", {0.5f, 0.0f}, 0.25f);
    ball->SetLayer(c.ballLayer);
    SceneObject* friendly = MakeBall("friend", {-0.5f, 0.0f}, 0.25f);
    // The remainder keeps the layer in range: for zone layer 30, 33 wraps round to 1, which is
    // neither the zone's layer nor the ball's 31.
    friendly->SetLayer((c.zoneLayer + 3) % Physics2D::LayerCount);  // a third layer: meets the zone all along
    Step(2);
    // These two checks stop the test if the pair was not kept apart to begin with, since the begin
    // expected after the reset would then prove nothing.
    ASSERT_THAT(LogOf(zone).Texts(), ElementsAre("+friend"));
    ASSERT_THAT(LogOf(ball).Texts(), IsEmpty());
    Physics2D::ResetLayerCollisions();
    EXPECT_TRUE(Physics2D::GetLayerCollision(c.zoneLayer, c.ballLayer));
    Step(1);
    // A single "+friend" shows that the reset did not restart the contact that was already there.
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+friend", "+ball"));
    EXPECT_THAT(LogOf(ball).Texts(), ElementsAre("+zone"));
    EXPECT_THAT(LogOf(friendly).Texts(), ElementsAre("+zone"));
}

INSTANTIATE_TEST_SUITE_P(Resets, LayerResetTest,
                         ::testing::Values(ResetCase{"FirstLayers", 0, 1}, ResetCase{"LastLayers", 30, 31},
                                           ResetCase{"LayerWithItself", 12, 12}, ResetCase{"FarApart", 2, 29}),
                         [](const ::testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

// Only layers 1 and 2 are kept apart, so the ball meets the zone from its default layer, loses it
// on layer 2 and meets it again on layer 0.
TEST_F(LayerTest, MovingAnObjectToAnotherLayerEndsItsContacts) {
    Physics2D::SetLayerCollision(1, 2, false);
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    zone->SetLayer(1);
    SceneObject* ball = MakeBall("ball", {0.5f, 0.0f}, 0.25f);
    Step(2);
    ball->SetLayer(2);
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball", "-ball"));
    ball->SetLayer(0);
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+ball", "-ball", "+ball"));
}

// The same on every kind of owner, with both sides still: a re-layered static body or bodiless
// collider that sleeps between moves still ends and begins its contacts at the next step.
TEST_F(LayerTest, ReLayeringEndsAndBeginsContactsWhateverTheOwner) {
    enum class Owner { None, Static, Kinematic, Dynamic };
    for (const Owner kind : {Owner::None, Owner::Static, Owner::Kinematic, Owner::Dynamic}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Physics2D::SetLayerCollision(1, 2, false);
        SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
        zone->SetLayer(1);
        SceneObject* post = MakeZone("post", {0.5f, 0.0f}, 0.25f);
        // The post is built as a zone to get a collider and a log without a body. Made solid, it
        // leaves the zone as the only trigger of the pair.
        post->GetComponent<CircleCollider2D>()->SetIsTrigger(false);
        if (kind == Owner::Static) post->AddComponent<Body2D>()->SetBodyType(BodyType2D::Static);
        if (kind == Owner::Kinematic) post->AddComponent<Body2D>()->SetBodyType(BodyType2D::Kinematic);
        // A new body is dynamic unless told otherwise, so no type is set here.
        if (kind == Owner::Dynamic) post->AddComponent<Body2D>();
        Step(3);  // settled: the still ones sleep
        post->SetLayer(2);
        Step(1);
        EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+post", "-post"));
        post->SetLayer(1);
        Step(1);
        EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+post", "-post", "+post"));
        // The fixture cleans up once per test, not once per turn of the loop, so each turn has to
        // do it. Objects go first, then the physics world, as in TearDown; the matrix is reset as
        // well because the turn blocked a pair.
        World::Instance().Shutdown();
        PhysicsWorld2D::Instance().Reset();
        Physics2D::ResetLayerCollisions();
    }
}

TEST_F(LayerTest, ChildColliderUsesItsOwnObjectsLayer) {
    Physics2D::SetLayerCollision(1, 2, false);
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    zone->SetLayer(1);
    SceneObject* rider = MakeBall("rider", {10.0f, 0.0f}, 0.25f);
    rider->SetLayer(2);  // its own collider never meets the zone
    SceneObject* sensor = SceneObject::Create("sensor", &rider->GetTransform());
    // 10 - 10 puts the sensor at the world origin, inside the zone, while the rider's own circle
    // stays far away. If the sensor took its parent's layer 2, the matrix would keep it apart and
    // the log would be empty.
    sensor->GetTransform().SetLocalPosition({-10.0f, 0.0f, 0.0f});
    sensor->AddComponent<CircleCollider2D>()->SetRadius(0.25f);  // layer 0: meets the zone
    Step(2);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+sensor"));
}

}  // namespace
