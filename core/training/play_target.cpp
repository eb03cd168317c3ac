/*
 * Decides what to play from which of the three fields are filled, refusing mixed input instead of
 * picking one field over another.
 */
#include "core/training/play_target.h"

#include "base/white_space.h"

#include "base/uuid.h"

std::optional<state::LaunchAsk> routes::training::play_target(std::string_view set, std::string_view arena,
                                                              std::string_view zeduva)
{
    set = base::trim_white_space(set);
    arena = base::trim_white_space(arena);
    zeduva = base::trim_white_space(zeduva);
    if (!set.empty()) {
        if (!arena.empty() || !zeduva.empty())
            return std::nullopt;
        auto id = base::Uuid::parse(set);
        if (!id)
            return std::nullopt;
        // Written back from the parsed UUID, so the ask carries one spelling. Arena and zeduva ids
        // go on as typed, apart from the trimming.
        return state::AskSet{id->to_string()};
    }
    if (arena.empty())
        return std::nullopt;
    if (zeduva.empty())
        return state::AskArena{std::string(arena)};
    return state::AskZeduva{std::string(arena), std::string(zeduva)};
}
