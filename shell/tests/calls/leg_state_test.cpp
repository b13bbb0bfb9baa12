/*
 * Checks the stage machine that decides what a call leg may do next. begin() takes a request and
 * answers nullopt when it is accepted or the refusal's text when not; the outcome methods then
 * report how the media side fared and answer whether that counted. Requests and outcomes
 * alternate: an offer is begun and becomes ready, then an answer is begun and applied.
 */
#include "calls/leg_state.h"

#include <gtest/gtest.h>

namespace quillmere::calls {
namespace {

using R = LegRequest;

// Drives a fresh leg to `stage` through the way a call takes.
LegState at(LegStage stage) {
  LegState state;
  // Each return stops the walk one step later, in the order the stages follow one another, so a
  // Closed leg has been through all the others.
  if (stage == LegStage::Open) return state;
  EXPECT_EQ(state.begin(R::CreateOffer), std::nullopt);
  if (stage == LegStage::Offering) return state;
  EXPECT_TRUE(state.offer_ready());
  if (stage == LegStage::Offered) return state;
  EXPECT_EQ(state.begin(R::SetRemoteDescription), std::nullopt);
  if (stage == LegStage::Answering) return state;
  EXPECT_TRUE(state.answer_applied());
  if (stage == LegStage::Negotiated) return state;
  EXPECT_EQ(state.begin(R::Close), std::nullopt);
  return state;
}

TEST(LegState, TakesEachRequestOnlyInItsStage) {
  // Position matters: the index into this array also picks the column of `allowed`.
  const LegStage stages[] = {LegStage::Open,     LegStage::Offering,   LegStage::Offered,
                             LegStage::Answering, LegStage::Negotiated, LegStage::Closed};
  struct Case {
    LegRequest request;
    bool allowed[6];  // in the order of `stages`
  } cases[] = {
      {R::CreateOffer, {true, false, false, false, false, false}},
      {R::SetRemoteDescription, {false, false, true, false, false, false}},
      {R::AddIceCandidate, {false, false, false, true, true, false}},
      {R::AttachMic, {true, true, true, true, true, false}},
      {R::SetProcessing, {true, true, true, true, true, false}},
      {R::SetMuted, {true, true, true, true, true, false}},
      {R::SetOutput, {true, true, true, true, true, false}},
      {R::Close, {true, true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 6; ++i) {
      // A fresh leg for each pair, since an accepted request can move the stage and spoil the next
      // check.
      LegState state = at(stages[i]);
      // No value means accepted, hence the negation: CreateOffer in Offered returns a text, which
      // gives false and matches allowed[2].
      EXPECT_EQ(!state.begin(c.request).has_value(), c.allowed[i])
          << "request " << static_cast<int>(c.request) << " in " << stage_name(stages[i]);
    }
  }
}

TEST(LegState, RefusalsSayWhy) {
  EXPECT_EQ(at(LegStage::Offered).begin(R::AddIceCandidate), "the call leg has no remote description yet");
  EXPECT_EQ(at(LegStage::Closed).begin(R::SetMuted), "the call leg is closed");
  // The word in brackets is the stage the leg was in when it refused.
  EXPECT_EQ(at(LegStage::Open).begin(R::SetRemoteDescription), "the call leg takes an answer only after its offer (open)");
  EXPECT_EQ(at(LegStage::Offered).begin(R::CreateOffer), "an offer was already made on this call leg (offered)");
}

TEST(LegState, FailuresLeaveTheLegWhereItCanTryAgain) {
  LegState offering = at(LegStage::Offering);
  EXPECT_TRUE(offering.offer_failed());
  EXPECT_EQ(offering.stage(), LegStage::Open);
  // Accepted only because the failure went back to Open; in Offered a second offer is refused.
  EXPECT_EQ(offering.begin(R::CreateOffer), std::nullopt);

  LegState answering = at(LegStage::Answering);
  EXPECT_TRUE(answering.answer_failed());
  EXPECT_EQ(answering.stage(), LegStage::Offered);
  // A refused answer is no remote description: candidates wait for the next.
  EXPECT_EQ(answering.begin(R::AddIceCandidate), "the call leg has no remote description yet");
  EXPECT_EQ(answering.begin(R::SetRemoteDescription), std::nullopt);
}

TEST(LegState, EventsOutOfTurnOrAfterCloseAreNotTold) {
  LegState open;
  // No offer was begun, so this outcome is ignored and the stage stays put.
  EXPECT_FALSE(open.offer_ready());
  EXPECT_FALSE(open.answer_applied());
  EXPECT_EQ(open.stage(), LegStage::Open);

  LegState closed = at(LegStage::Closed);
  // Media events can still be on their way when the leg closes; they must not revive it.
  EXPECT_FALSE(closed.offer_ready());
  EXPECT_FALSE(closed.connection_changed("connected"));
  EXPECT_FALSE(closed.remote_audio(true));
  EXPECT_FALSE(closed.mic_on(true));
}

TEST(LegState, RepeatsAreNotToldTwiceAndAudioStopsWithTheConnection) {
  LegState state = at(LegStage::Negotiated);
  EXPECT_TRUE(state.connection_changed("connected"));
  EXPECT_FALSE(state.connection_changed("connected"));
  EXPECT_TRUE(state.remote_audio(true));
  EXPECT_FALSE(state.remote_audio(true));
  EXPECT_TRUE(state.connection_changed("disconnected"));
  // Losing the connection clears the flag by itself; no remote_audio(false) was sent.
  EXPECT_FALSE(state.remote_audio_playing());
  EXPECT_TRUE(state.mic_on(true));
  EXPECT_FALSE(state.mic_on(true));
  EXPECT_EQ(state.begin(R::Close), std::nullopt);
  // Close drops the microphone as well, without a mic_on(false).
  EXPECT_FALSE(state.mic_attached());
}

}  // namespace
}  // namespace quillmere::calls
