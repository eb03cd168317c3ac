// Feeds arbitrary text to the Fluent parser, checks what it reports about the text, and formats every message it
// found with number and string arguments through the launcher's bundle settings.
#include "i18n/fluent/bundle.h"
#include "i18n/fluent/parser.h"
#include "i18n/format.h"
#include "test-support/fuzz_heap.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fluent = i18n::fluent;
    std::string_view source(reinterpret_cast<const char*>(data), size);
    auto parse = [&] { return std::make_shared<fluent::ast::Resource>(fluent::parse(source)); };
    auto resource =
        fuzz_heap::read_within("the Fluent parser", size, fluent::parse_heap_ratio, fluent::parse_heap_floor, parse);

    std::size_t junk_errors = 0;
    for (const auto& entry : resource->body) {
        const auto* junk = std::get_if<fluent::ast::Junk>(&entry);
        if (!junk)
            continue;
        // Junk is the text as written, and its errors lie inside it.
        check(source.substr(junk->offset, junk->content.size()) == junk->content);
        check(!junk->content.empty());
        for (const auto& error : junk->annotations) {
            check(error.offset >= junk->offset && error.offset <= junk->offset + junk->content.size());
            check(error.line >= 1 && error.column >= 1);
        }
        junk_errors += junk->annotations.size();
    }
    check(junk_errors == resource->errors.size());

    fluent::Bundle bundle("pl", {.use_isolating = true, .number_hook = &i18n::format::fluent_number});
    (void)bundle.add_resource(resource);
    fluent::FluentArgs args;
    args.set("count", fluent::FluentNumber{size % 7 == 0 ? 1.5 : static_cast<double>(size), {}});
    args.set("name", std::string(source.substr(0, 8)));
    for (const auto& entry : resource->body) {
        const auto* message = std::get_if<fluent::ast::Message>(&entry);
        if (!message)
            continue;
        std::vector<fluent::ResolverError> errors;
        if (message->value)
            (void)bundle.format_pattern(*message->value, &args, errors);
        for (const auto& attribute : message->attributes)
            (void)bundle.format_pattern(attribute.value, nullptr, errors);
    }
    return 0;
}
