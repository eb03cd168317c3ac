/*
 * Caps each text at a fixed number of bytes and lets the first holder of an Id decide its kind.
 */
#include "arena-format/validate/findings.h"

#include "arena-format/json/names.h"
#include "base/white_space.h"

std::string arena::validate::finding_text(std::string text)
{
    if (text.size() <= most_finding_bytes)
        return text;
    static constexpr std::string_view mark = "\u2026";
    // A cut falls at a character's start, so the mark follows whole characters.
    std::size_t at = most_finding_bytes - mark.size();
    // A byte of the form 10xxxxxx continues a UTF-8 character. The mark takes three bytes, so the
    // cut starts at byte 1021 and moves back from there.
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    text.resize(at);
    text += mark;
    text.shrink_to_fit();
    return text;
}


bool arena::validate::IdMap::enter(std::string_view id, std::string_view kind)
{
    if (base::is_blank(id))
        return false;
    // emplace leaves an existing entry alone, so a repeated Id keeps its first kind.
    return kinds_.emplace(id, kind).second;
}

std::optional<std::string_view> arena::validate::IdMap::kind_of(std::string_view id) const
{
    auto found = kinds_.find(id);
    if (found == kinds_.end())
        return std::nullopt;
    return found->second;
}
