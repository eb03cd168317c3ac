#include "core/support/scrubber.h"

#include "core/support/secret_forms.h"

#include <boost/asio/ip/address_v6.hpp>
#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// RE2's \s is ASCII white space only; the bundle's texts may carry any Unicode blank between a key and its value.
constexpr std::string_view unicode_space = R"(\t\n\x0B\f\r\x{85}\p{Z})";

std::string with_space(std::string_view before, std::string_view after)
{
    return std::string(before) + std::string(unicode_space) + std::string(after);
}

// Each pattern is compiled on first use (a function-local static is initialised once, safely across threads) and
// RE2 keeps its scratch space per search, so the compiled patterns are shared by every scrubbing thread.
const re2::RE2& checked(const re2::RE2& re)
{
    if (!re.ok())
        throw std::logic_error("the scrubber's patterns are valid");
    return re;
}

const re2::RE2& bearer_token()
{
    static const re2::RE2 re(R"((?i)(bearer[ \t]+)[A-Za-z0-9._~+/=-]+)");
    return checked(re);
}

const re2::RE2& password_value()
{
    static const re2::RE2 re(with_space(
        R"((?im)((?:rcon_password|sv_password)(?:[ \t]*[=:][ \t]*|[ \t]+)|password[ \t]*[=:][ \t]*|(?:^|[;+])[ \t]*password[ \t]+)(?:"[^"\r\n]+"|'[^'\r\n]+'|\\"[^"\r\n]*?\\"|[^)",
        R"("',;&]+))"));
    return checked(re);
}

const re2::RE2& long_token()
{
    static const re2::RE2 re(R"([A-Za-z0-9_-]{32,})");
    return checked(re);
}

const re2::RE2& uuid()
{
    static const re2::RE2 re(R"(^[0-9a-fA-F]{8}(?:-[0-9a-fA-F]{4}){3}-[0-9a-fA-F]{12}$)");
    return checked(re);
}

const re2::RE2& windows_user_folder()
{
    static const re2::RE2 re(R"((?i)(?:[a-z][:$]|/mnt/[a-z])[\\/]+users[\\/]+[^\\/"<>|:*?\r\n\t]+)");
    return checked(re);
}

const re2::RE2& home_folder()
{
    static const re2::RE2 re(with_space(R"([\\/](?:home|Users)[\\/]+[^\\/)", R"("'<>|:*?]+)"));
    return checked(re);
}

const re2::RE2& media_folder()
{
    static const re2::RE2 re(with_space(R"(([\\/](?:run[\\/]+)?media[\\/]+)[^\\/)", R"("'<>|:*?]+)"));
    return checked(re);
}

const re2::RE2& email_address()
{
    static const re2::RE2 re(
        R"((?:[A-Za-z0-9._%+-]|<secret>)+@(?:[A-Za-z0-9-]|<secret>)+(?:\.(?:[A-Za-z0-9-]|<secret>)+)*\.[A-Za-z]{2,})");
    return checked(re);
}

const re2::RE2& ipv6_candidate()
{
    static const re2::RE2 re(R"([A-Za-z0-9_.:]*:[A-Za-z0-9_.:]*)");
    return checked(re);
}

const re2::RE2& ipv4_candidate()
{
    static const re2::RE2 re(R"([0-9]{1,3}(?:\.[0-9]{1,3}){3})");
    return checked(re);
}

constexpr std::string_view secret_marker = "<secret>";

// One match of a pattern: the whole match first, then its capture groups, and where it starts in the text.
struct Match {
    std::array<std::string_view, 2> groups;
    std::size_t start = 0;
};

// Calls `rewrite(match)` for each leftmost-first, non-overlapping match of `re` in `text`; the rewrite answers the
// replacement or nullopt to keep the match. Answers nullopt when nothing changed, so a step without a replacement
// allocates nothing.
template <typename Rewrite>
std::optional<std::string> replace_each(std::string_view text, const re2::RE2& re, Rewrite&& rewrite)
{
    std::optional<std::string> out;
    std::size_t copied = 0;
    std::size_t at = 0;
    int groups = std::min(re.NumberOfCapturingGroups() + 1, 2);
    re2::StringPiece piece(text.data(), text.size());
    while (at <= text.size()) {
        std::array<re2::StringPiece, 2> found;
        if (!re.Match(piece, at, text.size(), re2::RE2::UNANCHORED, found.data(), groups))
            break;
        Match m;
        m.start = static_cast<std::size_t>(found[0].data() - text.data());
        for (int i = 0; i < groups; ++i) {
            if (found[i].data() != nullptr)
                m.groups[i] = std::string_view(found[i].data(), found[i].size());
        }
        std::size_t end = m.start + found[0].size();
        if (std::optional<std::string> replacement = rewrite(m)) {
            if (!out)
                out.emplace();
            out->append(text.substr(copied, m.start - copied));
            out->append(*replacement);
            copied = end;
        }
        // None of the patterns matches an empty text; the step keeps the scan moving should one ever do.
        at = end > m.start ? end : end + 1;
    }
    if (out)
        out->append(text.substr(copied));
    return out;
}

template <typename Rewrite> void apply(std::string& text, const re2::RE2& re, Rewrite&& rewrite)
{
    if (auto changed = replace_each(text, re, std::forward<Rewrite>(rewrite)))
        text = std::move(*changed);
}

std::string replace_secrets(const std::vector<std::string>& forms, std::string_view text)
{
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (const auto& form : forms) {
        // Resuming one byte after each occurrence finds overlapping occurrences too.
        for (auto at = text.find(form); at != std::string_view::npos; at = text.find(form, at + 1))
            ranges.emplace_back(at, at + form.size());
    }
    if (ranges.empty())
        return std::string(text);
    std::sort(ranges.begin(), ranges.end());
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t i = 0; i < ranges.size();) {
        auto [start, end] = ranges[i];
        // Ranges that only touch stay apart: two secrets side by side show as two markers.
        for (++i; i < ranges.size() && ranges[i].first < end; ++i)
            end = std::max(end, ranges[i].second);
        out.append(text.substr(copied, start - copied));
        out.append(secret_marker);
        copied = end;
    }
    out.append(text.substr(copied));
    return out;
}

// The quote a password value was written in: an escaped double quote, a double or single quote, or none.
std::string_view value_quote(std::string_view value)
{
    if (value.starts_with("\\\""))
        return value.substr(0, 2);
    if (value.starts_with('"') || value.starts_with('\''))
        return value.substr(0, 1);
    return {};
}

// A byte that may go on a folder's name: past the home's end it makes another folder ("/data/bob" in "/data/bobby").
bool continues_name(char c)
{
    auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || std::isalnum(byte) != 0 || c == '.' || c == '_' || c == '-' || c == '~';
}

// The running user's home, where it stands as a whole folder, becomes "~" like any other home.
void replace_home(std::string& text, std::string_view home)
{
    if (home.empty())
        return;
    std::string out;
    std::size_t copied = 0;
    for (auto at = text.find(home); at != std::string::npos; at = text.find(home, at + 1)) {
        auto end = at + home.size();
        if (at < copied || (end < text.size() && continues_name(text[end])))
            continue;
        out.append(text, copied, at - copied);
        out.append("~");
        copied = end;
    }
    if (copied == 0)
        return;
    out.append(text, copied);
    text = std::move(out);
}

// The home without separators at its end; empty when it names no user's folder (empty, relative, the root).
std::string home_to_hide(std::string home)
{
    while (home.size() > 1 && (home.back() == '/' || home.back() == '\\'))
        home.pop_back();
    if (!std::filesystem::path(home).is_absolute() || home.find_first_not_of("/\\") == std::string::npos)
        return {};
    return home;
}

bool is_lower_hex(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Four decimal numbers 0 to 255 without leading zeros; the pattern has already made them 1 to 3 digits.
bool is_ipv4(std::string_view text)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = std::min(text.find('.', start), text.size());
        auto part = text.substr(start, end - start);
        if (part.size() > 1 && part[0] == '0')
            return false;
        int value = 0;
        for (char c : part)
            value = value * 10 + (c - '0');
        if (value > 255)
            return false;
        start = end + 1;
    }
    return true;
}

bool is_ipv6_to_hide(std::string_view candidate)
{
    if (candidate.empty())
        return false;
    boost::system::error_code error;
    auto address = boost::asio::ip::make_address_v6(std::string(candidate), error);
    return !error && address.scope_id() == 0 && !address.is_loopback();
}

std::optional<std::string> ipv6_rewrite(std::string_view text, const Match& m)
{
    auto match = m.groups[0];
    std::string_view prefix;
    // A letter n, r or t after a backslash belongs to a written escape such as "\n", not to the address.
    if (m.start > 0 && text[m.start - 1] == '\\' && !match.empty() &&
        (match[0] == 'n' || match[0] == 'r' || match[0] == 't'))
        prefix = match.substr(0, 1);
    auto candidate = match.substr(prefix.size());
    auto kept = candidate.find_last_not_of('.');
    candidate = kept == std::string_view::npos ? std::string_view{} : candidate.substr(0, kept + 1);
    if (candidate == ":")
        candidate = {};
    else if (candidate.ends_with(':') && !candidate.ends_with("::"))
        candidate.remove_suffix(1);
    auto suffix = match.substr(prefix.size() + candidate.size());
    if (!is_ipv6_to_hide(candidate))
        return std::nullopt;
    return std::string(prefix) + "<ip>" + std::string(suffix);
}

// A dotted number that is part of a longer dotted number (a version, a fifth group) is not an address.
bool joined_to_number(std::string_view text, std::size_t start, std::size_t end)
{
    if (start > 0) {
        char before = text[start - 1];
        if (is_digit(before) || (before == '.' && start > 1 && is_digit(text[start - 2])))
            return true;
    }
    if (end < text.size()) {
        char after = text[end];
        if (is_digit(after) || (after == '.' && end + 1 < text.size() && is_digit(text[end + 1])))
            return true;
    }
    return false;
}

} // namespace

support::scrub::Scrubber::Scrubber(std::vector<std::string> secrets, std::string home)
    : home_(home_to_hide(std::move(home)))
{
    for (const auto& form : secret_forms(std::move(secrets)))
        forms_.push_back(form);
    std::sort(forms_.begin(), forms_.end());
    forms_.erase(std::unique(forms_.begin(), forms_.end()), forms_.end());
}

std::string support::scrub::scrub(const Scrubber& scrubber, std::string_view input)
{
    std::string text = replace_secrets(scrubber.forms(), input);
    apply(text, bearer_token(), [](const Match& m) { return std::string(m.groups[1]) + std::string(secret_marker); });
    apply(text, password_value(), [](const Match& m) {
        auto quote = value_quote(m.groups[0].substr(m.groups[1].size()));
        return std::string(m.groups[1]) + std::string(quote) + std::string(secret_marker) + std::string(quote);
    });
    apply(text, long_token(), [](const Match& m) -> std::optional<std::string> {
        if (is_lower_hex(m.groups[0]) || re2::RE2::FullMatch(m.groups[0], uuid()))
            return std::nullopt;
        return std::string(secret_marker);
    });
    replace_home(text, scrubber.home());
    apply(text, windows_user_folder(), [](const Match&) { return std::string("%USERPROFILE%"); });
    apply(text, home_folder(), [](const Match&) { return std::string("~"); });
    apply(text, media_folder(), [](const Match& m) { return std::string(m.groups[1]) + "<user>"; });
    apply(text, email_address(), [](const Match&) { return std::string("<email>"); });
    apply(text, ipv6_candidate(), [&text](const Match& m) { return ipv6_rewrite(text, m); });
    apply(text, ipv4_candidate(), [&text](const Match& m) -> std::optional<std::string> {
        auto address = m.groups[0];
        if (joined_to_number(text, m.start, m.start + address.size()) || !is_ipv4(address) || address == "127.0.0.1")
            return std::nullopt;
        return std::string("<ip>");
    });
    return text;
}
