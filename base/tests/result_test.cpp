/*
 * Exercises Result through small parsers that build on each other. parse_digits fails with one
 * error type, parse_non_negative adds a second, and check drops the value, so an error has to
 * travel up through TRY at each level. The remaining tests cover access to a missing value, the
 * chaining operations and values that can only be moved.
 */
#include "base/result.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <variant>

namespace {

struct NotANumber {
    std::string text;
};
struct Negative {
    int value;
};
using ParseError = std::variant<NotANumber, Negative>;

base::Result<int, NotANumber> parse_digits(const std::string& text)
{
    // The minus is let through so that "-3" parses here and is refused later as Negative. Empty
    // text is caught before std::stoi, which would throw.
    if (text.empty() || text.find_first_not_of("0123456789-") != std::string::npos)
        return base::unexpected(NotANumber{text});
    return std::stoi(text);
}

// TRY widens the narrow error into the caller's variant.
base::Result<int, ParseError> parse_non_negative(const std::string& text)
{
    int value = TRY(parse_digits(text));
    if (value < 0)
        return base::unexpected(Negative{value});
    return value;
}

base::Result<void, ParseError> check(const std::string& text)
{
    // Used as a statement, TRY discards the value but still returns early on an error.
    TRY(parse_non_negative(text));
    return {};
}

TEST(Result, TryReturnsValueOrTheFirstError)
{
    EXPECT_EQ(parse_non_negative("42").value(), 42);
    auto bad = parse_non_negative("4x");
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(std::get<NotANumber>(bad.error()).text, "4x");
    auto negative = parse_non_negative("-3");
    ASSERT_FALSE(negative);
    EXPECT_EQ(std::get<Negative>(negative.error()).value, -3);
    EXPECT_TRUE(check("7").has_value());
    EXPECT_TRUE(std::holds_alternative<Negative>(check("-1").error()));
}

TEST(Result, ValueOnErrorThrowsAndValueOrFallsBack)
{
    auto bad = parse_digits("z");
    EXPECT_THROW((void)bad.value(), base::BadResultAccess);
    EXPECT_EQ(bad.value_or(5), 5);
    EXPECT_EQ(parse_digits("9").value_or(5), 9);
}

TEST(Result, MonadicOperationsPassErrorsThrough)
{
    auto doubled = parse_digits("21").transform([](int v) { return v * 2; });
    EXPECT_EQ(*doubled, 42);
    // The callback isn't run on an error. The value type changes from int to string while the
    // error stays NotANumber.
    auto text = parse_digits("x").transform([](int v) { return std::to_string(v); });
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().text, "x");
    // Unlike transform, and_then takes a callback that returns a Result itself, so a good 10 can
    // still turn into an error.
    auto chained = parse_digits("10").and_then([](int v) -> base::Result<int, NotANumber> {
        if (v > 5)
            return base::unexpected(NotANumber{"too big"});
        return v;
    });
    EXPECT_EQ(chained.error().text, "too big");
    // Only the error is mapped: "q" becomes its length, 1.
    auto renamed = parse_digits("q").transform_error([](const NotANumber& e) { return e.text.size(); });
    EXPECT_EQ(renamed.error(), 1u);
}

TEST(Result, MoveOnlyValues)
{
    base::Result<std::unique_ptr<int>, std::string> r = std::make_unique<int>(3);
    // A unique_ptr can't be copied, so value() on an rvalue has to hand it out by move.
    auto owned = std::move(r).value();
    EXPECT_EQ(*owned, 3);
}

} // namespace
