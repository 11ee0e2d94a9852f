#pragma once
// The coroutine library types the routines use, from wherever this standard
// library keeps them. Every toolchain we build with has the C++20 <coroutine>
// except the browser one (emscripten's libc++ 13), which still ships them as
// <experimental/coroutine>; its clang accepts those for the C++20 keywords.
// Nothing else in the game names std::coroutine_handle directly.
#if __has_include(<coroutine>)
#include <coroutine>
namespace wn::coro {
template <class Promise = void> using coroutine_handle = std::coroutine_handle<Promise>;
using suspend_always = std::suspend_always;
using suspend_never = std::suspend_never;
} // namespace wn::coro
#else
#include <experimental/coroutine>
namespace wn::coro {
template <class Promise = void> using coroutine_handle = std::experimental::coroutine_handle<Promise>;
using suspend_always = std::experimental::suspend_always;
using suspend_never = std::experimental::suspend_never;
} // namespace wn::coro
#endif
