#pragma once
// The syntax tree of a Fluent resource: messages, terms, comments and junk, as the parser reads them. The tree
// keeps what the text says (string literals already unescaped); what it means is the resolver's business.
#include "i18n/fluent/parse_error.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace i18n::fluent::ast {

struct Expression;

struct TextElement {
    std::string value;
};

// `{ expression }` inside a pattern or nested inside another placeable.
struct Placeable {
    std::unique_ptr<Expression> expression;
};

using PatternElement = std::variant<TextElement, Placeable>;

struct Pattern {
    std::vector<PatternElement> elements;
};

struct StringLiteral {
    // Escapes resolved; an escape naming no Unicode scalar value became U+FFFD.
    std::string value;
};

struct NumberLiteral {
    std::string raw; // as written, "-1.50"
    double value = 0;
    // Digits after the point as written: a literal 1.50 displays with two.
    std::size_t fraction_digits = 0;
};

struct VariableReference {
    std::string id;
};

struct MessageReference {
    std::string id;
    std::optional<std::string> attribute;
};

struct NamedArgument {
    std::string name;
    std::variant<StringLiteral, NumberLiteral> value;
};

struct CallArguments {
    std::vector<Expression> positional;
    std::vector<NamedArgument> named;
};

struct TermReference {
    std::string id; // without the leading "-"
    std::optional<std::string> attribute;
    std::optional<CallArguments> arguments;
};

struct FunctionReference {
    std::string id;
    CallArguments arguments;
};

struct Identifier {
    std::string name;
};

using VariantKey = std::variant<Identifier, NumberLiteral>;

struct Variant {
    VariantKey key;
    Pattern value;
    bool is_default = false;
};

struct SelectExpression {
    std::unique_ptr<Expression> selector;
    std::vector<Variant> variants; // exactly one is the default
};

struct Expression {
    std::variant<StringLiteral, NumberLiteral, VariableReference, MessageReference, TermReference, FunctionReference,
                 Placeable, SelectExpression>
        value;
};

struct Attribute {
    std::string id;
    Pattern value;
};

struct Message {
    std::string id;
    std::optional<Pattern> value; // absent for a message of attributes only
    std::vector<Attribute> attributes;
    std::optional<std::string> comment; // a `#` comment directly above it
};

struct Term {
    std::string id; // without the leading "-"
    Pattern value;
    std::vector<Attribute> attributes;
    std::optional<std::string> comment;
};

enum class CommentLevel { Comment, Group, Resource }; // `#`, `##`, `###`

struct Comment {
    CommentLevel level;
    std::string content; // lines joined with "\n", markers and the one space after them removed
};

// Text the parser could not read as an entry, kept whole together with the errors found in it.
struct Junk {
    std::string content;
    std::size_t offset = 0;
    std::vector<ParseError> annotations;
};

using Entry = std::variant<Message, Term, Comment, Junk>;

struct Resource {
    std::vector<Entry> body;
    // Every error of every Junk entry, in text order; empty for a resource that parsed cleanly.
    std::vector<ParseError> errors;
};

} // namespace i18n::fluent::ast
