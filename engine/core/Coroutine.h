#pragma once
// The coroutine support types under their standard names. A standard library that only ships the
// experimental header (libc++ 13, which Emscripten 3.1 carries) gets its names brought into
// std, so the engine's coroutine code reads the same on every compiler.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
