/*
 * Pins down the JSON exchanged with the server and the pages: decoding server frames, encoding
 * client frames, writing rings and reading acknowledgement bodies. Most checks are tables of named
 * rows run through one parameterized test per function, so a new rule usually means a new row. A
 * decoder row holds the input text and either the expected value or nullopt with a word that the
 * error must mention. The last groups check that ring output is the same text by both routes, and
 * that reader errors give a position without quoting the input.
 */
#include "protocol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillmere {
namespace {

using ::testing::HasSubstr;

using Auth = ServerFrame::Authenticate;
using Canceled = ServerFrame::RingCanceled;
using Other = ServerFrame::Other;

// One input text and its outcome, shared by the five groups of DecodeServerFrame rows below.
struct DecodeCase {
  const char* name;
  std::string text;
  std::optional<ServerFrame> expected;  // nullopt: must fail
  std::string error_mentions = {};      // for failures: text the description must hold
};

// Makes a failing row print as its name rather than as a dump of the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// Must match the URL written out inside the raw JSON texts below, which cannot refer to this
// constant.
const std::string kNode = "https://node-3.example.test/";

class DecodeServerFrame : public ::testing::TestWithParam<DecodeCase> {};

// A success is compared as a whole frame, so a wrong variant fails as well as a wrong member. A
// row that expects failure but names no error_mentions asks just for a description that is not
// empty.
TEST_P(DecodeServerFrame, FollowsTheMemberRules) {
  const DecodeCase& c = GetParam();
  auto decoded = decode_server_frame(c.text);
  if (c.expected) {
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value(), *c.expected);
  } else {
    ASSERT_FALSE(decoded.ok());
    EXPECT_FALSE(decoded.error().empty());
    EXPECT_THAT(decoded.error(), HasSubstr(c.error_mentions));
  }
}

// Builds the expected frame for a ring, with the members in the order id, name, number, URL.
ServerFrame ring(std::string id, std::string name, std::string number, std::string url) {
  return ServerFrame{IncomingRing{std::move(id), std::move(name), std::move(number), std::move(url)}};
}

INSTANTIATE_TEST_SUITE_P(
    IncomingRingFrames, DecodeServerFrame,
    ::testing::Values(
        DecodeCase{"only_required_members",
                   R"({"type":"incoming_ring","ring_id":"r1","external_url":"https://node-3.example.test/"})",
                   ring("r1", "", "", kNode)},
        DecodeCase{"all_members_and_the_pages_extras",
                   R"({"type":"incoming_ring","ring_id":"r2","caller_name":"Ada","caller_number":"+44 20 7946 0000",)"
                   R"("external_url":"https://node-3.example.test/","issued_at":"2024-05-01T10:00:00Z",)"
                   R"("queue":{"id":"q1","name":"Sales"},"context":{"a":[1,{"b":null}]},)"
                   R"("leg_setup":{"ice":[{"urls":["stun:x"],"deep":{"deeper":{"deepest":[[[]]]}}}]}})",
                   ring("r2", "Ada", "+44 20 7946 0000", kNode)},
        DecodeCase{"members_in_any_order_type_last",
                   R"({"external_url":"u","caller_number":"2","ring_id":"r3","caller_name":"n","type":"incoming_ring"})",
                   ring("r3", "n", "2", "u")},
        DecodeCase{"missing_external_url", R"({"type":"incoming_ring","ring_id":"r1"})", std::nullopt,
                   "external_url"},
        DecodeCase{"missing_ring_id", R"({"type":"incoming_ring","external_url":"u"})", std::nullopt, "ring_id"},
        DecodeCase{"caller_name_null", R"({"type":"incoming_ring","ring_id":"r","caller_name":null,"external_url":"u"})",
                   std::nullopt, "caller_name"},
        DecodeCase{"external_url_null", R"({"type":"incoming_ring","ring_id":"r","external_url":null})", std::nullopt,
                   "external_url"},
        DecodeCase{"ring_id_a_number", R"({"type":"incoming_ring","ring_id":7,"external_url":"u"})", std::nullopt,
                   "ring_id"},
        DecodeCase{"caller_number_a_list", R"({"type":"incoming_ring","ring_id":"r","caller_number":[],"external_url":"u"})",
                   std::nullopt, "caller_number"},
        DecodeCase{"caller_number_twice",
                   R"({"type":"incoming_ring","ring_id":"r","caller_number":"1","caller_number":"1","external_url":"u"})",
                   std::nullopt, "caller_number"},
        DecodeCase{"unknown_member_twice_is_skipped",
                   R"({"type":"incoming_ring","ring_id":"r","queue":1,"queue":2,"external_url":"u"})",
                   ring("r", "", "", "u")},
        DecodeCase{"escapes_and_unicode",
                   R"({"type":"incoming_ring","ring_id":"a\"b\\c\/d\n","caller_name":"Zo\u00eb \ud83d\ude00 Zoë 😀",)"
                   R"("caller_number":"\u0000","external_url":"u"})",
                   ring("a\"b\\c/d\n", "Zo\u00eb \U0001F600 Zo\u00eb \U0001F600", std::string(1, '\0'), "u")}));

