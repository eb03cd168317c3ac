#pragma once
// The one support ticket draft of the launcher: the diagnostics and logs a player previewed, kept in memory for the
// session that previewed them, so that creating the ticket sends exactly what was shown.
#include "core/state/app_state.h"

#include "base/locked.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace support::draft {

using DraftCell = base::Locked<std::optional<state::SupportDraft>>;

struct DraftTexts {
    std::optional<std::string> diagnostics;
    std::optional<std::string> logs;
    friend bool operator==(const DraftTexts&, const DraftTexts&) = default;
};

// Saves a preview: a given text replaces the draft's, an absent one keeps it; a draft of another session is
// dropped first. Marks the draft saved at `now`. Each operation throws base::PoisonedLock ("draft lock
// poisoned") on a poisoned cell.
void save_draft(DraftCell& cell, std::string_view key, DraftTexts update, std::chrono::steady_clock::time_point now);

// Copies of the draft's texts when it belongs to the session and was saved at most `max_age` before `now`; the
// draft stays.
std::optional<DraftTexts> load_draft(DraftCell& cell, std::string_view key, std::chrono::nanoseconds max_age,
                                     std::chrono::steady_clock::time_point now);

void clear_draft(DraftCell& cell);

// How long a preview stays usable for the ticket it was made for.
inline constexpr std::chrono::seconds ticket_draft_age{1800};

} // namespace support::draft
