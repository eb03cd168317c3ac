/*
 * Turns the text of an unattended run into steps and reads the arguments of those steps. A script
 * is cut at semicolons, a step at its first colon and an argument at commas. The number readers
 * give nullopt for text they can't take in full, which is how the list readers skip a bad piece
 * and go on with the next. split_step returns views into the caller's text, so that text must
 * outlive the Step.
 */
#include "tolvo-editor/script.h"

#include "base/ascii.h"
#include "base/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace editor::debug {

Script parse_script(std::string_view value)
{
    Script script;
    while (true) {
        const auto cut = value.find(';');
        std::string_view piece = base::trim_ascii(value.substr(0, cut));
        if (!piece.empty())
            script.steps.emplace_back(piece);
        if (cut == std::string_view::npos)
            break;
        // A separator was found, so cut + 1 is at most the length. After "a;" the rest is empty,
        // and the next pass adds nothing and ends the loop.
        value.remove_prefix(cut + 1);
    }
    return script;
}

Step split_step(std::string_view step)
{
    const auto colon = step.find(':');
    if (colon == std::string_view::npos)
        return {step, {}};
    // "a:b:c" gives the name "a" and the argument "b:c"; neither half is trimmed here.
    return {step.substr(0, colon), step.substr(colon + 1)};
}

namespace {

std::optional<float> float_of(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // std::from_chars takes a leading minus but no plus.
    if (text.front() == '+')
        text.remove_prefix(1);
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1.5x" stops at the x and is refused. "inf" and "nan" do pass, which is why
    // finite_float_list exists.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The comma-separated values of an argument that `read` takes, in order; the others are passed over.
template <typename T, typename Read> std::vector<T> comma_list(std::string_view argument, Read read)
{
    std::vector<T> out;
    while (true) {
        const auto cut = argument.find(',');
        if (auto value = read(base::trim_ascii(argument.substr(0, cut))))
            out.push_back(*value);
        if (cut == std::string_view::npos)
            break;
        argument.remove_prefix(cut + 1);
    }
    return out;
}

} // namespace

std::vector<float> float_list(std::string_view argument)
{
    return comma_list<float>(argument, [](std::string_view text) { return float_of(text); });
}

std::vector<float> finite_float_list(std::string_view argument)
{
    std::vector<float> numbers = float_list(argument);
    const auto first_not_finite =
        std::find_if(numbers.begin(), numbers.end(), [](float n) { return !std::isfinite(n); });
    // Cuts the whole tail, so "1,2,inf,3" gives 1 and 2 and the 3 can't move into the wrong place.
    // When all are finite this erases an empty range.
    numbers.erase(first_not_finite, numbers.end());
    return numbers;
}

std::optional<std::uint64_t> whole_number(std::string_view text)
{
    return base::parse_decimal(text);
}

std::vector<std::uint64_t> whole_list(std::string_view argument)
{
    return comma_list<std::uint64_t>(argument, [](std::string_view text) { return whole_number(text); });
}

std::vector<std::size_t> chosen_rounds(std::string_view argument, std::size_t count)
{
    std::vector<std::size_t> rounds;
    if (argument == "all") {
        for (std::size_t round = 0; round < count; ++round)
            rounds.push_back(round);
        return rounds;
    }
    // With a count of 3, "3,0,1,4,1" gives 2, 0, 0. The range test comes before the subtraction,
    // so 0 can't wrap round.
    for (const std::uint64_t number : whole_list(argument))
        if (number >= 1 && number <= count)
            rounds.push_back(static_cast<std::size_t>(number - 1));
    return rounds;
}

std::optional<std::int64_t> signed_whole_number(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative || (!text.empty() && text.front() == '+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // One sign is already gone, so a second one stops here: "+-5" would otherwise reach from_chars
    // as "-5".
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Read with the sign so that the most negative value fits.
    const std::string digits = (negative ? "-" : "") + std::string(text);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace editor::debug
