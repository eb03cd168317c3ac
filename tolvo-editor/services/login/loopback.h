#pragma once
// Signing the editor in through the system browser: a PKCE pair, a one-shot HTTP listener on a loopback port the
// system picks, the service's sign-in page that sends the browser back to it with a one-time code, and the redeem of
// that code with the verifier. The verifier and the token never leave the editor except in the redeem request and
// the session file, and are never logged.
#include "tolvo-editor/services/workers.h"
#include "tolvo-editor/services/api/answers.h"
#include "tolvo-editor/services/api/handle.h"

#include "base/result.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace editor::login {

// The one message of a sign-in: the session token, or a sentence for the player.
struct SignedIn {
    std::string token;
};
struct SignInFailed {
    std::string message;
};
using SignInResult = std::variant<SignedIn, SignInFailed>;

// A one-message channel: the listener sets it once, the per-frame update takes it.
class SignInSlot {
public:
    void put(SignInResult result);
    std::optional<SignInResult> take();

private:
    std::mutex lock_;
    std::optional<SignInResult> result_;
};

struct Pkce {
    std::string verifier;  // 43 characters of base64url from 32 random bytes of the operating system
    std::string challenge; // base64url of the SHA-256 of the verifier
};
// Fails with the system's description when the random source can't be read.
base::Result<Pkce, std::string> make_pkce();
std::string challenge_of(std::string_view verifier);

// The site's sign-in page: the site URL without trailing "/", "/launcher/auth?challenge=", the challenge,
// "&port=" and the port.
std::string sign_in_address(std::string_view site_url, std::string_view challenge, std::uint16_t port);

// The request target of a request line: its second white-space-separated word, "/" when it has fewer.
std::string request_target(std::string_view line);
// The first piece of the query named exactly `name`, percent-decoded ("+" stays); none without one.
std::optional<std::string> query_member(std::string_view query, std::string_view name);
// The whole answer written to the browser: status line, headers and the page around `text`.
std::string browser_answer(std::string_view status, std::string_view text);

inline constexpr std::string_view signed_in_page = "Signed in. You can close this tab and go back to the editor.";
inline constexpr std::string_view failed_page = "The sign-in failed. Close this tab and try again from the editor.";
inline constexpr std::string_view not_found_page = "Not found.";

// Binds the listener on 127.0.0.1 with a port of the system's choosing and starts the listener thread, which
// puts one result in `slot` and wakes the GUI. Gives the sign-in address to open in the browser, or the system's
// description of what failed.
// The thread runs on `workers` and ends early, putting nothing, once they ask it to stop.
base::Result<std::string, std::string> start(services::Workers& workers, const api::ApiHandle& handle,
                                             std::string_view site_url, std::shared_ptr<SignInSlot> slot,
                                             api::Waker wake);

// How long a sign-in waits for the browser before it gives up with "timed out".
inline constexpr std::chrono::seconds sign_in_deadline{600};

} // namespace editor::login
