// Builds the application context on a dedicated thread with a large stack:
// the context is a big constant structure and its construction must not
// depend on the main thread's default stack.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "fw/context.h"
#include "fw/result.h"

namespace quillmere {

inline constexpr std::size_t context_thread_stack_bytes = 8'388'608;  // 8 MiB

// Runs `build` on a new thread whose stack is `stack_bytes` and waits for it.
// Errors: the thread could not be created ("unable to create thread with
// 8MiB stack: " + the system's text), or `build` threw.
fw::Result<fw::Context> build_context_on_thread(const std::function<fw::Context()>& build,
                                                std::size_t stack_bytes = context_thread_stack_bytes);

}  // namespace quillmere
