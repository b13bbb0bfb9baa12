#include "fw/watch.h"

#include <array>
#include <atomic>
#include <thread>
#include <variant>
#include <vector>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <gtest/gtest.h>

#include "run_awaitable.h"

namespace {

namespace asio = boost::asio;
using namespace boost::asio::experimental::awaitable_operators;
using fw::test::ready_now;
using fw::test::run;
using fw::test::settle;
using fw::watch::Notify;
using fw::watch::NotifyReceiver;
using fw::watch::Receiver;
using fw::watch::Sender;

// (GCC 12 miscompiles a co_await inside a loop condition, hence the
// explicit loops here.)
asio::awaitable<void> count_changes(NotifyReceiver rx, int& count) {
  for (;;) {
    const bool changed = co_await rx.changed();
    if (!changed) co_return;
    ++count;
  }
}

TEST(Watch, WakesEveryCurrentWaiterOncePerChange) {
  asio::io_context io;
  std::array<int, 3> counts{};
  {
    Notify tx;
    for (int& count : counts) asio::co_spawn(io, count_changes(tx.subscribe(), count), asio::detached);
    settle(io);
    EXPECT_EQ(tx.waiter_count(), 3u);
    EXPECT_EQ(counts, (std::array<int, 3>{0, 0, 0}));

    tx.notify();
    settle(io);
    EXPECT_EQ(counts, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(tx.waiter_count(), 3u);

    // Changes before the waiters look again are one change to them.
    tx.notify();
    tx.notify();
    tx.notify();
    settle(io);
    EXPECT_EQ(counts, (std::array<int, 3>{2, 2, 2}));
  }
  // The sender is gone: every wait ends with false.
  io.restart();
  io.run();
  EXPECT_EQ(counts, (std::array<int, 3>{2, 2, 2}));
}

TEST(Watch, SubscriberAfterAChangeDoesNotSeeItAsNew) {
  asio::io_context io;
  Sender<int> tx(0);
  Receiver<int> before = tx.subscribe();
  tx.send(1);
  Receiver<int> after = tx.subscribe();

  EXPECT_TRUE(before.has_changed());
  EXPECT_FALSE(after.has_changed());
  EXPECT_EQ(after.get(), 1);
  auto raced = run(io, [&]() -> asio::awaitable<std::size_t> {
    co_return (co_await (after.changed() || ready_now())).index();
  }());
  EXPECT_EQ(raced, 1u);

  tx.send(2);
  EXPECT_TRUE(after.has_changed());
  EXPECT_TRUE(run(io, after.changed()));
  EXPECT_FALSE(after.has_changed());
}

TEST(Watch, SendIfChangedWithTheSameValueWakesNobody) {
  asio::io_context io;
  Sender<bool> tx(true);
  int wakes = 0;
  auto rx = tx.subscribe();
  asio::co_spawn(io, [&]() -> asio::awaitable<void> {
    for (;;) {
      const bool changed = co_await rx.changed();
      if (!changed) co_return;
      ++wakes;
    }
  }, asio::detached);
  settle(io);

  EXPECT_FALSE(tx.send_if_changed(true));
  settle(io);
  EXPECT_EQ(wakes, 0);
  EXPECT_FALSE(rx.has_changed());

  EXPECT_TRUE(tx.send_if_changed(false));
  settle(io);
  EXPECT_EQ(wakes, 1);
  EXPECT_FALSE(tx.get());

  // A plain send always counts as a change, same value or not.
  tx.send(false);
  settle(io);
  EXPECT_EQ(wakes, 2);
}

TEST(Watch, SeveralSendsBeforeAWaitAreOneChange) {
  asio::io_context io;
  Sender<int> tx(0);
  auto rx = tx.subscribe();
  tx.send(1);
  tx.send(2);
  tx.send(3);

  EXPECT_TRUE(run(io, rx.changed()));
  EXPECT_EQ(*rx.borrow(), 3);
  auto raced = run(io, [&]() -> asio::awaitable<std::size_t> {
    co_return (co_await (rx.changed() || ready_now())).index();
  }());
  EXPECT_EQ(raced, 1u);
}

TEST(Watch, WaitCancelledByATimerLeavesNoWaiterAndALaterChangeIsSeen) {
  asio::io_context io;
  Notify tx;
  auto rx = tx.subscribe();
  std::size_t waiters_during = 0;

  // The timer side first lets the wait park, looks, then fires at once.
  auto timer_side = [&]() -> asio::awaitable<void> {
    co_await asio::post(io, asio::use_awaitable);
    waiters_during = tx.waiter_count();
    asio::steady_timer timer(io, std::chrono::steady_clock::time_point::min());
    co_await timer.async_wait(asio::use_awaitable);
  };
  auto winner = run(io, [&]() -> asio::awaitable<std::size_t> {
    co_return (co_await (rx.changed() || timer_side())).index();
  }());
  EXPECT_EQ(winner, 1u);
  EXPECT_EQ(waiters_during, 1u);
  EXPECT_EQ(tx.waiter_count(), 0u);

  tx.notify();
  EXPECT_TRUE(run(io, rx.changed()));
}

TEST(Watch, WaitThatLosesARaceLeavesTheChangeUnseen) {
  asio::io_context io;
  Notify tx;
  auto rx = tx.subscribe();
  tx.notify();

  // Both sides are ready; the first one started wins and the change stays
  // for the next look.
  auto winner = run(io, [&]() -> asio::awaitable<std::size_t> {
    co_return (co_await (ready_now() || rx.changed())).index();
  }());
  EXPECT_EQ(winner, 0u);
  EXPECT_TRUE(rx.has_changed());
  EXPECT_TRUE(run(io, rx.changed()));
}

TEST(Watch, EndsWhenTheSenderIsGone) {
  struct Case {
    const char* name;
    bool change_before_drop;
    std::vector<bool> expected;  // what successive changed() calls return
  };
  const Case cases[] = {
      {"no unseen change", false, {false}},
      {"an unseen change is reported first", true, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asio::io_context io;
    std::optional<Sender<int>> tx(std::in_place, 0);
    auto rx = tx->subscribe();
    if (c.change_before_drop) tx->send(5);
    tx.reset();
    std::vector<bool> seen;
    for (std::size_t i = 0; i < c.expected.size(); ++i) seen.push_back(run(io, rx.changed()));
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(rx.get(), c.change_before_drop ? 5 : 0);
  }
}

// The runtime may go before the state that holds the sender: the parked
// wait is dropped with its executor and the sender is left with no waiter.
TEST(Watch, AWaitDroppedWithItsExecutorLeavesNoWaiter) {
  Notify tx;
  int count = 0;
  {
    asio::io_context io;
    asio::co_spawn(io, count_changes(tx.subscribe(), count), asio::detached);
    settle(io);
    EXPECT_EQ(tx.waiter_count(), 1u);
  }
  EXPECT_EQ(tx.waiter_count(), 0u);
  tx.notify();
  EXPECT_EQ(count, 0);
}

TEST(Watch, MarkSeenSwallowsPendingChanges) {
  Sender<int> tx(0);
  auto rx = tx.subscribe();
  tx.send(1);
  rx.mark_seen();
  EXPECT_FALSE(rx.has_changed());
  EXPECT_EQ(rx.get(), 1);
}

// Senders on other threads, waiters racing a timer on strands of a
// multi-threaded pool: every waiter ends up seeing the last value.
TEST(Watch, SendsFromOtherThreadsReachWaitersOnTheirExecutors) {
  constexpr int kSends = 2000;
  asio::thread_pool pool(3);
  Sender<int> tx(0);
  std::atomic<int> finished{0};
  constexpr int kWaiters = 4;
  for (int w = 0; w < kWaiters; ++w) {
    auto strand = asio::make_strand(pool);
    asio::co_spawn(strand, [&, rx = tx.subscribe(), strand]() mutable -> asio::awaitable<void> {
      asio::steady_timer timer(strand);
      while (rx.get() != kSends) {
        timer.expires_after(std::chrono::microseconds(20));
        (void)co_await (rx.changed() || timer.async_wait(asio::use_awaitable));
      }
      ++finished;
    }, asio::detached);
  }
  // Two threads send interleaved rising values; the larger one always stays.
  std::vector<std::thread> senders;
  for (int t = 1; t <= 2; ++t) {
    senders.emplace_back([&, t] {
      for (int v = t; v <= kSends; v += 2) {
        tx.send_if_modified([&](int& current) {
          if (v <= current) return false;
          current = v;
          return true;
        });
      }
    });
  }
  for (auto& s : senders) s.join();
  pool.join();
  EXPECT_EQ(finished.load(), kWaiters);
  EXPECT_EQ(tx.get(), kSends);
  EXPECT_EQ(tx.waiter_count(), 0u);
}

}  // namespace