// A missing success reads as false, so a bare authenticate frame is a refusal with no errors. The
// data member is skipped unread: a repeated session_id inside it does no harm, whereas a repeated
// success or code fails. Within an error, code and detail are each optional and default to empty,
// but null is refused.
INSTANTIATE_TEST_SUITE_P(
    AuthenticateFrames, DecodeServerFrame,
    ::testing::Values(
        DecodeCase{"no_other_member", R"({"type":"authenticate"})", ServerFrame{Auth{false, {}}}},
        DecodeCase{"success_with_data_not_examined",
                   R"({"type":"authenticate","success":true,"data":{"session_id":"s","session_id":1,"user_id":null}})",
                   ServerFrame{Auth{true, {}}}},
        DecodeCase{"errors_each_with_one_member",
                   R"({"type":"authenticate","success":false,"errors":[{"code":"token_expired"},{"detail":"Sign in again"}]})",
                   ServerFrame{Auth{false, {{"token_expired", ""}, {"", "Sign in again"}}}}},
        DecodeCase{"error_title_ignored",
                   R"({"type":"authenticate","errors":[{"code":"c","title":"T","detail":"d","meta":{"x":[1]}}]})",
                   ServerFrame{Auth{false, {{"c", "d"}}}}},
        DecodeCase{"empty_errors", R"({"type":"authenticate","errors":[]})", ServerFrame{Auth{false, {}}}},
        DecodeCase{"success_null", R"({"type":"authenticate","success":null})", std::nullopt, "success"},
        DecodeCase{"success_as_text", R"({"type":"authenticate","success":"true"})", std::nullopt, "success"},
        DecodeCase{"success_twice", R"({"type":"authenticate","success":true,"success":true})", std::nullopt,
                   "success"},
        DecodeCase{"errors_null", R"({"type":"authenticate","errors":null})", std::nullopt, "errors"},
        DecodeCase{"errors_an_object", R"({"type":"authenticate","errors":{"code":"c"}})", std::nullopt, "errors"},
        DecodeCase{"errors_item_not_an_object", R"({"type":"authenticate","errors":["c"]})", std::nullopt, "errors"},
        DecodeCase{"error_code_twice", R"({"type":"authenticate","errors":[{"code":"a","code":"b"}]})", std::nullopt,
                   "code"},
        DecodeCase{"error_detail_null", R"({"type":"authenticate","errors":[{"detail":null}]})", std::nullopt,
                   "detail"}));

// Member rules depend on the variant. A numeric caller_name would fail an incoming_ring, yet here
// it is an unknown member and is skipped.
INSTANTIATE_TEST_SUITE_P(
    RingCanceledFrames, DecodeServerFrame,
    ::testing::Values(
        DecodeCase{"ring_id", R"({"type":"ring_canceled","ring_id":"r9","reason":"answered_elsewhere"})",
                   ServerFrame{Canceled{"r9"}}},
        DecodeCase{"ring_id_twice", R"({"type":"ring_canceled","ring_id":"r9","ring_id":"r9"})", std::nullopt,
                   "ring_id"},
        DecodeCase{"ring_id_missing", R"({"type":"ring_canceled"})", std::nullopt, "ring_id"},
        DecodeCase{"ring_id_null", R"({"type":"ring_canceled","ring_id":null})", std::nullopt, "ring_id"},
        DecodeCase{"ring_fields_of_another_variant_skipped", R"({"type":"ring_canceled","ring_id":"r","caller_name":1})",
                   ServerFrame{Canceled{"r"}}}));

