// The command dispatcher's entry and its texts, and the answers that come
// after a handler has returned.
#include <exception>
#include <future>

#include "app_inner.h"

namespace fw {

std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return text;
}

std::string missing_key_reason(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text.append(command).append(" missing required key ").append(key);
  return text;
}

std::string command_not_found_text(std::string_view command) {
  std::string text = "Command ";
  text.append(command).append(" not found");
  return text;
}

bool ReplyRoute::taken() const {
  std::lock_guard guard(lock_);
  return taken_;
}

// Shared by the copies of one later reply; the last copy to go answers for a
// handler that never did.
struct LaterReply::State {
  explicit State(std::shared_ptr<ReplyRoute> r) : route(std::move(r)) {}
  ~State() { deliver(Error{std::string(kUnansweredText)}); }
  void deliver(InvokeReply reply) {
    ReplyRoute::Deliver to;
    {
      std::lock_guard guard(lock);
      if (sent) return;
      sent = true;
      std::lock_guard route_guard(route->lock_);
      to = route->deliver_;
    }
    if (to) to(std::move(reply));
  }
  std::mutex lock;
  bool sent = false;
  std::shared_ptr<ReplyRoute> route;
};

void LaterReply::send(InvokeReply reply) const {
  if (state_) state_->deliver(std::move(reply));
}

LaterReply answer_later(const Invoke& call) {
  if (!call.reply_route) return LaterReply();
  {
    std::lock_guard guard(call.reply_route->lock_);
    call.reply_route->taken_ = true;
  }
  return LaterReply(std::make_shared<LaterReply::State>(call.reply_route));
}

void AppHandle::dispatch(const Invoke& call, ReplyRoute::Deliver done) const {
  // A later answer reaches `done` on the main thread, like an immediate one
  // given there.
  std::weak_ptr<AppInner> weak = inner_;
  auto on_main = [weak, done](InvokeReply reply) {
    auto inner = weak.lock();
    if (!inner || inner->main->on_main()) {
      done(std::move(reply));
      return;
    }
    inner->main->post([done, reply = std::move(reply)]() mutable { done(std::move(reply)); });
  };
  Invoke routed = call;
  routed.reply_route = std::make_shared<ReplyRoute>(on_main);
  // Commands run on the main thread, where the page bridge receives them.
  InvokeReply reply = inner_->main->call<Json>([&]() -> InvokeReply {
    if (!inner_->invoke_handler) return Error{command_not_found_text(call.command)};
    try {
      auto answer = inner_->invoke_handler(*this, routed);
      if (!answer) return Error{command_not_found_text(call.command)};
      return std::move(*answer);
    } catch (const std::exception& fault) {
      // A fault in a handler rejects that one call instead of ending the
      // program.
      return Error{fault.what()};
    }
  });
  // The handler that took the answer over gives it; one that failed to run
  // (the loop ended) has given nothing, and the reply's last copy answers.
  if (routed.reply_route->taken()) return;
  done(std::move(reply));
}

InvokeReply AppHandle::dispatch(const Invoke& call) const {
  auto answer = std::make_shared<std::promise<InvokeReply>>();
  auto future = answer->get_future();
  const bool on_main = inner_->main->on_main();
  dispatch(call, [answer](InvokeReply reply) { answer->set_value(std::move(reply)); });
  if (on_main && future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return Error{"the command answers later; it cannot be waited for on the main thread"};
  }
  return future.get();
}

}  // namespace fw
