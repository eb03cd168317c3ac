/*
 * Turns parse errors into their codes and into one-line debug text. to_debug_list joins the
 * records through bracketed_list, which calls to_string() on each, and that in turn asks code()
 * for the number.
 */
#include "i18n/fluent/parse_error.h"

#include "i18n/fluent/list_text.h"

#include <fmt/format.h>

// The numbers are spelled out per kind because they have gaps, such as E0022 to E0025, and so
// cannot be computed from the enumerator's position.
std::string i18n::fluent::ParseError::code() const
{
    switch (kind) {
    case ParseErrorKind::ExpectedEntry: return "E0002";
    case ParseErrorKind::ExpectedToken: return "E0003";
    case ParseErrorKind::ExpectedCharRange: return "E0004";
    case ParseErrorKind::MessageWithoutValue: return "E0005";
    case ParseErrorKind::TermWithoutValue: return "E0006";
    case ParseErrorKind::CalleeNotUpperCase: return "E0008";
    case ParseErrorKind::ArgumentNameNotSimple: return "E0009";
    case ParseErrorKind::MissingDefaultVariant: return "E0010";
    case ParseErrorKind::MissingVariants: return "E0011";
    case ParseErrorKind::ExpectedValue: return "E0012";
    case ParseErrorKind::ExpectedVariantKey: return "E0013";
    case ParseErrorKind::ExpectedLiteral: return "E0014";
    case ParseErrorKind::MultipleDefaultVariants: return "E0015";
    case ParseErrorKind::MessageReferenceSelector: return "E0016";
    case ParseErrorKind::TermSelector: return "E0017";
    case ParseErrorKind::MessageAttributeSelector: return "E0018";
    case ParseErrorKind::TermAttributePlaceable: return "E0019";
    case ParseErrorKind::UnterminatedString: return "E0020";
    case ParseErrorKind::PositionalAfterNamed: return "E0021";
    case ParseErrorKind::DuplicateNamedArgument: return "E0022";
    case ParseErrorKind::UnknownEscape: return "E0025";
    case ParseErrorKind::InvalidUnicodeEscape: return "E0026";
    case ParseErrorKind::UnbalancedClosingBrace: return "E0027";
    case ParseErrorKind::ExpectedInlineExpression: return "E0028";
    case ParseErrorKind::PlaceableSelector: return "E0029";
    case ParseErrorKind::NestedTooDeeply: return "E0100";
    }
    // Reached only when `kind` holds none of the values listed above.
    return "E0001";
}

std::string i18n::fluent::ParseError::to_string() const
{
    // The message may quote text of the resource; write it as a quoted literal so a debug list stays one line.
    std::string quoted;
    for (char c : message) {
        // The backslash is escaped as well as the quote, so a backslash and an n in the message
        // come out as \\n and stay distinct from a real line break, written \n. Going byte by byte
        // is fine for UTF-8, whose multi-byte characters contain no ASCII bytes.
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (c == '\n')
            quoted += "\\n";
        else
            quoted += c;
    }
    // Doubled braces are how fmt writes a literal brace; the single pairs take the arguments in
    // order.
    return fmt::format("ParseError {{ code: \"{}\", line: {}, column: {}, offset: {}, message: \"{}\" }}", code(), line,
                       column, offset, quoted);
}

std::string i18n::fluent::to_debug_list(const std::vector<ParseError>& errors)
{
    return bracketed_list(errors);
}
