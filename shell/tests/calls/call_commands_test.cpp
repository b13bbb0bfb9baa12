#include "commands/calls.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calls/fake_media.h"

namespace quillmere::calls {
namespace {

using test::Harness;

fw::Invoke invoke(const std::string& command, fw::Json args, std::string window = "main") {
  return fw::Invoke{command, std::move(args), std::move(window), nullptr};
}

const std::string kAnswer = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:0\r\n";
const std::string kCandidate = R"({"candidate":"candidate:1 1 udp 2122260223 10.77.0.2 5000 typ host","sdpMid":"0","sdpMLineIndex":0})";

fw::Invoke routed(const std::string& command, fw::Json args, std::shared_ptr<std::optional<fw::InvokeReply>> answer);

// Brings a leg to negotiated, as a call does, and answers its id.
std::string negotiated(Harness& h) {
  const std::string leg = h.open();
  EXPECT_TRUE(h.legs->create_offer({leg, true, std::nullopt, std::nullopt}).ok());
  h.fire(0, {LegEventKind::OfferReady, "v=0 offer"});
  h.drain();
  EXPECT_TRUE(h.legs->set_remote_description({leg, kAnswer, "answer"}).ok());
  h.fire(0, {LegEventKind::AnswerApplied});
  h.drain();
  return leg;
}

TEST(CallCommands, BadInputGetsAClearErrorAndReachesNoLeg) {
  Harness h;
  const std::string leg = negotiated(h);
  const std::size_t requests_before = h.engine->legs[0]->requests.size();
  struct Case {
    const char* command;
    fw::Json args;
    std::string error;
  } cases[] = {
      {"call_leg_open", fw::Json::object(),
       "invalid args `callId` for command `call_leg_open`: command call_leg_open missing required key callId"},
      {"call_leg_open", {{"callId", "c 1"}},
       "invalid args `callId` for command `call_leg_open`: expected a non-empty id of printable characters"},
      {"call_leg_open", {{"callId", "c1"}, {"iceServers", "stun:x"}},
       "invalid args `iceServers` for command `call_leg_open`: invalid type: string \"stun:x\", expected a sequence"},
      {"call_leg_open", {{"callId", "c1"}, {"iceServers", {{{"username", "u"}}}}},
       "invalid args `iceServers` for command `call_leg_open`: an ICE server without urls"},
      {"call_leg_open", {{"callId", "c1"}, {"iceServers", {{{"urls", 5}}}}},
       "invalid args `iceServers` for command `call_leg_open`: ICE server urls are a string or a sequence of strings"},
      {"call_leg_open", {{"callId", "c1"}, {"processing", true}},
       "invalid args `processing` for command `call_leg_open`: invalid type: boolean `true`, expected a map"},
      {"call_leg_open", {{"callId", "c1"}, {"processing", {{"noiseSuppression", false}, {"echoCancellation", true}}}},
       "invalid args `processing` for command `call_leg_open`: the processing has no autoGainControl"},
      {"call_leg_create_offer", {{"legId", "leg-99"}}, "no open call leg leg-99"},
      {"call_leg_create_offer", {{"legId", leg}, {"mic", "yes"}},
       "invalid args `mic` for command `call_leg_create_offer`: invalid type: string \"yes\", expected a boolean"},
      {"call_leg_create_offer", {{"legId", leg}}, "an offer was already made on this call leg (negotiated)"},
      {"call_leg_set_remote_description", {{"legId", leg}, {"sdp", "hello"}},
       "invalid args `sdp` for command `call_leg_set_remote_description`: the session description does not start with v=0"},
      {"call_leg_set_remote_description", {{"legId", leg}, {"sdp", "v=0\r\ns=-\r\n"}},
       "invalid args `sdp` for command `call_leg_set_remote_description`: the session description has no audio section"},
      {"call_leg_set_remote_description", {{"legId", leg}, {"sdp", "v=0\r\nthis is no line\r\nm=audio 9 X 0\r\n"}},
       "invalid args `sdp` for command `call_leg_set_remote_description`: the session description has a malformed line"},
      {"call_leg_set_remote_description", {{"legId", leg}, {"sdp", "v=0\r\nm=audio " + std::string(70000, '9') + "\r\n"}},
       "invalid args `sdp` for command `call_leg_set_remote_description`: the session description is too long"},
      {"call_leg_set_remote_description", {{"legId", leg}, {"sdp", kAnswer}, {"type", "offer"}},
       "invalid args `type` for command `call_leg_set_remote_description`: the call leg makes the offer and takes only an answer"},
      {"call_leg_set_remote_description", {{"legId", leg}, {"sdp", kAnswer}},
       "the call leg takes an answer only after its offer (negotiated)"},
      {"call_leg_add_ice_candidate", {{"legId", leg}, {"candidate", "{not json"}},
       "invalid args `candidate` for command `call_leg_add_ice_candidate`: the candidate is not a JSON object"},
      {"call_leg_add_ice_candidate", {{"legId", leg}, {"candidate", R"({"sdpMLineIndex":0})"}},
       "invalid args `candidate` for command `call_leg_add_ice_candidate`: the candidate has no candidate line"},
      {"call_leg_add_ice_candidate", {{"legId", leg}, {"candidate", R"({"candidate":"a=x"})"}},
       "invalid args `candidate` for command `call_leg_add_ice_candidate`: the candidate line does not start with candidate:"},
      {"call_leg_add_ice_candidate", {{"legId", leg}, {"candidate", R"({"candidate":"candidate:1\r\na=x"})"}},
       "invalid args `candidate` for command `call_leg_add_ice_candidate`: the candidate line has a control character"},
      {"call_leg_add_ice_candidate", {{"legId", leg}, {"candidate", R"({"candidate":"candidate:1","sdpMLineIndex":-1})"}},
       "invalid args `candidate` for command `call_leg_add_ice_candidate`: sdpMLineIndex is a small unsigned integer"},
      {"call_leg_attach_mic", {{"legId", leg}, {"deviceId", "mic-z"}}, "no microphone mic-z"},
      {"call_leg_attach_mic", {{"legId", leg}, {"deviceId", "spk-a"}}, "no microphone spk-a"},
      {"call_leg_set_output", {{"legId", leg}, {"deviceId", "mic-a"}}, "no speaker mic-a"},
      {"call_leg_attach_mic", {{"legId", leg}, {"processing", true}},
       "invalid args `processing` for command `call_leg_attach_mic`: invalid type: boolean `true`, expected a map"},
      {"call_leg_attach_mic", {{"legId", leg}, {"processing", {{"noiseSuppression", true}, {"echoCancellation", true}}}},
       "invalid args `processing` for command `call_leg_attach_mic`: the processing has no autoGainControl"},
      {"call_leg_attach_mic",
       {{"legId", leg}, {"processing", {{"noiseSuppression", "on"}, {"echoCancellation", true}, {"autoGainControl", true}}}},
       "invalid args `processing` for command `call_leg_attach_mic`: noiseSuppression: invalid type: string \"on\", expected a boolean"},
      {"call_leg_set_processing", {{"legId", leg}},
       "invalid args `processing` for command `call_leg_set_processing`: command call_leg_set_processing missing required key processing"},
      {"call_leg_set_processing", {{"legId", leg}, {"processing", nullptr}},
       "invalid args `processing` for command `call_leg_set_processing`: invalid type: null, expected a map"},
      {"call_leg_set_processing", {{"legId", leg}, {"processing", {{"noiseSuppression", true}, {"echoCancellation", 1}, {"autoGainControl", true}}}},
       "invalid args `processing` for command `call_leg_set_processing`: echoCancellation: invalid type: integer `1`, expected a boolean"},
      {"call_leg_set_processing", {{"legId", "leg-99"}, {"processing", {{"noiseSuppression", true}, {"echoCancellation", true}, {"autoGainControl", true}}}},
       "no open call leg leg-99"},
      {"call_leg_set_muted", {{"legId", leg}},
       "invalid args `muted` for command `call_leg_set_muted`: command call_leg_set_muted missing required key muted"},
      {"call_leg_hold_far_end", {{"legId", leg}},
       "invalid args `held` for command `call_leg_hold_far_end`: command call_leg_hold_far_end missing required key held"},
      {"call_leg_hold_far_end", {{"legId", "leg-99"}, {"held", true}}, "no open call leg leg-99"},
      {"call_leg_close", {{"legId", ""}},
       "invalid args `legId` for command `call_leg_close`: expected a non-empty id of printable characters"},
      {"call_leg_close", {{"legId", 7}},
       "invalid args `legId` for command `call_leg_close`: invalid type: integer `7`, expected a string"},
  };
  for (const Case& c : cases) {
    auto reply = h.command(invoke(c.command, c.args));
    ASSERT_TRUE(reply.has_value()) << c.command;
    ASSERT_FALSE(reply->ok()) << c.command << " " << c.args.dump();
    EXPECT_EQ(reply->error(), c.error) << c.command;
    // What the far end sent is never echoed back.
    EXPECT_EQ(reply->error().find("candidate:1 1 udp"), std::string::npos);
  }
  EXPECT_EQ(h.engine->legs[0]->requests.size(), requests_before);
  EXPECT_EQ(h.legs->open_legs(), 1U);
}

// ICE servers of `servers` entries with `urls` urls each.
fw::Json ice_servers(std::size_t servers, std::size_t urls) {
  fw::Json list = fw::Json::array();
  for (std::size_t s = 0; s < servers; ++s) {
    fw::Json each = fw::Json::array();
    for (std::size_t u = 0; u < urls; ++u) each.push_back("turn:10.77.0." + std::to_string(s + 1) + ":" + std::to_string(3478 + u));
    list.push_back({{"urls", each}, {"username", "u"}, {"credential", "p"}});
  }
  return list;
}

TEST(CallCommands, TheIceUrlsAreCountedOverEveryServer) {
  struct Case {
    std::size_t servers, urls;
    const char* error;  // nullptr: opened
  } cases[] = {
      {1, 16, nullptr},
      {16, 1, nullptr},
      {4, 4, nullptr},
      {1, 17, "invalid args `iceServers` for command `call_leg_open`: too many ICE server urls (16 at most over all servers)"},
      {4, 5, "invalid args `iceServers` for command `call_leg_open`: too many ICE server urls (16 at most over all servers)"},
      {2, 64000, "invalid args `iceServers` for command `call_leg_open`: too many ICE server urls (16 at most over all servers)"},
      {17, 1, "invalid args `iceServers` for command `call_leg_open`: too many ICE servers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.servers) + " servers of " + std::to_string(c.urls) + " urls");
    Harness h;
    auto reply = h.command(invoke("call_leg_open", {{"callId", "c1"}, {"iceServers", ice_servers(c.servers, c.urls)}}));
    ASSERT_TRUE(reply.has_value());
    if (c.error) {
      ASSERT_FALSE(reply->ok());
      EXPECT_EQ(reply->error(), c.error);
      EXPECT_TRUE(h.engine->legs.empty());
    } else {
      ASSERT_TRUE(reply->ok()) << reply->error();
      ASSERT_EQ(h.engine->opened_with.size(), 1U);
      EXPECT_EQ(h.engine->opened_with[0].turn.size(), c.servers * c.urls);
    }
  }
}

TEST(CallCommands, APageHasFourLegsAtMostCountingThoseStillOnTheirWay) {
  const std::string refusal = "too many call legs: 4 are open or being built, close one before opening another";
  // Where the first four legs are when a fifth is asked for.
  struct Case {
    const char* what;
    bool starting, hold;
  } cases[] = {
      {"open", false, false},
      {"being built", false, true},
      {"waiting for the engine to start", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.engine->starting = c.starting;
    h.engine->hold_builds = c.hold;
    std::vector<std::shared_ptr<std::optional<fw::InvokeReply>>> answers;
    const auto ask = [&] {
      answers.push_back(std::make_shared<std::optional<fw::InvokeReply>>());
      (void)commands::call_command(*h.legs, routed("call_leg_open", {{"callId", "c" + std::to_string(answers.size())}}, answers.back()));
      h.drain();
      return answers.back();
    };
    for (int i = 0; i < 4; ++i) ask();
    EXPECT_EQ(h.legs->open_legs() + h.legs->opening_legs(), 4U);
    // The fifth is refused at once, and nothing is built for it.
    auto fifth = ask();
    ASSERT_TRUE(fifth->has_value());
    ASSERT_FALSE((*fifth)->ok());
    EXPECT_EQ((*fifth)->error(), refusal);
    h.engine->finish_start();
    h.engine->hold_builds = false;
    h.engine->finish_builds();
    h.drain();
    ASSERT_EQ(h.legs->open_legs(), 4U);
    EXPECT_EQ(h.engine->legs.size(), 4U);
    EXPECT_EQ(h.legs->opening_legs(), 0U);
    EXPECT_EQ(h.command(invoke("call_leg_open", {{"callId", "c9"}}))->error(), refusal);
    // A leg closed makes room for one more.
    const std::string first = (*answers[0])->value()["legId"];
    ASSERT_TRUE(h.command(invoke("call_leg_close", {{"legId", first}}))->ok());
    auto again = h.command(invoke("call_leg_open", {{"callId", "c10"}}));
    ASSERT_TRUE(again->ok()) << again->error();
    EXPECT_EQ(h.command(invoke("call_leg_open", {{"callId", "c11"}}))->error(), refusal);
  }
  // A leg that could not be built takes no place.
  Harness h;
  h.engine->fail_open = true;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(h.command(invoke("call_leg_open", {{"callId", "c1"}}))->error(), "the call leg could not be built");
  h.engine->fail_open = false;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(h.open().empty());
  EXPECT_EQ(h.open(), "");
}

TEST(CallCommands, ALegTakes256RemoteCandidatesAtMost) {
  Harness h;
  const std::string leg = negotiated(h);
  const auto candidate = [](Harness& on, const std::string& leg_id, int n) {
    const std::string line = "candidate:" + std::to_string(n) + " 1 udp 2122260223 10.77.0.2 " + std::to_string(5000 + n) + " typ host";
    return on.command(
        invoke("call_leg_add_ice_candidate", {{"legId", leg_id}, {"candidate", fw::Json{{"candidate", line}, {"sdpMLineIndex", 0}}.dump()}}));
  };
  const std::size_t before = h.engine->legs[0]->requests.size();
  for (int n = 0; n < 256; ++n) ASSERT_TRUE(candidate(h, leg, n)->ok()) << n;
  auto refused = candidate(h, leg, 256);
  ASSERT_FALSE(refused->ok());
  EXPECT_EQ(refused->error(), "too many remote candidates: the call leg takes 256 at most");
  EXPECT_EQ(h.engine->legs[0]->requests.size(), before + 256);
  // The far end's end of candidates is still taken.
  EXPECT_TRUE(h.command(invoke("call_leg_add_ice_candidate", {{"legId", leg}, {"candidate", R"({"candidate":""})"}}))->ok());
  // The count is the leg's own: a leg opened beside it takes its candidates.
  Harness other;
  const std::string second = negotiated(other);
  for (int n = 0; n < 4; ++n) EXPECT_TRUE(candidate(other, second, n)->ok());
}

TEST(CallCommands, ALegIsBuiltWithTheProcessingItIsOpenedWith) {
  Harness h;
  auto opened = h.command(invoke(
      "call_leg_open", {{"callId", "c1"}, {"processing", {{"noiseSuppression", false}, {"echoCancellation", true}, {"autoGainControl", false}}}}));
  ASSERT_TRUE(opened->ok()) << opened->error();
  const std::string leg = opened->value()["legId"];
  ASSERT_EQ(h.engine->opened_processing.size(), 1U);
  EXPECT_EQ(h.engine->opened_processing[0], (AudioProcessing{false, true, false}));
  // An offer without switches keeps those the leg was built with.
  ASSERT_TRUE(h.command(invoke("call_leg_create_offer", {{"legId", leg}, {"mic", false}}))->ok());
  EXPECT_EQ(h.engine->legs[0]->requests.back(), "offer no-mic default - ec -");
  // Without switches a leg is built with every one on.
  EXPECT_FALSE(h.open().empty());
  EXPECT_EQ(h.engine->opened_processing.at(1), AudioProcessing{});
}

TEST(CallCommands, OnlyTheMainWindowMayCall) {
  Harness h;
  for (const char* window : {"incoming-call", "", "Main"}) {
    auto reply = h.command(invoke("call_leg_open", {{"callId", "c1"}}, window));
    ASSERT_TRUE(reply.has_value());
    ASSERT_FALSE(reply->ok());
    EXPECT_EQ(reply->error(), "command call_leg_open not allowed") << window;
  }
  EXPECT_TRUE(h.engine->legs.empty());
  EXPECT_EQ(h.command(invoke("call_leg_dance", fw::Json::object())), std::nullopt);
}

TEST(CallCommands, CandidatesReachTheLegOnceItHasTheFarEndsAnswer) {
  Harness h;
  const std::string leg = h.open();
  auto candidate = [&](const std::string& text) {
    return h.command(invoke("call_leg_add_ice_candidate", {{"legId", leg}, {"candidate", text}}));
  };
  const std::string kRequest = "candidate 0 candidate:1 1 udp 2122260223 10.77.0.2 5000 typ host";
  struct Step {
    const char* what;
    std::function<void()> before;
    std::optional<std::string> refusal;  // nullopt: taken and handed to the leg
  } steps[] = {
      {"before the offer", [] {}, "the call leg has no remote description yet"},
      {"offer made, no answer yet",
       [&] {
         ASSERT_TRUE(h.legs->create_offer({leg, true, std::nullopt, std::nullopt}).ok());
         h.fire(0, {LegEventKind::OfferReady, "v=0 offer"});
         h.drain();
       },
       "the call leg has no remote description yet"},
      // The element keeps them until the answer is applied.
      {"answer being applied", [&] { ASSERT_TRUE(h.legs->set_remote_description({leg, kAnswer, "answer"}).ok()); }, std::nullopt},
      {"answer refused",
       [&] {
         h.fire(0, {LegEventKind::AnswerFailed, "The far end's answer was refused"});
         h.drain();
       },
       "the call leg has no remote description yet"},
      {"answer applied",
       [&] {
         ASSERT_TRUE(h.legs->set_remote_description({leg, kAnswer, "answer"}).ok());
         h.fire(0, {LegEventKind::AnswerApplied});
         h.drain();
       },
       std::nullopt},
  };
  for (const Step& step : steps) {
    step.before();
    const std::size_t before = h.engine->legs[0]->requests.size();
    auto reply = candidate(kCandidate);
    ASSERT_TRUE(reply.has_value()) << step.what;
    if (step.refusal) {
      ASSERT_FALSE(reply->ok()) << step.what;
      EXPECT_EQ(reply->error(), *step.refusal) << step.what;
      EXPECT_EQ(h.engine->legs[0]->requests.size(), before) << step.what;
    } else {
      ASSERT_TRUE(reply->ok()) << step.what << ": " << reply->error();
      EXPECT_EQ(h.engine->legs[0]->requests.back(), kRequest) << step.what;
    }
  }
  // The far end's end of candidates is taken and goes nowhere.
  const std::size_t before = h.engine->legs[0]->requests.size();
  ASSERT_TRUE(candidate(R"({"candidate":""})")->ok());
  EXPECT_EQ(h.engine->legs[0]->requests.size(), before);
  // Unknown and closed legs keep their clear errors.
  auto unknown = h.command(invoke("call_leg_add_ice_candidate", {{"legId", "leg-99"}, {"candidate", kCandidate}}));
  EXPECT_EQ(unknown->error(), "no open call leg leg-99");
  ASSERT_TRUE(h.legs->close({leg}).ok());
  EXPECT_EQ(candidate(kCandidate)->error(), "no open call leg " + leg);
}

TEST(CallCommands, ACallRunsThroughTheLegAndThePageHearsEachStep) {
  Harness h;
  auto opened = h.command(
      invoke("call_leg_open", {{"callId", "c1"},
                                        {"iceServers", {{{"urls", {"stun:127.0.0.1:3478", "turn:10.77.0.1:3478?transport=udp"}},
                                                         {"username", "u"},
                                                         {"credential", "p@ss"}}}}}));
  ASSERT_TRUE(opened->ok()) << opened->error();
  const std::string leg = opened->value()["legId"];
  EXPECT_EQ(h.engine->opened_with[0].stun, "stun://127.0.0.1:3478");
  EXPECT_EQ(h.engine->opened_with[0].turn, std::vector<std::string>{"turn://u:p%40ss@10.77.0.1:3478?transport=udp"});

  ASSERT_TRUE(h.command(invoke("call_leg_create_offer", {{"legId", leg}, {"mic", false}}))->ok());
  h.fire(0, {LegEventKind::OfferReady, "v=0 offer"});
  LegEvent candidate{LegEventKind::LocalCandidate, "candidate:2 1 udp 1 10.77.0.1 4000 typ host"};
  candidate.mid = "audio0";
  h.fire(0, candidate);
  h.fire(0, {LegEventKind::ConnectionState, "connecting"});
  // Nothing reaches the page before the main loop runs the posted events.
  EXPECT_TRUE(h.emitted.empty());
  h.drain();
  ASSERT_TRUE(h.command(invoke("call_leg_set_remote_description", {{"legId", leg}, {"sdp", kAnswer}}))->ok());
  h.fire(0, {LegEventKind::AnswerApplied});
  h.fire(0, {LegEventKind::ConnectionState, "connected"});
  h.fire(0, {LegEventKind::ConnectionState, "connected"});
  LegEvent audio{LegEventKind::RemoteAudio};
  audio.flag = true;
  h.fire(0, audio);
  h.drain();
  ASSERT_TRUE(h.command(invoke("call_leg_attach_mic", {{"legId", leg}, {"deviceId", "mic-b"}}))->ok());
  ASSERT_TRUE(h.command(invoke("call_leg_set_muted", {{"legId", leg}, {"muted", true}}))->ok());
  ASSERT_TRUE(h.command(invoke("call_leg_set_output", {{"legId", leg}, {"deviceId", "default"}}))->ok());
  ASSERT_TRUE(h.command(invoke("call_leg_close", {{"legId", leg}}))->ok());

  EXPECT_EQ(h.engine->legs[0]->requests,
            (std::vector<std::string>{"offer no-mic default ns ec ag", "answer " + std::to_string(kAnswer.size()), "mic mic-b ns ec ag", "mute",
                                      "output default", "close"}));
  std::vector<std::string> events;
  for (const auto& [name, payload] : h.emitted) {
    EXPECT_EQ(name, "call-leg");
    EXPECT_EQ(payload["legId"], leg);
    events.push_back(payload["event"]);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"offer", "ice-candidate", "connection-state", "answer-applied",
                                              "connection-state", "remote-audio"}));
  EXPECT_EQ(h.emitted[0].second["sdp"], "v=0 offer");
  EXPECT_EQ(fw::Json::parse(h.emitted[1].second["candidate"].get<std::string>()),
            (fw::Json{{"candidate", "candidate:2 1 udp 1 10.77.0.1 4000 typ host"}, {"sdpMLineIndex", 0}, {"sdpMid", "audio0"}}));

  // A closed leg is gone: its late events go nowhere and its id is refused.
  h.fire(0, {LegEventKind::ConnectionState, "closed"});
  h.drain();
  EXPECT_EQ(h.emitted.size(), 6U);
  auto again = h.command(invoke("call_leg_set_muted", {{"legId", leg}, {"muted", false}}));
  ASSERT_FALSE(again->ok());
  EXPECT_EQ(again->error(), "no open call leg " + leg);
}

TEST(CallCommands, APreparedLegHoldsTheFarEndBackUntilItIsLetPlay) {
  Harness h;
  auto opened = h.command(invoke("call_leg_open", {{"callId", "c1"}, {"iceServers", fw::Json::array()}}));
  ASSERT_TRUE(opened->ok()) << opened->error();
  const std::string leg = opened->value()["legId"];
  ASSERT_TRUE(h.command(invoke("call_leg_hold_far_end", {{"legId", leg}, {"held", true}}))->ok());
  ASSERT_TRUE(h.command(invoke("call_leg_create_offer", {{"legId", leg}, {"mic", false}}))->ok());
  ASSERT_TRUE(h.command(invoke("call_leg_hold_far_end", {{"legId", leg}, {"held", false}}))->ok());
  EXPECT_EQ(h.engine->legs[0]->requests,
            (std::vector<std::string>{"hold far end", "offer no-mic default ns ec ag", "play far end"}));
}

TEST(CallCommands, WithoutTheMediaElementsNoLegOpens) {
  Harness h;
  h.engine->support_value = {false, {"webrtcbin", "nicesrc"}};
  auto support = h.command(invoke("call_support", fw::Json::object()));
  ASSERT_TRUE(support->ok());
  EXPECT_EQ(support->value(), (fw::Json{{"available", false}, {"missing", {"webrtcbin", "nicesrc"}}}));
  auto opened = h.command(invoke("call_leg_open", {{"callId", "c1"}}));
  ASSERT_FALSE(opened->ok());
  EXPECT_EQ(opened->error(), "calls are not available: media elements missing");
  EXPECT_TRUE(h.engine->legs.empty());
}

TEST(CallCommands, AFailedOfferLetsTheLegOfferAgainAndErrorsReachThePage) {
  Harness h;
  const std::string leg = h.open();
  ASSERT_TRUE(h.legs->create_offer({leg, true, std::nullopt, std::nullopt}).ok());
  h.fire(0, {LegEventKind::OfferFailed, "The call's offer could not be made"});
  LegEvent mic{LegEventKind::Error, "The microphone could not be used"};
  mic.code = "mic_busy";
  h.fire(0, mic);
  h.drain();
  ASSERT_EQ(h.emitted.size(), 2U);
  EXPECT_EQ(h.emitted[0].second["event"], "offer-failed");
  EXPECT_EQ(h.emitted[1].second["code"], "mic_busy");
  EXPECT_TRUE(h.legs->create_offer({leg, true, std::string("mic-a"), std::nullopt}).ok());
  EXPECT_EQ(h.engine->legs[0]->requests.back(), "offer mic mic-a ns ec ag");
}

TEST(CallCommands, TheProcessingSwitchesReachTheMicrophone) {
  Harness h;
  const std::string leg = h.open();
  auto processing = [](bool ns, bool ec, bool ag) {
    return fw::Json{{"noiseSuppression", ns}, {"echoCancellation", ec}, {"autoGainControl", ag}};
  };
  struct Step {
    const char* command;
    fw::Json args;
    const char* request;  // what reaches the media, or nullptr for nothing
  } steps[] = {
      // An offer without switches takes the defaults (all on).
      {"call_leg_create_offer", {{"legId", leg}, {"mic", false}}, "offer no-mic default ns ec ag"},
      {"call_leg_attach_mic", {{"legId", leg}, {"processing", processing(false, true, true)}}, "mic default - ec ag"},
      // A swap without switches keeps those the leg has.
      {"call_leg_attach_mic", {{"legId", leg}, {"deviceId", "mic-b"}}, "mic mic-b - ec ag"},
      {"call_leg_attach_mic", {{"legId", leg}, {"deviceId", "mic-a"}, {"processing", nullptr}}, "mic mic-a - ec ag"},
      {"call_leg_set_processing", {{"legId", leg}, {"processing", processing(true, false, false)}}, "processing ns - -"},
      // The same switches again change nothing.
      {"call_leg_set_processing", {{"legId", leg}, {"processing", processing(true, false, false)}}, nullptr},
      {"call_leg_attach_mic", {{"legId", leg}}, "mic default ns - -"},
      {"call_leg_set_processing", {{"legId", leg}, {"processing", processing(false, false, true)}}, "processing - - ag"},
  };
  for (const Step& step : steps) {
    const std::size_t before = h.engine->legs[0]->requests.size();
    auto reply = h.command(invoke(step.command, step.args));
    ASSERT_TRUE(reply.has_value() && reply->ok()) << step.command << " " << step.args.dump();
    const auto& requests = h.engine->legs[0]->requests;
    if (step.request) {
      ASSERT_EQ(requests.size(), before + 1) << step.args.dump();
      EXPECT_EQ(requests.back(), step.request);
    } else {
      EXPECT_EQ(requests.size(), before) << step.args.dump();
    }
  }
  // The first offer on a fresh leg carries the page's switches.
  const std::string second = h.open();
  ASSERT_TRUE(h.command(invoke("call_leg_create_offer", {{"legId", second}, {"deviceId", "mic-b"},
                                                                               {"processing", processing(true, true, false)}}))
                  ->ok());
  EXPECT_EQ(h.engine->legs[1]->requests.back(), "offer mic mic-b ns ec -");
  // Only the main window may switch them.
  auto other = h.command(
      invoke("call_leg_set_processing", {{"legId", leg}, {"processing", processing(true, true, true)}}, "incoming-call"));
  ASSERT_FALSE(other->ok());
  EXPECT_EQ(other->error(), "command call_leg_set_processing not allowed");
}

TEST(CallCommands, DeviceChangesReachThePage) {
  Harness h;
  h.legs->watch_devices();
  auto list = h.command(invoke("call_devices", fw::Json::object()));
  ASSERT_TRUE(list->ok());
  EXPECT_EQ(list->value().size(), 3U);
  EXPECT_EQ(list->value()[1], (fw::Json{{"deviceId", "mic-b"}, {"label", "Headset microphone"}, {"kind", "audioinput"}, {"isDefault", false}}));
  h.engine->device_list.pop_back();
  h.engine->devices_changed();
  h.drain();
  ASSERT_EQ(h.emitted.size(), 1U);
  EXPECT_EQ(h.emitted[0].first, "call-devices");
  EXPECT_EQ(h.emitted[0].second["devices"].size(), 2U);
}

TEST(CallCommands, TheMicrophonesLevelReachesThePageOnlyWhileAMicrophoneIsAttached) {
  Harness h;
  const std::string leg = negotiated(h);
  const auto level = [&](double value) {
    LegEvent event{LegEventKind::MicLevel};
    event.level = value;
    h.fire(0, event);
  };
  const auto mic = [&](bool attached) {
    LegEvent event{LegEventKind::MicAttached};
    event.flag = attached;
    h.fire(0, event);
  };
  h.emitted.clear();
  level(0.4);  // silence on the sender: no microphone yet
  mic(true);
  level(0.3);
  level(0.5);
  mic(false);  // the microphone failed and silence took its place
  level(0.2);
  mic(true);
  level(0.1);
  h.drain();
  std::vector<std::string> seen;
  for (const auto& [name, payload] : h.emitted) {
    EXPECT_EQ(name, "call-leg");
    EXPECT_EQ(payload["legId"], leg);
    const std::string event = payload["event"];
    seen.push_back(event == "mic-level" ? "level " + std::to_string(payload["level"].get<double>()).substr(0, 3)
                                        : event + (payload["attached"].get<bool>() ? " on" : " off"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"mic on", "level 0.3", "level 0.5", "mic off", "mic on", "level 0.1"}));

  // Nothing of a closed leg reaches the page.
  ASSERT_TRUE(h.legs->close({leg}).ok());
  h.emitted.clear();
  level(0.6);
  h.drain();
  EXPECT_TRUE(h.emitted.empty());
}

TEST(IceServers, EachUrlBecomesWhatTheElementTakes) {
  struct Case {
    std::vector<IceServer> servers;
    std::optional<std::string> stun;
    std::vector<std::string> turn;
    int skipped;
  } cases[] = {
      {{{{"stun:stun.example.net:19302"}, "", ""}}, "stun://stun.example.net:19302", {}, 0},
      {{{{"stun:a:1", "stun:b:2"}, "", ""}}, "stun://a:1", {}, 1},
      {{{{"turn:10.0.0.1:3478"}, "", ""}}, std::nullopt, {}, 1},  // TURN without credentials
      {{{{"turns:t.example.net:443?transport=tcp"}, "user name", "a:b/c"}},
       std::nullopt,
       {"turns://user%20name:a%3Ab%2Fc@t.example.net:443?transport=tcp"},
       0},
      {{{{"http://x", "turn:bad host:1", "stun:x?y=z"}, "u", "p"}}, std::nullopt, {}, 3},
      {{{{"stun:[::1]:3478"}, "", ""}}, "stun://[::1]:3478", {}, 0},
      {{{{"stuns:s.example.net:5349", "STUN:s.example.net:3478"}, "", ""}}, "stun://s.example.net:3478", {}, 1},
  };
  for (const Case& c : cases) {
    int skipped = -1;
    const ElementIceServers out = element_ice_servers(c.servers, &skipped);
    EXPECT_EQ(out.stun, c.stun);
    EXPECT_EQ(out.turn, c.turn);
    EXPECT_EQ(skipped, c.skipped);
  }
}

// A call whose later answer lands in `*answer`; call_command returns at once.
fw::Invoke routed(const std::string& command, fw::Json args, std::shared_ptr<std::optional<fw::InvokeReply>> answer) {
  fw::Invoke call = invoke(command, std::move(args));
  call.reply_route = std::make_shared<fw::ReplyRoute>([answer](fw::InvokeReply reply) { *answer = std::move(reply); });
  return call;
}

TEST(CallCommands, SupportAskedWhileTheEngineStartsIsAnsweredOnceItHasStarted) {
  Harness h;
  h.engine->starting = true;
  auto answer = std::make_shared<std::optional<fw::InvokeReply>>();
  auto now = commands::call_command(*h.legs, routed("call_support", fw::Json::object(), answer));
  // The command returns at once (the main loop goes on) and says nothing yet.
  ASSERT_TRUE(now.has_value());
  h.drain();
  EXPECT_FALSE(answer->has_value());
  h.engine->support_value = {false, {"webrtcbin"}};
  h.engine->finish_start();
  EXPECT_FALSE(answer->has_value()) << "answered off the main thread";
  h.drain();
  ASSERT_TRUE(answer->has_value());
  ASSERT_TRUE((*answer)->ok());
  EXPECT_EQ((*answer)->value(), (fw::Json{{"available", false}, {"missing", {"webrtcbin"}}}));
  // Once started, the answer comes with the main loop's next turn.
  auto again = h.command(invoke("call_support", fw::Json::object()));
  ASSERT_TRUE(again->ok());
  EXPECT_EQ(again->value()["available"], false);
}

TEST(CallCommands, ALegIsAnsweredWhenItsPipelineIsBuiltAndWhatItToldMeanwhileFollows) {
  Harness h;
  h.engine->starting = true;
  h.engine->hold_builds = true;
  auto answer = std::make_shared<std::optional<fw::InvokeReply>>();
  (void)commands::call_command(*h.legs, routed("call_leg_open", {{"callId", "c1"}}, answer));
  h.drain();
  // Nothing is built before the engine has started.
  EXPECT_TRUE(h.engine->held_builds.empty());
  h.engine->finish_start();
  h.drain();
  ASSERT_EQ(h.engine->held_builds.size(), 1U);
  EXPECT_EQ(h.legs->opening_legs(), 1U);
  EXPECT_FALSE(answer->has_value());
  h.engine->finish_builds();
  // The pipeline tells something before the main loop hears it is built.
  h.fire(0, {LegEventKind::ConnectionState, "connecting"});
  EXPECT_FALSE(answer->has_value());
  h.drain();
  ASSERT_TRUE(answer->has_value());
  ASSERT_TRUE((*answer)->ok()) << (*answer)->error();
  const std::string leg = (*answer)->value()["legId"];
  EXPECT_EQ(h.legs->open_legs(), 1U);
  EXPECT_EQ(h.legs->opening_legs(), 0U);
  ASSERT_EQ(h.emitted.size(), 1U);
  EXPECT_EQ(h.emitted[0].second, (fw::Json{{"legId", leg}, {"event", "connection-state"}, {"state", "connecting"}}));
  EXPECT_TRUE(h.command(invoke("call_leg_create_offer", {{"legId", leg}}))->ok());
}

TEST(CallCommands, ALegThatCannotBeBuiltOrIsBuiltAfterTheCallsEndedIsAnErrorAndLetGo) {
  Harness h;
  h.engine->fail_open = true;
  auto failed = h.command(invoke("call_leg_open", {{"callId", "c1"}}));
  ASSERT_FALSE(failed->ok());
  EXPECT_EQ(failed->error(), "the call leg could not be built");
  EXPECT_EQ(h.legs->open_legs(), 0U);
  EXPECT_EQ(h.legs->opening_legs(), 0U);

  h.engine->fail_open = false;
  h.engine->hold_builds = true;
  auto answer = std::make_shared<std::optional<fw::InvokeReply>>();
  (void)commands::call_command(*h.legs, routed("call_leg_open", {{"callId", "c2"}}, answer));
  h.drain();
  h.legs->close_all();
  h.engine->finish_builds();
  h.drain();
  ASSERT_TRUE(answer->has_value());
  ASSERT_FALSE((*answer)->ok());
  EXPECT_EQ((*answer)->error(), "the call leg was closed while it was built");
  ASSERT_EQ(h.engine->legs.size(), 1U);
  EXPECT_TRUE(h.engine->legs[0]->closed);
  EXPECT_EQ(h.legs->open_legs(), 0U);
}

// What tells the shell that a call is under way (a main window held back by
// an Accept comes forward then): its connection up or failed, a leg's
// failure, or a leg prepared while its ring rang letting the far end play.
TEST(CallCommands, TellsWhenACallsConnectionSettles) {
  LegEvent audio{LegEventKind::RemoteAudio};
  audio.flag = true;
  LegEvent error{LegEventKind::Error};
  error.code = "media_failed";
  const struct Case {
    const char* what;
    std::function<void(Harness&, const std::string&)> act;
    int settled;
  } cases[] = {
      {"connected", [](Harness& h, const std::string&) { h.fire(0, {LegEventKind::ConnectionState, "connected"}); }, 1},
      {"failed", [](Harness& h, const std::string&) { h.fire(0, {LegEventKind::ConnectionState, "failed"}); }, 1},
      {"a leg's error", [error](Harness& h, const std::string&) { h.fire(0, error); }, 1},
      {"the far end let play",
       [](Harness& h, const std::string& leg) { EXPECT_TRUE(h.legs->hold_far_end({leg, false}).ok()); }, 1},
      {"connecting", [](Harness& h, const std::string&) { h.fire(0, {LegEventKind::ConnectionState, "connecting"}); }, 0},
      {"closed", [](Harness& h, const std::string&) { h.fire(0, {LegEventKind::ConnectionState, "closed"}); }, 0},
      {"the far end held", [](Harness& h, const std::string& leg) { EXPECT_TRUE(h.legs->hold_far_end({leg, true}).ok()); }, 0},
      {"remote audio", [audio](Harness& h, const std::string&) { h.fire(0, audio); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    int settled = 0;
    h.legs->on_call_settled([&settled] { ++settled; });
    const std::string leg = negotiated(h);
    ASSERT_EQ(settled, 0);
    c.act(h, leg);
    h.drain();
    EXPECT_EQ(settled, c.settled);
  }
}

}  // namespace
}  // namespace quillmere::calls
