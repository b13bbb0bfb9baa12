// A media engine that records what the leg registry asks of it and lets a
// test fire the events a pipeline would, through a posting queue that the
// test drains as the main loop would.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calls/call_legs.h"
#include "commands/calls.h"

namespace quillmere::calls::test {

struct FakeLeg {
  std::vector<std::string> requests;
  LegEventSink sink;
  bool closed = false;
};

class FakeMedia final : public LegMedia {
 public:
  explicit FakeMedia(std::shared_ptr<FakeLeg> leg) : leg_(std::move(leg)) {}
  void create_offer(bool with_mic, std::optional<std::string> device, AudioProcessing processing) override {
    note(std::string("offer ") + (with_mic ? "mic" : "no-mic") + " " + device.value_or("default") + " " + switches(processing));
  }
  void set_remote_answer(std::string sdp) override { note("answer " + std::to_string(sdp.size())); }
  void add_remote_candidate(unsigned mline, std::string candidate) override {
    note("candidate " + std::to_string(mline) + " " + candidate);
  }
  void attach_mic(std::optional<std::string> device, AudioProcessing processing) override {
    note("mic " + device.value_or("default") + " " + switches(processing));
  }
  void set_processing(AudioProcessing processing) override { note("processing " + switches(processing)); }
  void set_muted(bool muted) override { note(muted ? "mute" : "unmute"); }
  void set_output(std::optional<std::string> device) override { note("output " + device.value_or("default")); }
  void hold_far_end(bool held) override { note(held ? "hold far end" : "play far end"); }
  void close() override {
    leg_->closed = true;
    note("close");
  }

 private:
  // "ns ec ag" with a "-" for each switch that is off: "ns - ag".
  static std::string switches(const AudioProcessing& p) {
    return std::string(p.noise_suppression ? "ns" : "-") + (p.echo_cancellation ? " ec" : " -") + (p.auto_gain ? " ag" : " -");
  }
  void note(std::string request) { leg_->requests.push_back(std::move(request)); }
  std::shared_ptr<FakeLeg> leg_;
};

class FakeEngine final : public MediaEngine {
 public:
  MediaSupport support_value{true, {}};
  std::vector<AudioDevice> device_list{{"mic-a", "Desk microphone", "audioinput", true},
                                       {"mic-b", "Headset microphone", "audioinput", false},
                                       {"spk-a", "Speakers", "audiooutput", true}};
  std::vector<std::shared_ptr<FakeLeg>> legs;
  std::vector<ElementIceServers> opened_with;
  std::vector<std::optional<std::string>> opened_output;  // the speaker each leg was opened on
  std::vector<AudioProcessing> opened_processing;         // the processing each leg was built with
  std::function<void()> devices_changed;
  bool fail_open = false;

  // Still starting: when_started() keeps its callbacks until finish_start().
  bool starting = false;
  std::vector<std::function<void()>> start_waiters;
  // Builds held until finish_builds(), as the media thread would be busy.
  bool hold_builds = false;
  std::vector<std::function<void()>> held_builds;

  MediaSupport support() override { return support_value; }
  void when_started(std::function<void()> callback) override {
    if (starting) return start_waiters.push_back(std::move(callback));
    callback();
  }
  void finish_start() {
    starting = false;
    for (auto& callback : std::exchange(start_waiters, {})) callback();
  }
  void open_leg(const ElementIceServers& servers, std::optional<std::string> output, const AudioProcessing& processing,
                LegEventSink sink, LegBuilt built) override {
    auto build = [this, servers, output = std::move(output), processing, sink = std::move(sink), built = std::move(built)]() mutable {
      if (fail_open) return built(nullptr);
      opened_output.push_back(output);
      opened_processing.push_back(processing);
      auto leg = std::make_shared<FakeLeg>();
      leg->sink = std::move(sink);
      legs.push_back(leg);
      opened_with.push_back(servers);
      built(std::make_unique<FakeMedia>(leg));
    };
    if (hold_builds) return held_builds.push_back(std::move(build));
    build();
  }
  void finish_builds() {
    for (auto& build : std::exchange(held_builds, {})) build();
  }
  std::vector<AudioDevice> devices() override { return device_list; }
  void on_devices_changed(std::function<void()> callback) override { devices_changed = std::move(callback); }
};

// The registry with a fake engine, a main-thread queue and the emitted events.
struct Harness {
  std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
  std::deque<std::function<void()>> main_queue;
  std::vector<std::pair<std::string, fw::Json>> emitted;
  std::shared_ptr<CallLegs> legs = std::make_shared<CallLegs>(
      engine, [this](std::function<void()> task) { main_queue.push_back(std::move(task)); },
      [this](const std::string& name, const fw::Json& payload) { emitted.emplace_back(name, payload); });

  void drain() {
    while (!main_queue.empty()) {
      auto task = std::move(main_queue.front());
      main_queue.pop_front();
      task();
    }
  }

  // Fires an event from leg `index`'s media, as the media thread would.
  void fire(std::size_t index, LegEvent event) { engine->legs.at(index)->sink(std::move(event)); }

  // A page's call through the command layer, as the bridge sends it: the
  // answer given at once, or the one given later once the main loop has run
  // (nullopt: a command the layer does not know).
  std::optional<fw::InvokeReply> command(fw::Invoke call) {
    auto later = std::make_shared<std::optional<fw::InvokeReply>>();
    call.reply_route = std::make_shared<fw::ReplyRoute>([later](fw::InvokeReply reply) { *later = std::move(reply); });
    auto now = commands::call_command(*legs, call);
    if (!now || !call.reply_route->taken()) return now;
    drain();
    if (!*later) return fw::InvokeReply(fw::err("no answer yet"));
    return std::move(**later);
  }

  // Opens a leg as the page does and answers its id ("" when refused).
  std::string open(std::optional<AudioProcessing> processing = std::nullopt) {
    std::optional<fw::Result<fw::Json>> reply;
    legs->open(OpenLegArgs{"call-1", {}, processing}, [&reply](fw::Result<fw::Json> answer) { reply = std::move(answer); });
    drain();
    return reply && reply->ok() ? reply->value()["legId"].get<std::string>() : "";
  }
};

}  // namespace quillmere::calls::test
