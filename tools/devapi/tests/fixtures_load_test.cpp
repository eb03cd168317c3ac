// Loading a fixture folder: a manifest with a mistake is refused with a message that names it.
#include "tools/devapi/server.h"

#include "base/file.h"
#include "base/tests/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// One broken manifest and the words its refusal must contain. `name` becomes the last part of the
// gtest test name, so it has to be unique in the list and made of letters, digits or underscores.
struct Case {
    std::string name;
    std::string manifest;
    std::string message; // a part of the error
};

class DevApiFixtureLoad : public ::testing::TestWithParam<Case> {};

TEST_P(DevApiFixtureLoad, RefusesAManifestWithAMistake)
{
    // Each case gets a folder of its own with the same two body files, so the manifest is the only
    // thing that differs. `absent.json` is left out on purpose, for the case that names a missing
    // body.
    base::testing::TempFolder folder("devapi-fixtures");
    ASSERT_TRUE(base::write_file_atomic(folder.path() / "manifest.json", GetParam().manifest, "manifest.tmp"));
    ASSERT_TRUE(base::write_file_atomic(folder.path() / "body.json", "{\"ok\":true}", "body.tmp"));
    // The text stops after the colon, so the file can be read but is not JSON. Only the
    // `BrokenBody` manifest refers to it.
    ASSERT_TRUE(base::write_file_atomic(folder.path() / "broken.json", "{\"ok\":", "broken.tmp"));
    auto server = devapi::Server::create(folder.path());
    // This has to stop the test, because the next line reads `error()`, which exists only when the
    // load failed.
    ASSERT_FALSE(server.has_value());
    EXPECT_NE(server.error().message.find(GetParam().message), std::string::npos) << server.error().message;
}

// The last case has no mistake in its route: `body.json` exists and parses. It is refused because
// the folder has no `account/me.json`, so it also shows that a good manifest alone is not enough
// to create a server.
INSTANTIATE_TEST_SUITE_P(Manifests, DevApiFixtureLoad,
    ::testing::ValuesIn(std::vector<Case> {
        { "NotJson", "{\"routes\": [", "manifest.json" },
        { "UnknownMember", R"({"routes":[{"method":"GET","path":"v1/a","bdoy":"body.json"}]})", "unknown member `bdoy`" },
        { "NoPath", R"({"routes":[{"method":"GET"}]})", "`method` and `path` are required" },
        { "UnknownHandler", R"({"routes":[{"method":"GET","path":"v1/a","handler":"nope"}]})", "no handler" },
        { "MissingBody", R"({"routes":[{"method":"GET","path":"v1/a","body":"absent.json"}]})", "absent.json" },
        { "BrokenBody", R"({"routes":[{"method":"GET","path":"v1/a","body":"broken.json"}]})", "broken.json" },
        { "FilledWithoutCode", R"({"routes":[{"method":"GET","path":"v1/a/{id}","body":"{id}.json"}]})",
            "`not_found`" },
        { "FilledFromNothing",
            R"({"routes":[{"method":"GET","path":"v1/a/{id}","body":"{other}.json","not_found":"a.not_found"}]})",
            "names `other`" },
        { "OpenBrace", R"({"routes":[{"method":"GET","path":"v1/{id"}]})", "brace" },
        { "NoSeedState", R"({"routes":[{"method":"GET","path":"v1/a","body":"body.json"}]})", "account/me.json" },
    }),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
