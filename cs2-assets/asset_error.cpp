/*
 * Builds the errors of the asset readers and turns them into one line of text; the cause stays out
 * of that text.
 */
#include "cs2-assets/asset_error.h"

std::string assets::AssetError::to_string() const
{
    std::string text;
    for (const auto& line : context)
        text += line + ": ";
    return text + message;
}

assets::AssetError assets::AssetError::with_context(std::string line) &&
{
    // Inserting at the front makes the last caller's line print first, as in "opening a: DATA
    // block: message".
    context.insert(context.begin(), std::move(line));
    return std::move(*this);
}

assets::AssetError assets::asset_error(std::string message)
{
    return AssetError{std::move(message), std::nullopt, {}};
}

assets::AssetError assets::asset_error(std::string message, std::string cause)
{
    return AssetError{std::move(message), std::move(cause), {}};
}

assets::AssetError assets::budget_error(const base::BudgetExceeded& exceeded)
{
    return asset_error(exceeded.to_string());
}
