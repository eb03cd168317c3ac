/*
 * Turns each reason a jump can fail into one line of text. describe_error visits the variant and
 * calls to_string on the alternative it holds, and every number goes through whole first, so the
 * texts show whole units only.
 */
#include "sim/jump/jump_error.h"

#include "base/overloaded.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

namespace {

// The nearest whole number, ties to even as printf rounds them; a value that rounds to zero is "0", whichever side
// of it the value lay on.
std::string whole(double value)
{
    const double rounded = std::nearbyint(value);
    char text[400];
    // The largest double prints as 309 digits and a sign, so 400 characters hold any value. -0.4
    // rounds to -0.0, which equals 0 and is replaced, as printf would show it as "-0".
    std::snprintf(text, sizeof text, "%.0f", rounded == 0 ? 0.0 : rounded);
    return text;
}

} // namespace

std::string sim::jump::TooHigh::to_string() const
{
    return fmt::format("too high: {} u up, a jump lifts the feet {} u", whole(height), whole(lift));
}

std::string sim::jump::TooFar::to_string() const
{
    return fmt::format("too far: {} u, the jump carries {} u", whole(distance), whole(carry));
}

std::string sim::jump::TooClose::to_string() const
{
    return fmt::format("too close: the jump lands {} u past it", whole(past));
}

std::string sim::jump::HitsMap::to_string() const
{
    return fmt::format("the jump hits the map at {} {} {}", whole(x), whole(y), whole(z));
}

std::string sim::jump::NoFloor::to_string() const
{
    return fmt::format("no floor to take off from near {} {} {}", whole(x), whole(y), whole(z));
}

std::string sim::jump::describe_error(const JumpError& error)
{
    // Each alternative has its own lambda, so a type added to JumpError fails to compile here
    // until it gets one.
    return std::visit(base::Overloaded {
                          [](const TooHigh& e) { return e.to_string(); },
                          [](const TooFar& e) { return e.to_string(); },
                          [](const TooClose& e) { return e.to_string(); },
                          [](const HitsMap& e) { return e.to_string(); },
                          [](const NoFloor& e) { return e.to_string(); },
                      },
        error);
}
