/*
 * Turns workshop items on disk into map content. One path lists a library's item folders, picks a
 * package for each and sorts them by publish time; the other opens such a package, loads the
 * maps/<name>.vpk packages found inside it into memory, and collects entities, scripts and texts.
 * Entities come from the lumps that the map's world names, read through read_data_value and
 * followed into child lumps. Sizes are checked before contents are read or decoded, and a file
 * that fails becomes a warning beside the results. A map fails when no lump of it can be read, and
 * the whole read fails when no map is left.
 */
#include "cs2-assets/workshop/workshop.h"

#include "cs2-assets/game_files.h"
#include "cs2-assets/kv3/block.h"
#include "cs2-assets/resource/resource.h"
#include "cs2-assets/text_util.h"
#include "cs2-assets/vdf.h"
#include "base/ascii.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <set>

namespace {

using assets::AssetError;
using assets::kv3::Kind;
using assets::kv3::Value;

// Runs a decoder on player-made bytes: a standard-library failure that escapes it (an index out of range, a length
// or allocation refused) becomes the malformed-file error, with the library's text as its cause, instead of ending
// the program.
template <typename F>
auto guarded(F&& body) -> decltype(body())
{
    // An error the body returns itself passes through unchanged; only an exception is converted.
    // The body's return type must be a Result, because both paths share it, so the lambdas passed
    // in spell theirs out.
    try {
        return body();
    } catch (const std::exception& error) {
        return base::unexpected(assets::asset_error(std::string(assets::workshop::malformed_message), error.what()));
    }
}

std::string warning(std::string_view name, const AssetError& error)
{
    return fmt::format("{}: {}", name, error.to_string());
}

// `decompressed` marks a size met after decoding, which can be over the limit although the stored
// file was under it.
std::string over_limit(std::uint64_t size, std::uint64_t limit, bool decompressed = false)
{
    return decompressed ? fmt::format("{} bytes decompressed, over the limit of {}", size, limit)
                        : fmt::format("{} bytes, over the limit of {}", size, limit);
}

// Takes the whole text as an unsigned decimal number or nothing: "+1700000000" gives 1700000000,
// while "12a", "-5" and a value beyond 64 bits give nothing. The plus is removed by hand because
// std::from_chars does not accept one.
std::optional<std::uint64_t> publish_time(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A node holds either a text or a list of children; one that holds no list has no members, so the
// result is null.
const assets::VdfNode* member(const assets::VdfNode& node, std::string_view key)
{
    const auto* children = std::get_if<std::vector<assets::VdfNode>>(&node.value);
    return children ? assets::find_vdf_node(*children, key) : nullptr;
}

// A missing key, a key that holds children and a blank text all come out as nothing, so the caller
// keeps its default in each case.
std::optional<std::string> text_member(const assets::VdfNode& node, std::string_view key)
{
    const auto* found = member(node, key);
    if (!found)
        return std::nullopt;
    const auto* text = std::get_if<std::string>(&found->value);
    if (!text)
        return std::nullopt;
    auto trimmed = base::trim_ascii(*text);
    if (trimmed.empty())
        return std::nullopt;
    return std::string(trimmed);
}

// A title of valid UTF-8 kept to `longest_workshop_title` bytes, cut before the character that would cross it.
std::string cut_title(std::string title)
{
    if (title.size() <= assets::workshop::longest_workshop_title)
        return title;
    std::size_t end = assets::workshop::longest_workshop_title;
    // title[end] is the first byte to be dropped. While it is a UTF-8 continuation byte
    // (10xxxxxx), the cut would fall inside a character, so it moves back: with C3 just before the
    // limit and A9 at it, both bytes go.
    while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80)
        --end;
    title.resize(end);
    return title;
}

// The file name, or nothing when it is not valid UTF-8: the lossy conversion changes a text
// exactly when it has bytes to replace.
std::optional<std::string> utf8_name(const std::filesystem::path& path)
{
    std::string name = path.filename().string();
    if (assets::utf8_lossy(name) != name)
        return std::nullopt;
    return name;
}

// True for a numbered archive such as "pak01_003.vpk": the stem "pak01_003" has '_' four from its
// end and three digits after it. The name must already be known to end in the four characters of
// ".vpk", since they are cut off unchecked.
bool is_archive_part(std::string_view file_name)
{
    std::string_view stem = file_name.substr(0, file_name.size() - 4);
    if (stem.size() < 5 || stem[stem.size() - 4] != '_')
        return false;
    for (std::size_t i = stem.size() - 3; i < stem.size(); ++i)
        if (stem[i] < '0' || stem[i] > '9')
            return false;
    return true;
}

// Picks an item's package in order of preference: <id>.vpk, <id>_dir.vpk, the first listed file
// ending in "_dir.vpk", then the first other .vpk file. Numbered archives are left out because
// they hold data without a directory and cannot be opened by themselves.
std::optional<std::filesystem::path> item_package(const assets::FileProbe& probe, const std::filesystem::path& folder,
                                                  const std::string& id)
{
    for (const auto& name : {id + ".vpk", id + "_dir.vpk"})
        if (probe.is_file(folder / name))
            return folder / name;
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : probe.list_dir(folder, assets::workshop::most_item_entries)) {
        if (!probe.is_file(entry))
            continue;
        auto name = utf8_name(entry);
        if (!name || !base::ascii_lower(*name).ends_with(".vpk") || is_archive_part(*name))
            continue;
        kept.push_back(entry);
    }
    // A directory package goes before a plain one wherever it stands in the listing, so the whole
    // list is searched before falling back to the first file kept.
    for (const auto& path : kept) {
        std::string text = path.string();
        if (assets::utf8_lossy(text) == text && base::ascii_lower(text).ends_with("_dir.vpk"))
            return path;
    }
    if (kept.empty())
        return std::nullopt;
    return kept.front();
}

