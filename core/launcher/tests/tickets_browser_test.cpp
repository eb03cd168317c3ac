// A support ticket filed in headless Chromium on the launcher's real router against the web API stand-in, with a
// screenshot, the launcher's logs and the diagnostics, previewed and sent; then a staff answer raises the
// unread-ticket badge and opening the ticket lowers it. browser/tickets.mjs drives the pages and takes the
// screenshots (<build>/artifacts/tickets); this test reads back what the stand-in stored and looks for secrets.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include "core/frame/ticket_badge.h"
#include "core/support/bundle.h"

#include "contract/client/service_address.h"
#include "contract/client/support.h"
#include "contract/client/transport.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives the launcher its support files from plain public members, which the test fills before it
// builds the server. secrets() names just two of the seven entries in the list below; the test
// expects the other five to be gone from the upload as well.
class SecretSources : public ports::SupportSources {
public:
    std::vector<fs::path> log_files() override { return files; }
    std::optional<ports::DiagnosticsSnapshot> diagnostics_snapshot() override { return snapshot; }
    std::vector<std::string> secrets() override { return {"rcon-L0cal-pw", "GSLT0123456789ABCDEF"}; }

    std::vector<fs::path> files;
    std::optional<ports::DiagnosticsSnapshot> snapshot;
};

// What must never leave the computer: the session token, the passwords, the game-server token, the home folder
// and the e-mail address.
const std::vector<std::string> secrets = {"marrowfin-dev-token", "rcon-L0cal-pw", "rcon-Pa55word", "join-pass-77",
                                          "GSLT0123456789ABCDEF", "/home/alice", "alice@example.com"};

// The bytes include zeros, so the length must be passed along as `sizeof png - 1`, without the
// literal's closing zero. A string made from the bare pointer would end after 8 bytes.
constexpr char png[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
                       "\x00\x01\x08\x04\x00\x00\x00\xb5\x1c\x0c\x02\x00\x00\x00\x0b\x49\x44\x41\x54\x78\xda\x63"
                       "\x64\x60\x00\x00\x00\x06\x00\x02\x30\x81\xd0\x2f\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42"
                       "\x60\x82";

// Reads an upload back by its attachment id, through the launcher's own client. A failure is
// recorded without stopping the test, and a missing address or answer gives an empty string, which
// the caller's content checks then refuse.
std::string stored(test::PageServer& server, const base::Uuid& id)
{
    const auto& client = *server.state().api;
    auto address = contract::client::service_address(client, server.api().origin() + "/_upload/" + id.to_string());
    EXPECT_TRUE(address.has_value());
    if (!address)
        return {};
    auto answer = contract::client::fetch_external(client, contract::client::ExternalRequest(*address));
    EXPECT_TRUE(answer.has_value() && answer->status == 200);
    return answer ? answer->body : std::string();
}

// Unpacks a single zstd frame, using the size stored in its header to make the output buffer.
std::string decompress(const std::string& frame)
{
    auto size = ZSTD_getFrameContentSize(frame.data(), frame.size());
    // Both constants are huge values at the top of the 64-bit range, so they must be sorted out
    // before the number is used as a string length.
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN) {
        ADD_FAILURE() << "not a zstd frame with its size";
        return {};
    }
    // The first frame has to fill the whole upload: bytes after it, or a second frame, would make
    // the two sizes differ.
    EXPECT_EQ(ZSTD_findFrameCompressedSize(frame.data(), frame.size()), frame.size()) << "one frame";
    std::string text(size, '\0');
    // An error code from zstd also differs from `size`, so this one comparison covers failure and
    // a short result.
    EXPECT_EQ(ZSTD_decompress(text.data(), text.size(), frame.data(), frame.size()), size);
    return text;
}

// Runs one part of the browser script, chosen by an environment variable. The other TICKETS_
// variables must be set before the call.
void run_turn(test::PageServer& server, const std::string& turn)
{
    ::setenv("TICKETS_TURN", turn.c_str(), 1);
    SCOPED_TRACE(turn);
    test::run_browser_script("tickets.mjs", server.bridge().boot_url, "en", "tickets");
}

