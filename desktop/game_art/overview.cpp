#include "desktop/game_art/overview.h"

#include "base/ascii.h"
#include "base/white_space.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// The lines at line feeds, a carriage return before the feed dropped.
template <typename Each> void for_each_line(std::string_view text, Each each)
{
    while (true) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        each(line);
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

enum class Kind { Text, Open, Close };
struct Token {
    Kind kind;
    std::string_view text;
};

std::vector<Token> tokens_of(std::string_view text)
{
    std::vector<Token> tokens;
    for_each_line(text, [&](std::string_view line) {
        std::size_t at = 0;
        while (at < line.size()) {
            if (std::size_t space = base::white_space_at_start(line.substr(at))) {
                at += space;
                continue;
            }
            std::string_view rest = line.substr(at);
            if (rest.starts_with("//"))
                return;
            if (rest[0] == '"') {
                auto close = rest.find('"', 1);
                tokens.push_back({ Kind::Text, rest.substr(1, close == std::string_view::npos ? close : close - 1) });
                at = close == std::string_view::npos ? line.size() : at + close + 1;
            } else if (rest[0] == '{' || rest[0] == '}') {
                tokens.push_back({ rest[0] == '{' ? Kind::Open : Kind::Close, rest.substr(0, 1) });
                ++at;
            } else {
                std::size_t end = 0;
                while (end < rest.size() && !base::white_space_at_start(rest.substr(end)) && rest[end] != '"'
                    && rest[end] != '{' && rest[end] != '}')
                    ++end;
                tokens.push_back({ Kind::Text, rest.substr(0, end) });
                at += end;
            }
        }
    });
    return tokens;
}

bool is_level_name(std::string_view name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal number past the range of a double: infinite when its magnitude is large, zero when it is tiny.
double out_of_range(std::string_view number, bool negative)
{
    auto e = number.find_first_of("eE");
    std::string_view mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        bool minus = !digits.empty() && digits[0] == '-';
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
            digits.remove_prefix(1);
        for (char c : digits)
            exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000);
        if (minus)
            exponent = -exponent;
    }
    // The place of the first significant digit decides.
    auto point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    auto first = whole.find_first_not_of('0');
    long long magnitude = 0;
    if (first != std::string_view::npos) {
        magnitude = static_cast<long long>(whole.size() - first);
    } else if (point != std::string_view::npos) {
        std::string_view fraction = mantissa.substr(point + 1);
        auto nonzero = fraction.find_first_not_of('0');
        magnitude = nonzero == std::string_view::npos ? 0 : -static_cast<long long>(nonzero);
    }
    double value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

} // namespace

std::optional<double> desktop::game_art::parse_overview_float(std::string_view text)
{
    text = base::trim_ascii(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (base::ascii_iequals(text, "inf") || base::ascii_iequals(text, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (base::ascii_iequals(text, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    // digits [. digits] [e [sign] digits], with at least one digit around the point.
    std::size_t at = 0, digits = 0;
    while (at < text.size() && is_digit(text[at]))
        ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && is_digit(text[at]))
            ++at, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        std::size_t exponent_digits = 0;
        while (at < text.size() && is_digit(text[at]))
            ++at, ++exponent_digits;
        if (exponent_digits == 0)
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
        return out_of_range(text, negative);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> desktop::game_art::overview_number(std::string_view text, std::string_view key)
{
    std::optional<double> found;
    for_each_line(text, [&](std::string_view line) {
        if (found)
            return;
        line = line.substr(0, line.find("//"));
        auto q1 = line.find('"');
        if (q1 == std::string_view::npos)
            return;
        auto q2 = line.find('"', q1 + 1);
        if (q2 == std::string_view::npos || line.substr(q1 + 1, q2 - q1 - 1) != key)
            return;
        auto q3 = line.find('"', q2 + 1);
        if (q3 == std::string_view::npos)
            return;
        auto q4 = line.find('"', q3 + 1);
        std::string_view value = line.substr(q3 + 1, q4 == std::string_view::npos ? q4 : q4 - q3 - 1);
        found = parse_overview_float(value);
    });
    return found;
}

desktop::game_art::VerticalSections desktop::game_art::vertical_sections(std::string_view text)
{
    const std::vector<Token> tokens = tokens_of(text);
    const std::size_t n = tokens.size();
    auto is = [&](std::size_t i, Kind kind) { return i < n && tokens[i].kind == kind; };
    std::size_t pos = n;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (is(i, Kind::Text) && base::ascii_iequals(tokens[i].text, "verticalsections") && is(i + 1, Kind::Open)) {
            pos = i + 2;
            break;
        }
    }
    VerticalSections sections;
    std::vector<::game_art::RadarLevel>& levels = sections.levels;
    while (is(pos, Kind::Text) && is(pos + 1, Kind::Open)) {
        std::string name = base::ascii_lower(tokens[pos].text);
        std::optional<double> min_z, max_z;
        std::size_t at = pos + 2;
        while (is(at, Kind::Text) && is(at + 1, Kind::Text)) {
            std::string_view key = tokens[at].text;
            bool is_min = base::ascii_iequals(key, "AltitudeMin");
            if (is_min || base::ascii_iequals(key, "AltitudeMax")) {
                auto value = parse_overview_float(tokens[at + 1].text);
                std::optional<double> bound;
                if (value && std::isfinite(*value))
                    bound = *value;
                (is_min ? min_z : max_z) = bound;
            }
            at += 2;
        }
        pos = is(at, Kind::Close) ? at + 1 : at;
        bool taken = false;
        for (const auto& level : levels)
            taken = taken || level.name == name;
        if (!is_level_name(name) || !min_z || !max_z || *max_z <= *min_z || taken)
            continue;
        if (levels.size() == max_radar_levels) {
            sections.cut = true;
            break;
        }
        levels.push_back({ std::move(name), *min_z, *max_z });
    }
    return sections;
}
