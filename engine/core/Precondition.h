#pragma once
// A checked precondition for engine entry points: a call the engine cannot carry out without
// corrupting its state (a frame started inside a frame, the world shut down under a running frame) is
// stopped at the door.
//
//   ENGINE_PRECONDITION(!Frame::IsRunning());          // in a function returning void
//   ENGINE_PRECONDITION(index < Count(), nullptr);     // returns nullptr when it fails
//
// When the condition is false the message names it, the function and the place. In a Release build
// (NDEBUG) it is logged as an error, once per place, and the function returns the given value (or
// nothing) without doing anything. In Debug and the sanitizer builds the program stops there
// (std::abort after printing the message), so the wrong call is found by the test that makes it.

namespace Engine::detail {

/// Reports a failed precondition; returns only in Release builds. `firstAtPlace` is false for a place
/// that failed before (its message is then not logged again).
void PreconditionFailed(const char* condition, const char* function, const char* file, int line, bool firstAtPlace);

}  // namespace Engine::detail

#define ENGINE_PRECONDITION(condition, ...)                                                                 \
    do {                                                                                                    \
        if (!(condition)) [[unlikely]] {                                                                    \
            static bool engine_precondition_failed_here = false;                                            \
            ::Engine::detail::PreconditionFailed(#condition, __func__, __FILE__, __LINE__,                  \
                                                 !engine_precondition_failed_here);                         \
            engine_precondition_failed_here = true;                                                         \
            return __VA_ARGS__;                                                                             \
        }                                                                                                   \
    } while (false)
