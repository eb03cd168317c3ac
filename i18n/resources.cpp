#include "i18n/resources.h"

#include "i18n/fluent/parser.h"
#include "i18n/languages.h"

#include "base/quoted.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

namespace i18n {
// Every locales/<code>/<name>.ftl under its path there; generated at build time (i18n/CMakeLists.txt).
std::span<const base::EmbeddedFile> compiled_locale_files();
} // namespace i18n

i18n::LocaleTable::LocaleTable(std::span<const base::EmbeddedFile> files)
{
    // Reserved whole, so that the runs taken below stay where they are while later ones are added.
    sources_.reserve(language_codes.size() * resource_names.size());
    for (std::string_view code : language_codes) {
        std::size_t first = sources_.size();
        for (std::string_view name : resource_names) {
            if (auto text = base::find_embedded_file(files, std::string(code) + "/" + std::string(name) + ".ftl"))
                sources_.push_back({name, *text});
        }
        if (sources_.size() > first)
            locales_.push_back({code, std::span<const FtlSource>(sources_).subspan(first, sources_.size() - first)});
    }
}

std::span<const i18n::LocaleSource> i18n::compiled_locales()
{
    // Built once and kept until the process ends, as resources() below.
    static const LocaleTable* const table = new LocaleTable(compiled_locale_files());
    return table->locales();
}

std::string i18n::FluentSyntaxErrors::to_string() const
{
    return code + "/" + name + ".ftl: Fluent syntax errors: " + fluent::to_debug_list(errors);
}

std::string i18n::DuplicateId::to_string() const
{
    return code + "/" + name + ".ftl: `" + id + "` is defined twice";
}

std::string i18n::to_string(const ResourceError& error)
{
    return std::visit([](const auto& e) { return e.to_string(); }, error);
}

base::Result<i18n::ResourceMap, i18n::ResourceError> i18n::parse_resources(std::span<const LocaleSource> table)
{
    ResourceMap map;
    for (const LocaleSource& locale : table) {
        std::unordered_set<std::string> ids;
        ResourceList list;
        for (const FtlSource& source : locale.resources) {
            auto resource = std::make_shared<fluent::ast::Resource>(fluent::parse(source.text));
            if (!resource->errors.empty())
                return base::unexpected(
                    FluentSyntaxErrors{std::string(locale.code), std::string(source.name), resource->errors});
            for (const auto& entry : resource->body) {
                std::string id;
                if (const auto* message = std::get_if<fluent::ast::Message>(&entry))
                    id = message->id;
                else if (const auto* term = std::get_if<fluent::ast::Term>(&entry))
                    id = "-" + term->id;
                else
                    continue;
                if (!ids.insert(id).second)
                    return base::unexpected(DuplicateId{std::string(locale.code), std::string(source.name), id});
            }
            list.push_back(std::move(resource));
        }
        map.insert_or_assign(std::string(locale.code), std::move(list));
    }
    return map;
}

std::string i18n::broken_resources_message(const ResourceError& error)
{
    // Quoted and escaped: the parser's report quotes pieces of the broken text, line breaks among them, and the stop
    // message stays one line in the log.
    return "locales/*/*.ftl must be valid Fluent: "
        + base::quoted(to_string(error), base::QuotedControls::common_escapes_and_braced_hex);
}

i18n::ResourceMap i18n::parse_resources_or_stop(std::span<const LocaleSource> table)
{
    auto map = parse_resources(table);
    if (map.has_value())
        return std::move(map).release_value();
    std::string message = broken_resources_message(map.error());
    spdlog::critical("i18n.resources: {}", message);
    spdlog::default_logger()->flush();
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

const i18n::ResourceMap& i18n::resources()
{
    // A function-local static: built once, thread-safe, and never destroyed before other statics use it.
    static const ResourceMap* const map = new ResourceMap(parse_resources_or_stop(compiled_locales()));
    return *map;
}
