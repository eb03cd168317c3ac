/*
 * Parses, prints and orders version texts such as "1.2.3-rc.1+build5". Parsing cuts the text from
 * the back, first the build, then the pre-release, and what is left must be three numbers. The
 * ordering comes in two strengths: precedence ignores the build, while <=> uses it to break ties.
 */
#include "base/version.h"

#include <charconv>
#include <tuple>

namespace {

bool is_digits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool is_identifier(std::string_view text)
{
    return !text.empty()
        && text.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-")
        == std::string_view::npos;
}

// Refuses leading zeros, so "01" gives none but "0" is fine. A number too large for 64 bits makes
// from_chars report an error and gives none as well.
std::optional<std::uint64_t> read_number(std::string_view text)
{
    if (!is_digits(text) || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// An empty text or a dot at either end yields an empty part, which the callers then refuse.
std::vector<std::string_view> split_dots(std::string_view text)
{
    std::vector<std::string_view> parts;
    while (true) {
        auto dot = text.find('.');
        parts.push_back(text.substr(0, dot));
        if (dot == std::string_view::npos)
            return parts;
        text.remove_prefix(dot + 1);
    }
}

std::strong_ordering compare_identifier(const std::string& a, const std::string& b)
{
    bool a_number = is_digits(a);
    bool b_number = is_digits(b);
    if (a_number && b_number) {
        // Without leading zeros the longer number is the larger one, so "9" sorts before "10" and
        // numbers of any length compare without overflow. This relies on parse_version refusing
        // zeros in front.
        if (a.size() != b.size())
            return a.size() <=> b.size();
        return a.compare(b) <=> 0;
    }
    // Numeric identifiers have lower precedence than alphanumeric ones.
    if (a_number != b_number)
        return a_number ? std::strong_ordering::less : std::strong_ordering::greater;
    // Plain byte order, in which upper-case letters come before lower-case ones.
    return a.compare(b) <=> 0;
}

} // namespace

std::string base::Version::to_string() const
{
    auto text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    for (std::size_t i = 0; i < pre_release.size(); ++i)
        text += (i == 0 ? "-" : ".") + pre_release[i];
    if (!build.empty())
        text += "+" + build;
    return text;
}

std::strong_ordering base::operator<=>(const Version& a, const Version& b)
{
    if (auto order = precedence(a, b); order != 0)
        return order;
    // Build metadata has no precedence, but releases that differ in it are different releases.
    return a.build.compare(b.build) <=> 0;
}

std::strong_ordering base::precedence(const Version& a, const Version& b)
{
    if (auto order = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); order != 0)
        return order;
    // A version with a pre-release has lower precedence than the same version without one.
    if (a.pre_release.empty() != b.pre_release.empty())
        return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    // The first differing identifier decides. If one list is the start of the other, the shorter
    // is lower: 1.0.0-alpha, then 1.0.0-alpha.1, then 1.0.0.
    for (std::size_t i = 0; i < a.pre_release.size() && i < b.pre_release.size(); ++i) {
        if (auto order = compare_identifier(a.pre_release[i], b.pre_release[i]); order != 0)
            return order;
    }
    if (a.pre_release.size() != b.pre_release.size())
        return a.pre_release.size() <=> b.pre_release.size();
    return std::strong_ordering::equal;
}

std::optional<base::Version> base::parse_version(std::string_view text)
{
    Version version;
    // The build has to go first because it may contain hyphens: "1.0.0+a-b" has no pre-release.
    if (auto plus = text.find('+'); plus != std::string_view::npos) {
        auto build = text.substr(plus + 1);
        for (auto part : split_dots(build)) {
            if (!is_identifier(part))
                return std::nullopt;
        }
        version.build = std::string(build);
        text = text.substr(0, plus);
    }
    // Only the first hyphen separates; later ones belong to the identifiers, so "1.0.0-x-y" has
    // the single identifier "x-y".
    if (auto dash = text.find('-'); dash != std::string_view::npos) {
        for (auto part : split_dots(text.substr(dash + 1))) {
            // Numeric identifiers may not start with a zero here, though in the build "001" is
            // accepted. "1.0.0-" fails on its empty identifier.
            if (!is_identifier(part) || (is_digits(part) && part.size() > 1 && part[0] == '0'))
                return std::nullopt;
            version.pre_release.emplace_back(part);
        }
        text = text.substr(0, dash);
    }
    auto core = split_dots(text);
    if (core.size() != 3)
        return std::nullopt;
    auto major = read_number(core[0]);
    auto minor = read_number(core[1]);
    auto patch = read_number(core[2]);
    if (!major || !minor || !patch)
        return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}
