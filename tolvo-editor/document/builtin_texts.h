#pragma once
// The embedded JSON texts of the built-in templates and the example arenas, private to the templates' code.
#include <span>
#include <string_view>

namespace editor::templates {

// The twelve built-in templates in their order, each indented by two spaces.
std::span<const std::string_view> builtin_template_texts();

struct ExampleText {
    std::string_view key;
    std::string_view text;
};
// The example arenas, one per template key that has one.
std::span<const ExampleText> example_texts();

} // namespace editor::templates
