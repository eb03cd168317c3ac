/*
 * Reads the command line into one LaunchRequest and splits that request for the window. parse_args
 * works through a copy of the arguments from the front: it names the option, refuses a repeat,
 * takes a value through next_value and checks it. Which options may stand together is decided only
 * after the loop, so their order on the command line doesn't matter. Text from the user passes
 * through shown before it enters a message.
 */
#include "tolvo-editor/cli.h"

#include <array>
#include <charconv>
#include <limits>

namespace editor {

namespace {

// Arguments reach us as bytes; messages show them as text, with bytes that are not UTF-8 replaced by U+FFFD.
std::string shown(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx
        // is 3 and 11110xxx is 4. A stray continuation byte or a lead byte from 0xF8 up gets 0 and
        // is invalid.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && length > 1) {
            // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
            std::uint32_t cp = c & (0x7F >> length);
            // Each following byte adds six bits. For E2 82 AC the lead leaves 0x2, then 0x82, then
            // 0x20AC.
            for (std::size_t k = 1; k < length; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            // The smallest code point that needs each length, indexed by that length. C0 80
            // decodes to 0, which is below 0x80, so it is refused as overlong.
            const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = cp >= least[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (!valid) {
            out += "\xEF\xBF\xBD";
            // Only the bad lead byte is skipped, so the bytes after it are judged afresh: E2 28
            // becomes U+FFFD followed by "(".
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

// shown changes the text only where it finds invalid bytes, so equality means there were none. A
// genuine U+FFFD in the input comes through unchanged and still counts as valid.
bool is_utf8(std::string_view text) { return shown(text) == text; }

// Decimal digits with an optional leading "+", within T; nothing else (no sign "-", no spaces).
template <typename T>
std::optional<T> unsigned_number(std::string_view text)
{
    if (!is_utf8(text))
        return std::nullopt;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Only one "+" was removed, so "++5" stops here, as do "-5", " 5" and a lone "+".
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12x" parses but ends early.
    // 4294967296 for a 32-bit T reports an out-of-range error instead of wrapping.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool is_arena_id(std::string_view id)
{
    if (id.empty() || id.size() > 64)
        return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// The values index both option_names and `seen`, so the order here must match the order of the
// names. option_count doubles as "no such option" in parse_args.
enum Option { import_demo, round, as, grenade, open_arena, read_training_map, option_count };

constexpr std::array<std::string_view, option_count> option_names = {
    "--import-demo", "--round", "--as", "--grenade", "--open-arena", "--read-training-map"};

} // namespace

std::optional<std::string> next_value(std::vector<std::string>& rest, std::string_view option, std::string_view what,
                                      std::string& error)
{
    if (rest.empty()) {
        error = std::string(option) + " needs " + std::string(what);
        return std::nullopt;
    }
    // The argument leaves `rest` before it is examined. A single "-" or "-5" passes as a value
    // here and is left to the option's own check.
    std::string value = std::move(rest.front());
    rest.erase(rest.begin());
    if (value.size() >= 2 && value.starts_with("--")) {
        error = std::string(option) + " needs " + std::string(what);
        return std::nullopt;
    }
    return value;
}

LaunchRequest parse_args(const std::vector<std::string>& args)
{
    std::vector<std::string> rest = args;
    std::array<bool, option_count> seen{};
    DemoImportRequest demo;
    std::string arena;
    std::filesystem::path package;
    std::string error;

    auto fail = [](std::string message) { return LaunchRequest{CommandLineError{std::move(message)}}; };

    while (!rest.empty()) {
        const std::string argument = std::move(rest.front());
        rest.erase(rest.begin());
        int option = option_count;
        for (int i = 0; i < option_count; ++i)
            if (argument == option_names[i])
                option = i;
        if (option == option_count)
            return fail("unknown argument " + shown(argument));
        // The repeat is refused before a value is read, even when the second value would equal the
        // first. The argument is known to be an option's name here, so it goes into the message
        // without shown.
        if (seen[option])
            return fail(argument + " is given twice");
        seen[option] = true;

        switch (option) {
        case import_demo: {
            auto value = next_value(rest, argument, "the demo's path", error);
            if (!value)
                return fail(error);
            demo.demo = std::filesystem::path(*value);
            break;
        }
        case round: {
            auto value = next_value(rest, argument, "a round number", error);
            if (!value)
                return fail(error);
            auto number = unsigned_number<std::uint32_t>(*value);
            if (!number || *number == 0)
                return fail("--round " + shown(*value) + ": rounds are numbered from 1");
            demo.round = *number;
            break;
        }
        case as: {
            auto value = next_value(rest, argument, "a SteamID64", error);
            if (!value)
                return fail(error);
            auto number = unsigned_number<std::uint64_t>(*value);
            if (!number || *number == 0)
                return fail("--as " + shown(*value) + ": a SteamID64 is a number like 76561198000000001");
            demo.steam_id = *number;
            break;
        }
        case grenade: {
            auto value = next_value(rest, argument, "a grenade's index", error);
            if (!value)
                return fail(error);
            auto number = unsigned_number<std::size_t>(*value);
            if (!number)
                return fail("--grenade " + shown(*value) + ": a grenade's index is a whole number from 0");
            demo.grenade = *number;
            break;
        }
        case open_arena: {
            auto value = next_value(rest, argument, "an arena's id", error);
            if (!value)
                return fail(error);
            if (!is_arena_id(*value))
                return fail("--open-arena " + shown(*value) + ": that isn't an arena id");
            arena = *value;
            break;
        }
        case read_training_map: {
            auto value = next_value(rest, argument, "the training map's .vpk", error);
            if (!value)
                return fail(error);
            package = std::filesystem::path(*value);
            break;
        }
        default:
            break;
        }
    }

    // Computed from `seen` and not from the values, because a grenade index of 0 is a valid
    // request.
    const bool demo_options = seen[import_demo] || seen[round] || seen[as] || seen[grenade];
    if (seen[open_arena]) {
        if (seen[read_training_map] || demo_options)
            return fail("--open-arena <id> goes alone");
        return OpenArena{arena};
    }
    if (seen[read_training_map]) {
        if (demo_options)
            return fail("--read-training-map <vpk> goes alone");
        return ReadTrainingMap{package};
    }
    if (seen[import_demo])
        return demo;
    // --import-demo has already returned above, so what is left is one of its companions given
    // without it.
    if (demo_options)
        return fail("--round, --as and --grenade go with --import-demo <demo>");
    return NoRequest{};
}

std::pair<StartRequest, std::optional<std::string>> split_for_window(LaunchRequest request)
{
    // The overloads take references that aren't const and the request is visited as an lvalue, so
    // the path, id or message can be moved out of this function's own copy.
    struct Split {
        std::pair<StartRequest, std::optional<std::string>> operator()(NoRequest&) const { return {NoRequest{}, {}}; }
        std::pair<StartRequest, std::optional<std::string>> operator()(DemoImportRequest& d) const
        {
            return {std::move(d), {}};
        }
        std::pair<StartRequest, std::optional<std::string>> operator()(OpenArena& o) const
        {
            return {NoRequest{}, std::move(o.id)};
        }
        // The report never opens a window; should one be asked for anyway, it opens empty.
        std::pair<StartRequest, std::optional<std::string>> operator()(ReadTrainingMap&) const
        {
            return {NoRequest{}, {}};
        }
        std::pair<StartRequest, std::optional<std::string>> operator()(CommandLineError& e) const
        {
            return {std::move(e), {}};
        }
    };
    return std::visit(Split{}, request);
}

} // namespace editor
