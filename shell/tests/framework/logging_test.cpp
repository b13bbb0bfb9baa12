/*
 * Checks that the loggers share one process-wide sink whose outputs come and go with the logging
 * plugin. Loggers can be made before or after the plugin, because they hold the shared sink and
 * not the file itself. Adding the plugin to an application attaches the outputs, and destroying
 * both takes them away again. Since the sink and spdlog's registry outlive each test, a test must
 * leave no output or extra logger behind for the next.
 */
#include "fw/logging.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "headless_app.h"
#include "temp_folder.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file can't be opened, so the searches below fail instead of
// crashing.
std::string read_all(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

using LogFolder = test::TempFolder;

// With stdout off, the file is the plugin's only output and the test run's own output stays
// readable.
LoggingOptions file_only(const fs::path& folder) {
  LoggingOptions options;
  options.to_stdout = false;
  options.folder = folder;
  return options;
}

TEST(Logging, WithoutThePluginLoggersWriteNowhere) {
  // Module loggers and the default logger share one sink with no outputs.
  auto sink = log_sink();
  EXPECT_TRUE(sink->sinks().empty());
  auto module = logger("fw_test::quiet");
  ASSERT_EQ(module->sinks().size(), 1u);
  EXPECT_EQ(module->sinks().front(), sink);
  ASSERT_EQ(spdlog::default_logger()->sinks().size(), 1u);
  EXPECT_EQ(spdlog::default_logger()->sinks().front(), sink);
  // Asking again for a name returns the same logger, so modules needn't keep the pointer.
  EXPECT_EQ(logger("fw_test::quiet"), module);
}

TEST(Logging, ThePluginWritesEveryModulesLinesWithTheirTargetAtInfoAndAbove) {
  LogFolder folder;
  auto app = test::build_headless_app();
  // Made before the plugin exists; its lines must reach the file all the same.
  auto before = logger("fw_test::before");
  // A logger made with spdlog's own calls and no sinks gets the outputs too.
  auto bare = std::make_shared<spdlog::logger>("fw_test::bare");
  // Registering makes the logger reachable by name, which the flush loop below needs.
  spdlog::register_logger(bare);

  auto plugin = std::make_shared<LoggingPlugin>(file_only(folder.path()));
  ASSERT_TRUE(app.handle().add_plugin(plugin));
  ASSERT_TRUE(plugin->file().has_value());
  EXPECT_EQ(*plugin->file(), folder.path() / "Quillmere.log");

  before->info("one {}", 1);
  logger("fw_test::after")->warn("two");
  bare->error("three");
  // Below the info level, so it must not reach the file.
  before->debug("not at info");
  spdlog::default_logger()->flush();
  // Lines may still sit in a buffer, so each logger is flushed before the file is read.
  for (const char* name : {"fw_test::before", "fw_test::after", "fw_test::bare"}) spdlog::get(name)->flush();

  const std::string text = read_all(*plugin->file());
  EXPECT_NE(text.find("[info][fw_test::before] one 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[warning][fw_test::after] two\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[error][fw_test::bare] three\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("not at info"), std::string::npos) << text;
  // The registry is process-wide and refuses a duplicate name, so the entry is removed to leave it
  // free.
  spdlog::drop("fw_test::bare");
}

TEST(Logging, TheFileNeverGrowsPastItsCap) {
  LogFolder folder;
  auto app = test::build_headless_app();
  auto plugin = std::make_shared<LoggingPlugin>(file_only(folder.path()));
  ASSERT_TRUE(app.handle().add_plugin(plugin));
  auto module = logger("fw_test::busy");
  const std::string line(100, 'x');
  // Each line holds over 100 characters, so 1000 of them exceed 100,000 bytes, more than twice the
  // 40,000 cap. At least one rotation is therefore forced.
  for (int i = 0; i < 1000; ++i) module->info("{} {}", i, line);
  module->flush();

  const auto size = fs::file_size(*plugin->file());
  EXPECT_LE(size, 40000u);
  EXPECT_GT(size, 0u);
  // The rotated file obeys the same cap; file_size throws if no rotation took place.
  EXPECT_LE(fs::file_size(folder.path() / "Quillmere.1.log"), 40000u);
  // The newest line is in the current file.
  EXPECT_NE(read_all(*plugin->file()).find("999 " + line), std::string::npos);
}

TEST(Logging, TheDefaultFolderIsLogsUnderTheLocalDataFolderAndOutputsEndWithThePlugin) {
  LogFolder data_home;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copies the text, because the pointer from getenv may no longer be valid after setenv. Without
  // a value, the variable was unset and is unset again at the end.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("XDG_DATA_HOME", data_home.path().c_str(), 1);
  {
    // The inner scope ends the application and the local plugin pointer together, so the sink can
    // be checked afterwards.
    auto app = test::build_headless_app();
    LoggingOptions options;
    options.to_stdout = false;
    auto plugin = std::make_shared<LoggingPlugin>(options);
    ASSERT_TRUE(app.handle().add_plugin(plugin));
    EXPECT_EQ(*plugin->file(), data_home.path() / "com.quillmere.app" / "logs" / "Quillmere.log");
    // One output only, the file, as stdout is turned off.
    EXPECT_EQ(log_sink()->sinks().size(), 1u);
  }
  // The application (and with it the plugin) is gone: nothing is written.
  EXPECT_TRUE(log_sink()->sinks().empty());
  if (saved) {
    ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

TEST(Logging, AFolderThatCannotBeMadeIsAnError) {
  LogFolder folder;
  { std::ofstream(folder.path() / "file") << "x"; }
  auto app = test::build_headless_app();
  // "file" is a regular file, so no folder can be made beneath it. The error must name the plugin
  // and the step that failed.
  auto failed = app.handle().add_plugin(std::make_shared<LoggingPlugin>(file_only(folder.path() / "file" / "logs")));
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("plugin log failed to initialize: cannot create the log folder"), std::string::npos)
      << failed.error();
  // A plugin that failed to start must not leave a half-attached output in the shared sink.
  EXPECT_TRUE(log_sink()->sinks().empty());
}

}  // namespace
}  // namespace fw
