#pragma once
// The coroutine library types under one name. A standard library that has C++20 coroutines only in
// their earlier, experimental form (libc++ 13) offers them as <experimental/coroutine>; the
// language support is the same.
#if __has_include(<coroutine>)
#include <coroutine>
namespace zentle::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace zentle::coro
#else
#include <experimental/coroutine>
namespace zentle::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace zentle::coro
#endif
