#pragma once
// A copy of the web API stand-in's fixtures whose every free text is written in a right-to-left script, for the
// tests that look at the direction the pages give the service's texts: one text in two opens with a long Arabic
// sentence holding a Latin word, an emoji and digits, and keeps what it held after it; the other opens with a Latin
// word and goes on in Arabic, and must stay left to right.
#include "test-support/long_texts.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace test_support::right_to_left_texts {

namespace fs = std::filesystem;

// "Aim training on the map Mirage 🎯 for 2027 players, with the team's best times", then "Every round begins
// at the site, and the bots hold the ramp and the palace until the time runs out.": Arabic, a Latin word, an emoji
// and digits in one run, so that a text laid out in the wrong direction draws its runs in the wrong order, and long
// enough to take lines of its own where a page shows it whole.
inline constexpr std::string_view arabic_led = "\u062A\u062F\u0631\u064A\u0628 \u0627\u0644\u062A\u0635\u0648\u064A\u0628 "
                                               "\u0639\u0644\u0649 \u062E\u0631\u064A\u0637\u0629 Mirage \U0001F3AF "
                                               "\u0644\u0640 2027 \u0644\u0627\u0639\u0628\u0627\u064B\u060C "
                                               "\u0645\u0639 \u0623\u0641\u0636\u0644 \u0623\u0648\u0642\u0627\u062A "
                                               "\u0627\u0644\u0641\u0631\u064A\u0642. "
                                               "\u0643\u0644 \u062C\u0648\u0644\u0629 \u062A\u0628\u062F\u0623 "
                                               "\u0639\u0646\u062F \u0627\u0644\u0645\u0648\u0642\u0639\u060C "
                                               "\u0648\u0627\u0644\u0631\u0648\u0628\u0648\u062A\u0627\u062A "
                                               "\u062A\u062D\u0645\u064A \u0627\u0644\u0645\u0646\u062D\u062F\u0631 "
                                               "\u0648\u0627\u0644\u0642\u0635\u0631 \u062D\u062A\u0649 "
                                               "\u064A\u0646\u062A\u0647\u064A \u0627\u0644\u0648\u0642\u062A. ";
// "Drill" and then the same words in Arabic: a text whose first letter is Latin.
inline constexpr std::string_view latin_led = "Drill \u062A\u062F\u0631\u064A\u0628 \u0627\u0644\u062A\u0635\u0648\u064A\u0628 "
                                              "\U0001F3AF 42 ";

// Addresses keep their form: a picture's or a video's address is no text a page shows.
inline bool is_address(std::string_view text)
{
    return text.starts_with("http://") || text.starts_with("https://") || text.starts_with("/");
}

inline void write_over(base::json::Value& value, std::string_view member, std::size_t& count)
{
    if (auto* text = value.get_if<std::string>()) {
        if (long_texts::is_fixed_form(member, *text) || is_address(*text) || text->empty())
            return;
        *text = std::string(count++ % 2 == 0 ? arabic_led : latin_led) + *text;
        return;
    }
    if (auto* array = value.get_if<base::json::Array>())
        for (auto& element : *array)
            write_over(element, member, count);
    if (auto* object = value.get_if<base::json::Object>())
        for (auto& [name, inner] : *object)
            write_over(inner, name, count);
}

// A copy of the stand-in's fixtures in `folder` with every free text of every answer file led by Arabic or by a
// Latin word, in turns, file by file.
inline void write_right_to_left_fixtures(const fs::path& from, const fs::path& folder)
{
    fs::copy(from, folder, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json" ||
            entry.path().filename() == "manifest.json")
            continue;
        const std::string text = base::read_file(entry.path(), long_texts::most_fixture_bytes).value();
        auto document = base::json::parse(text).value();
        base::json::Value value = base::json::read_json_value(document.root()).value();
        std::size_t count = 0;
        write_over(value, "", count);
        if (count == 0)
            continue;
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << base::json::to_text(value).value();
    }
}

} // namespace test_support::right_to_left_texts
