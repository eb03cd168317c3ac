#pragma once
// The one error of the game file readers: a message, the decoder's or the OS's own error beneath it when there is
// one, and the context lines that callers add on the way out ("opening <path>", "DATA block").
#include "base/memory_budget.h"

#include <optional>
#include <string>
#include <vector>

namespace assets {

struct AssetError {
    std::string message;
    // The error of the library or the OS that made this one, kept apart from the message.
    std::optional<std::string> cause;
    // Outermost first.
    std::vector<std::string> context;

    // The context lines, outermost first, then the message, joined by ": ".
    std::string to_string() const;
    // The error with `line` as its new outermost context line.
    AssetError with_context(std::string line) &&;
};

AssetError asset_error(std::string message);
AssetError asset_error(std::string message, std::string cause);
// A reader's budget refused a charge: "<the budget's name> take more than <n> bytes in memory".
AssetError budget_error(const base::BudgetExceeded& exceeded);

} // namespace assets
