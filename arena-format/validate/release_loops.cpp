#include "arena-format/validate/release_loops.h"

#include "arena-format/json/access.h"
#include "arena-format/validate/findings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

// One bot as the rule reads it: its id, and the id of the bot whose death, hurt or coming out releases it.
struct Link {
    std::string_view bot;
    std::optional<std::string_view> waits_on;
};

bool waits_on_a_bot(std::string_view when) { return when == "BotDied" || when == "BotHurt" || when == "BotOut"; }

std::vector<std::string> rings_of(const std::vector<Link>& links)
{
    // Each bot's next as a place in the list; an id held twice names its first holder, as the references do.
    std::unordered_map<std::string_view, std::size_t> place;
    for (std::size_t i = 0; i < links.size(); ++i)
        place.try_emplace(links[i].bot, i);
    constexpr std::size_t none = SIZE_MAX;
    std::vector<std::size_t> next(links.size(), none);
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i].waits_on)
            if (auto found = place.find(*links[i].waits_on); found != place.end() && found->second != i)
                next[i] = found->second;

    // Each chain is walked once: a walk that meets a bot of its own path has found a ring; one that meets a bot an
    // earlier walk finished has not.
    enum class Seen : std::uint8_t { not_yet, on_this_walk, done };
    std::vector<Seen> seen(links.size(), Seen::not_yet);
    std::vector<std::size_t> path;
    std::vector<std::vector<std::size_t>> rings;
    for (std::size_t start = 0; start < links.size(); ++start) {
        path.clear();
        std::size_t at = start;
        while (at != none && seen[at] == Seen::not_yet) {
            seen[at] = Seen::on_this_walk;
            path.push_back(at);
            at = next[at];
        }
        if (at != none && seen[at] == Seen::on_this_walk) {
            std::size_t from = 0;
            while (path[from] != at)
                ++from;
            std::vector<std::size_t> ring(path.begin() + static_cast<std::ptrdiff_t>(from), path.end());
            // Told from its first bot in document order.
            std::size_t first = 0;
            for (std::size_t k = 1; k < ring.size(); ++k)
                if (ring[k] < ring[first])
                    first = k;
            std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(first), ring.end());
            rings.push_back(std::move(ring));
        }
        for (std::size_t k : path)
            seen[k] = Seen::done;
    }
    std::sort(rings.begin(), rings.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });

    std::vector<std::string> out;
    for (const auto& ring : rings) {
        std::string names;
        for (std::size_t k : ring)
            names += std::string(links[k].bot) + " → ";
        names += links[ring.front()].bot;
        out.push_back(arena::validate::finding_text(fmt::format(
            "bot {}: its release waits on bots that wait on it in turn ({}), so none of them is ever released",
            links[ring.front()].bot, names)));
    }
    return out;
}

} // namespace

std::vector<std::string> arena::validate::release_loop_problems(const Arena& arena)
{
    std::vector<Link> links;
    if (arena.bots)
        for (const Bot& bot : *arena.bots) {
            Link link { bot.id, std::nullopt };
            if (bot.release && bot.release->bot && waits_on_a_bot(enum_name(bot.release->when)))
                link.waits_on = *bot.release->bot;
            links.push_back(link);
        }
    return rings_of(links);
}

std::vector<std::string> arena::validate::release_loop_problems(const base::json::Value& arena)
{
    std::vector<Link> links;
    for (const base::json::Value& bot : json::array_field(arena, "Bots")) {
        Link link { json::id_of(bot), std::nullopt };
        if (const base::json::Value* release = json::field(bot, "Release"))
            if (waits_on_a_bot(json::str_field(*release, "When")))
                if (const auto* other = json::field(*release, "Bot"); other && other->is<std::string>())
                    link.waits_on = json::str_field(*release, "Bot");
        links.push_back(link);
    }
    return rings_of(links);
}
