#pragma once
// What the page tests ask of a launcher page server over HTTP: requests as the booted webview sends them, the
// texts of the page language, the requests that reached the web API stand-in, and the check that a page holds no
// text left untranslated; every page it fetches is held to the rules of HTML and ARIA (html/tests/markup_rules.h).
#include "core/tests/http_test_client.h"
#include "core/launcher/tests/page_server.h"

#include "html/tests/escaped.h"
#include "html/tests/markup_rules.h"
#include "i18n/texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// A text that is a message id: lower-case words of letters joined by "-", digits and "_" after the first.
// A request's reference as the error pages show it: a UUID, whose parts are letters and dashes now and then by chance.
inline bool looks_like_reference(std::string_view text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash_place = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash_place != (c == '-') || (!dash_place && !std::isxdigit(static_cast<unsigned char>(c))))
            return false;
    }
    return true;
}

inline bool looks_like_message_id(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (looks_like_reference(text))
        return false;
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

// Requests to a page server as the launcher's webview sends them.
class PageClient {
public:
    explicit PageClient(PageServer& server) : server_(server) {}

    Reply get(const std::string& target, const std::vector<std::string>& extra = {})
    {
        return send("GET", target, "", extra);
    }
    // A POST of an urlencoded form (the body may be empty).
    Reply post(const std::string& target, const std::string& form, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> headers = {"Content-Type: application/x-www-form-urlencoded"};
        headers.insert(headers.end(), extra.begin(), extra.end());
        return send("POST", target, form, headers);
    }
    Reply send(const std::string& method, const std::string& target, const std::string& body,
               const std::vector<std::string>& extra)
    {
        auto headers = server_.page_headers();
        headers.insert(headers.end(), extra.begin(), extra.end());
        Connection connection(server_.port());
        Reply reply = connection.send(request(method, target, headers, body));
        // Every page a test fetches, in whatever state the test put it, keeps the rules of HTML and ARIA.
        if (reply.headers.get("content-type").value_or("").starts_with("text/html"))
            for (const std::string& fault : html_test::markup_faults(reply.body))
                ADD_FAILURE() << method << " " << target << ": " << fault;
        return reply;
    }

    // The message's text in the language, escaped as a page writes it.
    std::string text(std::string_view code, std::string_view id) const
    {
        auto registry = i18n::texts::current_texts(*server_.state().texts);
        return html_test::escaped(i18n::localizer::text(*i18n::texts::localizer_for(*registry, code), id));
    }

    // The requests that reached the stand-in with the method and a target starting with the prefix.
    std::vector<devapi::LoggedRequest> requests(std::string_view method, std::string_view prefix) const
    {
        std::vector<devapi::LoggedRequest> found;
        for (const auto& logged : server_.requests())
            if (logged.method == method && logged.target.starts_with(prefix))
                found.push_back(logged);
        return found;
    }

private:
    PageServer& server_;
};

} // namespace test
