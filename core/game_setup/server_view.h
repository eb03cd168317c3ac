#pragma once
// The views of the server steps of the set-up: the server choice and the local server's preparation.
#include "core/page/page_frame.h"

#include <optional>
#include <string>
#include <vector>

namespace routes::setup::server {

struct ServerChoicePage {
    web::page::PageFrame frame;
    std::string instructions_url;
    std::optional<std::string> unavailable; // why the local server cannot be used here
};

struct PrepareStep {
    std::string label;
    std::string state; // "done", "current" or "pending"
};

struct LocalServerPage {
    web::page::PageFrame frame;
    std::vector<PrepareStep> steps;
    std::vector<std::string> log_lines;
    std::optional<std::string> message;
    bool refresh = false;
    bool retry = false;
    bool unavailable = false;
};

} // namespace routes::setup::server
