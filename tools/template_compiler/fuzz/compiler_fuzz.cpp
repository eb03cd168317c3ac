// Feeds arbitrary bytes to the template compiler as a page that may extend or include a fixed layout and itself.
#include "tools/template_compiler/compiler.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string page(reinterpret_cast<const char*>(data), size);
    const std::string layout = "{% block a %}<{{ v.x }}>{% endblock %}{% for i in v.y %}{% block b %}{% endblock %}"
                               "{% endfor %}";
    auto loader = [&](const std::string& path) -> std::optional<std::string> {
        if (path == "page.html")
            return page;
        if (path == "layout.html")
            return layout;
        return std::nullopt;
    };
    auto files = templatec::compile({"page.html", "layout.html"}, {.root = "t", .output_prefix = "out"}, loader);
    if (files) {
        for (const templatec::GeneratedFile& file : *files) {
            if (file.text.empty())
                __builtin_trap();
        }
    }
    return 0;
}
