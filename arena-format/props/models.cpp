/*
 * Resolves the names, paths and colours that props use. The position of a name in builtin_models
 * is also its row in the box table, so both lists must keep the same order and length. Nothing
 * here holds state or gives a reason: a refusal is an empty optional or false.
 */
#include "arena-format/props/models.h"

#include "base/hex.h"

#include <cmath>

namespace {

using arena::props::Box;

// Box of each built-in model at scale 1, in 32-bit floats as the game lists them.
constexpr float boxes[10][6] = {
    { -16, -16, -16, 16, 16, 16 },
    { -16, -16, -24, 16, 16, 24 },
    { -20, -20.1f, -20, 20.2f, 20.1f, 20 },
    { -41.3f, -41.3f, 0, 41.3f, 43.4f, 60.5f },
    { -41.5f, -41.5f, 0.4f, 41.2f, 41, 124.6f },
    { -26.3f, -31.2f, 0, 28.1f, 31.1f, 7.1f },
    { -11.1f, -49.6f, 0.1f, 10.9f, 49.2f, 23.4f },
    { -12, -6, -5, 12, 6, 5 },
    { -9, -13, 0, 9, 13, 14.8f },
    { -11.2f, -10.3f, 0, 10.7f, 10.3f, 14.6f },
};

bool is_path_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '/' || c == '_';
}

} // namespace

std::optional<std::size_t> arena::props::builtin_model(std::string_view name)
{
    for (std::size_t i = 0; i < builtin_models.size(); ++i) {
        if (builtin_models[i] == name)
            return i;
    }
    return std::nullopt;
}

bool arena::props::is_model_path(std::string_view text)
{
    // The prefix takes 7 bytes and the ending 5, so 13 asks for at least one byte between them:
    // "models/.vmdl" has 12 and is refused.
    if (text.size() < 13 || !text.starts_with("models/") || !text.ends_with(".vmdl"))
        return false;
    // A single '.' passes the character test below, so pairs need this one; it also refuses a
    // harmless-looking "a..b".
    if (text.find("..") != std::string_view::npos)
        return false;
    for (char c : text) {
        if (!is_path_character(c))
            return false;
    }
    return true;
}

bool arena::props::is_colour(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (char c : text.substr(1)) {
        if (base::hex_digit_value(c) < 0)
            return false;
    }
    return true;
}

std::optional<Box> arena::props::builtin_box(std::string_view name)
{
    auto model = builtin_model(name);
    if (!model)
        return std::nullopt;
    // "MilkCrate" is number 8, so b points at row 8 and the box runs from (-9, -13, 0) to (9, 13,
    // 14.8f).
    const float* b = boxes[*model];
    return Box { { b[0], b[1], b[2] }, { b[3], b[4], b[5] } };
}
