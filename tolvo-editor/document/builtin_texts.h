#pragma once
// The JSON texts of the built-in templates and the example arenas, private to the templates' code. They are the
// files of the data folder beside this one, compiled in (see CMakeLists.txt).
#include "base/embedded_file.h"

#include <span>
#include <string_view>

namespace editor::templates {

// Every file of the data folder, by its path below it ("templates/prefire.json", "examples/prefire.json").
std::span<const base::EmbeddedFile> data_files();

// The twelve built-in templates in their order, each indented by two spaces.
std::span<const std::string_view> builtin_template_texts();

struct ExampleText {
    std::string_view key;
    std::string_view text;
};
// The example arenas, one per template key that has one, in the templates' order.
std::span<const ExampleText> example_texts();

} // namespace editor::templates
