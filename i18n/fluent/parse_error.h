#pragma once
// The error record of the Fluent parser: what went wrong and where, as a byte offset and a line and column.
#include <cstddef>
#include <string>
#include <vector>

namespace i18n::fluent {

enum class ParseErrorKind {
    ExpectedEntry,            // E0002
    ExpectedToken,            // E0003
    ExpectedCharRange,        // E0004
    MessageWithoutValue,      // E0005
    TermWithoutValue,         // E0006
    CalleeNotUpperCase,       // E0008
    ArgumentNameNotSimple,    // E0009
    MissingDefaultVariant,    // E0010
    MissingVariants,          // E0011
    ExpectedValue,            // E0012
    ExpectedVariantKey,       // E0013
    ExpectedLiteral,          // E0014
    MultipleDefaultVariants,  // E0015
    MessageReferenceSelector, // E0016
    TermSelector,             // E0017
    MessageAttributeSelector, // E0018
    TermAttributePlaceable,   // E0019
    UnterminatedString,       // E0020
    PositionalAfterNamed,     // E0021
    DuplicateNamedArgument,   // E0022
    UnknownEscape,            // E0025
    InvalidUnicodeEscape,     // E0026
    UnbalancedClosingBrace,   // E0027
    ExpectedInlineExpression, // E0028
    PlaceableSelector,        // E0029
    NestedTooDeeply,          // E0100: our own limit, not a rule of the syntax
};

struct ParseError {
    ParseErrorKind kind;
    // The message of the error, for example `Expected token: "="`.
    std::string message;
    // Where the parser stopped: byte offset into the resource, and 1-based line and column (column in code points).
    std::size_t offset = 0;
    std::size_t line = 0;
    std::size_t column = 0;

    // "E0010"
    std::string code() const;
    // `ParseError { code: "E0010", line: 3, column: 5, offset: 42, message: "..." }`
    std::string to_string() const;
};

// The errors as a bracketed, comma-separated list of to_string() records.
std::string to_debug_list(const std::vector<ParseError>& errors);

} // namespace i18n::fluent
