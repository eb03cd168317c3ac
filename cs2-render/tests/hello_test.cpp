/*
 * Feeds greetings to the render helper's hello reader and checks either the record it gives or the
 * exact text of its refusal. Each test walks a table of JSON texts, and SCOPED_TRACE names the
 * failing row. A greeting may be an object with its members in whatever order or an array read by
 * position.
 */
#include "cs2-render/helper/hello.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using render::helper::Hello;

// Duplicate names are let through the parser so that read_hello meets them itself and can refuse
// them with its own message.
base::Result<Hello, base::json::RawError> read(const std::string& text)
{
    auto document = base::json::parse(text, {.duplicates = base::json::DuplicateNames::allow});
    EXPECT_TRUE(document.has_value()) << text;
    return render::helper::read_hello(document->root());
}

TEST(HelperHello, ReadsTheGreetingWithOrWithoutADevice)
{
    struct Case {
        const char* name;
        std::string json;
        Hello expected;
    };
    // Expected values list protocol, renderer, adapter, backend, error and detail, the same order
    // the array form uses. An absent member, a null and a missing array tail all read as empty,
    // and unknown members are skipped.
    const Case cases[] = {
        {"only the versions", R"({"protocol":1,"renderer":8})", {1, 8, {}, {}, {}, {}}},
        {"with a device", R"({"renderer":8,"backend":"Vulkan","adapter":"lavapipe","protocol":1,"extra":[{}]})",
         {1, 8, "lavapipe", "Vulkan", {}, {}}},
        {"without a device", R"j({"protocol":1,"renderer":8,"error":"no_device","detail":"NoAdapter(\"\")"})j",
         {1, 8, {}, {}, "no_device", "NoAdapter(\"\")"}},
        {"null texts", R"({"protocol":1,"renderer":8,"adapter":null,"backend":null,"error":null,"detail":null})",
         {1, 8, {}, {}, {}, {}}},
        {"largest versions", R"({"protocol":4294967295,"renderer":0})", {4294967295u, 0, {}, {}, {}, {}}},
        {"array of two", "[1,8]", {1, 8, {}, {}, {}, {}}},
        {"array of all", R"([2,9,"a","b",null,"d"])", {2, 9, "a", "b", {}, "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hello = read(c.json);
        ASSERT_TRUE(hello.has_value()) << hello.error().to_string();
        EXPECT_EQ(*hello, c.expected);
    }
}

TEST(HelperHello, RefusedGreetingsGiveTheFirstFault)
{
    struct Case {
        const char* name;
        std::string json;
        std::string text;
    };
    // Only one fault is reported: an empty object lacks both versions but names just protocol.
    // Numbers must fit 32 bits without a sign, so 4294967296 is the first one refused.
    const Case cases[] = {
        {"no renderer", R"({"protocol":1})", "missing field `renderer`"},
        {"nothing", "{}", "missing field `protocol`"},
        {"protocol twice", R"({"protocol":1,"renderer":8,"protocol":1})", "duplicate field `protocol`"},
        {"protocol negative", R"({"protocol":-1,"renderer":8})",
         "protocol: invalid value: integer `-1`, expected u32"},
        {"renderer beyond u32", R"({"protocol":1,"renderer":4294967296})",
         "renderer: invalid value: integer `4294967296`, expected u32"},
        {"renderer as text", R"({"protocol":1,"renderer":"8"})",
         "renderer: invalid type: string \"8\", expected u32"},
        {"protocol null", R"({"protocol":null,"renderer":8})", "protocol: invalid type: unit value, expected u32"},
        {"adapter as a number", R"({"protocol":1,"renderer":8,"adapter":3})",
         "adapter: invalid type: integer `3`, expected a string"},
        {"array of one", "[1]", "invalid length 1, expected struct Hello with 6 elements"},
        {"not a record", R"("hello")", "invalid type: string \"hello\", expected struct Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hello = read(c.json);
        ASSERT_FALSE(hello.has_value());
        EXPECT_EQ(hello.error().to_string(), c.text);
    }
}

} // namespace