// The package's map of entries has no order of its own; sorting makes the results and warnings
// come out the same on every run. The names are lower-cased already, so `keep` can compare with
// lower-case text directly.
std::vector<std::string> sorted_names(const assets::vpk::Package& package, auto&& keep)
{
    std::vector<std::string> names;
    for (const auto& [name, entry] : package.entries())
        if (keep(name))
            names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// ---- scripts ----

enum class TokenKind { String, Number, Name, Punct };

// `number` has a meaning for Number tokens only, and their `text` is empty. A String's text has
// its quotes removed and its escapes replaced.
struct Token {
    TokenKind kind;
    std::string text; // strings and names; the character of a punctuation token
    double number = 0;
};

bool is_digit(char32_t c)
{
    return c >= '0' && c <= '9';
}

bool is_ascii_letter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Letters beyond ASCII: everything above the Latin-1 signs that is not white space, a general punctuation sign or
// a CJK sign; near enough for picking names out of scripts.
bool is_wide_letter(char32_t c, char32_t above)
{
    // `above` is the last code point refused: a name may start above U+00A9 and go on above
    // U+00B1. U+FFFD is refused so that a replaced byte ends a name instead of becoming part of
    // it.
    return c > above && !assets::is_unicode_space(c) && !(c >= 0x2000 && c <= 0x206F) && !(c >= 0x3000 && c <= 0x303F) &&
           c != 0xFFFD && c != 0xB7 && c != 0xBB && c != 0xBF && c != 0xD7 && c != 0xF7;
}

// Encodes the code points from `begin` up to but not including `end` as UTF-8; `end` must not pass
// the vector's size.
std::string text_of(const std::vector<char32_t>& points, std::size_t begin, std::size_t end)
{
    std::string out;
    for (std::size_t i = begin; i < end; ++i)
        assets::append_utf8(out, points[i]);
    return out;
}

// Splits script text into tokens loosely and without failing: whatever is not a space, comment,
// string, number or name becomes a one-character punctuation token, so "=>" gives two. Each pass
// moves `i` forward by at least one, which is what ends the loop on broken input.
std::vector<Token> tokenize(const std::vector<char32_t>& s)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    const std::size_t n = s.size();
    // Reads past the end as 0, which matches none of the characters looked for, so the look-ahead
    // tests below need no bounds checks.
    auto at = [&](std::size_t k) -> char32_t { return k < n ? s[k] : 0; };
    while (i < n) {
        const char32_t c = s[i];
        if (assets::is_unicode_space(c)) {
            ++i;
            continue;
        }
        if (c == '"' || c == '\'' || c == '`') {
            std::string text;
            ++i;
            while (i < n && s[i] != c) {
                // Apart from n, r, t and 0, an escape stands for the character after the
                // backslash, so an escaped quote does not end the string. A backslash that is the
                // script's last character is kept as text.
                if (s[i] == '\\' && i + 1 < n) {
                    const char32_t e = s[i + 1];
                    assets::append_utf8(text, e == 'n' ? U'\n' : e == 'r' ? U'\r' : e == 't' ? U'\t' : e == '0' ? U'\0' : e);
                    i += 2;
                } else {
                    assets::append_utf8(text, s[i]);
                    ++i;
                }
            }
            // An unclosed string takes the rest of the script and leaves `i` at n + 1; an unclosed
            // block comment can leave it past n too. That is harmless as long as tests are written
            // as i < n and never as i != n.
            ++i; // the closing quote (or past the end)
            tokens.push_back({TokenKind::String, std::move(text)});
            continue;
        }
        if (c == '/' && at(i + 1) == '*') {
            i += 2;
            while (i < n && !(s[i] == '*' && at(i + 1) == '/'))
                ++i;
            i += 2;
            continue;
        }
        if (c == '/' && at(i + 1) == '/') {
            while (i < n && s[i] != '\n')
                ++i;
            continue;
        }
        // Decides whether a minus is a sign or a subtraction. After an operator, an opening
        // bracket or nothing it is a sign, so "(-3" gives -3; after a number, name, string, ")" or
        // "]" it stands alone, so "5-3" gives 5, "-" and 3.
        const bool after_operator = tokens.empty() || (tokens.back().kind == TokenKind::Punct && tokens.back().text != ")" &&
                                                       tokens.back().text != "]");
        const bool starts_number = is_digit(c) || (c == '.' && is_digit(at(i + 1))) ||
                                   (c == '-' && after_operator && (is_digit(at(i + 1)) || (at(i + 1) == '.' && is_digit(at(i + 2)))));
        if (starts_number) {
            const std::size_t begin = i;
            bool negative = false;
            if (s[i] == '-') {
                negative = true;
                ++i;
            }
            bool hex = false;
            std::size_t digits_begin = i;
            // The digits are kept apart from the sign and the 0x, because std::from_chars reads
            // base 16 without a prefix; the sign is put back afterwards, so "-0x10" gives -16.
            if (s[i] == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
                hex = true;
                i += 2;
                digits_begin = i;
                while (i < n && ((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f') || (s[i] >= 'A' && s[i] <= 'F')))
                    ++i;
            } else {
                // Takes any mix of digits and dots; a form such as "1.2.3" is refused later, when
                // the conversion stops before the text's end.
                while (i < n && (is_digit(s[i]) || s[i] == '.'))
                    ++i;
            }
            // The exponent is taken only when a digit follows it, so "2em" gives the number 2 and
            // the name "em". A hex number cannot reach this with an e left over, as its loop has
            // already taken it as a digit.
            if ((at(i) == 'e' || at(i) == 'E')) {
                std::size_t k = i + 1;
                if (at(k) == '+' || at(k) == '-')
                    ++k;
                if (is_digit(at(k))) {
                    while (is_digit(at(k)))
                        ++k;
                    i = k;
                }
            }
            std::optional<double> value;
            if (hex) {
                const std::string digits = text_of(s, digits_begin, i);
                std::int64_t parsed = 0;
                auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed, 16);
                if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size())
                    value = negative ? -static_cast<double>(parsed) : static_cast<double>(parsed);
            } else {
                const std::string text = text_of(s, begin, i);
                double parsed = 0;
                auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
                if (error == std::errc() && end == text.data() + text.size())
                    value = parsed;
            }
            // A numeral that cannot be converted, such as "1.2.3", "0x" or "1e999", still leaves a
            // token. It keeps its neighbours apart: "1, 2, 1.2.3" must not be read as a run
            // together with whatever follows.
            if (value)
                tokens.push_back({TokenKind::Number, {}, *value});
            else
                tokens.push_back({TokenKind::Punct, "#"});
            continue;
        }
        if (is_ascii_letter(c) || c == '$' || c == '_' || is_wide_letter(c, 0xA9)) {
            const std::size_t begin = i;
            ++i;
            while (i < n && (is_ascii_letter(s[i]) || is_digit(s[i]) || s[i] == '_' || s[i] == '$' || is_wide_letter(s[i], 0xB1)))
                ++i;
            tokens.push_back({TokenKind::Name, text_of(s, begin, i)});
            continue;
        }
        tokens.push_back({TokenKind::Punct, text_of(s, i, i + 1)});
        ++i;
    }
    return tokens;
}

// An index past the end gives false. positions_of relies on this when it asks for i - 1 at i = 0,
// which wraps round to the largest size_t.
bool is_punct(const std::vector<Token>& t, std::size_t i, std::string_view p)
{
    return i < t.size() && t[i].kind == TokenKind::Punct && t[i].text == p;
}

bool is_number(const std::vector<Token>& t, std::size_t i)
{
    return i < t.size() && t[i].kind == TokenKind::Number;
}

// Accepts a name or a quoted string, so {x: 1} and {"x": 1} both match. `lower` must be a
// lower-case ASCII letter, as its capital is found by subtracting 32.
bool is_axis(const std::vector<Token>& t, std::size_t i, char lower)
{
    if (i >= t.size() || (t[i].kind != TokenKind::Name && t[i].kind != TokenKind::String))
        return false;
    return t[i].text.size() == 1 && (t[i].text[0] == lower || t[i].text[0] == lower - 32);
}

// Finds likely coordinates in two passes: first the runs of exactly three numbers between commas,
// then the x, y, z members of object literals. The result therefore has all the runs before the
// objects, not the order of the script.
std::vector<std::array<double, 3>> positions_of(const std::vector<Token>& t)
{
    std::vector<std::array<double, 3>> out;
    for (std::size_t i = 0; i < t.size();) {
        // A number after a comma cannot start a run: in "f(a, 1, 2, 3)" the three numbers are the
        // tail of a longer list and give no position.
        if (!is_number(t, i) || is_punct(t, i - 1, ",")) {
            ++i;
            continue;
        }
        std::vector<double> run{t[i].number};
        std::size_t k = i + 1;
        while (is_punct(t, k, ",") && is_number(t, k + 1)) {
            run.push_back(t[k + 1].number);
            k += 2;
        }
        if (run.size() == 3)
            out.push_back({run[0], run[1], run[2]});
        // Goes on after the whole run, whatever its length, so "1, 2, 3, 4" gives nothing rather
        // than its first or last three numbers.
        i = k;
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
        std::size_t k = i;
        std::array<double, 3> p{};
        bool ok = true;
        for (int axis = 0; axis < 3 && ok; ++axis) {
            // The comma between members is optional, but the order x, y, z is fixed. {x: 1, y: 2,
            // z: 3} gives {1, 2, 3}, and {y: 2, x: 1, z: 3} gives nothing.
            if (axis > 0 && is_punct(t, k, ","))
                ++k;
            if (!is_axis(t, k, static_cast<char>('x' + axis)) || !is_punct(t, k + 1, ":") || !is_number(t, k + 2)) {
                ok = false;
                break;
            }
            p[axis] = t[k + 2].number;
            k += 3;
        }
        if (ok)
            out.push_back(p);
    }
    return out;
}

// Looks at the first four bytes only, in two accepted forms; the second allows 1 to 5 in its first
// byte. A match means the data is worth handing to the decoder, not that it will decode.
bool kv3_signature(std::span<const std::uint8_t> data)
{
    if (data.size() < 4)
        return false;
    if (data[0] == 0x56 && data[1] == 0x4B && data[2] == 0x56 && data[3] == 0x03)
        return true;
    return data[0] >= 1 && data[0] <= 5 && data[1] == 0x33 && data[2] == 0x56 && data[3] == 0x4B;
}

// Walks arrays and object members depth first, keeping the longest text in `best`. The depth limit
// bounds the recursion on deeply nested data: values nested more than 64 levels down are not
// looked at. Of texts of equal length the first met stays.
void longest_in(const Value& value, std::string& best, int depth)
{
    if (depth > 64)
        return;
    if (auto text = value.as_text()) {
        if (text->size() > best.size())
            best = std::string(*text);
    } else if (value.kind() == Kind::Array) {
        for (const auto& element : value.as_list())
            longest_in(element, best, depth + 1);
    } else if (const auto* object = value.get_if<assets::kv3::Object>()) {
        for (const auto& m : *object)
            longest_in(m.value, best, depth + 1);
    }
}

// ---- lumps ----

std::vector<std::string> compiled_texts(const Value& list)
{
    std::vector<std::string> out;
    // Elements that are not text are skipped. The others are put in the form of the pack's names,
    // so that different spellings of one lump compare equal in read_lumps.
    for (const auto& element : list.as_list())
        if (auto text = element.as_text())
            out.push_back(assets::workshop::compiled_name(*text));
    return out;
}

// `read` counts the lumps that were decoded, even those with no entities; the caller needs it to
// tell an empty map from an unreadable one.
struct Lumps {
    std::vector<assets::map::Entity> entities;
    std::size_t read = 0;
};

// Reads the listed lumps and their child lumps, using its own stack instead of recursion. The
// stack is taken from its back, so the last listed name is read first, and a lump's children are
// read before the remaining listed names. A lump that is missing or unreadable adds a warning and
// the walk goes on.
Lumps read_lumps(const assets::vpk::Package& package, const std::vector<std::string>& list, std::vector<std::string>& warnings)
{
    Lumps out;
    std::vector<std::pair<std::string, int>> stack;
    for (const auto& name : list)
        stack.emplace_back(name, 0);
    std::set<std::string> taken;
    while (!stack.empty()) {
        // The pair is moved out before the pop; a reference to it would dangle after the pop and
        // after the children are pushed.
        auto [name, depth] = std::move(stack.back());
        stack.pop_back();
        // A name is taken once, even when its read fails. Lumps that name each other therefore
        // cannot loop, and a lump named by two parents does not give its entities twice.
        if (!taken.insert(name).second)
            continue;
        auto value = assets::workshop::read_data_value(package, name);
        if (!value) {
            warnings.push_back(warning(name, value.error()));
            continue;
        }
        if (!*value) {
            warnings.push_back(fmt::format("{}: not in the pack", name));
            continue;
        }
        ++out.read;
        auto entities = assets::map::read_entities(**value);
        std::move(entities.begin(), entities.end(), std::back_inserter(out.entities));
        // Lumps at depths 0 to 7 have their children followed, so the deepest lump read is at
        // depth 8. The children are pushed in reverse so that they are popped in their listed
        // order.
        if (depth < 8) {
            auto children = compiled_texts((*value)->get("m_childLumps"));
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.emplace_back(*it, depth + 1);
        }
    }
    return out;
}

// The name between "maps/" and ".vpk", 5 and 4 characters long: "maps/de_x.vpk" has 13, so 4 are
// taken from position 5, giving "de_x". An empty name and a file in a deeper folder give nothing.
std::optional<std::string> map_name_of(std::string_view entry)
{
    if (!entry.starts_with("maps/") || !entry.ends_with(".vpk"))
        return std::nullopt;
    if (entry.size() <= 9)
        return std::nullopt;
    std::string_view name = entry.substr(5, entry.size() - 9);
    if (name.find('/') != std::string_view::npos)
        return std::nullopt;
    return std::string(name);
}

} // namespace

