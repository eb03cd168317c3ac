#pragma once
// A copy of the web API stand-in's fixtures with every free text of every answer at megabytes, for the tests that
// show what the launcher keeps and shows of texts far past any the service sends: each text keeps what it held and
// the characters no page shows, then grows by up to 1,000,000 letters, each answer file by up to 4 MiB (far within
// the answer limit).
#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"
#include "base/uuid.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace test_support::long_texts {

namespace fs = std::filesystem;

// Members that hold one of a few fixed words (an enumeration, a block's type, a language code): a long one is no
// text but a wrong word, which the readers already refuse.
inline const std::set<std::string, std::less<>> fixed_word_members = {
    "action", "author",   "currency", "demo_state", "format_locale", "fallback", "kind",       "level",
    "locale", "locales",  "metric_kind", "my_role", "my_vote",       "platform", "result",     "role",
    "section", "source",  "state",    "status",     "style",         "tone",     "type",       "visibility",
    "code",   "steam_id64", "quality"};

// Members that name the page they are on: one cut is a page the service does not have, which says so.
inline const std::set<std::string, std::less<>> page_name_members = {"slug", "course_slug", "last_lesson_slug"};

inline bool is_fixed_form(std::string_view member, std::string_view text)
{
    if (fixed_word_members.contains(member) || page_name_members.contains(member))
        return true;
    if (base::Uuid::parse(text).has_value())
        return true;
    // Dates and instants.
    return text.size() >= 10 && std::isdigit(static_cast<unsigned char>(text[0])) && text[4] == '-';
}

inline std::size_t free_texts(const base::json::Value& value, std::string_view member)
{
    if (const auto* text = value.get_if<std::string>())
        return is_fixed_form(member, *text) ? 0 : 1;
    std::size_t count = 0;
    if (const auto* array = value.get_if<base::json::Array>())
        for (const auto& element : *array)
            count += free_texts(element, member);
    if (const auto* object = value.get_if<base::json::Object>())
        for (const auto& [name, inner] : *object)
            count += free_texts(inner, name);
    return count;
}

// What a text from outside may carry that no page shows: an escape sequence, a bell, a backspace, a NUL, a C1
// control, a direction override and an isolate.
inline const std::string unshown = std::string("\x1b[31m\x07\x08\0", 8) + "\xc2\x9b\u202e\u2066";

// What a text grows by: one word of letters without a space (the widest a text can make a box, since it breaks
// nowhere), Latin words, or Arabic words (written right to left).
enum class Filler { letters, words, arabic };

// The repeated run of a filler and its length in characters.
struct FillerRun {
    std::string_view text;
    std::size_t characters;
};

inline FillerRun filler_run(Filler filler)
{
    switch (filler) {
    case Filler::words:
        return {"Wwwwwww ", 8};
    case Filler::arabic:
        return {"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 ", 14};
    case Filler::letters:
        break;
    }
    return {"W", 1};
}

// Every free text grows to `letters` more characters of `filler` after what it held and the characters no page
// shows, so that it still reads as what it was.
inline void lengthen(base::json::Value& value, std::string_view member, std::size_t letters,
                     Filler filler = Filler::letters)
{
    if (auto* text = value.get_if<std::string>()) {
        if (!is_fixed_form(member, *text)) {
            text->append(unshown);
            const FillerRun run = filler_run(filler);
            for (std::size_t added = 0; added + run.characters <= letters; added += run.characters)
                text->append(run.text);
        }
        return;
    }
    if (auto* array = value.get_if<base::json::Array>())
        for (auto& element : *array)
            lengthen(element, member, letters, filler);
    if (auto* object = value.get_if<base::json::Object>())
        for (auto& [name, inner] : *object)
            lengthen(inner, name, letters, filler);
}

// The most a fixture answer of the stand-in holds: the launcher's own answer limit.
inline constexpr std::uintmax_t most_fixture_bytes = std::uintmax_t{64} << 20;

// A copy of the stand-in's fixtures whose every answer file has each free text at up to 1,000,000 more characters
// of `filler`, a file within 4 MiB more of them (8 MiB of Arabic): hundreds of times what any of them holds, so
// that each is shown at the longest the launcher keeps, the answers far within the answer limit.
inline void write_long_fixtures(const fs::path& from, const fs::path& folder, Filler filler = Filler::letters)
{
    fs::copy(from, folder, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json" ||
            entry.path().filename() == "manifest.json")
            continue;
        const std::string text = base::read_file(entry.path(), most_fixture_bytes).value();
        auto document = base::json::parse(text).value();
        base::json::Value value = base::json::read_json_value(document.root()).value();
        const std::size_t texts = free_texts(value, "");
        if (texts == 0)
            continue;
        const std::size_t letters = std::min<std::size_t>(1'000'000, (std::size_t{4} << 20) / texts);
        lengthen(value, "", letters, filler);
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << base::json::to_text(value).value();
    }
}

} // namespace test_support::long_texts
