#include "core/state/language_memory.h"

#include "core/state/locale.h"

#include "base/file.h"
#include "base/white_space.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include <spdlog/spdlog.h>

namespace {

// The kept word when it names a language the pages speak: two lower-case letters that the offered list holds.
std::optional<std::string> kept_language(std::string_view text)
{
    std::string_view word = base::trim_white_space(text);
    if (word.size() != 2 || !std::islower(static_cast<unsigned char>(word[0])) ||
        !std::islower(static_cast<unsigned char>(word[1])))
        return std::nullopt;
    std::string language = state::language_of_locale(word);
    if (language != word)
        return std::nullopt;
    return language;
}

} // namespace

void state::keep_language_in(const AppState& state, std::filesystem::path file)
{
    // A kept file is a language word and a line feed; anything longer is no language word and is not read.
    constexpr std::uintmax_t language_file_limit = 16;
    auto text = base::read_file(file, language_file_limit);
    *state.language_file->lock() = std::move(file);
    if (!text)
        return;
    if (auto language = kept_language(*text))
        set_locale(state, std::move(*language));
}

bool state::remember_language(const AppState& state, std::string_view code)
{
    std::optional<std::filesystem::path> file = *state.language_file->lock();
    if (!file)
        return true;
    // A first start from an empty home picks its language before anything else has made the data folder.
    std::error_code made;
    std::filesystem::create_directories(file->parent_path(), made);
    if (made) {
        spdlog::warn("locale.switch: the chosen language could not be kept error=could not create {}: {}",
                     file->parent_path().string(), made.message());
        return false;
    }
    if (auto written = base::write_file_atomic(*file, std::string(code) + "\n", ".language.tmp"); !written) {
        spdlog::warn("locale.switch: the chosen language could not be kept error={}", written.error().to_string());
        return false;
    }
    return true;
}