// The type is compared exactly, letter case included, so "Incoming_Ring" is an unknown type and
// its null ring_id is not held against it. An unknown type is a success that yields Other, which
// lets the server add frames without breaking the client. Repeated names inside such a frame are
// not checked.
INSTANTIATE_TEST_SUITE_P(
    OtherFrames, DecodeServerFrame,
    ::testing::Values(
        DecodeCase{"pong", R"({"type":"pong"})", ServerFrame{Other{}}},
        DecodeCase{"error", R"({"type":"error","code":"rate_limited","detail":null})", ServerFrame{Other{}}},
        DecodeCase{"type_differs_in_letter_case", R"({"type":"Incoming_Ring","ring_id":null})", ServerFrame{Other{}}},
        DecodeCase{"type_upper_case", R"({"type":"AUTHENTICATE","success":"yes"})", ServerFrame{Other{}}},
        DecodeCase{"empty_type", R"({"type":""})", ServerFrame{Other{}}},
        DecodeCase{"nested_garbage_not_examined",
                   R"({"type":"history_sync","rows":[[[[{"a":null,"a":[{"b":{"c":{"d":[1.5e300,-0,true]}}}]}]]]],)"
                   R"("x":{"x":{"x":{"x":{"x":"\u20ac"}}}},"x":false})",
                   ServerFrame{Other{}}}));

// The text must be exactly one JSON object with a single string type, with nothing around it but
// white space. The syntax rules hold even for frames that decode to Other: a pong with bad UTF-8
// in an unused member fails. In that row, C3 opens a two-byte sequence and 28 is not a
// continuation byte. The NUL rows append '\0' to a std::string so that the byte is really in the
// text; a reader that stopped at the NUL would wrongly accept them.
INSTANTIATE_TEST_SUITE_P(
    WholeText, DecodeServerFrame,
    ::testing::Values(
        DecodeCase{"white_space_around", " \t\r\n{\"type\":\"pong\"} \n\t\r ", ServerFrame{Other{}}},
        DecodeCase{"white_space_inside", "{ \"type\" :\n\"ring_canceled\" , \"ring_id\" : \"r\" }",
                   ServerFrame{Canceled{"r"}}},
        DecodeCase{"no_type", R"({"ring_id":"r"})", std::nullopt, "type"},
        DecodeCase{"type_null", R"({"type":null})", std::nullopt, "type"},
        DecodeCase{"type_a_number", R"({"type":1})", std::nullopt, "type"},
        DecodeCase{"type_twice", R"({"type":"pong","type":"pong"})", std::nullopt, "type"},
        DecodeCase{"a_list", R"([{"type":"pong"}])", std::nullopt, "list"},
        DecodeCase{"a_text", R"("pong")", std::nullopt},
        DecodeCase{"null", "null", std::nullopt},
        DecodeCase{"empty_text", "", std::nullopt},
        DecodeCase{"white_space_only", "  \n", std::nullopt},
        DecodeCase{"second_value_after_the_object", R"({"type":"pong"}{"type":"pong"})", std::nullopt},
        DecodeCase{"trailing_character", R"({"type":"pong"}x)", std::nullopt},
        DecodeCase{"trailing_comma", R"({"type":"pong"},)", std::nullopt},
        DecodeCase{"trailing_nul", std::string(R"({"type":"pong"})") + '\0', std::nullopt},
        DecodeCase{"text_after_a_nul", std::string(R"({"type":"pong"})") + '\0' + "garbage", std::nullopt},
        DecodeCase{"comment", R"({"type":"pong"} // keep-alive)", std::nullopt},
        DecodeCase{"byte_order_mark", "\xEF\xBB\xBF{\"type\":\"pong\"}", std::nullopt},
        DecodeCase{"truncated", R"({"type":"incoming_ring","ring_id":"r")", std::nullopt},
        DecodeCase{"single_quotes", R"({'type':'pong'})", std::nullopt},
        DecodeCase{"invalid_utf8_in_text", "{\"type\":\"pong\",\"x\":\"\xC3\x28\"}", std::nullopt},
        DecodeCase{"lone_surrogate_escape", R"({"type":"pong","x":"\ud800"})", std::nullopt},
        DecodeCase{"raw_control_character_in_text", "{\"type\":\"po\nng\"}", std::nullopt}));

