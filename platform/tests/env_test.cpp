/*
 * Checks that env_var returns a variable's value untouched, while usable_env_var passes on only
 * non-empty, valid UTF-8.
 */
#include "platform/env.h"

#include "platform/tests/scoped_env.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::optional<std::string> value; // nothing: unset
    bool usable;
};

// Test names already say which case ran; the default would print the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class EnvVar : public ::testing::TestWithParam<Case> {};

TEST_P(EnvVar, RawValueAsItStandsAndUsableOnlyWhenSetNonEmptyUtf8)
{
    const Case& c = GetParam();
    platform::testing::ScopedEnv env;
    const std::string variable = "MARROWFIN_ENV_TEST";
    if (c.value)
        env.set(variable, *c.value);
    else
        env.unset(variable);

    // Comparing optionals keeps an unset variable apart from one set to an empty string.
    EXPECT_EQ(platform::env_var(variable), c.value);
    EXPECT_EQ(platform::usable_env_var(variable), c.usable ? c.value : std::nullopt);
}

// The invalid values break UTF-8 in different ways: E2 82 lacks its third byte, C0 AF spells a
// slash in two bytes, ED A0 80 encodes U+D800, and F4 90 80 80 would be U+110000, one past the
// last code point.
const Case cases[] = {
    {"Unset", std::nullopt, false},
    {"Empty", "", false},
    {"BlankIsNotTrimmed", "  ", true},
    {"SpacesAroundAreKept", " C:\\Users\\x ", true},
    {"MultiByteText", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80", true},
    {"InvalidByte", "abc\xFF", false},
    {"TruncatedSequence", "\xE2\x82", false},
    {"OverlongSlash", "\xC0\xAF", false},
    {"Surrogate", "\xED\xA0\x80", false},
    {"AboveUnicodeRange", "\xF4\x90\x80\x80", false},
};

// Names become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Values, EnvVar, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
