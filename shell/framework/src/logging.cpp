#include "fw/logging.h"

#include <mutex>
#include <system_error>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace fw {

namespace {

// Date, time, level, target, text.
constexpr const char* kPattern = "[%Y-%m-%d][%H:%M:%S][%l][%n] %v";

std::mutex& creation_mutex() {
  static std::mutex mutex;
  return mutex;
}

// A distribution sink that keeps its outputs' own pattern: spdlog hands a
// logger's pattern down to its sinks (every new registered logger gets the
// registry's), and a distribution sink would pass it on to all outputs.
class SharedSink final : public spdlog::sinks::dist_sink_mt {
 protected:
  void set_pattern_(const std::string&) override {}
  void set_formatter_(std::unique_ptr<spdlog::formatter>) override {}
};

}  // namespace

std::shared_ptr<spdlog::sinks::dist_sink_mt> log_sink() {
  static const std::shared_ptr<spdlog::sinks::dist_sink_mt> sink = [] {
    auto made = std::make_shared<SharedSink>();
    // spdlog's own default logger writes to standard output; ours writes
    // only where the plugin says.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("", made));
    return made;
  }();
  return sink;
}

std::shared_ptr<spdlog::logger> logger(std::string_view target) {
  auto sink = log_sink();
  const std::string name(target);
  std::lock_guard lock(creation_mutex());
  if (auto existing = spdlog::get(name)) return existing;
  auto created = std::make_shared<spdlog::logger>(name, sink);
  spdlog::initialize_logger(created);
  return created;
}

LoggingPlugin::LoggingPlugin(LoggingOptions options) : options_(std::move(options)) {}

LoggingPlugin::~LoggingPlugin() {
  auto sink = log_sink();
  for (const auto& added : added_) sink->remove_sink(added);
}

std::string LoggingPlugin::name() const { return "log"; }

Result<void> LoggingPlugin::initialize(AppHandle& app) {
  if (!added_.empty()) return {};
  std::filesystem::path folder = options_.folder;
  if (folder.empty()) {
    auto local = app.app_local_data_dir();
    if (!local) return Error{local.error()};
    folder = local.value() / "logs";
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Error{"cannot create the log folder " + folder.string() + ": " + ec.message()};

  const std::string product = app.context().config.product_name.empty() ? "app" : app.context().config.product_name;
  const auto path = folder / (product + ".log");
  std::vector<spdlog::sink_ptr> sinks;
  try {
    if (options_.to_stdout) sinks.push_back(std::make_shared<spdlog::sinks::stdout_sink_mt>());
    sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), options_.max_file_size, 1));
  } catch (const spdlog::spdlog_ex& e) {
    return Error{std::string("cannot open the log file: ") + e.what()};
  }

  auto sink = log_sink();
  for (auto& s : sinks) {
    s->set_pattern(kPattern);
    s->set_level(options_.level);
    sink->add_sink(s);
  }
  added_ = std::move(sinks);
  file_ = path;

  // Loggers made elsewhere with spdlog's own calls (no sinks, or spdlog's
  // default ones) write into the shared sink from now on too. Setup runs
  // before any background task logs, so swapping their sinks here is safe.
  spdlog::apply_all([&](const std::shared_ptr<spdlog::logger>& l) {
    auto& own = l->sinks();
    if (own.size() != 1 || own.front() != sink) own.assign(1, sink);
  });
  spdlog::set_level(options_.level);
  return {};
}

}  // namespace fw