// Runs in two turns of one script on the same server: the first files the ticket, then the test
// reads the stored attachments and adds a staff answer, and the second turn opens the answered
// ticket.
TEST(TicketsBrowser, ANewTicketPreviewedAndSentHoldsNoSecretAndAStaffAnswerRaisesTheBadge)
{
    // The process id keeps runs that go on at the same time out of each other's folder.
    auto folder = fs::temp_directory_path() / ("tickets_browser_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the launcher can read it.
    std::ofstream(folder / "launcher.2026-12-18.log")
        << "session.load: token marrowfin-dev-token read from /home/alice/.local/share/marrowfin\n"
        << "server.rcon: sending rcon_password rcon-Pa55word to 203.0.113.9:27015\n"
        << "server.join: password join-pass-77 for alice@example.com\n";
    std::ofstream(folder / "shot.png", std::ios::binary).write(png, sizeof png - 1);
    auto sources = std::make_shared<SecretSources>();
    sources->files = {folder / "launcher.2026-12-18.log"};
    ports::DiagnosticsSnapshot snapshot;
    snapshot.plugin_version = "0.9.1";
    snapshot.metamod = "2.0.0";
    // 400 lines of more than 1300 bytes make over 520,000 bytes, enough that the diagnostics must
    // drop the earlier lines, which is checked below.
    for (int i = 0; i < 400; ++i)
        snapshot.server_log.push_back(std::to_string(i) + " sv_setsteamaccount GSLT0123456789ABCDEF rcon_password " +
                                      "rcon-L0cal-pw player alice@example.com " + std::string(1300, '.'));
    sources->snapshot = snapshot;
    auto setup = test::put_off_setup();
    // Saves the same two passwords that the log file above contains, so the launcher has them in
    // its own settings.
    ASSERT_TRUE(setup->save_secrets("rcon-Pa55word", "join-pass-77").has_value());

    test::PageServerOptions options;
    options.setup = setup;
    options.support_sources = sources;
    test::PageServer server{options};
    state::set_locale(server.state(), "en");
    std::string joined;
    for (const auto& secret : secrets)
        joined += secret + "\n";
    ::setenv("TICKETS_SECRETS", joined.c_str(), 1);
    ::setenv("TICKETS_SHOT", (folder / "shot.png").c_str(), 1);
    ::setenv("TICKETS_LAUNCH_COOKIE", "", 1);

    run_turn(server, "send");

    // The ticket the page sent, with the picture, the logs and the diagnostics in that order.
    contract::client::RequestContext context;
    context.bearer_token = "marrowfin-dev-token";
    auto list = contract::client::support::list_tickets(*server.state().api, context).value();
    // Points into `list`, which must stay alive and unchanged for as long as `sent` is used, down
    // to the second turn.
    const contract::SupportTicketSummary* sent = nullptr;
    for (const auto& row : list.tickets.rows)
        if (row.title.text == "The bots freeze after a round")
            sent = &row;
    ASSERT_NE(sent, nullptr);
    auto ticket = contract::client::support::get_ticket(*server.state().api, context, sent->id).value();
    // Fatal, because the rows are read by index from here on.
    ASSERT_EQ(ticket.attachments.rows.size(), 3u);
    EXPECT_EQ(ticket.attachments.rows[0].kind, contract::SupportAttachmentKind::screenshot);
    EXPECT_EQ(stored(server, ticket.attachments.rows[0].id), std::string(png, sizeof png - 1));
    EXPECT_EQ(ticket.attachments.rows[1].kind, contract::SupportAttachmentKind::logs);
    EXPECT_EQ(ticket.attachments.rows[2].kind, contract::SupportAttachmentKind::diagnostics);
    std::string logs = decompress(stored(server, ticket.attachments.rows[1].id));
    std::string diagnostics = stored(server, ticket.attachments.rows[2].id);
    // The searches for secrets below would also succeed on empty text, so known content is looked
    // for first.
    EXPECT_NE(logs.find("server.rcon: sending rcon_password"), std::string::npos) << logs;
    EXPECT_NE(diagnostics.find("0.9.1"), std::string::npos) << diagnostics.substr(0, 400);
    EXPECT_LE(diagnostics.size(), support::bundle::diagnostics_limit);
    EXPECT_NE(diagnostics.find("earlier lines left out"), std::string::npos);
    for (const auto& secret : secrets) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(logs.find(secret), std::string::npos);
        EXPECT_EQ(diagnostics.find(secret), std::string::npos);
    }

    // Staff answer; the badge task's next count raises the badge, and the page shows it.
    ASSERT_TRUE(server.api().add_staff_answer(sent->id.to_string(), "Thanks! Fixed for 1.5, see https://site.example/notes."));
    // Counts once by hand instead of waiting for the task, so the badge is certain to stand at 1
    // before the browser starts.
    ASSERT_TRUE(std::holds_alternative<support::badge::Done>(support::badge::refresh(server.state())));
    EXPECT_EQ(support::badge::unread_count(server.state()).count, 1u);
    ::setenv("TICKETS_LAUNCH_COOKIE", server.boot_token().c_str(), 1);
    ::setenv("TICKETS_ID", sent->id.to_string().c_str(), 1);
    run_turn(server, "answered");
    auto badge = support::badge::unread_count(server.state());
    EXPECT_EQ(badge.count, 0u);
    // A count of 0 that is known differs from a badge that has not been counted yet.
    EXPECT_TRUE(badge.known);
    fs::remove_all(folder);
}

} // namespace
