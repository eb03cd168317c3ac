// The built-in templates' and example arenas' texts: byte for byte what the program has always served (each text's
// length and SHA-256, taken from the texts as the program first carried them), and every example through the arena
// format's reader.
#include "tolvo-editor/document/builtin_texts.h"
#include "tolvo-editor/document/motions.h"

#include "arena-format/document.h"
#include "arena-format/json/access.h"
#include "base/hex.h"
#include "base/sha256.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace templates = editor::templates;

// The arena reader's problems with a text, one a line; empty when it reads.
std::string problems_of(std::string_view text)
{
    auto read = ::arena::read_document(text);
    std::string problems;
    if (!read)
        for (const auto& problem : read.error())
            problems += problem + "\n";
    return problems;
}

struct Text {
    std::string_view key;
    std::size_t size;
    std::string_view sha256;
};

void expect_texts(
    std::span<const Text> expected, std::span<const std::string_view> keys, std::span<const std::string_view> texts)
{
    ASSERT_EQ(keys.size(), expected.size());
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(keys[i], expected[i].key);
        EXPECT_EQ(texts[i].size(), expected[i].size);
        EXPECT_EQ(base::hex_encode(base::sha256(texts[i])), expected[i].sha256);
    }
}

TEST(BuiltinTexts, EveryTextIsTheBytesTheProgramHasAlwaysServed)
{
    const Text builtins[] = {
        { "prefire", 1478, "36980006ed44c7673bf402d4a3374f6cdfb0a2b376de4a3aa05812b4f4163b56" },
        { "peek-duels", 1692, "bfa40d337cad3470337f06e39f094cf5be4c478d83d8a09e1e9f1f39ec9145ef" },
        { "hold-an-angle", 1430, "243c40fb991ace7f601f89232e3a4c53f6d624425d0dac6ebfad2d3432697834" },
        { "repeek", 1435, "c4604c54989f80fba4e3b77e2aa3a96e1119e9c2d18581b2bd5e20f88ec52434" },
        { "spray-transfer", 1524, "d37f43f77696eecf1fe833d95a3a9686c1ea35e35734c54a339698c932f16a22" },
        { "aim-warmup", 1459, "c3efaabea1f519a4f7d292515fee95040e86e9d905a54c763ca5be16acb79160" },
        { "checkpoint-run", 1435, "5a8e2bf462ddd44bd08fda7f82fab63dd715e4740c74aaeec5acf09dbac65120" },
        { "waves", 1577, "731cfacb2977742b60bb0ea2e2203e1b88d01c9e349f8e6f03fc3771e71a205c" },
        { "execute-vs-you", 1603, "51b27ed12adc892102a06daa0d64ef900c43c64e925418490ef9313c3e71f036" },
        { "zeduvas", 1019, "9024cd09d209ae57380123ea8a6e9dd199b521a4da1c764ecb456bca546e5843" },
        { "movement", 1020, "9eca8bd97b415ab8e68637216121be2a762d86f56dc9d4b71c687fb7aa206a6a" },
        { "blank", 401, "676eded9067b4a56b3c2209c2078ec90f57656d429df603c1ca711f38ff6d4ad" },
    };
    const Text examples[] = {
        { "prefire", 4090, "1db6f083570657ec4fb01b89be4257393e1041b93cc8428f304ce03f52749310" },
        { "peek-duels", 3174, "0b5342b434bd227564415b416f23b19b09cf629c912e017152d4447d04f5c911" },
        { "hold-an-angle", 2417, "25045babaf443bd6b2cae1e6027ba0842518c14a3c0de546ff3c939e44964ad8" },
        { "repeek", 2400, "95a8f73c614cf7730b94589bd2367964f5fa8f184f5fdc588ac8cc2d3a92b212" },
        { "spray-transfer", 2749, "7fbe60711ead7965d3ce97ceeb260e6005adc4e1f0abde47a6c4c59097b3d861" },
        { "aim-warmup", 3275, "310379425e4997a9c9806d92463745c43f17e8ded0ab89704bf086cdf11fee13" },
        { "checkpoint-run", 4059, "d08def9989a7356c6355b2f609afe47aea89f589db3c6d92cbfb0a5ec5d24f61" },
        { "execute-vs-you", 4083, "431a01fb9f568a6dddcdabea8a53e134b76fa209accff0e63d51ecb5e2608fe5" },
        { "zeduvas", 1884, "ff9ddd450d86297093be5e7abf5a0c08d2a3db9b845c1bc256f409b26e26491c" },
        { "movement", 15776, "adc99ed41b966076b5e045a66ab336e1d80b64996a027da95b40f5f3ba086226" },
    };
    {
        SCOPED_TRACE("templates");
        std::vector<std::string_view> keys;
        for (std::string_view text : templates::builtin_template_texts()) {
            // The key is the value of the text's first member, "Template".
            auto open = text.find('"', text.find(':') + 1);
            keys.push_back(text.substr(open + 1, text.find('"', open + 1) - open - 1));
        }
        expect_texts(builtins, keys, templates::builtin_template_texts());
    }
    {
        SCOPED_TRACE("examples");
        std::vector<std::string_view> keys;
        std::vector<std::string_view> texts;
        for (const auto& example : templates::example_texts()) {
            keys.push_back(example.key);
            texts.push_back(example.text);
        }
        expect_texts(examples, keys, texts);
    }
}

// A file of the data folder that no list serves is a template or an example the player never sees.
TEST(BuiltinTexts, EveryDataFileIsServed)
{
    std::vector<const char*> served;
    for (std::string_view text : templates::builtin_template_texts())
        served.push_back(text.data());
    for (const auto& example : templates::example_texts())
        served.push_back(example.text.data());
    for (const auto& file : templates::data_files()) {
        SCOPED_TRACE(file.path);
        EXPECT_NE(std::find(served.begin(), served.end(), file.bytes.data()), served.end());
    }
}

// The examples are written without their bots' compiled plans, which are made when an example is opened so that
// they always match the recipes: as written, the reader finds each plan missing and nothing else; opened, nothing.
TEST(BuiltinTexts, EveryExampleReadsOnceItsPlansAreCompiled)
{
    for (const auto& example : templates::example_texts()) {
        SCOPED_TRACE(example.key);
        base::json::Value document = editor::test::parse_value(example.text);
        std::string missing_plans;
        for (const auto& bot : ::arena::json::array_field(document, "Bots"))
            for (const auto& variant : ::arena::json::variants_of(bot))
                missing_plans += "bot " + std::string(::arena::json::id_of(bot)) + " variant "
                    + std::string(::arena::json::id_of(variant)) + ": Motion (the compiled plan) is required\n";
        EXPECT_EQ(problems_of(example.text), missing_plans);

        EXPECT_EQ(editor::arena::compile_motions(document), std::vector<std::string> {});
        EXPECT_EQ(problems_of(editor::test::text_of(document)), "");
    }
}

} // namespace
