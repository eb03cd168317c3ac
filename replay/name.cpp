/*
 * Judges file names by their text, without touching the disk. Two building blocks carry the rest:
 * strip_demo_extension cuts the ending, and split_faceit_id checks the id at the start and hands
 * on what follows it. Finding the source needs no demo extension, whereas is_faceit_demo_name uses
 * both blocks and is the stricter test.
 */
#include "replay/name.h"

#include "base/ascii.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::array<std::string_view, 4> demo_extensions = { ".dem", ".dem.zst", ".dem.gz", ".dem.bz2" };
constexpr std::string_view valve_prefix = "match730_";
constexpr std::size_t faceit_id_bytes = 38;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool all_digits(std::string_view text)
{
    // std::all_of is true for an empty range, so emptiness is ruled out first.
    return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

bool is_hex(char c)
{
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

std::optional<std::string_view> replay::name::strip_demo_extension(std::string_view name)
{
    for (auto extension : demo_extensions) {
        // The strict size test refuses a name that is just `.dem`. No ending in the list ends
        // another one, so their order does not matter.
        if (name.size() > extension.size() && base::ascii_iends_with(name, extension))
            return name.substr(0, name.size() - extension.size());
    }
    return std::nullopt;
}

bool replay::name::is_demo_name(std::string_view name)
{
    return strip_demo_extension(name).has_value();
}

std::optional<replay::name::FaceitId> replay::name::split_faceit_id(std::string_view name)
{
    if (name.size() < faceit_id_bytes || !name.starts_with("1-"))
        return std::nullopt;
    // The length test above guarantees all 36 characters, so the loop may look at the dash places
    // up to 23 and at the hex digits after them.
    auto uuid = name.substr(2, 36);
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        bool dash_place = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash_place ? uuid[i] != '-' : !is_hex(uuid[i]))
            return std::nullopt;
    }
    FaceitId split { std::string(name.substr(0, faceit_id_bytes)), name.substr(faceit_id_bytes) };
    // Both letter cases pass the check, so lowering gives one match one id.
    split.id = base::ascii_lower(split.id);
    return split;
}

std::optional<replay::name::SourceFacts> replay::name::source_from_file_name(std::string_view name)
{
    if (name.size() > 8 && name.starts_with(valve_prefix)) {
        auto rest = name.substr(valve_prefix.size());
        auto close = rest.find('_');
        if (close == std::string_view::npos)
            return std::nullopt;
        auto digits = rest.substr(0, close);
        if (!all_digits(digits))
            return std::nullopt;
        auto first = digits.find_first_not_of('0');
        // `0042` gives `42`; a run of zeros alone gives `0` rather than an empty id.
        std::string id = first == std::string_view::npos ? "0" : std::string(digits.substr(first));
        return SourceFacts { MatchSource::valve, std::move(id) };
    }
    auto faceit = split_faceit_id(name);
    if (faceit && !faceit->rest.empty() && (faceit->rest.front() == '-' || faceit->rest.front() == '.'))
        return SourceFacts { MatchSource::faceit, std::move(faceit->id) };
    return std::nullopt;
}

bool replay::name::is_faceit_demo_name(std::string_view name)
{
    auto stem = strip_demo_extension(name);
    if (!stem || base::ascii_iends_with(name, ".bz2"))
        return false;
    auto faceit = split_faceit_id(*stem);
    if (!faceit)
        return false;
    // Exactly "-<digits>-<digits>".
    auto rest = faceit->rest;
    if (!rest.starts_with('-'))
        return false;
    rest.remove_prefix(1);
    auto dash = rest.find('-');
    if (dash == std::string_view::npos)
        return false;
    // A further dash falls into the second part and fails there: `-1-2-3` leaves `1` and `2-3`.
    return all_digits(rest.substr(0, dash)) && all_digits(rest.substr(dash + 1));
}