// Brings a resource name to the form the pack's entries use: "Maps\X\World.vwrld" becomes
// "maps/x/world.vwrld_c", and a name that already ends in "_c" gets no second one. The slashes
// must be changed here because a package lookup ignores only the case of ASCII letters.
std::string assets::workshop::compiled_name(std::string_view name)
{
    std::string out = base::ascii_lower(name);
    std::replace(out.begin(), out.end(), '\\', '/');
    if (out.size() < 2 || !out.ends_with("_c"))
        out += "_c";
    return out;
}

// scan_script takes this text for the script's source. It is empty when the value holds no text.
std::string assets::workshop::longest_string(const kv3::Value& value)
{
    std::string best;
    longest_in(value, best, 0);
    return best;
}

// Picks the encoding by the byte order mark: FE FF or FF FE for UTF-16, otherwise UTF-8 with or
// without its mark. Invalid parts become U+FFFD, so any bytes give valid UTF-8, and the mark
// itself is not part of the result.
std::string assets::workshop::decode_text(std::span<const std::uint8_t> bytes)
{
    std::string decoded;
    if (bytes.size() >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
        const bool big = bytes[0] == 0xFE;
        std::vector<char16_t> units;
        // Testing i + 1 drops an odd last byte instead of reading past the end.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(big ? (bytes[i] << 8) | bytes[i + 1] : (bytes[i + 1] << 8) | bytes[i]));
        for (std::size_t i = 0; i < units.size(); ++i) {
            const char16_t u = units[i];
            // A high and a low surrogate make one character: D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600. The additional step of `i` skips the low half, which would
            // otherwise be seen as unpaired.
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
                append_utf8(decoded, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00));
                ++i;
            } else if (u >= 0xD800 && u <= 0xDFFF) {
                append_utf8(decoded, 0xFFFD);
            } else {
                append_utf8(decoded, u);
            }
        }
    } else if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        decoded = utf8_lossy(bytes.subspan(3));
    } else {
        decoded = utf8_lossy(bytes);
    }
    std::string out;
    // Control characters are removed, apart from tab, line feed and carriage return. This works on
    // code points, as the byte values 80 to 9F also occur inside ordinary multi-byte characters.
    for (char32_t c : code_points(decoded))
        if (!((c <= 0x1F && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7F && c <= 0x9F)))
            append_utf8(out, c);
    return out;
}

