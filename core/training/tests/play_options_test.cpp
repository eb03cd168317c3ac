/*
 * Checks the play options of a set in both directions that matter to the pages: reading them from
 * the stored JSON document and putting them into English sentences. Reading is forgiving, so a
 * member of the wrong kind leaves its default and does not disturb the others.
 */
#include "core/training/play_options.h"

#include "core/tests/languages.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayOptionTexts, SentencesInOrderWithPlurals)
{
    auto localizer = test::english_localizer();
    using Texts = std::vector<std::string>;
    // The defaults still give two sentences, for order and repeats; endless play and skipping are
    // mentioned only when set.
    EXPECT_EQ(training::play_option_texts({}, *localizer),
              (Texts{"Arenas come in the order of the list.", "Each arena has to be cleared 1 time."}));
    EXPECT_EQ(training::play_option_texts({.repeat = 3, .auto_skip_after = 2, .random_order = true, .endless = true},
                                          *localizer),
              (Texts{"Arenas come in random order.", "Each arena has to be cleared 3 times.",
                     "Endless: after the last arena the set starts again.",
                     "An arena is skipped after 2 failed attempts."}));
    // The skip sentence comes last, and 1 takes the singular.
    EXPECT_EQ(training::play_option_texts({.auto_skip_after = 1}, *localizer).back(),
              "An arena is skipped after 1 failed attempt.");
}

// The text has to be a JSON object, because the result of get_if is dereferenced.
training::PlayOptions read(std::string_view text)
{
    auto document = base::json::parse(text);
    EXPECT_TRUE(document.has_value());
    auto value = base::json::read_json_value(document->root());
    EXPECT_TRUE(value.has_value());
    return training::read_play_options(*value->get_if<base::json::Object>());
}

TEST(ReadPlayOptions, DefaultsForWhatIsMissingOrOfAnotherKind)
{
    struct Case {
        const char* document;
        training::PlayOptions options;
    };
    // Numbers must be written as whole and positive: 2.0 is refused although its value is whole,
    // and so is the string "3". Flags accept only true or false, so 1 and "true" leave them off.
    // The largest unsigned 64-bit number still has to come through exactly.
    const Case cases[] = {
        {"{}", {}},
        {R"({"Name":"x","Repeat":0})", {}},
        {R"({"Repeat":3})", {.repeat = 3}},
        {R"({"Repeat":-2})", {}},
        {R"({"Repeat":2.5})", {}},
        {R"({"Repeat":2.0})", {}},
        {R"({"Repeat":"3"})", {}},
        {R"({"AutoSkipAfter":2})", {.auto_skip_after = 2}},
        {R"({"AutoSkipAfter":-1,"RandomOrder":1,"Endless":"true"})", {}},
        {R"({"RandomOrder":true,"Endless":true,"Repeat":18446744073709551615})",
         {.repeat = 18446744073709551615u, .random_order = true, .endless = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(read(c.document), c.options);
    }
}

} // namespace
