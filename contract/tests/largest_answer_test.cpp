// The most any answer of the web service can make the JSON reader take: texts of the longest answer the client
// takes, in the shapes that cost the reader most for each byte, each within the reader's ceiling for that length.
#include "base/json/parse.h"
#include "net/http_client.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

namespace {

// `head`, then pieces (the one `piece` writes for each index, after a comma) as long as they fit in `length` with
// `tail` after them.
std::string repeated(std::size_t length, const std::string& head, const std::function<void(std::string&, std::size_t)>& piece,
                     const std::string& tail)
{
    std::string text = head;
    text.reserve(length + 64);
    for (std::size_t i = 0;; ++i) {
        const std::size_t before = text.size();
        if (i > 0)
            text += ',';
        piece(text, i);
        if (text.size() + tail.size() > length) {
            text.resize(before);
            break;
        }
    }
    return text + tail;
}

// A piece that is always `text`.
std::function<void(std::string&, std::size_t)> always(std::string text)
{
    return [text = std::move(text)](std::string& out, std::size_t) { out += text; };
}

struct Shape {
    const char* name;
    std::function<std::string(std::size_t)> make;
};

TEST(LargestAnswer, EveryShapeOfTheLongestAnswerStaysUnderTheJsonReadersCeiling)
{
    WEIGHS_MEMORY();
    const std::size_t length = net::longest_answer;
    const Shape shapes[] = {
        {"zeros", [](std::size_t n) { return repeated(n, "[", always("0"), "]"); }},
        {"empty arrays", [](std::size_t n) { return repeated(n, "[", always("[]"), "]"); }},
        {"members", [](std::size_t n) {
             return repeated(n, "{", [](std::string& out, std::size_t i) { out += '"' + std::to_string(i) + "\":0"; },
                             "}");
         }},
        {"objects of one member", [](std::size_t n) { return repeated(n, "[", always("{\"\":0}"), "]"); }},
        {"short strings", [](std::size_t n) { return repeated(n, "[", always("\"x\""), "]"); }},
        {"one string", [](std::size_t n) { return "\"" + std::string(n - 2, 'a') + "\""; }},
        {"escaped strings", [](std::size_t n) { return repeated(n, "[", always("\"\\u00e9\\n\""), "]"); }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        std::string text = shape.make(length);
        ASSERT_LE(text.size(), length);
        test_support::HeapTaken taken;
        {
            auto document = base::json::parse(text);
            (void)document;
        }
        const std::uint64_t ceiling = base::json::parse_heap_ceiling(text.size(), base::json::most_values);
        EXPECT_LE(taken.bytes(), ceiling) << "took " << taken.kib() << " KiB of " << text.size() << " bytes";
    }
    // Whatever its shape, the longest answer's parse stays under 1 GiB.
    EXPECT_LE(base::json::parse_heap_ceiling(length, base::json::most_values), std::uint64_t{1} << 30);
}

} // namespace
