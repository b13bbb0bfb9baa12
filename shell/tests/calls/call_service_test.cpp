#include "calls/call_service.h"

#include <gtest/gtest.h>

#include "calls/fake_media.h"
#include "framework/headless_app.h"

namespace quillmere::calls {
namespace {

// The program makes its engine as it starts; the commands use that one and
// never make a second.
TEST(CallService, TheEngineMadeAtStartIsTheOneTheCommandsUse) {
  int made = 0;
  auto engine = std::make_shared<test::FakeEngine>();
  engine->support_value = MediaSupport{false, {"webrtcbin"}};
  auto service = std::make_shared<CallService>([&] {
    ++made;
    return engine;
  });
  auto app = fw::test::build_headless_app([&](fw::AppBuilder& b) { b.manage(service); });
  service->start_engine();
  service->start_engine();
  EXPECT_EQ(made, 1);
  auto support = service->legs(app.handle()).support();
  ASSERT_TRUE(support.ok());
  EXPECT_EQ(support.value(), (fw::Json{{"available", false}, {"missing", {"webrtcbin"}}}));
  EXPECT_EQ(made, 1);
}

TEST(CallService, WithoutAStartTheFirstCommandMakesTheEngine) {
  int made = 0;
  auto service = std::make_shared<CallService>([&] {
    ++made;
    return std::make_shared<test::FakeEngine>();
  });
  auto app = fw::test::build_headless_app([&](fw::AppBuilder& b) { b.manage(service); });
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(service->legs(app.handle()).support().ok());
  (void)service->legs(app.handle());
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace quillmere::calls
