#pragma once
// A Fluent bundle: the messages of one locale gathered from parsed resources, and the resolver that formats them
// with arguments, CLDR plural rules and an optional number hook. One bundle serves many threads at once.
#include "i18n/fluent/ast.h"
#include "i18n/fluent/value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace i18n::fluent {

// The locale's lazily made number formatter and plural rules, shared by every call on one bundle under its own
// mutex. Its definition stays inside the library so that ICU headers reach no other code.
class FormatterCache;

// Turns a value about to be displayed into text, or declines (nullopt) and lets the runtime display it.
using NumberHook = std::optional<std::string> (*)(const FluentValue& value, FormatterCache& cache);

struct BundleOptions {
    // Wraps each placeable of a pattern that has more than one element in U+2068 ... U+2069 so that a value of
    // the other writing direction cannot reorder the text around it.
    bool use_isolating = true;
    NumberHook number_hook = nullptr;
};

// A problem met while formatting. The text is still produced, with a replacement for the failed placeable.
struct ResolverError {
    enum class Kind {
        UnknownVariable,  // "{$name}" is written in its place
        MessageReference, // not supported by this runtime: "{id}" or "{id.attr}" is written
        TermReference,    // not supported: "{-id}" or "{-id.attr}"
        FunctionCall,     // not supported: "{NAME()}"
        SelectorKind,     // a select on something that gives no value; its default variant is shown
    };
    Kind kind;
    std::string subject; // the variable, reference or function as written: "$count", "-brand", "NUMBER"

    // "Unknown variable: $count", "Message references are not supported: menu", ...
    std::string to_string() const;
};

// The errors as a bracketed, comma-separated list.
std::string to_string(const std::vector<ResolverError>& errors);

class Bundle {
public:
    // `locale` is a BCP 47 tag; it chooses the plural rules and the number formatter the hook gets.
    explicit Bundle(std::string locale, BundleOptions options = {});
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const std::string& locale() const { return locale_; }

    // Adds the resource's messages and terms. An id the bundle already has keeps its first definition; the ids
    // that were refused are returned (terms with their leading "-"). Junk entries are skipped.
    std::vector<std::string> add_resource(std::shared_ptr<const ast::Resource> resource);

    // nullptr when the bundle has no message of that id.
    const ast::Message* message(std::string_view id) const;
    bool has_message(std::string_view id) const { return message(id) != nullptr; }

    // Formats a pattern of this bundle's messages. Never fails: each placeable that cannot be resolved is
    // replaced by a short text naming it and recorded in `errors`.
    std::string format_pattern(const ast::Pattern& pattern, const FluentArgs* args,
                               std::vector<ResolverError>& errors) const;

private:
    struct TransparentHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    template <typename T>
    using IdMap = std::unordered_map<std::string, const T*, TransparentHash, std::equal_to<>>;

    std::string locale_;
    BundleOptions options_;
    std::vector<std::shared_ptr<const ast::Resource>> resources_; // keeps the entries the maps point into alive
    IdMap<ast::Message> messages_;
    IdMap<ast::Term> terms_;
    std::unique_ptr<FormatterCache> cache_;
};

} // namespace i18n::fluent
