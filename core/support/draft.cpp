/*
 * Keeps a single draft in a locked cell, tagged with the key that saved it. Saving merges into it,
 * loading copies from it, and each function holds the lock until it is done.
 */
#include "core/support/draft.h"

void support::draft::save_draft(DraftCell& cell, std::string_view key, DraftTexts update,
                                std::chrono::steady_clock::time_point now)
{
    auto draft = cell.lock();
    state::SupportDraft next;
    // A draft under the same key is the base, so previewing logs after diagnostics keeps both;
    // under another key the base is empty.
    if (*draft && (*draft)->key == key)
        next = std::move(**draft);
    next.key = std::string(key);
    if (update.diagnostics)
        next.diagnostics = std::move(update.diagnostics);
    if (update.logs)
        next.logs = std::move(update.logs);
    next.saved_at = now;
    *draft = std::move(next);
}

std::optional<support::draft::DraftTexts> support::draft::load_draft(DraftCell& cell, std::string_view key,
                                                                     std::chrono::nanoseconds max_age,
                                                                     std::chrono::steady_clock::time_point now)
{
    auto draft = cell.lock();
    // A draft exactly `max_age` old still loads.
    if (!*draft || (*draft)->key != key || now - (*draft)->saved_at > max_age)
        return std::nullopt;
    return DraftTexts{(*draft)->diagnostics, (*draft)->logs};
}

void support::draft::clear_draft(DraftCell& cell)
{
    cell.lock()->reset();
}
