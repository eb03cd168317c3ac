/*
 * Builds what the avatar component draws from a name and an optional picture, filling the initials
 * in either case.
 */
#include "core/page/avatar.h"

#include "i18n/case_mapping.h"

#include "base/utf8.h"
#include "base/white_space.h"

std::string web::page::avatar_initials(std::string_view name)
{
    std::string letters;
    int words = 0;
    bool in_word = false;
    while (!name.empty() && words < 2) {
        std::string_view character = base::utf8_prefix(name, 1);
        // Never empty for a text that is not: this only keeps the loop finite.
        if (character.empty())
            break;
        name.remove_prefix(character.size());
        if (base::white_space_at_start(character) != 0) {
            in_word = false;
            continue;
        }
        // A character counts only at the start of a word: "ola nowak" collects "o", then "n", and
        // the second ends the loop.
        if (!in_word) {
            letters += character;
            ++words;
        }
        in_word = true;
    }
    return i18n::upper_case(letters);
}

web::page::Avatar web::page::avatar(const std::optional<std::string>& picture, std::string_view name, bool large)
{
    Avatar avatar;
    // Only a view is kept, so the caller's string has to outlive the returned Avatar.
    if (picture)
        avatar.picture = *picture;
    avatar.initials = avatar_initials(name);
    if (large) {
        avatar.size = "h-10 w-10";
        avatar.pixels = "40";
    }
    return avatar;
}
