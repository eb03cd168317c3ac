#include "core/showcase/settings.h"

#include "base/file.h"
#include "base/json/parse.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <limits>

namespace fs = std::filesystem;

base::Result<void, base::IoError> showcase::write_setting(Showcase& showcase, bool on)
{
    showcase.set_render_on(on);
    const auto& folder = showcase.folder();
    if (!folder)
        return {};
    std::error_code ec;
    fs::create_directories(*folder, ec);
    return base::write_file_atomic(*folder / "settings.json", on ? R"({"render":true})" : R"({"render":false})",
                                   "settings.json.tmp");
}

std::uint64_t showcase::pictures_size(const Showcase& showcase)
{
    const auto& folder = showcase.folder();
    if (!folder)
        return 0;
    auto text = base::read_file(*folder / "index.json");
    if (!text)
        return 0;
    auto document = base::json::parse(*text);
    if (!document || !document->root().is_object())
        return 0;
    const base::json::RawValue* entries = document->root().find("entries");
    if (entries == nullptr || !entries->is_object())
        return 0;
    std::uint64_t total = 0;
    for (const auto& entry : entries->members()) {
        if (!entry.value.is_object())
            continue;
        const base::json::RawValue* bytes = entry.value.find("bytes");
        if (bytes == nullptr || !bytes->is_number())
            continue;
        std::uint64_t value = 0;
        auto number = bytes->number_text();
        auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (error != std::errc() || end != number.data() + number.size())
            continue;
        total = value > std::numeric_limits<std::uint64_t>::max() - total ? std::numeric_limits<std::uint64_t>::max()
                                                                          : total + value;
    }
    return total;
}

void showcase::clear_pictures(Showcase& showcase)
{
    const auto& folder = showcase.folder();
    if (!folder)
        return;
    std::error_code ec;
    if (!fs::is_directory(*folder, ec))
        return;
    for (const auto& entry : fs::directory_iterator(*folder, ec)) {
        if (entry.path().filename() == "settings.json")
            continue;
        std::error_code removed;
        fs::remove_all(entry.path(), removed);
        if (removed)
            spdlog::warn("showcase.clear: a showcase file could not be removed error={}", removed.message());
    }
    auto written = base::write_file_atomic(*folder / "index.json", R"({"entries":{},"failures":{}})", "index.json.tmp");
    if (!written)
        spdlog::warn("showcase.clear: the showcase's index could not be written error={}", written.error().to_string());
}