// Skipping an unknown member must not recurse once per level: 200000 nested lists could exhaust
// the call stack. The members before the nesting must still come out intact.
TEST(DecodeServerFrameDepth, DeeplyNestedUnknownMemberIsSkipped) {
  const int depth = 200000;
  std::string text = R"({"type":"incoming_ring","ring_id":"r","external_url":"u","context":)";
  text += std::string(depth, '[') + std::string(depth, ']') + "}";
  auto decoded = decode_server_frame(text);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded.value(), ring("r", "", "", "u"));
}

// A skipped member must still be valid JSON, even in a frame that would decode to Other. Here the
// second brace already breaks the grammar, since a string key or a closing brace has to follow the
// first.
TEST(DecodeServerFrameDepth, UnclosedNestingFails) {
  EXPECT_FALSE(decode_server_frame(R"({"type":"pong","x":)" + std::string(100000, '{')).ok());
}

// One client frame and the exact text it must be written as, byte for byte.
struct EncodeCase {
  const char* name;
  ClientFrame frame;
  std::string expected;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class EncodeClientFrame : public ::testing::TestWithParam<EncodeCase> {};

// Compares text rather than parsed JSON, so a change in member order, spacing or escaping shows up
// as a failure.
TEST_P(EncodeClientFrame, WritesCompactJsonTypeFirst) {
  EXPECT_EQ(encode_client_frame(GetParam().frame), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, EncodeClientFrame,
    ::testing::Values(
        EncodeCase{"authenticate", {ClientFrame::Authenticate{"eyJhbGciOi.x-y_z"}},
                   R"({"type":"authenticate","token":"eyJhbGciOi.x-y_z"})"},
        EncodeCase{"reject_ring", {ClientFrame::RejectRing{"r1"}}, R"({"type":"reject_ring","ring_id":"r1"})"},
        EncodeCase{"quotation_mark", {ClientFrame::RejectRing{"a\"b"}}, R"({"type":"reject_ring","ring_id":"a\"b"})"},
        EncodeCase{"backslash_and_slash", {ClientFrame::RejectRing{"a\\b/c"}},
                   R"({"type":"reject_ring","ring_id":"a\\b/c"})"},
        EncodeCase{"control_characters", {ClientFrame::Authenticate{std::string("\n\t\r\b\f\x01\x1f", 7) + '\0'}},
                   R"({"type":"authenticate","token":"\n\t\r\b\f\u0001\u001f\u0000"})"},
        EncodeCase{"unicode_written_as_utf8", {ClientFrame::RejectRing{"Zo\u00eb \U0001F600 \u20ac"}},
                   "{\"type\":\"reject_ring\",\"ring_id\":\"Zo\u00eb \U0001F600 \u20ac\"}"},
        EncodeCase{"empty_text", {ClientFrame::Authenticate{""}}, R"({"type":"authenticate","token":""})"},
        EncodeCase{"invalid_utf8_replaced", {ClientFrame::RejectRing{"a\xFF"}},
                   "{\"type\":\"reject_ring\",\"ring_id\":\"a\xEF\xBF\xBD\"}"}));

// Empty members are written as empty texts rather than left out, so a reader finds the four keys
// every time.
TEST(IncomingRingJson, WritesAllFourMembersInDeclarationOrder) {
  EXPECT_EQ(encode_incoming_ring({"r1", "", "", "https://n/"}),
            R"({"ring_id":"r1","caller_name":"","caller_number":"","external_url":"https://n/"})");
  EXPECT_EQ(encode_incoming_ring({"r\"", "A\\", "\n", "u"}),
            R"({"ring_id":"r\"","caller_name":"A\\","caller_number":"\n","external_url":"u"})");
}

TEST(IncomingRingJson, DecodedRingCarriesOnlyItsFourMembers) {
  auto decoded = decode_server_frame(
      R"({"type":"incoming_ring","ring_id":"r","caller_name":"Ada","external_url":"u","issued_at":"t","queue":{},)"
      R"("context":[],"leg_setup":{"sdp":"v=0"}})");
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  // std::get throws if the frame decoded to another variant. The reference points into decoded,
  // which must stay alive while ring is used.
  const auto& ring = std::get<IncomingRing>(decoded.value().value);
  fw::Json json = to_json(ring);
  EXPECT_EQ(json, fw::Json::parse(R"({"ring_id":"r","caller_name":"Ada","caller_number":"","external_url":"u"})"));
  // Compares parsed values, so this line checks content; the next test checks the order and the
  // exact text.
  EXPECT_EQ(json, fw::Json::parse(encode_incoming_ring(ring)));
}

// What the pages read: the Part-of-the-protocol order and UTF-8 texts, the
// very text encode_incoming_ring writes (not sorted keys, not \u escapes).
TEST(IncomingRingJson, PagesGetTheWrittenTextInOrderAndAsUtf8) {
  const IncomingRing rings[] = {
      {"r1", "Zo\u00eb \u5f20\u4f1f \U0001F600", "+49 30 1234", "https://node.example/"},
      {"r\"2", "", "\n", "u"},
  };
  for (const IncomingRing& r : rings) {
    EXPECT_EQ(to_json(r).dump(-1, ' ', false), encode_incoming_ring(r));
    // The overload for an optional ring must write the same text as the plain one when a ring is
    // present.
    EXPECT_EQ(to_json(std::optional<IncomingRing>(r)).dump(-1, ' ', false), encode_incoming_ring(r));
  }
  // A literal expectation as well, because the comparisons above would still pass if both writers
  // changed in the same way.
  EXPECT_EQ(to_json(rings[0]).dump(-1, ' ', false),
            "{\"ring_id\":\"r1\",\"caller_name\":\"Zo\u00eb \u5f20\u4f1f \U0001F600\",\"caller_number\":\"+49 30 1234\","
            "\"external_url\":\"https://node.example/\"}");
}

// Reader errors are logged: they name the problem and the offset of the byte
// where it showed (the end of the text when it ended early), and never quote
// the text, which can hold a token or an SDP's ice-pwd.
TEST(ReaderErrors, NameTheProblemAndOffsetOnly) {
  // Offsets count bytes from zero. In the first row the sdp value opens at byte 18, its text
  // starts at 19, and after 21 characters the raw carriage return sits at 40. The unterminated
  // token ends at byte 45, the length of the text. In the UTF-8 row the offset is that of the byte
  // after C3, where the sequence breaks. For the unexpected string literal it is the closing quote
  // at 20, the last byte read, not the opening one at 12.
  const std::pair<std::string, std::string> cases[] = {
      {"{\"type\":\"x\",\"sdp\":\"a=ice-pwd:hunter2-pwd\r\n\"}",
       "syntax error while parsing value - invalid string: control character U+000D (CR) must be escaped to \\u000D "
       "or \\r at byte 40"},
      {R"({"type":"authenticate","token":"hunter2-token)",
       "syntax error while parsing value - invalid string: missing closing quote at byte 45"},
      {R"({"type":"x","secret":"hunter2\q"})",
       "syntax error while parsing value - invalid string: forbidden character after backslash at byte 30"},
      {"{\"type\":\"x\",\"turn\":\"hunter2\xC3\x28\"}",
       "syntax error while parsing value - invalid string: ill-formed UTF-8 byte at byte 28"},
      {R"({"type":hunter2})", "syntax error while parsing value - invalid literal at byte 8"},
      {R"({"type":"x","n":-hunter2})",
       "syntax error while parsing value - invalid number; expected digit after '-' at byte 17"},
      {R"({"type":"x" "hunter2":1})",
       "syntax error while parsing object - unexpected string literal; expected '}' at byte 20"},
  };
  // Both readers get the same texts and must report the same error. None of the texts has a data
  // member, so read_ack_body must report the syntax error ahead of the missing member.
  for (const auto& [text, error] : cases) {
    auto frame = decode_server_frame(text);
    ASSERT_FALSE(frame.ok()) << text;
    EXPECT_EQ(frame.error(), error) << text;
    // The marker stands in every input where a secret could be, so finding it in an error would
    // mean that input text had leaked into it.
    EXPECT_THAT(frame.error(), ::testing::Not(HasSubstr("hunter2")));
    auto body = read_ack_body(text);
    ASSERT_FALSE(body.ok()) << text;
    EXPECT_EQ(body.error(), error) << text;
  }
}

