#pragma once
// The coroutine support library under one name for both standard libraries
// the game builds with: gcc's libstdc++ has <coroutine>; the browser build's
// libc++ 13 still keeps it in <experimental/coroutine>. Code names
// coro::coroutine_handle, coro::suspend_always, ... and never std:: directly.
#if __has_include(<coroutine>)
#include <coroutine>
namespace zapper::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace zapper::coro
#else
#include <experimental/coroutine>
namespace zapper::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace zapper::coro
#endif