// Finds the script's source in steps: the DATA block when the bytes are a resource, then the
// longest string when that data is KV3, and otherwise the longest run of text bytes. It reports no
// error of its own, but exceptions can leave it, which is why read_scripts runs it under guarded.
assets::workshop::ScriptScan assets::workshop::scan_script(std::string_view name, std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    if (auto resource = resource::parse_resource(data)) {
        for (const auto& block : resource->blocks)
            if (block.tag_text() == "DATA") {
                auto inner = resource->block_bytes(block);
                data.assign(inner.begin(), inner.end());
                break;
            }
    }
    std::optional<std::string> source;
    if (kv3_signature(data)) {
        // The decoded size is checked before decoding, since it can be far larger than the stored
        // data. When the size is unknown or too large, or decoding fails, `source` stays unset and
        // the search for plain text below takes over.
        auto size = kv3::decoded_size(data);
        if (size && *size <= max_text_bytes)
            if (auto value = kv3::read(data, UINT64_MAX))
                source = longest_string(*value);
    }
    if (!source) {
        // Bytes from 128 up count as text, so characters beyond ASCII do not break a run. Of runs
        // of equal length the first is kept, and data without text gives an empty source.
        auto text_byte = [](std::uint8_t b) { return b == 9 || b == 10 || b == 13 || (b >= 32 && b != 127); };
        std::size_t best_begin = 0, best_length = 0;
        for (std::size_t i = 0; i < data.size();) {
            if (!text_byte(data[i])) {
                ++i;
                continue;
            }
            std::size_t k = i;
            while (k < data.size() && text_byte(data[k]))
                ++k;
            if (k - i > best_length) {
                best_begin = i;
                best_length = k - i;
            }
            i = k;
        }
        source = utf8_lossy(std::span(data).subspan(best_begin, best_length));
    }
    const auto tokens = tokenize(code_points(*source));
    ScriptScan scan;
    scan.name = std::string(name);
    for (const auto& token : tokens)
        if (token.kind == TokenKind::String)
            scan.strings.push_back(token.text);
    scan.positions = positions_of(tokens);
    return scan;
}

