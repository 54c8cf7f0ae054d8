// The frame's destroy pass reuses its buffers: once they have grown, a frame that destroys objects
// allocates nothing. This binary replaces the global allocation functions with counting ones.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Frame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include "tests/support/CountingAllocator.h"

namespace {

class Ticking : public Engine::Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

TEST(NoAllocation, AFrameThatDestroysObjectsAllocatesNothing) {
    Engine::Time::Reset();
    for (int i = 0; i < 20; ++i) Engine::SceneObject::Create("bystander")->AddComponent<Ticking>();
    for (int round = 0; round < 6; ++round) {
        Engine::SceneObject* parent = Engine::SceneObject::Create("doomed");
        parent->AddComponent<Ticking>();
        Engine::SceneObject::Create("child", &parent->GetTransform())->AddComponent<Ticking>();
        Engine::SceneObject* single = Engine::SceneObject::Create("single");
        single->AddComponent<Ticking>();
        Engine::Frame::Run(1.0f / 60.0f);  // joins the lists

        const long before = TestSupport::AllocationCount();
        Engine::Destroy(parent);
        Engine::Destroy(single);
        Engine::Frame::Run(1.0f / 60.0f);
        const long allocations = TestSupport::AllocationCount() - before;
        // The first two rounds grow the request list and the one it is swapped with while it runs.
        if (round > 1) {
            EXPECT_EQ(allocations, 0) << "round " << round;
        }
    }
    Engine::Frame::Run(1.0f / 60.0f);  // sweeps the emptied entries
    EXPECT_EQ(Engine::World::Instance().UpdateListSize(), 20u);
    Engine::World::Instance().Shutdown();
}

}  // namespace
