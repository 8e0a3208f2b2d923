#pragma once

#include <chrono>
#include <utility>

#include <boost/asio/awaitable.hpp>

namespace corvani {

using namespace std::chrono_literals;

using Clock = std::chrono::steady_clock;
using Duration = std::chrono::milliseconds;

// A coroutine that starts when it is awaited or handed to the `Runtime`.
//
// A task that is cancelled (it lost a race, or the program is ending) is unwound at its next
// `co_await`, so whatever it must give back belongs in a destructor.
//
// g++ 12.2 destroys the members of an aggregate or a lambda twice when it is built as a temporary
// inside a `co_await` expression. Give such a value a name on the line before.
template <class T>
using Task = boost::asio::awaitable<T>;

}  // namespace corvani
