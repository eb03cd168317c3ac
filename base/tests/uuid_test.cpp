/*
 * Pins down which texts Uuid::parse accepts, what error it gives for others, and what random UUIDs
 * look like. Accepted forms are compared through to_string and through a set, so the tests lean on
 * the ordering of Uuid as well as on its parser. That ordering is itself checked against the order
 * of the canonical texts.
 */
#include "base/uuid.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <set>
#include <vector>

namespace {

using Kind = base::UuidParseError::Kind;

constexpr const char* canonical = "67e55044-10b1-426f-9247-bb680e5fe0c8";

TEST(Uuid, EveryAcceptedFormReadsAsTheSameUuid)
{
    const char* forms[] = {
        "67e55044-10b1-426f-9247-bb680e5fe0c8",
        "67E55044-10B1-426F-9247-BB680E5FE0C8",
        "67e5504410b1426f9247bb680e5fe0c8",
        "67E5504410B1426F9247BB680E5FE0C8",
        "{67e55044-10b1-426f-9247-bb680e5fe0c8}",
        "{67E55044-10b1-426F-9247-bb680e5fe0c8}",
        "urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8",
        "URN:UUID:67E55044-10B1-426F-9247-BB680E5FE0C8",
        "Urn:Uuid:67e55044-10b1-426f-9247-bb680e5fe0c8",
    };
    std::set<base::Uuid> seen;
    for (const char* text : forms) {
        SCOPED_TRACE(text);
        auto uuid = base::Uuid::parse(text);
        ASSERT_TRUE(uuid.has_value()) << uuid.error().to_string();
        EXPECT_EQ(uuid->to_string(), canonical);
        // Bytes stand in the order of the text: the first pair of digits is byte 0, the last pair
        // byte 15.
        EXPECT_EQ(uuid->bytes()[0], 0x67);
        EXPECT_EQ(uuid->bytes()[15], 0xc8);
        seen.insert(*uuid);
    }
    // The set keeps one element only if all the forms compare equal.
    EXPECT_EQ(seen.size(), 1u);
}

TEST(Uuid, RefusesOtherForms)
{
    struct Case {
        const char* text;
        Kind kind;
        std::size_t offset;
    };
    // With InvalidLength the offset is the length of the whole text, 31 for a text one digit
    // short. With InvalidCharacter it is the index of the first wrong character, counted from the
    // start of the text with its brace: the "]" stands at 37. A misspelt prefix of the right
    // length is reported at 0.
    const Case cases[] = {
        {"", Kind::InvalidLength, 0},
        {"67e5504410b1426f9247bb680e5fe0c", Kind::InvalidLength, 31},
        {"67e55044-10b1-426f-9247-bb680e5fe0c8a", Kind::InvalidLength, 37},
        {" 67e55044-10b1-426f-9247-bb680e5fe0c8", Kind::InvalidLength, 37},
        {"67e55044-10b1-426f-9247-bb680e5fe0cg", Kind::InvalidCharacter, 35},
        {"67e5504410b1426f9247bb680e5fe0cx", Kind::InvalidCharacter, 31},
        // Hyphens in the wrong places, or a hyphen count that still adds up to 36 characters.
        {"67e5504-410b1-426f-9247-bb680e5fe0c8", Kind::InvalidCharacter, 7},
        {"67e55044-10b1-426f-9247bb680e5fe0c8-", Kind::InvalidCharacter, 23},
        {"67e55044010b10426f09247-bb680e5fe0c8", Kind::InvalidCharacter, 8},
        // Braces must come in a pair around the hyphenated form only.
        {"{67e5504410b1426f9247bb680e5fe0c8}", Kind::InvalidLength, 34},
        {"(67e55044-10b1-426f-9247-bb680e5fe0c8)", Kind::InvalidCharacter, 0},
        {"{67e55044-10b1-426f-9247-bb680e5fe0c8]", Kind::InvalidCharacter, 37},
        {"urn:uuid:67e5504410b1426f9247bb680e5fe0c8", Kind::InvalidLength, 41},
        {"urn:uid::67e55044-10b1-426f-9247-bb680e5fe0c8", Kind::InvalidCharacter, 0},
        {"urn:uuid:{67e55044-10b1-426f-9247-bb680e5fe0c8}", Kind::InvalidLength, 47},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto uuid = base::Uuid::parse(c.text);
        ASSERT_FALSE(uuid.has_value());
        EXPECT_EQ(uuid.error().kind, c.kind);
        EXPECT_EQ(uuid.error().offset, c.offset);
    }
}

TEST(Uuid, RandomUuidsCarryVersionAndVariantAndRoundTrip)
{
    std::set<base::Uuid> seen;
    for (int i = 0; i < 200; ++i) {
        auto uuid = base::Uuid::v4();
        ASSERT_TRUE(uuid.has_value());
        EXPECT_EQ(uuid->version(), 4u);
        // The variant sits in the top two bits of byte 8, so values from 0x80 to 0xbf pass.
        EXPECT_EQ(uuid->bytes()[8] >> 6, 0b10);
        std::string text = uuid->to_string();
        // Eight digits, a hyphen, four digits and a hyphen come first, so index 14 is the version
        // digit.
        EXPECT_EQ(text[14], '4');
        EXPECT_EQ(base::Uuid::parse(text).value(), *uuid);
        seen.insert(*uuid);
    }
    // With 122 random bits a repeat among 200 is practically impossible; a smaller set means the
    // generator repeats itself.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Uuid, OrderFollowsTheCanonicalText)
{
    std::vector<base::Uuid> uuids;
    for (int i = 0; i < 50; ++i)
        uuids.push_back(base::Uuid::v4().value());
    // The default UUID is all zeros and must sort ahead of the random ones, whose version digit is
    // 4.
    uuids.push_back(base::Uuid());
    std::sort(uuids.begin(), uuids.end());
    EXPECT_EQ(uuids.front().to_string(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(std::is_sorted(uuids.begin(), uuids.end(), [](const base::Uuid& a, const base::Uuid& b) {
        return a.to_string() < b.to_string();
    }));
}

} // namespace
