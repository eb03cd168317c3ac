/*
 * Checks the list of paths that the search for numbers too large for a double returns for a parsed
 * text. The first test covers which numbers count and how their paths are spelled, the second the
 * limits on the number of paths and on the length of each.
 */
#include "base/json/parse.h"
#include "base/json/too_large.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

// The parsed document is a temporary that lasts to the end of the return expression, long enough
// for the search through its root.
Paths places(const std::string& text)
{
    return base::json::too_large_numbers(base::json::parse(text).value().root());
}

TEST(JsonTooLarge, ThePlacesOfNumbersNoDoubleHoldsInTheFormOfAReadingErrorsPath)
{
    struct Case {
        const char* name;
        std::string text;
        Paths places;
    };
    // This is 1e400 spelled out in 401 digits, so size is judged by value and not by the presence
    // of an exponent.
    const std::string four_hundred_digits = "1" + std::string(400, '0');
    // The largest double is about 1.8e308, so 1e309 is listed and 1.7e308 is not. 1e-400 is too
    // small rather than too large, and a dot inside a name is joined in unescaped.
    const Case cases[] = {
        {"members and elements", R"({"Bots":[{"Pos":{"X":1e309,"Y":2}},{"Pos":{"X":-1e400,"Y":1.7e308}}]})",
         {"Bots[0].Pos.X", "Bots[1].Pos.X"}},
        {"the value itself", "1E999", {""}},
        {"elements of elements", "[[1,2e400],[3]]", {"[0][1]"}},
        {"digits without an exponent", R"({"N":)" + four_hundred_digits + "}", {"N"}},
        {"a name that reads as a number", R"({"a.b":{"1e400":-1e400}})", {"a.b.1e400"}},
        {"none: tiny, written as text, the largest double", R"({"T":1e-400,"S":"1e400","M":1.7976931348623157e308})",
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(places(c.text), c.places) << c.name;
}

TEST(JsonTooLarge, OnlyTheFirstAreKeptAndNoLongPath)
{
    std::string many = "[";
    for (std::size_t i = 0; i < base::json::most_too_large_numbers + 10; ++i)
        many += i == 0 ? "1e400" : ",1e400";
    many += "]";
    const Paths kept = places(many);
    // Stops here on a wrong count, as front and back need a list that is not empty.
    ASSERT_EQ(kept.size(), base::json::most_too_large_numbers);
    EXPECT_EQ(kept.front(), "[0]");
    EXPECT_EQ(kept.back(), "[" + std::to_string(base::json::most_too_large_numbers - 1) + "]");

    // A path of the longest length is kept, one a byte longer is not, nor one below a name that long.
    const std::string longest(base::json::longest_too_large_path - 3, 'n');
    // The index "[0]" adds three bytes: the limit less 3 gives a path of exactly the limit, the
    // limit less 2 one byte more.
    const std::string longer(base::json::longest_too_large_path - 2, 'n');
    // The first member's path is too long, yet the second is still found after it. In the third,
    // "b." and the long name reach the limit exactly, and ".X" goes past it.
    const std::string text = R"({")" + longer + R"(":[1e400],")" + longest + R"(":[1e400],"b":{")" + longer +
                             R"(":{"X":1e400}}})";
    EXPECT_EQ(places(text), (Paths{longest + "[0]"}));
    EXPECT_EQ(places(text).front().size(), base::json::longest_too_large_path);
}

} // namespace
