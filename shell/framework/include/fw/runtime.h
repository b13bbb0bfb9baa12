// The shared asynchronous runtime: an Asio io_context run by a small pool of
// worker threads, on which the shell spawns detached coroutine tasks, plus a
// separate small pool for blocking calls (HTTP) so they never stall the
// workers.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>

namespace fw {

namespace asio = boost::asio;

class Runtime {
 public:
  explicit Runtime(std::size_t workers = 2, std::size_t blocking_threads = 2);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  asio::any_io_executor executor();
  asio::io_context& io_context() { return *io_; }
  asio::thread_pool& blocking_pool() { return blocking_; }

  // Starts `task` detached. `on_done` (optional) runs on a worker when the
  // task ends: with nullptr after a normal end, with the exception after a
  // fault. A fault never escapes the task.
  void spawn(asio::awaitable<void> task, std::function<void(std::exception_ptr)> on_done = nullptr);

  // Stops the workers and joins them, then destroys the tasks still
  // pending, so the application handles they hold are released. Call it
  // while holding the application (the end of the event loop does).
  void shutdown();

 private:
  std::unique_ptr<asio::io_context> io_;
  asio::thread_pool blocking_;
  std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> work_;
  std::vector<std::thread> threads_;
};

}  // namespace fw
