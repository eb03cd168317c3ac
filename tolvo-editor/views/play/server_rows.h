#pragma once
// The rows of the Play tab's Server section: the server's address and RCON port, its RCON password with a button
// that makes up a new one, the bot driver and the seed of checks in game. Each row raises the section's changed flag
// when it stored something; the section saves the settings once per frame.
#include "tolvo-editor/views/shared/actions.h"

#include "cs2-server-link/launch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace editor::play {

// A port or seed as typed: white space around it dropped, an optional "+", then ASCII digits only, at most `max`.
// None for anything else (empty, a sign alone, a "-", another character, too large).
std::optional<std::uint64_t> read_setting_number(std::string_view text, std::uint64_t max);

void address_row(bool& changed, std::string& host, std::uint16_t& port);
void password_row(bool& changed, std::string& password, views::Actions& actions,
                  const server_link::launch::RandomSource& random);
void driver_row(std::string& driver, bool& changed);
void check_seed_row(std::uint64_t& seed, bool& changed);

// "New": a made-up password replaces `password` (true); when the random source fails, an error toast says so and
// the old password stays (false).
bool make_up_password(std::string& password, views::Actions& actions, const server_link::launch::RandomSource& random);

} // namespace editor::play