// Has three outcomes: an error for a file that cannot be read or decoded, an empty optional when
// the pack has no such name, and the value. Callers must test the Result first and the optional
// second.
base::Result<std::optional<assets::kv3::Value>, assets::AssetError> assets::workshop::read_data_value(const vpk::Package& package,
                                                                                                     std::string_view name)
{
    const auto size = vpk::file_size(package, name);
    if (!size)
        return std::optional<kv3::Value>();
    // read_entry would refuse the size too, but its message names the entry, which callers already
    // put in front through warning().
    if (*size > max_lump_bytes)
        return base::unexpected(asset_error(over_limit(*size, max_lump_bytes)));
    auto bytes = TRY(vpk::read_entry(package, name, max_lump_bytes));
    if (!bytes)
        return std::optional<kv3::Value>();
    return guarded([&]() -> base::Result<std::optional<kv3::Value>, AssetError> {
        const auto resource = TRY(resource::parse_resource(std::move(*bytes)));
        const resource::Block* data = nullptr;
        for (const auto& block : resource.blocks)
            if (block.tag_text() == "DATA") {
                data = &block;
                break;
            }
        if (!data)
            return base::unexpected(asset_error("no DATA block"));
        const auto block = resource.block_bytes(*data);
        const auto decoded = TRY(kv3::decoded_size(block));
        // The second check is needed because a block well under the limit as stored may state a
        // much larger size once decompressed.
        if (decoded > max_lump_bytes)
            return base::unexpected(asset_error(over_limit(decoded, max_lump_bytes, true)));
        return std::optional(TRY(kv3::read(block, max_lump_values)));
    });
}

