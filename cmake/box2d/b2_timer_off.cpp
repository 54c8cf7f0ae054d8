// Box2D's profiling timer without a clock. Box2D reads it several times per island and per step only to
// fill b2World::GetProfile(), which this program never reads, and on Linux every read is a
// gettimeofday call: a tenth of a Level1 frame. The desktop build compiles Box2D with this file in place
// of its b2_timer.cpp (cmake/Box2DSource.cmake); the profile then reads zero.
#include "box2d/b2_timer.h"

#if defined(__linux__) || defined(__APPLE__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
#else
b2Timer::b2Timer() {}
#endif

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
