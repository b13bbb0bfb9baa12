// A scripted stand-in for listener_session, for the run loop and
// supervisor tests.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "listener_fixture.h"
#include "ws_listener.h"

namespace quillmere::test {

// A scripted stand-in for listener_session: each attempt is recorded and
// then plays the next step of the script; with the script used up an
// attempt serves until the session changes.
struct FakeSessions {
  struct Step {
    enum Kind { Disconnect, Reject, ServeUntilChanged, Fault } kind = Disconnect;
    Clock::duration lasts = 0s;
    bool authenticated = false;
  };
  struct Attempt {
    double at;  // seconds of virtual time
    std::string token;
    bool change_pending;  // the receiver had an unseen change on entry
  };

  ListenerWorld& world;
  std::deque<Step> script;
  std::vector<Attempt> attempts;

  std::vector<double> gaps() const {
    std::vector<double> out;
    for (std::size_t i = 1; i < attempts.size(); ++i) out.push_back(attempts[i].at - attempts[i - 1].at);
    return out;
  }

  ListenerEnv env() {
    ListenerEnv e;
    e.clock = world.clock;
    e.session = [this](SessionCreds creds, fw::AppHandle, fw::watch::NotifyReceiver& rx) {
      return play(this, std::move(creds), rx);
    };
    return e;
  }

  static asio::awaitable<SessionEnd> play(FakeSessions* self, SessionCreds creds, fw::watch::NotifyReceiver& rx) {
    self->attempts.push_back({self->world.elapsed(), creds.token, rx.has_changed()});
    Step step{Step::ServeUntilChanged};
    if (!self->script.empty()) {
      step = self->script.front();
      self->script.pop_front();
    }
    if (step.lasts > 0s) co_await self->world.clock->sleep(step.lasts);
    switch (step.kind) {
      case Step::Disconnect:
        co_return SessionEnd{SessionEnd::Disconnected{"lost", step.authenticated}};
      case Step::Reject:
        co_return SessionEnd{SessionEnd::Rejected{"bad token"}};
      case Step::Fault:
        throw std::runtime_error("boom");
      case Step::ServeUntilChanged:
        break;
    }
    co_await rx.changed();
    co_return SessionEnd{SessionEnd::SessionChanged{}};
  }
};

inline FakeSessions::Step fail(Clock::duration lasts = 0s, bool authenticated = false) {
  return {FakeSessions::Step::Disconnect, lasts, authenticated};
}

}  // namespace quillmere::test