// Collects maps/<map>.txt and the .cfg files directly in cfg/maps, whichever map those are named
// after. `map` must be lower-case, because it is compared exactly with the package's lower-cased
// names.
std::vector<assets::workshop::TextFile> assets::workshop::read_text_files(const vpk::Package& package, std::string_view map,
                                                                        std::vector<std::string>& warnings)
{
    const std::string description = fmt::format("maps/{}.txt", map);
    const auto names = sorted_names(package, [&](const std::string& name) {
        if (name == description)
            return true;
        // "cfg/maps/" has 9 characters and ".cfg" has 4, hence 13; a slash from position 9 on
        // would mean a deeper folder.
        return name.starts_with("cfg/maps/") && name.ends_with(".cfg") && name.size() >= 13 &&
               name.find('/', 9) == std::string::npos;
    });
    std::vector<TextFile> out;
    for (const auto& name : names) {
        const auto size = vpk::file_size(package, name);
        if (!size)
            continue;
        if (*size > max_text_bytes) {
            warnings.push_back(warning(name, asset_error(over_limit(*size, max_text_bytes))));
            continue;
        }
        auto bytes = vpk::read_entry(package, name, max_text_bytes);
        if (!bytes) {
            warnings.push_back(warning(name, bytes.error()));
            continue;
        }
        if (!*bytes)
            continue;
        out.push_back({name, decode_text(**bytes)});
    }
    return out;
}

