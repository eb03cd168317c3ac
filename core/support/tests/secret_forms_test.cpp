/*
 * Checks the spellings under which a secret may turn up in a text: as it is, escaped as in debug
 * output and escaped as in JSON. secret_forms gives them as a range in that order, secret by
 * secret, and leaves out each form of fewer than six characters. The two escaping functions are
 * also tested on their own, since they differ in what they escape.
 */
#include "core/support/secret_forms.h"

#include <gtest/gtest.h>

#include <ranges>
#include <string>
#include <vector>

namespace {

using support::scrub::secret_forms;
using Forms = std::vector<std::string>;

// Walks the range to its end and copies each form, so a test can compare the whole sequence.
Forms collect(std::vector<std::string> secrets)
{
    Forms forms;
    for (const std::string& form : secret_forms(std::move(secrets)))
        forms.push_back(form);
    return forms;
}

static_assert(std::ranges::input_range<support::scrub::SecretForms>);

TEST(SecretForms, EachSecretGivesItsFormsOfAtLeastSixCharacters)
{
    struct Case {
        const char* name;
        std::vector<std::string> secrets;
        Forms forms;
    };
    const Case cases[] = {
        {"six plain letters", {"abcdef"}, {"abcdef", "abcdef", "abcdef"}},
        {"three letters", {"abc"}, {}},
        {"five with a quote", {"ab\"cd"}, {"ab\\\"cd", "ab\\\"cd"}},
        {"a line break", {"pass\nword"}, {"pass\nword", "pass\\nword", "pass\\nword"}},
        {"six non-ASCII letters", {"ąęółżź"}, {"ąęółżź", "ąęółżź", "ąęółżź"}},
        {"five non-ASCII letters", {"ąęółż"}, {}},
        {"an apostrophe only the debug form escapes", {"it's ok"}, {"it's ok", "it\\'s ok", "it's ok"}},
        {"a backslash", {"C:\\key"}, {"C:\\key", "C:\\\\key", "C:\\\\key"}},
        {"tab, return and NUL", {std::string("a\tb\rc\0d", 7)},
         {std::string("a\tb\rc\0d", 7), "a\\tb\\rc\\0d", "a\\tb\\rc\\u0000d"}},
        {"backspace and form feed", {"ab\b\fcd"}, {"ab\b\fcd", "ab\\u{8}\\u{c}cd", "ab\\b\\fcd"}},
        {"an escape lengthens a short secret", {"a\x01"}, {"a\\u{1}", "a\\u0001"}},
        {"in list order", {"first-secret", "x", "second"},
         {"first-secret", "first-secret", "first-secret", "second", "second", "second"}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(collect(c.secrets), c.forms);
    }
}

// A combining mark depends on its place: at the start of the text it has no letter to join and is
// escaped, while after e it stays.
TEST(SecretForms, DebugFormEscapesWhatWouldNotShow)
{
    struct Case {
        const char* name;
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"plain", "token-123", "token-123"},
        {"delete and a C1 control", "a\x7F" "b\xC2\x85", "a\\u{7f}b\\u{85}"},
        {"zero width and no-break spaces", "a\xE2\x80\x8B" "b\xC2\xA0", "a\\u{200b}b\\u{a0}"},
        {"line separator", "a\xE2\x80\xA8", "a\\u{2028}"},
        {"private use", "\xEE\x80\x80", "\\u{e000}"},
        {"combining mark at the start", "\xCC\x81" "a", "\\u{301}a"},
        {"combining mark after a letter", "e\xCC\x81", "e\xCC\x81"},
        {"letters and emoji stay", "żółw 🐢", "żółw 🐢"},
        {"bytes that are not UTF-8 stay", "a\xFF" "b", "a\xFF" "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(support::scrub::debug_escape(c.text), c.escaped);
    }
    // The JSON form escapes only what a JSON string must.
    EXPECT_EQ(support::scrub::json_escape("a\x7F\xC2\x85\x1F\"/"), "a\x7F\xC2\x85\\u001f\\\"/");
}

TEST(SecretForms, FormsAreMadeAsTheRangeIsWalked)
{
    auto forms = secret_forms({"abc", "secret-one", "secret-two"});
    // The first secret, abc, has no form long enough, so the walk already begins at the second.
    auto it = forms.begin();
    ASSERT_NE(it, forms.end());
    EXPECT_EQ(*it, "secret-one");
    // Three steps pass the debug and JSON forms of secret-one, which equal the raw one, and land
    // on the first form of secret-two.
    ++it;
    ++it;
    ++it;
    EXPECT_EQ(*it, "secret-two");
    ++it;
    ++it;
    ++it;
    EXPECT_EQ(it, forms.end());
}

} // namespace
