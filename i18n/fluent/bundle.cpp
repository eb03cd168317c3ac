/*
 * Indexes the messages and terms of parsed resources by id and hands patterns to the resolver
 * together with the bundle's options and formatter cache. The maps hold plain pointers into the
 * resources, which the bundle keeps alive by shared ownership.
 */
#include "i18n/fluent/bundle.h"

#include "i18n/fluent/formatter_cache.h"
#include "i18n/fluent/list_text.h"
#include "i18n/fluent/resolver.h"

std::string i18n::fluent::ResolverError::to_string() const
{
    switch (kind) {
    case Kind::UnknownVariable:
        return "Unknown variable: " + subject;
    case Kind::MessageReference:
        return "Message references are not supported: " + subject;
    case Kind::TermReference:
        return "Term references are not supported: " + subject;
    case Kind::FunctionCall:
        return "Functions are not supported: " + subject + "()";
    case Kind::SelectorKind:
        return "Unsupported selector: " + subject;
    }
    return subject;
}

std::string i18n::fluent::to_string(const std::vector<ResolverError>& errors)
{
    return bracketed_list(errors);
}

// cache_ is made from locale_, not from the moved-from parameter, and so relies on locale_ being
// declared before it.
i18n::fluent::Bundle::Bundle(std::string locale, BundleOptions options)
    : locale_(std::move(locale)), options_(options), cache_(std::make_unique<FormatterCache>(locale_))
{
}

// Defined here, where FormatterCache is a complete type; the std::unique_ptr could not delete it
// from the header.
i18n::fluent::Bundle::~Bundle() = default;

std::vector<std::string> i18n::fluent::Bundle::add_resource(std::shared_ptr<const ast::Resource> resource)
{
    std::vector<std::string> refused;
    for (const auto& entry : resource->body) {
        if (const auto* message = std::get_if<ast::Message>(&entry)) {
            // emplace leaves an existing entry alone and reports false, which also catches an id
            // repeated within one resource.
            if (!messages_.emplace(message->id, message).second)
                refused.push_back(message->id);
        } else if (const auto* term = std::get_if<ast::Term>(&entry)) {
            if (!terms_.emplace(term->id, term).second)
                refused.push_back("-" + term->id);
        }
    }
    // Moving the shared_ptr does not move the resource itself, so the pointers just stored stay
    // valid.
    resources_.push_back(std::move(resource));
    return refused;
}

const i18n::fluent::ast::Message* i18n::fluent::Bundle::message(std::string_view id) const
{
    // The transparent hash and comparison let find take the std::string_view without building a
    // std::string.
    auto found = messages_.find(id);
    return found == messages_.end() ? nullptr : found->second;
}

std::string i18n::fluent::Bundle::format_pattern(const ast::Pattern& pattern, const FluentArgs* args,
                                                 std::vector<ResolverError>& errors) const
{
    std::string out;
    ResolveScope scope{options_, *cache_, args, errors};
    write_pattern(pattern, scope, out);
    return out;
}
