#pragma once
// How far the demo download under way has come, as the match list page polls it.
#include "base/json/writer.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace matches::download {

enum class Phase { resolving, downloading, checking };

// "resolving", "downloading", "checking".
std::string_view to_text(Phase phase);

struct Progress {
    base::Uuid match; // the played match whose demo is downloaded
    Phase phase = Phase::resolving;
    std::uint64_t received = 0; // bytes so far
    std::optional<std::uint64_t> total; // the expected size, once known
    bool waiting_for_host = false; // the replay host was asked and has not answered yet
    friend bool operator==(const Progress&, const Progress&) = default;
};

// Writes {"match", "phase", "received", "total"}: the match as its 36-character lower-case UUID, the total null
// while unknown.
void write_json(base::json::Writer& writer, const Progress& progress);

} // namespace matches::download
