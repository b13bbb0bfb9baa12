/*
 * Runs a builder on a pthread with a chosen stack size and hands its result back through a job
 * struct on the caller's stack. The caller blocks in the join, which keeps that struct and `build`
 * alive for as long as the thread uses them.
 */
#include "context_thread.h"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <optional>

namespace quillmere {

namespace {

struct ThreadJob {
  const std::function<fw::Context()>* build;
  std::optional<fw::Context> context;
  bool failed = false;
};

void* thread_main(void* arg) {
  auto* job = static_cast<ThreadJob*>(arg);
  // An exception leaving a thread's start function would end the whole process, so it is turned
  // into a flag.
  try {
    job->context.emplace((*job->build)());
  } catch (...) {
    job->failed = true;
  }
  return nullptr;
}

std::string system_error_text(int code) {
  char buf[256] = {};
  // GNU strerror_r returns the text, which may or may not be `buf`.
  return ::strerror_r(code, buf, sizeof buf);
}

}  // namespace

fw::Result<fw::Context> build_context_on_thread(const std::function<fw::Context()>& build,
                                                std::size_t stack_bytes) {
  ThreadJob job{&build, std::nullopt, false};

  pthread_attr_t attr;
  if (int rc = pthread_attr_init(&attr); rc != 0) {
    return fw::err("unable to create thread with 8MiB stack: " + system_error_text(rc));
  }
  int rc = pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_t thread{};
  // Skipped when the stack size was refused, so rc still holds that first error for the text
  // below.
  if (rc == 0) rc = pthread_create(&thread, &attr, thread_main, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    return fw::err("unable to create thread with 8MiB stack: " + system_error_text(rc));
  }
  pthread_join(thread, nullptr);

  if (job.failed || !job.context) {
    return fw::err("the generated application context failed during its creation");
  }
  return std::move(*job.context);
}

}  // namespace quillmere
