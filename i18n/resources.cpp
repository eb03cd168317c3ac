#include "i18n/resources.h"

#include "i18n/fluent/parser.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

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
    return "locales/*/*.ftl must be valid Fluent: " + to_string(error);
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
