// A support bundle built from texts full of secrets, compressed, uploaded to the web API stand-in and read back
// from its storage: what left the computer holds none of them.
#include "core/support/bundle.h"
#include "core/support/tickets/upload.h"

#include "core/ports/setup.h"
#include "core/tests/test_state.h"

#include "tools/devapi/server.h"

#include "contract/client/service_address.h"
#include "contract/client/transport.h"
#include "base/runtime.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Supplies only the server token as a secret; the session token and the two passwords have to
// reach the scrubber through the session store and the setup.
class FixedSources : public ports::SupportSources {
public:
    std::vector<fs::path> log_files() override { return files; }
    std::optional<ports::DiagnosticsSnapshot> diagnostics_snapshot() override { return snapshot; }
    std::vector<std::string> secrets() override { return {"GSLT0123456789ABCDEF"}; }

    std::vector<fs::path> files;
    std::optional<ports::DiagnosticsSnapshot> snapshot;
};

// Mixes known secrets with texts that only the patterns can catch: a home folder, an e-mail
// address and an IP address. The bare login name is listed too, so a path or address that is only
// partly masked still fails.
const std::vector<std::string> leaks = {"marrowfin-dev-token", "rcon-Pa55word", "join-pass-77", "GSLT0123456789ABCDEF",
                                        "/home/alice", "alice", "alice@example.com", "203.0.113.9"};

// Reads an upload back by its id. A wrong status is recorded without stopping, so the caller's
// checks still run on whatever body came.
std::string stored_upload(const contract::client::ApiClient& client, const std::string& origin, const base::Uuid& id)
{
    auto address = contract::client::service_address(client, origin + "/_upload/" + id.to_string()).value();
    auto answer = contract::client::fetch_external(client, contract::client::ExternalRequest(address)).value();
    EXPECT_EQ(answer.status, 200);
    return answer.body;
}

std::string decompress(const std::string& frame)
{
    auto size = ZSTD_getFrameContentSize(frame.data(), frame.size());
    EXPECT_NE(size, ZSTD_CONTENTSIZE_ERROR);
    EXPECT_EQ(ZSTD_findFrameCompressedSize(frame.data(), frame.size()), frame.size()) << "one frame";
    // The buffer is sized from the frame header, so the frame must record its content size, as
    // compress does.
    std::string text(size, '\0');
    EXPECT_EQ(ZSTD_decompress(text.data(), text.size(), frame.data(), frame.size()), size);
    return text;
}

TEST(BundleUpload, WhatLeavesTheComputerHoldsNoSecret)
{
    auto api = devapi::Server::create(DEVAPI_FIXTURES_DIR).value();
    api->start(0).value();
    auto store = std::make_shared<test::MemorySessionStore>();
    store->stored = "marrowfin-dev-token";
    config::CoreConfig config;
    config.api_url = api->origin();
    config.version = "1.4.0";
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto state = test::make_state(runtime, store, config);
    auto setup = std::make_shared<ports::MemorySetup>();
    ASSERT_TRUE(setup->save_secrets("rcon-Pa55word", "join-pass-77").has_value());
    // with_setup returns a new state, so the result has to be assigned back; state.cs2 is handed
    // over to keep that part as it was.
    state = state::with_setup(state, setup, state.cs2);

    // The process id keeps test processes that run at the same time out of each other's folder.
    auto folder = fs::temp_directory_path() / ("bundle_upload_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the bundle is built.
    std::ofstream(folder / "launcher.log")
        << "session.load: token marrowfin-dev-token read from /home/alice/.local/share\n"
        << "server.rcon: sending rcon_password rcon-Pa55word to 203.0.113.9:27015\n"
        << "server.join: password join-pass-77 for alice@example.com\n";
    auto sources = std::make_shared<FixedSources>();
    sources->files = {folder / "launcher.log"};
    ports::DiagnosticsSnapshot snapshot;
    snapshot.plugin_version = "0.9.1";
    snapshot.metamod = "2.0.0";
    // The dots push the text over the size limit: even 200 of these lines hold 200 * 1500 =
    // 300,000 dots, so older lines must give way to the marker looked for below.
    for (int i = 0; i < 300; ++i)
        snapshot.server_log.push_back(std::to_string(i) + " sv_setsteamaccount GSLT0123456789ABCDEF rcon_password " +
                                      "rcon-Pa55word " + std::string(1500, '.'));
    sources->snapshot = snapshot;
    state = state::with_support_sources(state, sources);

    auto bundle = support::bundle::build_bundle(state, {.logs = true, .diagnostics = true});
    ASSERT_TRUE(bundle.logs && bundle.diagnostics);
    contract::client::RequestContext context;
    context.bearer_token = "marrowfin-dev-token";
    // The logs travel as a zstd frame and the diagnostics as plain JSON, which is why only the
    // logs are decompressed after reading them back.
    auto logs_id = tickets::upload_attachment(*state.api, context, support::bundle::compress(*bundle.logs),
                                              "application/zstd", contract::SupportAttachmentKind::logs);
    auto diagnostics_id = tickets::upload_attachment(*state.api, context, *bundle.diagnostics, "application/json",
                                                     contract::SupportAttachmentKind::diagnostics);
    // Both ids are dereferenced below, so a failed upload has to end the test here.
    ASSERT_TRUE(logs_id.has_value());
    ASSERT_TRUE(diagnostics_id.has_value());

    auto logs = decompress(stored_upload(*state.api, api->origin(), *logs_id));
    auto diagnostics = stored_upload(*state.api, api->origin(), *diagnostics_id);
    // Shows that the log line arrived with its markers and its port. Without such a check an empty
    // upload would pass the search for leaks below; the marker check does the same for the
    // diagnostics.
    EXPECT_NE(logs.find("server.rcon: sending rcon_password <secret> to <ip>:27015"), std::string::npos) << logs;
    EXPECT_LE(diagnostics.size(), support::bundle::diagnostics_limit);
    EXPECT_NE(diagnostics.find("earlier lines left out"), std::string::npos);
    for (const auto& leak : leaks) {
        SCOPED_TRACE(leak);
        EXPECT_EQ(logs.find(leak), std::string::npos);
        EXPECT_EQ(diagnostics.find(leak), std::string::npos);
    }
    fs::remove_all(folder);
}

} // namespace
