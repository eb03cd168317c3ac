#include "desktop/updates/version.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Version {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string_view> pre; // empty: a release
};

bool all_digits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::uint64_t> number(std::string_view text)
{
    if (!all_digits(text) || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::vector<std::string_view> split(std::string_view text, char mark)
{
    std::vector<std::string_view> parts;
    while (true) {
        auto end = text.find(mark);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

bool identifier(std::string_view part)
{
    return !part.empty()
        && part.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-")
        == std::string_view::npos;
}

std::optional<Version> parse(std::string_view text)
{
    if (auto plus = text.find('+'); plus != std::string_view::npos) {
        for (auto part : split(text.substr(plus + 1), '.')) {
            if (!identifier(part))
                return std::nullopt;
        }
        text = text.substr(0, plus);
    }
    Version version;
    if (auto minus = text.find('-'); minus != std::string_view::npos) {
        version.pre = split(text.substr(minus + 1), '.');
        for (auto part : version.pre) {
            if (!identifier(part) || (all_digits(part) && part.size() > 1 && part[0] == '0'))
                return std::nullopt;
        }
        text = text.substr(0, minus);
    }
    auto core = split(text, '.');
    if (core.size() != 3)
        return std::nullopt;
    auto major = number(core[0]);
    auto minor = number(core[1]);
    auto patch = number(core[2]);
    if (!major || !minor || !patch)
        return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

std::strong_ordering compare_part(std::string_view a, std::string_view b)
{
    bool a_number = all_digits(a);
    bool b_number = all_digits(b);
    if (a_number && b_number) {
        if (a.size() != b.size())
            return a.size() <=> b.size();
        return a.compare(b) <=> 0;
    }
    if (a_number != b_number)
        return a_number ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

} // namespace

std::optional<std::strong_ordering> desktop::updates::compare_versions(std::string_view a, std::string_view b)
{
    auto left = parse(a);
    auto right = parse(b);
    if (!left || !right)
        return std::nullopt;
    if (auto order = std::tie(left->major, left->minor, left->patch) <=> std::tie(right->major, right->minor, right->patch);
        order != 0)
        return order;
    // A pre-release comes before its release.
    if (left->pre.empty() && right->pre.empty())
        return std::strong_ordering::equal;
    if (left->pre.empty())
        return std::strong_ordering::greater;
    if (right->pre.empty())
        return std::strong_ordering::less;
    for (std::size_t i = 0; i < left->pre.size() && i < right->pre.size(); ++i) {
        if (auto order = compare_part(left->pre[i], right->pre[i]); order != 0)
            return order;
    }
    return left->pre.size() <=> right->pre.size();
}

bool desktop::updates::is_newer(std::string_view candidate, std::string_view running)
{
    auto order = compare_versions(candidate, running);
    return order && *order == std::strong_ordering::greater;
}
