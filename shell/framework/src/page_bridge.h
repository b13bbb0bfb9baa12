// The framework side of the page bridge: the scripts a backend injects, the
// asset protocol and the handler of the page script's messages.
#pragma once

#include <memory>
#include <string>

#include "fw/bridge.h"

namespace fw {

struct AppInner;

// A fresh random key for this process (128 bits, hex).
std::string random_invoke_key();

// The page host of an application; holds it weakly.
PageHost make_page_host(const std::shared_ptr<AppInner>& app, std::string invoke_key);

}  // namespace fw
