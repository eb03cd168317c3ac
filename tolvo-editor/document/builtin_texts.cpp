#include "tolvo-editor/document/builtin_texts.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace editor::templates {

namespace {

// The built-ins in the order the new-arena list shows them, "blank" last. Each is the file templates/<key>.json of
// the data folder; one that has an example arena, opened read-only, also has examples/<key>.json. The examples are
// written without their bots' compiled plans: those are made when an example is opened, so that they always match
// the recipes.
constexpr std::array<std::string_view, 12> builtin_keys { "prefire", "peek-duels", "hold-an-angle", "repeek",
    "spray-transfer", "aim-warmup", "checkpoint-run", "waves", "execute-vs-you", "zeduvas", "movement", "blank" };

std::optional<std::string_view> data_file(std::string_view folder, std::string_view key)
{
    return base::find_embedded_file(data_files(), std::string(folder) + "/" + std::string(key) + ".json");
}

} // namespace

std::span<const std::string_view> builtin_template_texts()
{
    static const std::vector<std::string_view> texts = [] {
        std::vector<std::string_view> out;
        for (std::string_view key : builtin_keys) {
            auto text = data_file("templates", key);
            if (!text) {
                // The files are part of the build; a missing one is a defect of the program.
                std::fprintf(stderr, "template file %.*s\n", static_cast<int>(key.size()), key.data());
                std::abort();
            }
            out.push_back(*text);
        }
        return out;
    }();
    return texts;
}

std::span<const ExampleText> example_texts()
{
    static const std::vector<ExampleText> examples = [] {
        std::vector<ExampleText> out;
        for (std::string_view key : builtin_keys)
            if (auto text = data_file("examples", key))
                out.push_back({ key, *text });
        return out;
    }();
    return examples;
}

} // namespace editor::templates
