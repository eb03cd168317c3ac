/*
 * Answers questions about a demo that has been read and tidies its texts. A tick is looked up
 * among the recorded overtime changes, a failed read's error becomes one sentence, and overlong
 * texts are shortened in place. The functions share no state of their own: they work on the demo,
 * error or text they are given, and only the cutting changes it.
 */
#include "replay/demo/demo.h"

#include "base/overloaded.h"

#include <algorithm>
#include <string>

std::uint32_t cs2_demo::Demo::overtime_at(std::uint32_t tick) const
{
    // The changes arrive in tick order; the last one at or before the tick is in force.
    auto after = std::upper_bound(overtimes.begin(), overtimes.end(), tick,
        [](std::uint32_t t, const DemoOvertime& change) { return t < change.tick; });
    // Also the way out when there are no changes at all. With changes at ticks 100 and 200, tick
    // 99 ends here, while tick 200 finds the end of the list and so takes the second change.
    if (after == overtimes.begin())
        return 0;
    // Raised to 0 before the cast, since a number of -1 would otherwise come out as 4294967295.
    return static_cast<std::uint32_t>(std::max<std::int32_t>(std::prev(after)->number, 0));
}

namespace {

std::string build_text(const cs2_demo::Build& build)
{
    return "build " + std::to_string(build.build) + ", version " + std::to_string(build.patch);
}

} // namespace

std::string cs2_demo::describe_demo_error(const DemoError& error)
{
    // The visitor has to accept every alternative of DemoError and return one type from all of
    // them, so the plain literals are wrapped in std::string. A new kind of error needs its own
    // lambda here before this compiles.
    return std::visit(base::Overloaded {
                          [](const error::Io& e) { return "the demo file could not be read: " + e.message; },
                          [](const error::NotADemo&) { return std::string("not a CS2 demo (.dem)"); },
                          [](const error::Csgo&) {
                              return std::string("this is a CS:GO demo; only CS2 demos can be imported");
                          },
                          [](const error::Truncated&) {
                              return std::string("the demo is cut off: the file ends before the recording does");
                          },
                          [](const error::UnknownBuild& e) {
                              // A demo older than any read, and newer in nothing, is said against the oldest:
                              // against the newest it would read as one too new.
                              const bool newer = e.build.build > newest_known_build.build
                                  || e.build.patch > newest_known_build.patch;
                              // Build 10000 with version 14000 is older, but build 10000 with
                              // version 14200 counts as newer. One between the two known builds is
                              // neither, and is told against the newest.
                              const bool older = !newer
                                  && (e.build.build < oldest_known_build.build
                                      || e.build.patch < oldest_known_build.patch);
                              return "the demo is from a game build this reader does not know (" + build_text(e.build)
                                  + (older ? "; the oldest it has read is " + build_text(oldest_known_build)
                                           : "; the newest it has read is " + build_text(newest_known_build))
                                  + "): " + e.detail;
                          },
                          [](const error::Damaged& e) { return "the demo is damaged: " + e.detail; },
                      },
        error);
}

bool cs2_demo::cut_text(std::string& text)
{
    std::size_t characters = 0;
    std::size_t kept = 0; // the bytes before the character that the mark takes the place of
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Bytes of the form 10xxxxxx continue a character, so they are not counted and no cut
        // falls before one.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            continue;
        // With a limit of 128 this notes where the 128th character starts. Whether the mark
        // replaces it is known only if a 129th follows, so a text of exactly 128 stays whole.
        if (characters == most_text_characters - 1)
            kept = at;
        if (characters == most_text_characters) {
            // A new string: one resized in place would keep the room of the whole text.
            std::string cut;
            // The mark takes three bytes in UTF-8.
            cut.reserve(kept + 3);
            cut.append(text, 0, kept).append("\u2026");
            text = std::move(cut);
            return true;
        }
        ++characters;
    }
    return false;
}

std::size_t cs2_demo::cut_texts(Demo& demo)
{
    // Each cut adds 1. A text already cut has exactly the most characters allowed, so a second
    // pass over the same demo returns 0.
    std::size_t cuts = cut_text(demo.map) + cut_text(demo.server);
    for (DemoPlayer& player : demo.players)
        cuts += cut_text(player.name);
    for (DemoTeamNames& names : demo.team_names)
        cuts += cut_text(names.t_name) + cut_text(names.ct_name);
    // Shortened where they stand, so the indexes that shots hold into this list stay valid.
    for (std::string& weapon : demo.weapons)
        cuts += cut_text(weapon);
    for (DemoKill& kill : demo.kills)
        cuts += cut_text(kill.weapon);
    for (DemoHurt& hurt : demo.hurts)
        cuts += cut_text(hurt.weapon);
    return cuts;
}
