/*
 * Walks a parsed pattern and appends its text to the caller's string. Two functions recurse into
 * each other: write_pattern goes over the elements of one pattern, and write_expression renders
 * one placeable, returning to write_pattern for the variant that a select expression chose. A
 * failed reference does not stop the walk: it adds an entry to the scope's error list and leaves a
 * replacement in the text or sends a select to its default. The same ResolveScope is passed down
 * by reference, so options, formatter cache, arguments and errors are shared at every depth.
 */
#include "i18n/fluent/resolver.h"

#include "base/overloaded.h"

#include "i18n/fluent/formatter_cache.h"

#include <limits>

namespace {

namespace ast = i18n::fluent::ast;
using i18n::fluent::FluentNumber;
using i18n::fluent::FluentValue;
using i18n::fluent::ResolverError;
using i18n::fluent::ResolveScope;

// These two are invisible controls. Text between them is laid out by the direction of its own
// first strong character, so a right-to-left value does not reorder the words around it.
constexpr std::string_view first_strong_isolate = "\u2068";
constexpr std::string_view pop_directional_isolate = "\u2069";

FluentNumber number_of(const ast::NumberLiteral& literal)
{
    FluentNumber number{literal.value, std::nullopt};
    // A literal without a fraction leaves the minimum unset. 1.50 sets it to 2, which keeps the
    // zero that the double 1.5 has lost. The count is clamped before the cast, since narrowing
    // would wrap a huge count to a small one.
    if (literal.fraction_digits > 0)
        number.minimum_fraction_digits = static_cast<std::uint32_t>(
            std::min<std::size_t>(literal.fraction_digits, std::numeric_limits<std::uint32_t>::max()));
    return number;
}

void write_value(const FluentValue& value, ResolveScope& scope, std::string& out)
{
    // The hook is asked about strings as well as numbers. Any text it returns is final, even an
    // empty one; nullopt lets the value fall through to the default display below.
    if (scope.options.number_hook) {
        if (auto text = scope.options.number_hook(value, scope.cache)) {
            out += *text;
            return;
        }
    }
    std::visit(base::Overloaded{[&](const std::string& text) { out += text; },
                          [&](const FluentNumber& number) { out += i18n::fluent::display_number(number); }},
               value);
}

// Prefix "-", id "brand" and attribute "title" give "-brand.title". Error subjects and replacement
// texts share this spelling.
std::string reference_text(const std::string& prefix, const std::string& id, const std::optional<std::string>& attr)
{
    return prefix + id + (attr ? "." + *attr : std::string());
}

void report(ResolveScope& scope, ResolverError::Kind kind, std::string subject)
{
    scope.errors.push_back(ResolverError{kind, std::move(subject)});
}

const FluentValue* variable(const ast::VariableReference& reference, ResolveScope& scope)
{
    // The result points into the caller's argument set and is not a copy. Formatting without
    // arguments is reported in the same way as a name that was not set.
    const FluentValue* value = scope.args ? scope.args->get(reference.id) : nullptr;
    if (!value)
        report(scope, ResolverError::Kind::UnknownVariable, "$" + reference.id);
    return value;
}

// The value a select expression switches on; nullopt (with the reason recorded) sends it to its default variant.
std::optional<FluentValue> selector_value(const ast::Expression& selector, ResolveScope& scope)
{
    return std::visit(
        base::Overloaded{
            [&](const ast::StringLiteral& literal) -> std::optional<FluentValue> { return literal.value; },
            [&](const ast::NumberLiteral& literal) -> std::optional<FluentValue> { return number_of(literal); },
            [&](const ast::VariableReference& reference) -> std::optional<FluentValue> {
                const FluentValue* value = variable(reference, scope);
                return value ? std::optional<FluentValue>(*value) : std::nullopt;
            },
            [&](const ast::MessageReference& reference) -> std::optional<FluentValue> {
                report(scope, ResolverError::Kind::MessageReference,
                       reference_text("", reference.id, reference.attribute));
                return std::nullopt;
            },
            [&](const ast::TermReference& reference) -> std::optional<FluentValue> {
                report(scope, ResolverError::Kind::TermReference,
                       reference_text("-", reference.id, reference.attribute));
                return std::nullopt;
            },
            [&](const ast::FunctionReference& function) -> std::optional<FluentValue> {
                report(scope, ResolverError::Kind::FunctionCall, function.id);
                return std::nullopt;
            },
            [&](const ast::Placeable& placeable) -> std::optional<FluentValue> {
                // Extra braces are looked through, so a selector { $count } behaves just as $count
                // does.
                return selector_value(*placeable.expression, scope);
            },
            [&](const ast::SelectExpression&) -> std::optional<FluentValue> {
                report(scope, ResolverError::Kind::SelectorKind, "select expression");
                return std::nullopt;
            },
        },
        selector.value);
}

const ast::Variant* choose_variant(const ast::SelectExpression& select, ResolveScope& scope)
{
    std::optional<FluentValue> value = selector_value(*select.selector, scope);
    // Without a value neither branch runs, and control goes straight to the default variant.
    if (const auto* number = value ? std::get_if<FluentNumber>(&*value) : nullptr) {
        // An exact numeric key wins over the plural category.
        for (const auto& variant : select.variants) {
            // Keys are compared as doubles, so a key written 1.0 also matches the value 1.
            const auto* key = std::get_if<ast::NumberLiteral>(&variant.key);
            if (key && key->value == number->value)
                return &variant;
        }
        // The whole number goes in, not just its double, because CLDR plural rules may look at
        // visible fraction digits: in English "1" is "one" but "1.0" is "other".
        std::string category = scope.cache.plural_category(*number);
        for (const auto& variant : select.variants) {
            const auto* key = std::get_if<ast::Identifier>(&variant.key);
            if (key && key->name == category)
                return &variant;
        }
    } else if (const auto* text = value ? std::get_if<std::string>(&*value) : nullptr) {
        for (const auto& variant : select.variants) {
            // A string is matched against identifier keys only: the string "1" does not select the
            // numeric key [1].
            const auto* key = std::get_if<ast::Identifier>(&variant.key);
            if (key && key->name == *text)
                return &variant;
        }
    }
    // Reached when the selector gave no value and also when no key matched it.
    for (const auto& variant : select.variants) {
        if (variant.is_default)
            return &variant;
    }
    // The parser admits no select without a default; a tree built otherwise falls back to its first variant.
    return select.variants.empty() ? nullptr : &select.variants.front();
}

void write_expression(const ast::Expression& expression, ResolveScope& scope, std::string& out)
{
    std::visit(base::Overloaded{
                   [&](const ast::StringLiteral& literal) { write_value(literal.value, scope, out); },
                   [&](const ast::NumberLiteral& literal) { write_value(number_of(literal), scope, out); },
                   [&](const ast::VariableReference& reference) {
                       // The missing name has already been reported by variable(); the text shows
                       // it in its source form, such as {$count}.
                       if (const FluentValue* value = variable(reference, scope))
                           write_value(*value, scope, out);
                       else
                           out += "{$" + reference.id + "}";
                   },
                   [&](const ast::MessageReference& reference) {
                       // The subject is used twice, so it must be written out before the report
                       // moves it away.
                       std::string subject = reference_text("", reference.id, reference.attribute);
                       out += "{" + subject + "}";
                       report(scope, ResolverError::Kind::MessageReference, std::move(subject));
                   },
                   [&](const ast::TermReference& reference) {
                       std::string subject = reference_text("-", reference.id, reference.attribute);
                       out += "{" + subject + "}";
                       report(scope, ResolverError::Kind::TermReference, std::move(subject));
                   },
                   [&](const ast::FunctionReference& function) {
                       out += "{" + function.id + "()}";
                       report(scope, ResolverError::Kind::FunctionCall, function.id);
                   },
                   [&](const ast::Placeable& placeable) { write_expression(*placeable.expression, scope, out); },
                   [&](const ast::SelectExpression& select) {
                       // The result is null only for a select without variants, which then writes
                       // nothing. A variant holds a full pattern, so write_pattern decides about
                       // isolation anew for it.
                       if (const ast::Variant* variant = choose_variant(select, scope))
                           i18n::fluent::write_pattern(variant->value, scope, out);
                   },
               },
               expression.value);
}

} // namespace

void i18n::fluent::write_pattern(const ast::Pattern& pattern, ResolveScope& scope, std::string& out)
{
    // A pattern that is a single placeable has no surrounding text to protect.
    bool isolate = scope.options.use_isolating && pattern.elements.size() > 1;
    // With isolation on, "Hi { $name }" has two elements and its value is wrapped, while "{ $name
    // }" alone is written bare. Literal text is never wrapped.
    for (const auto& element : pattern.elements) {
        if (const auto* text = std::get_if<ast::TextElement>(&element)) {
            out += text->value;
            continue;
        }
        if (isolate)
            out += first_strong_isolate;
        // Whatever is not text must be a placeable here; std::get throws on any other alternative.
        write_expression(*std::get<ast::Placeable>(element).expression, scope, out);
        if (isolate)
            out += pop_directional_isolate;
    }
}
