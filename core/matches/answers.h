#pragma once
// The JSON answers of the match pages' small endpoints: the library's status that the list page polls, a match's
// notes, a refusal code, and the outcome of a practise request.
#include "core/matches/download/progress.h"

#include "base/json/value.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace routes::matches {

enum class ReadingPhase { reading, copying };

// "reading", "copying".
std::string_view to_text(ReadingPhase phase);

// The demo the library is reading now.
struct MatchReading {
    std::string id; // the library entry's id
    std::string name;
    ReadingPhase phase = ReadingPhase::reading;
    friend bool operator==(const MatchReading&, const MatchReading&) = default;
};

// The answer of GET /dashboard/matches/status. What each count signals is the match library's and the match
// pages' business; the list page compares `revision` as written with the one it was rendered with.
struct MatchLibraryStatus {
    bool busy = false;
    bool picking = false;
    std::uint64_t queued = 0;
    std::optional<MatchReading> reading;
    std::uint64_t revision = 0;
    std::optional<::matches::download::Progress> download;
    std::uint64_t downloads_queued = 0;
    friend bool operator==(const MatchLibraryStatus&, const MatchLibraryStatus&) = default;
};

// A refusal named by its code, such as "note.invalid".
struct CodeAnswer {
    std::string code;
    friend bool operator==(const CodeAnswer&, const CodeAnswer&) = default;
};

// The answer of POST /dashboard/matches/{id}/practise: whether the editor started, else why.
struct PractiseAnswer {
    bool started = false;
    std::optional<std::string> code;    // left out when absent
    std::optional<std::string> message; // left out when absent
    friend bool operator==(const PractiseAnswer&, const PractiseAnswer&) = default;
};

// Each answer as compact JSON, members in the order above, absent values written null except where noted. They
// fail only when a text is not UTF-8.
base::Result<std::string, base::json::WriteError> to_json(const MatchLibraryStatus& status);
base::Result<std::string, base::json::WriteError> to_json(const CodeAnswer& answer);
base::Result<std::string, base::json::WriteError> to_json(const PractiseAnswer& answer);

} // namespace routes::matches