// Scans the compiled scripts in any folder of the package, in name order. One that is too large or
// unreadable costs a warning and does not stop the others.
std::vector<assets::workshop::ScriptScan> assets::workshop::read_scripts(const vpk::Package& package,
                                                                       std::vector<std::string>& warnings)
{
    const auto names = sorted_names(package, [](const std::string& name) { return name.ends_with(".vjs_c") || name.ends_with(".vts_c"); });
    std::vector<ScriptScan> out;
    for (const auto& name : names) {
        const auto size = vpk::file_size(package, name);
        if (!size)
            continue;
        if (*size > max_text_bytes) {
            warnings.push_back(warning(name, asset_error(over_limit(*size, max_text_bytes))));
            continue;
        }
        auto bytes = vpk::read_entry(package, name, max_text_bytes);
        if (!bytes) {
            warnings.push_back(warning(name, bytes.error()));
            continue;
        }
        if (!*bytes)
            continue;
        auto scan = guarded([&]() -> base::Result<ScriptScan, AssetError> { return scan_script(name, **bytes); });
        if (scan)
            out.push_back(std::move(*scan));
        else
            warnings.push_back(warning(name, scan.error()));
    }
    return out;
}

// Lists the items of one library, newest first. It finds each item's package but does not open it,
// so a package listed here may still fail in read_workshop_map. Folders without a package, or with
// a name that is not UTF-8, are left out.
std::vector<assets::workshop::WorkshopMap> assets::workshop::list_workshop_maps(const FileProbe& probe,
                                                                              const std::filesystem::path& library)
{
    struct Item {
        WorkshopMap map;
        std::optional<std::uint64_t> time;
    };
    std::vector<Item> items;
    const auto content = library / "steamapps" / "workshop" / "content" / "730";
    for (const auto& entry : probe.list_dir(content, most_workshop_items)) {
        if (items.size() == most_workshop_items)
            break;
        if (!probe.is_dir(entry))
            continue;
        auto id = utf8_name(entry);
        if (!id)
            continue;
        auto package = item_package(probe, entry, *id);
        if (!package)
            continue;
        // The title starts out as the id, so an item whose publish data is missing, unreadable or
        // without a title still has something to show.
        Item item{{*id, *id, *package}, std::nullopt};
        if (auto nodes = read_steam_file(probe, entry / "publish_data.txt", max_publish_data_bytes)) {
            if (const auto* data = find_vdf_node(*nodes, "publish_data")) {
                if (auto title = text_member(*data, "title"))
                    item.map.title = cut_title(std::move(*title));
                if (auto time = text_member(*data, "publish_time"))
                    item.time = publish_time(*time);
            }
        }
        items.push_back(std::move(item));
    }
    // Dated items come first, from the latest to the earliest, then the undated ones, with ties
    // settled by id. Ids compare as text, so "10" goes before "9". Once the first test has passed,
    // either both times are set or neither is, so testing a.time is enough before reading both.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.time.has_value() != b.time.has_value())
            return a.time.has_value();
        if (a.time && *a.time != *b.time)
            return *a.time > *b.time;
        return a.map.id < b.map.id;
    });
    std::vector<WorkshopMap> out;
    for (auto& item : items)
        out.push_back(std::move(item.map));
    return out;
}

// Keeps the first path of each library, in the order of the installs. Paths are compared with
// same_path rather than as text, so that a library shared by several installs appears once.
std::vector<std::filesystem::path> assets::workshop::unique_libraries(const std::vector<Cs2Install>& installs)
{
    std::vector<std::filesystem::path> out;
    for (const auto& install : installs)
        if (std::none_of(out.begin(), out.end(), [&](const auto& seen) { return same_path(seen, install.library); }))
            out.push_back(install.library);
    return out;
}

