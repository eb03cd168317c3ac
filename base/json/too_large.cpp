/*
 * Walks a raw value depth first and collects the paths of numbers that read as infinite. One stack
 * of steps and one result list are shared by the whole recursion, and a path becomes text only
 * once a number has proved too large.
 */
#include "base/json/too_large.h"

#include "base/json/number.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>
#include <variant>

namespace {

using base::json::RawKind;
using base::json::RawValue;

// One step of the path walked so far: a member's name or an element's position.
using Step = std::variant<std::string_view, std::size_t>;

// The length and exponent test spares ordinary numbers the conversion; "1e400" is short but has an
// exponent, so it is converted and found infinite.
bool beyond_range(std::string_view text)
{
    // Fewer digits than this, and no exponent, cannot leave a double's range.
    if (text.size() < base::json::RawDocument::short_number && text.find_first_of("eE") == std::string_view::npos)
        return false;
    return std::isinf(base::json::number_to_double(text));
}

// The path's text in `text`; false when it would be longer than the longest kept.
bool path_text(const std::vector<Step>& path, std::string& text)
{
    text.clear();
    for (const Step& step : path) {
        std::string piece;
        if (const auto* name = std::get_if<std::string_view>(&step)) {
            // Tested before the name is copied, so a huge name costs no allocation.
            if (name->size() >= base::json::longest_too_large_path)
                return false;
            // The address tells the first step from the rest, as a leading name gets no dot: Bots,
            // 2, Pos, X gives "Bots[2].Pos.X".
            piece = &step == &path.front() ? std::string(*name) : "." + std::string(*name);
        } else {
            piece = fmt::format("[{}]", std::get<std::size_t>(step));
        }
        if (text.size() + piece.size() > base::json::longest_too_large_path)
            return false;
        text += piece;
    }
    return true;
}

// Each step pushed is popped after its child, so the path is unchanged on return. A number whose
// path is too long is skipped and takes no place in the limit.
void walk(const RawValue& value, std::vector<Step>& path, std::vector<std::string>& found)
{
    if (found.size() >= base::json::most_too_large_numbers)
        return;
    switch (value.kind()) {
    case RawKind::number:
        if (std::string text; beyond_range(value.number_text()) && path_text(path, text))
            found.push_back(std::move(text));
        return;
    case RawKind::array: {
        std::size_t position = 0;
        for (const RawValue& element : value.elements()) {
            path.emplace_back(position++);
            walk(element, path, found);
            path.pop_back();
        }
        return;
    }
    case RawKind::object:
        for (const base::json::RawMember& member : value.members()) {
            path.emplace_back(member.name());
            walk(member.value, path, found);
            path.pop_back();
        }
        return;
    default:
        return;
    }
}

} // namespace

std::vector<std::string> base::json::too_large_numbers(const RawValue& value)
{
    std::vector<std::string> found;
    std::vector<Step> path;
    walk(value, path, found);
    return found;
}