// No ring becomes JSON null rather than an empty object, so a page can tell the two apart with a
// null check.
TEST(IncomingRingJson, NoRingIsNull) {
  EXPECT_TRUE(to_json(std::optional<IncomingRing>()).is_null());
  EXPECT_EQ(to_json(std::optional<IncomingRing>(IncomingRing{"r", "", "", "u"}))["ring_id"], "r");
}

// One acknowledgement body and the ring_status it must yield, or nullopt with a word the error
// must mention.
struct AckCase {
  const char* name;
  std::string text;
  std::optional<std::string> ring_status;  // nullopt: must fail
  std::string error_mentions = {};
};

void PrintTo(const AckCase& c, std::ostream* os) { *os << c.name; }

class ReadAckBody : public ::testing::TestWithParam<AckCase> {};

// The expected body is rebuilt from the status alone, so extra members in the text must leave no
// trace in the result.
TEST_P(ReadAckBody, FollowsTheMemberRules) {
  const AckCase& c = GetParam();
  auto body = read_ack_body(c.text);
  if (c.ring_status) {
    ASSERT_TRUE(body.ok()) << body.error();
    EXPECT_EQ(body.value(), AckBody{AckData{*c.ring_status}});
  } else {
    ASSERT_FALSE(body.ok());
    EXPECT_THAT(body.error(), HasSubstr(c.error_mentions));
  }
}

