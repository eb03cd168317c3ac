#pragma once
// The loopback stand-in of the web API: serves the "v1/" endpoints from a fixture folder on 127.0.0.1, with the
// sign-in pages, entity tags, in-memory round trips, a request log and injected failures. Tests start it on an
// ephemeral port; the program marrowfin_devapi starts it on 8000 for a development build of the launcher.
#include "tools/devapi/failure.h"
#include "tools/devapi/service.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devapi {

struct ServerError {
    std::string message;
    std::string to_string() const { return message; }
};

class Server {
public:
    // Loads the fixture folder; fails naming the fixture that is missing or malformed. Nothing listens yet. With a
    // sessions file, the sessions it holds are live again and every session handed out or ended is written to it;
    // a file that is not of the stand-in's making fails the create, naming it, and is left as it is.
    static base::Result<std::unique_ptr<Server>, ServerError> create(const std::filesystem::path& fixtures,
        const std::optional<std::filesystem::path>& sessions_file = std::nullopt);

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    // Same as stop().
    ~Server();

    // Listens on 127.0.0.1 at `port` (0 asks for any free port) and serves on a thread of its own. Returns the
    // bound port, or the error of binding (the port is taken) or of a second start.
    base::Result<std::uint16_t, ServerError> start(std::uint16_t port);
    // Stops listening, drops open connections (a held-back answer is never sent) and joins the thread. Calling
    // it again does nothing.
    void stop();

    // The bound port; 0 before start.
    std::uint16_t port() const;
    // "http://127.0.0.1:<port>".
    std::string origin() const;

    std::vector<LoggedRequest> request_log() const;
    void clear_log();
    // Fails with a sentence when the rule's path is not a pattern.
    base::Result<void, std::string> inject_failure(FailureRule rule);
    void clear_failures();
    // The state as the fixtures seed it, no failures, an empty log.
    void reset();
    // Service::revoke_sessions.
    void revoke_sessions();
    // The sets as they stand now, rows and documents.
    std::vector<SetEntry> sets() const;
    // Adds an arena row (the list's record) to the arenas the stand-in knows, for a test that needs one more.
    void add_arena(base::json::Object row);
    // Adds a set, its list row and its document, to the sets the stand-in knows.
    void add_set(SetEntry set);
    // The document the service holds for the arena `id`, as it is: one stored before the service read documents
    // as strictly as it does now need not pass today's reading.
    void add_arena_document(std::string id, base::json::Object document);
    void add_team(base::json::Object team);
    void add_zeduva(base::json::Object row);
    // The media of `id` (a lower-case UUID) kept at `address` on another storage host, as the service keeps content
    // media: its link points there from now on.
    void place_media(std::string id, std::string address);
    // A staff answer on a support ticket, unread by the player; false when no ticket has the id.
    bool add_staff_answer(std::string_view ticket_id, std::string body);
    // A one-time sign-in code for a PKCE challenge, as the browser sign-in page hands one out.
    base::Result<std::string, std::string> issue_sign_in_code(
        const std::string& challenge, std::optional<std::string> locale = std::nullopt);

private:
    struct Network;

    explicit Server(std::unique_ptr<Service> service);

    std::unique_ptr<Service> service_;
    std::unique_ptr<Network> network_;
};

} // namespace devapi
