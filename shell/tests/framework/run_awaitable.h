// Runs coroutines to their end on a test's own io_context.
#pragma once

#include <exception>
#include <optional>
#include <utility>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>

namespace fw::test {

// Runs every handler that is ready now, without waiting for timers.
inline void settle(boost::asio::io_context& io) {
  io.restart();
  io.poll();
}

// Runs `task` to its end on `io` and rethrows what it threw.
template <class T>
T run(boost::asio::io_context& io, boost::asio::awaitable<T> task) {
  std::exception_ptr fault;
  std::optional<T> result;
  boost::asio::co_spawn(io, std::move(task), [&](std::exception_ptr e, T value) {
    fault = e;
    result = std::move(value);
  });
  io.restart();
  io.run();
  if (fault) std::rethrow_exception(fault);
  return std::move(*result);
}

// Completes as soon as it is started: the opponent that wins a race.
inline boost::asio::awaitable<void> ready_now() { co_return; }

}  // namespace fw::test
