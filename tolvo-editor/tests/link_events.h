#pragma once
// The tests' wait for the game-server worker: the editor polls its link once a frame; a test that walks a job to its
// end polls the same way until an event comes or the worker has been silent for `timeout`.
#include "tolvo-editor/services/play/local_server.h"

#include <chrono>
#include <optional>
#include <thread>

namespace editor::testing {

inline std::optional<local_server::ServerEvent> next_event(local_server::LinkHandle& link,
                                                           std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (auto event = link.try_event())
            return event;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace editor::testing