// Gives one record for each map that could be read. It fails when the package does not open, has
// no map in it, or has none that can be read; if at least one map succeeds, the failures of the
// others are added to the records as warnings.
base::Result<std::vector<assets::workshop::WorkshopMapContent>, assets::AssetError>
assets::workshop::read_workshop_map(const std::filesystem::path& path)
{
    auto opened = vpk::open_package(path);
    if (!opened)
        return base::unexpected(std::move(opened.error()).with_context(fmt::format("reading {}", path.string())));
    // This reference lives through the shared pointer inside `opened`, which must stay in place
    // until the end of the function.
    const vpk::Package& package = **opened;
    std::vector<std::pair<std::string, std::string>> maps; // entry, map name
    for (const auto& name : sorted_names(package, [](const std::string& n) { return map_name_of(n).has_value(); }))
        maps.emplace_back(name, *map_name_of(name));
    if (maps.empty())
        return base::unexpected(asset_error(fmt::format("{} has no map in it (no maps/<name>.vpk)", path.string())));

    std::vector<std::string> outer_warnings;
    // The outer package's scripts belong to no one map, so they are scanned once and copied, with
    // their warnings, into each record.
    const auto outer_scripts = read_scripts(package, outer_warnings);
    std::vector<std::string> failures;
    std::vector<WorkshopMapContent> records;
    for (const auto& map : maps) {
        // Named references, not a structured binding: clang before 16 cannot capture one in the lambda below.
        const std::string& entry = map.first;
        const std::string& name = map.second;
        // The lambda is called on the spot so that TRY and the early returns leave this one map
        // and not the whole function; the loop then goes on to the next map.
        auto record = [&]() -> base::Result<WorkshopMapContent, AssetError> {
            // The map's own package is read whole, as a map's package among the game's files may be.
            auto bytes = TRY(vpk::read_entry(package, entry, max_game_file_bytes));
            if (!bytes)
                return base::unexpected(asset_error("not in the pack"));
            auto inner = TRY(guarded([&]() -> base::Result<std::shared_ptr<const vpk::Package>, AssetError> {
                return vpk::package_from_bytes(entry, std::move(*bytes));
            }));
            std::vector<std::string> warnings;
            const std::string world_name = compiled_name(fmt::format("maps/{}/world.vwrld", name));
            const std::string default_lump = compiled_name(fmt::format("maps/{}/entities/default_ents.vents", name));
            std::vector<std::string> lumps;
            // A world that cannot be read gives a warning and falls back to the default lump; a
            // missing world does the same without a warning. A world that was read is followed as
            // it stands, even when it names no lumps.
            auto world = read_data_value(*inner, world_name);
            if (!world) {
                warnings.push_back(warning(world_name, world.error()));
                lumps = {default_lump};
            } else if (!*world) {
                lumps = {default_lump};
            } else {
                lumps = compiled_texts((*world)->get("m_entityLumps"));
            }
            auto read = read_lumps(*inner, lumps, warnings);
            // The test counts lumps, not entities, so a map whose lumps are empty still succeeds.
            // With nothing read and no warnings the list itself must have been empty, because each
            // lump tried either counts as read or adds a warning; hence the text "the world names
            // none".
            if (read.read == 0) {
                std::string joined;
                for (const auto& w : warnings)
                    joined += (joined.empty() ? "" : "; ") + w;
                return base::unexpected(
                    asset_error(fmt::format("no entity lump could be read ({})", warnings.empty() ? "the world names none" : joined)));
            }
            WorkshopMapContent content;
            content.name = name;
            content.entities = std::move(read.entities);
            auto inner_scripts = read_scripts(*inner, warnings);
            auto inner_texts = read_text_files(*inner, name, warnings);
            // A copy is used because read_text_files adds this map's warnings to it; writing to
            // the shared list would carry them over into the next map's record.
            auto outer_copy = outer_warnings;
            auto outer_texts = read_text_files(package, name, outer_copy);
            // Scripts, texts and warnings are joined in the same order: those of the outer package
            // first, then those of the map's own.
            content.scripts = outer_scripts;
            std::move(inner_scripts.begin(), inner_scripts.end(), std::back_inserter(content.scripts));
            content.text_files = std::move(outer_texts);
            std::move(inner_texts.begin(), inner_texts.end(), std::back_inserter(content.text_files));
            content.warnings = std::move(outer_copy);
            std::move(warnings.begin(), warnings.end(), std::back_inserter(content.warnings));
            return content;
        }();
        if (record)
            records.push_back(std::move(*record));
        else
            failures.push_back(warning(entry, record.error()));
    }
    if (records.empty()) {
        std::string joined;
        for (const auto& f : failures)
            joined += (joined.empty() ? "" : "; ") + f;
        return base::unexpected(asset_error(fmt::format("no map in {} could be read: {}", path.string(), joined)));
    }
    for (auto& record : records) {
        // The failures go in last, so they are the first to be cut when the list is too long. With
        // 130 warnings the first 100 stay and one line for the other 30 follows, 101 in all;
        // `dropped` has to be worked out before the resize.
        record.warnings.insert(record.warnings.end(), failures.begin(), failures.end());
        if (record.warnings.size() > 100) {
            const std::size_t dropped = record.warnings.size() - 100;
            record.warnings.resize(100);
            record.warnings.push_back(fmt::format("\u2026and {} more", dropped));
        }
    }
    return records;
}
