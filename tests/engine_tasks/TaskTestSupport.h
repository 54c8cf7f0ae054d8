#pragma once
// Helpers for the task and routine tests: a fixture that starts and ends every test with an empty
// scheduler, a frame driver, and a probe that counts live coroutine locals.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "engine/core/TaskScheduler.h"
#include "engine/scope/EngineScope.h"

namespace TaskTests {

/// Counts how many probes are alive: a probe in a coroutine frame shows whether the frame is gone.
class Probe {
public:
    explicit Probe(int& alive) : m_alive(&alive) { ++*m_alive; }
    Probe(const Probe& other) : m_alive(other.m_alive) { ++*m_alive; }
    Probe& operator=(const Probe&) = delete;
    ~Probe() { --*m_alive; }

private:
    int* m_alive;
};

/// Empties the scheduler around each test and records exceptions reported as unhandled.
class SchedulerTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope;
    void SetUp() override {
        Engine::TaskScheduler::Main().SetUnhandledExceptionHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                unhandled.push_back(e.what());
            } catch (...) {
                unhandled.push_back("?");
            }
        });
    }
    void TearDown() override {
        // What the test left waiting still goes through this test's handler.
        Engine::TaskScheduler::Main().Reset();
        Engine::TaskScheduler::Main().SetUnhandledExceptionHandler({});
        engineScope.End();
    }

    /// One frame: advance both clocks, run step 4, and step 7 when `endOfFrame`.
    void Frame(double scaledDelta = 1.0 / 60.0, double realDelta = 1.0 / 60.0, bool endOfFrame = true) {
        scaledTime += scaledDelta;
        realTime += realDelta;
        Engine::TaskScheduler::Main().AdvanceClock(scaledTime, realTime);
        Engine::TaskScheduler::Main().RunFrameContinuations();
        if (endOfFrame) Engine::TaskScheduler::Main().RunEndOfFrameContinuations();
    }

    double scaledTime = 0.0;
    double realTime = 0.0;
    std::vector<std::string> unhandled;
};

}  // namespace TaskTests
