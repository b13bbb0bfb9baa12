#include "fw/runtime.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

namespace fw {

Runtime::Runtime(std::size_t workers, std::size_t blocking_threads)
    : io_(std::make_unique<asio::io_context>()),
      blocking_(blocking_threads),
      work_(std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(io_->get_executor())) {
  threads_.reserve(workers);
  for (std::size_t i = 0; i < workers; ++i) {
    threads_.emplace_back([this] { io_->run(); });
  }
}

Runtime::~Runtime() { shutdown(); }

asio::any_io_executor Runtime::executor() { return io_->get_executor(); }

void Runtime::spawn(asio::awaitable<void> task, std::function<void(std::exception_ptr)> on_done) {
  // Each task runs on a strand of its own: the awaitable operators (races
  // with ||) are only safe when one task's handlers never run in parallel.
  asio::co_spawn(asio::make_strand(*io_), std::move(task), [on_done = std::move(on_done)](std::exception_ptr fault) {
    if (on_done) on_done(fault);
  });
}

void Runtime::shutdown() {
  if (work_) {
    work_.reset();
    io_->stop();
    for (auto& t : threads_) {
      if (t.joinable()) t.join();
    }
    threads_.clear();
    blocking_.stop();
    blocking_.join();
    // Destroying the context destroys the suspended coroutines it holds.
    // The context object itself stays (empty) for late callers.
    io_ = std::make_unique<asio::io_context>();
  }
}

}  // namespace fw
