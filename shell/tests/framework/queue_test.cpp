/*
 * Drives a queue with many senders and one receiver through its whole life: order of delivery, the
 * end once the last sender is gone, closing, and cancellation. Most tests step an io_context by
 * hand, so it is known when the receiver is parked; the last one uses real threads. The central
 * rule is that a receive which loses a race takes no value with it.
 */
#include "fw/queue.h"

#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/io_context.hpp>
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

// recv() raced against an opponent that is ready at once: 1 when the
// opponent won, otherwise 0.
asio::awaitable<std::size_t> recv_or_ready(fw::queue::Receiver<std::string>& rx) {
  // The loser of the race is cancelled, so a recv() that found nothing is withdrawn and not left
  // parked.
  co_return (co_await (rx.recv() || ready_now())).index();
}

TEST(Queue, DeliversInOrderAndEndsAfterTheLastSenderIsDrained) {
  asio::io_context io;
  auto [tx, rx] = fw::queue::channel<std::string>();
  // The optional lets the test destroy this sender at a chosen moment; `tx` is a structured
  // binding and is dropped by moving it into a short-lived local instead.
  std::optional<fw::queue::Sender<std::string>> other(tx);
  ASSERT_TRUE(tx.send("a"));
  ASSERT_TRUE(other->send("b"));
  ASSERT_TRUE(tx.send("c"));
  {
    auto dropped = std::move(tx);
  }

  EXPECT_EQ(run(io, rx.recv()), "a");
  EXPECT_EQ(run(io, rx.recv()), "b");
  EXPECT_EQ(run(io, rx.recv()), "c");
  // One sender is left: the queue is empty, not ended.
  EXPECT_EQ(run(io, recv_or_ready(rx)), 1u);

  // Sent just before the last sender goes: values already queued come out before the end does.
  other->send("d");
  other.reset();
  EXPECT_EQ(run(io, rx.recv()), "d");
  EXPECT_EQ(run(io, rx.recv()), std::nullopt);
  // The end is lasting: asking again answers nullopt and does not wait.
  EXPECT_EQ(run(io, rx.recv()), std::nullopt);
}

TEST(Queue, WaitingReceiverWakesOnSendAndOnTheEnd) {
  asio::io_context io;
  auto [tx, rx] = fw::queue::channel<int>();
  std::vector<std::optional<int>> got;
  asio::co_spawn(io, [&, &rx = rx]() -> asio::awaitable<void> {
    for (;;) {
      auto v = co_await rx.recv();
      got.push_back(v);
      if (!v) co_return;
    }
  }, asio::detached);
  // Runs the coroutine until it is parked in recv(), then returns, as nothing else is ready.
  io.poll();
  EXPECT_TRUE(got.empty());

  tx.send(7);
  // A context that ran out of work stays stopped and would ignore the next poll(); restart()
  // clears that.
  io.restart();
  io.poll();
  EXPECT_EQ(got, (std::vector<std::optional<int>>{7}));

  { auto last = std::move(tx); }
  io.restart();
  // run() returns only when no work is left, so it also shows that the coroutine has finished.
  io.run();
  EXPECT_EQ(got, (std::vector<std::optional<int>>{7, std::nullopt}));
}

TEST(Queue, SendFailsOnceTheReceiverIsClosedOrGone) {
  asio::io_context io;
  auto [tx, rx] = fw::queue::channel<std::string>();
  ASSERT_TRUE(tx.send("kept"));
  // Closing refuses new values but keeps the queued ones, so "kept" can still be taken.
  rx.close();
  EXPECT_FALSE(tx.send("refused"));
  EXPECT_TRUE(tx.is_closed());
  EXPECT_EQ(rx.try_recv(), "kept");
  EXPECT_EQ(rx.try_recv(), std::nullopt);

  auto [tx2, rx2] = fw::queue::channel<std::string>();
  { auto gone = std::move(rx2); }
  // Destroying the receiver has the same effect on the sender as closing it.
  EXPECT_FALSE(tx2.send("nobody"));
}

