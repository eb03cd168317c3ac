#pragma once
// The view records of the end-to-end test templates.
#include "base/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test_views {

struct FormatError {
    std::string reason;

    std::string to_string() const { return "the value could not be formatted: " + reason; }
};

struct NavItem {
    std::string slug;
    std::string label;
    std::optional<std::string> badge;
};

struct BadgeView {
    std::string kind;
    std::string text;
};

struct Flash {
    std::string kind;
    std::string text;
};

struct PageView {
    std::string language;
    std::string title;
    std::string section;
    std::vector<NavItem> nav;
    std::optional<Flash> flash;
    std::string banner_html; // ready markup
    std::vector<std::pair<std::string, int>> scores;
    int count = 0;
    double ratio = 0;
};

struct EscapeView {
    std::string text;
    std::string_view view;
    const char* pointer = nullptr;
    char letter = 0;
};

// A text from outside written at each kind of place a page has, and a sentence of ours holding it.
struct DirectionView {
    std::string name;
    std::string message;
    int count = 0;
};

// A page whose second value fails to format, after some of the page is written.
struct FailingView {
    std::string before;
    std::vector<int> values;

    base::Result<std::string, FormatError> format(int value) const
    {
        if (value < 0)
            return base::unexpected(FormatError{"negative " + std::to_string(value)});
        return std::to_string(value) + " pts";
    }
};

} // namespace test_views
