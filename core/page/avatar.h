#pragma once
// The player's picture in the page header, and the letters that stand for the player where the picture is missing
// or cannot be loaded (the picture lies on the internet, which a launcher offline cannot reach).
#include <optional>
#include <string>
#include <string_view>

namespace web::page {

// What the avatar component draws: the picture's address when the account has one, the letters under it, and the
// size class and the pixel size of the round.
struct Avatar {
    std::optional<std::string_view> picture;
    std::string initials;
    std::string_view size = "h-8 w-8";
    std::string_view pixels = "32";
};

// The first character of each of the first two words of the name (words split at Unicode white space), in upper
// case: "Nova" gives "N", "ola nowak" gives "ON". A name that is empty or only white space gives an empty text.
std::string avatar_initials(std::string_view name);

// The avatar of a player with this picture and display name, 32 pixels round, or 40 when `large`.
Avatar avatar(const std::optional<std::string>& picture, std::string_view name, bool large);

} // namespace web::page
