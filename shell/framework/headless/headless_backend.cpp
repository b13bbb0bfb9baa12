/*
 * Keeps windows, a call log and a task queue in one Shared block. Controls that fire events go
 * through run_on_main_and_wait, which calls the task directly on the main thread, queues it to a
 * running loop and waits, or uses run_inline when no loop runs. The plain mutex covers data only
 * and is released before a task or event sink runs, since handlers may call methods that lock it;
 * the recursive exec mutex keeps tasks of different threads apart.
 */
#include "shared.h"

#include <condition_variable>
#include <future>
#include <mutex>

namespace fw::headless {

HeadlessBackend::HeadlessBackend() : shared_(std::make_shared<Shared>()) {}

HeadlessBackend::~HeadlessBackend() {
  // The shared state lists the windows and every window points back at it.
  std::deque<std::function<void()>> queued;
  // These locals outlive the locked block, so their contents are destroyed after the mutex is
  // released and a destructor they trigger can lock it again. Emptying the lists breaks the
  // ownership cycle.
  std::vector<std::shared_ptr<HeadlessWindow>> windows;
  std::vector<std::shared_ptr<HeadlessTray>> trays;
  {
    std::lock_guard lock(shared_->mutex);
    queued.swap(shared_->queue);
    windows.swap(shared_->windows);
    trays.swap(shared_->trays);
  }
}

std::shared_ptr<HeadlessWindow> HeadlessBackend::window(std::string_view label) const {
  std::lock_guard lock(shared_->mutex);
  // Searches backwards so a reused label finds its newest window; destroyed windows stay in the
  // list.
  for (auto it = shared_->windows.rbegin(); it != shared_->windows.rend(); ++it) {
    if ((*it)->label() == label) return *it;
  }
  return nullptr;
}

std::shared_ptr<HeadlessWindow> HeadlessBackend::live_window(std::string_view label) const {
  auto found = window(label);
  // Only the newest window with the label is tested: if it was destroyed the answer is null, even
  // when an older one with that label is still open.
  return found && !found->state().destroyed ? found : nullptr;
}

std::vector<std::string> HeadlessBackend::calls() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->calls;
}

void HeadlessBackend::clear_calls() {
  std::lock_guard lock(shared_->mutex);
  shared_->calls.clear();
}

void HeadlessBackend::fail_next_window(std::string error) {
  std::lock_guard lock(shared_->mutex);
  shared_->fail_next_window = std::move(error);
}

void HeadlessBackend::set_monitor(std::optional<Monitor> monitor) {
  std::vector<std::shared_ptr<HeadlessWindow>> windows;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->monitor = monitor;
    windows = shared_->windows;
  }
  // with_state locks the same mutex, so it runs on a copy of the list after the block ends. A
  // window created in between already starts with the new monitor.
  for (const auto& w : windows) w->with_state([&](WindowState& s) { s.monitor = monitor; });
}

void HeadlessBackend::focus(std::string_view label, bool gained) {
  run_on_main_and_wait([&] {
    auto w = live_window(label);
    if (!w) return;
    w->with_state([&](WindowState& s) { s.focused = gained; });
    w->deliver(WindowEventKind::Focused, gained);
  });
}

bool HeadlessBackend::request_close(std::string_view label) {
  bool prevented = false;
  run_on_main_and_wait([&] {
    auto w = live_window(label);
    if (!w) return;
    // The handler is asked while the window is still alive, and true leaves the state untouched.
    // Otherwise destroyed is set before the Destroyed event goes out, so operations the handler
    // then tries on the window fail.
    prevented = w->deliver(WindowEventKind::CloseRequested, false);
    if (prevented) return;
    w->with_state([](WindowState& s) {
      s.destroyed = true;
      s.visible = false;
      s.focused = false;
    });
    w->deliver(WindowEventKind::Destroyed, false);
  });
  return prevented;
}

void HeadlessBackend::commit_document(std::string_view label) {
  run_on_main_and_wait([&] {
    if (auto w = live_window(label)) w->deliver(WindowEventKind::DocumentCommitted, false);
  });
}

void HeadlessBackend::end_page_process(std::string_view label) {
  run_on_main_and_wait([&] {
    if (auto w = live_window(label)) w->deliver(WindowEventKind::PageProcessEnded, false);
  });
}

std::optional<int> HeadlessBackend::exit_code() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->exit_code;
}

bool HeadlessBackend::loop_running() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->loop_running;
}

std::size_t HeadlessBackend::queued_tasks() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->queue.size();
}

Result<void> HeadlessBackend::initialize(const std::string& /*identifier*/) { return {}; }

void HeadlessBackend::host_pages(PageHost host) {
  std::lock_guard lock(shared_->mutex);
  shared_->page_host = std::move(host);
}

PageHost HeadlessBackend::page_host() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->page_host;
}