// The status text passes through unchanged: "Active" is neither folded to lower case nor refused,
// so judging the value is left to the caller. Unknown members are skipped both beside data and
// inside it, whatever their values. A repeated data or ring_status fails instead of letting the
// first or last one win, so a body that says both "ended" and "active" gives no answer. An empty
// body is an error too, not an empty status.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ReadAckBody,
    ::testing::Values(
        AckCase{"active", R"({"data":{"ring_status":"active"}})", "active"},
        AckCase{"ended_with_white_space", "\n {\"data\": {\"ring_status\": \"ended\"}}\r\n", "ended"},
        AckCase{"other_text_decodes", R"({"data":{"ring_status":"Active"}})", "Active"},
        AckCase{"extras_at_both_levels",
                R"({"meta":{"x":[{"y":null}]},"data":{"accepted_by":null,"ring_status":"active","ring_status_at":1}})",
                "active"},
        AckCase{"no_data", R"({"ring_status":"active"})", std::nullopt, "data"},
        AckCase{"data_null", R"({"data":null})", std::nullopt, "data"},
        AckCase{"data_a_list", R"({"data":[{"ring_status":"active"}]})", std::nullopt, "data"},
        AckCase{"data_twice", R"({"data":{"ring_status":"ended"},"data":{"ring_status":"active"}})", std::nullopt,
                "data"},
        AckCase{"no_ring_status", R"({"data":{"status":"active"}})", std::nullopt, "ring_status"},
        AckCase{"ring_status_null", R"({"data":{"ring_status":null}})", std::nullopt, "ring_status"},
        AckCase{"ring_status_a_bool", R"({"data":{"ring_status":true}})", std::nullopt, "ring_status"},
        AckCase{"ring_status_twice", R"({"data":{"ring_status":"active","ring_status":"ended"}})", std::nullopt,
                "ring_status"},
        AckCase{"trailing_text", R"({"data":{"ring_status":"active"}} ok)", std::nullopt},
        AckCase{"a_list", R"([])", std::nullopt, "list"},
        AckCase{"empty_body", "", std::nullopt}));

}  // namespace
}  // namespace quillmere