TEST(Queue, CancelledReceiveTakesNothingAndLeavesNoWaiter) {
  asio::io_context io;
  auto [tx, rx] = fw::queue::channel<std::string>();

  // Empty queue: a timer wins; afterwards nothing is parked (run() returns)
  // and a later value still arrives.
  auto winner = run(io, [&, &rx = rx]() -> asio::awaitable<std::size_t> {
    // A time long past makes the timer complete at once, while recv() on an empty queue cannot.
    asio::steady_timer timer(io, std::chrono::steady_clock::time_point::min());
    co_return (co_await (rx.recv() || timer.async_wait(asio::use_awaitable))).index();
  }());
  EXPECT_EQ(winner, 1u);
  tx.send("later");
  EXPECT_EQ(run(io, rx.recv()), "later");

  // A queued value and a ready opponent that starts first: the value stays.
  tx.send("queued");
  winner = run(io, [&, &rx = rx]() -> asio::awaitable<std::size_t> {
    // The operands are swapped, so index 0 is now the opponent. recv() is cancelled with a value
    // in reach and must leave it in the queue.
    co_return (co_await (ready_now() || rx.recv())).index();
  }());
  EXPECT_EQ(winner, 0u);
  EXPECT_EQ(rx.try_recv(), "queued");
}

TEST(Queue, AReceiveDroppedWithItsExecutorLeavesTheQueueUsable) {
  auto [tx, rx] = fw::queue::channel<int>();
  {
    // The context is destroyed while the coroutine is parked, which destroys the coroutine too;
    // its waiter must leave the queue, or the later send would wake something that no longer
    // exists.
    asio::io_context io;
    asio::co_spawn(io, [&rx = rx]() -> asio::awaitable<void> { (void)co_await rx.recv(); }, asio::detached);
    io.poll();
  }
  EXPECT_TRUE(tx.send(1));
  EXPECT_EQ(rx.try_recv(), 1);
}

// Producers on plain threads, the consumer on a strand of a multi-threaded
// pool racing every receive against a short timer: nothing is lost or
// reordered per producer.
TEST(Queue, ManyProducersOneConsumerUnderRaces) {
  constexpr int kProducers = 3;
  constexpr int kEach = 1500;
  asio::thread_pool pool(3);
  auto [tx, rx] = fw::queue::channel<std::pair<int, int>>();
  std::vector<std::vector<int>> received(kProducers);
  // The pool has three threads; the strand keeps the receiver and its timer from running at the
  // same time.
  auto strand = asio::make_strand(pool);
  asio::co_spawn(strand, [&, &rx = rx, strand]() -> asio::awaitable<void> {
    asio::steady_timer timer(strand);
    for (;;) {
      timer.expires_after(std::chrono::microseconds(20));
      auto got = co_await (rx.recv() || timer.async_wait(asio::use_awaitable));
      // The timer won, so the loop tries again. A value taken by the cancelled recv() would be
      // missing from the lists at the end.
      if (got.index() == 1) continue;
      auto item = std::get<0>(got);
      if (!item) co_return;
      received[item->first].push_back(item->second);
    }
  }, asio::detached);

  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    // Each thread owns a copy of the sender, so the queue cannot end before the last producer is
    // done.
    producers.emplace_back([p, sender = tx]() mutable {
      for (int i = 0; i < kEach; ++i) ASSERT_TRUE(sender.send({p, i}));
    });
  }
  { auto last = std::move(tx); }
  for (auto& t : producers) t.join();
  // Returns once the coroutine has seen the end, after which `received` can be read without a
  // lock.
  pool.join();

  // Each producer's list must be exactly 0 to 1499; the order between producers is left open.
  std::vector<int> expected(kEach);
  for (int i = 0; i < kEach; ++i) expected[i] = i;
  for (int p = 0; p < kProducers; ++p) EXPECT_EQ(received[p], expected) << "producer " << p;
}

}  // namespace