std::string HeadlessBackend::page_message(const std::string& label, const std::string& origin,
                                          const std::string& message) {
  const PageHost host = page_host();
  if (!host.message) return {};
  // A command that answers later answers on the main thread after this
  // message's turn there is over: the caller waits for it off that thread.
  auto answer = std::make_shared<std::promise<std::string>>();
  // std::function needs copyable captures, hence the shared pointers; the flag drops a second
  // reply, for which set_value would throw.
  auto replied = std::make_shared<std::once_flag>();
  std::future<std::string> reply = answer->get_future();
  run_on_main_and_wait([&] {
    host.message(label, origin, message, [answer, replied](std::string text) {
      std::call_once(*replied, [&] { answer->set_value(std::move(text)); });
    });
  });
  return reply.get();
}

Result<std::shared_ptr<WindowBackend>> HeadlessBackend::create_window(const WindowConfig& config,
                                                                      WindowEventSink events) {
  std::lock_guard lock(shared_->mutex);
  // Logged before the failure test, so a refused creation shows in calls() too. The injected error
  // serves once: it is copied out, then cleared.
  shared_->calls.push_back(config.label + ".create");
  if (shared_->fail_next_window) {
    Error failure{*shared_->fail_next_window};
    shared_->fail_next_window.reset();
    return failure;
  }
  auto window = std::make_shared<HeadlessWindow>(shared_, config, std::move(events), shared_->monitor);
  shared_->windows.push_back(window);
  return std::shared_ptr<WindowBackend>(window);
}

int HeadlessBackend::run_loop(std::function<void()> on_ready) {
  {
    std::lock_guard lock(shared_->mutex);
    // An exit asked for before the loop started ends it before it begins.
    if (shared_->exit_requested) {
      shared_->exit_requested = false;
      return shared_->exit_code.value_or(0);
    }
    shared_->loop_running = true;
    shared_->loop_thread = std::this_thread::get_id();
    // on_ready goes in front of tasks left over from an earlier loop that ended with them still
    // queued.
    shared_->queue.push_front(std::move(on_ready));
  }
  while (true) {
    std::function<void()> task;
    {
      std::unique_lock lock(shared_->mutex);
      shared_->wake.wait(lock, [&] { return shared_->exit_requested || !shared_->queue.empty(); });
      // Exit is tested before the queue: after exit(3) with two tasks waiting, the loop returns 3
      // and both tasks stay queued.
      if (shared_->exit_requested) break;
      task = std::move(shared_->queue.front());
      shared_->queue.pop_front();
    }
    std::lock_guard exec(shared_->exec);
    task();
  }
  std::lock_guard lock(shared_->mutex);
  shared_->loop_running = false;
  shared_->loop_thread = {};
  shared_->exit_requested = false;
  return shared_->exit_code.value_or(0);
}

void HeadlessBackend::exit(int code) {
  std::lock_guard lock(shared_->mutex);
  shared_->exit_code = code;
  shared_->exit_requested = true;
  shared_->wake.notify_all();
}

void HeadlessBackend::post(std::function<void()> task) {
  {
    std::lock_guard lock(shared_->mutex);
    // With a loop running the task is queued even when posted from the main thread; without one it
    // has finished when post returns.
    if (shared_->loop_running) {
      shared_->queue.push_back(std::move(task));
      shared_->wake.notify_all();
      return;
    }
  }
  run_inline(task);
}

bool HeadlessBackend::is_main_thread() const {
  const auto me = std::this_thread::get_id();
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->loop_running) return me == shared_->loop_thread;
  }
  // Outside an inline task this holds the default id, which equals no running thread, so without a
  // loop no thread is the main one.
  return shared_->inline_thread.load() == me;
}

void HeadlessBackend::run_inline(const std::function<void()>& task) {
  std::lock_guard exec(shared_->exec);
  // A task may post another, which nests here on the same thread; putting the outer id back keeps
  // that thread the main one until its own task ends.
  const auto outer = shared_->inline_thread.exchange(std::this_thread::get_id());
  task();
  shared_->inline_thread.store(outer);
}

void HeadlessBackend::run_on_main_and_wait(const std::function<void()>& task) {
  if (is_main_thread()) {
    task();
    return;
  }
  std::mutex done_mutex;
  std::condition_variable done_changed;
  bool done = false;
  bool queued = false;
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->loop_running) {
      shared_->queue.push_back([&] {
        task();
        std::lock_guard done_lock(done_mutex);
        done = true;
        // Notified under done_mutex, so the waiter cannot return and destroy the condition
        // variable while it is still in use.
        done_changed.notify_all();
      });
      shared_->wake.notify_all();
      queued = true;
    }
  }
  if (!queued) {
    run_inline(task);
    return;
  }
  std::unique_lock done_lock(done_mutex);
  done_changed.wait(done_lock, [&] { return done; });
}

}  // namespace fw::headless
