/*
 * Turns each kind of planning error into one line of text, with its numbers in their shortest
 * form.
 */
#include "sim/plan/plan_error.h"

#include "base/json/number.h"
#include "base/overloaded.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// The shortest decimal that reads back as the same value, without a point on whole values: 1, 0.5, 1000000.
std::string shortest(double value)
{
    // NaN and the infinities get fixed words here and do not reach the number formatter.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    std::string text = base::json::plain_float_text(value);
    // Cuts the ending off whole values, so 300.0 becomes 300, while 0.5 stays as it is.
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    return text;
}

} // namespace

std::string sim::plan::Message::to_string() const
{
    return text;
}

std::string sim::plan::SpanOutsidePath::to_string() const
{
    return fmt::format("Move span [{}, {}] is outside the path of {} points", first, last, points);
}

std::string sim::plan::Unresolved::to_string() const
{
    // Puts the ends in ascending order, so a range given as 3 to 1 prints as [1, 3].
    double low = range.second < range.first ? range.second : range.first;
    double high = range.second < range.first ? range.first : range.second;
    return fmt::format("{} [{}, {}]", label, shortest(low), shortest(high));
}

std::string sim::plan::TooLong::to_string() const
{
    return fmt::format("a {} step runs the motion past its limit of {} s", arena::enum_name(step), shortest(limit));
}

std::string sim::plan::describe_error(const PlanError& error)
{
    // There is one lambda per alternative, so a new error type in the variant does not compile
    // until it gets its own here.
    return std::visit(base::Overloaded {
                          [](const Message& e) { return e.to_string(); },
                          [](const SpanOutsidePath& e) { return e.to_string(); },
                          [](const Unresolved& e) { return e.to_string(); },
                          [](const TooLong& e) { return e.to_string(); },
                      },
        error);
}
