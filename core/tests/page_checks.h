#pragma once
// Checks of a rendered page's texts shared by the page tests: no message id left where a text belongs and no
// Fluent placeable left unformatted.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace test {

// A text that is a message id: lower-case words of letters joined by "-", digits and "_" after the first.
inline bool looks_like_message_id(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    auto dash = text.find('-');
    if (text.empty() || dash == 0 || dash == std::string_view::npos || text.back() == '-')
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool letter = c >= 'a' && c <= 'z';
        bool later = i > dash && ((c >= '0' && c <= '9') || c == '_' || c == '-');
        if (!letter && !later && c != '-')
            return false;
    }
    return text.find("--") == std::string_view::npos;
}

// The text between tags and in the attributes people read: no message id left over and no Fluent placeable.
inline void expect_finished_texts(const std::string& page)
{
    EXPECT_EQ(page.find("{$"), std::string::npos);
    EXPECT_EQ(page.find("{ $"), std::string::npos);
    for (auto end = page.find('>'); end != std::string::npos; end = page.find('>', end + 1)) {
        auto next = page.find('<', end);
        std::string_view text(page.data() + end + 1, (next == std::string::npos ? page.size() : next) - end - 1);
        EXPECT_FALSE(looks_like_message_id(text)) << "a raw message id: " << text;
    }
    for (std::string_view name : {"aria-label=\"", "title=\"", "placeholder=\"", "data-select-search=\"",
                                  "data-select-empty=\""}) {
        for (auto at = page.find(name); at != std::string::npos; at = page.find(name, at + 1)) {
            auto start = at + name.size();
            std::string_view value(page.data() + start, page.find('"', start) - start);
            EXPECT_FALSE(looks_like_message_id(value)) << "a raw message id: " << value;
        }
    }
}

} // namespace test
