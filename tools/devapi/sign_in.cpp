/*
 * Builds the HTML pages the system browser shows for a sign-in or a creator connection, and makes
 * and checks the PKCE pieces behind them. sign_in_page has issue_sign_in_code store a fresh code
 * with its challenge in state.sign_in_codes, then either redirects to a loopback port or shows a
 * link with that code. creator_consent_page changes no state: its connection must already be in
 * creator_states.
 */
#include "tools/devapi/sign_in.h"

#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"

#include "base/base64.h"
#include "base/percent_encoding.h"
#include "base/sha256.h"

#include <algorithm>

namespace {

constexpr std::int64_t code_lifetime_seconds = 600;

bool is_base64url_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool is_unreserved(char c)
{
    return is_base64url_char(c) || c == '.' || c == '~';
}

// Works through the input one character at a time, so the & of an inserted entity is not escaped
// again. Both quote marks are covered, so the result also fits a quoted attribute such as href.
std::string escape_html(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Escapes the title but puts the body in as it stands, since the body holds markup. Callers must
// pass outside text through escape_html before adding it to the body.
std::string page(std::string_view title, std::string_view body)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escape_html(title)
        + "</title>\n<style>body{font-family:sans-serif;max-width:32rem;margin:4rem auto;line-height:1.5}"
          "a.button{display:inline-block;padding:.6rem 1.2rem;background:#1f6feb;color:#fff;border-radius:.4rem;"
          "text-decoration:none}</style>\n</head>\n<body>\n<h1>"
        + escape_html(title) + "</h1>\n" + std::string(body) + "</body>\n</html>\n";
}

devapi::Response html(unsigned status, std::string body)
{
    return devapi::text_response(status, "text/html; charset=utf-8", std::move(body));
}

std::string player_name(const devapi::State& state)
{
    const auto* name = devapi::text_member(state.me, "display_name");
    return name ? *name : std::string("the development player");
}

} // namespace

// A SHA-256 digest has 256 bits; at 6 bits a character that takes 43 characters without padding. A
// trailing = is refused too.
bool devapi::is_pkce_challenge(std::string_view challenge)
{
    return challenge.size() == 43 && std::all_of(challenge.begin(), challenge.end(), is_base64url_char);
}

bool devapi::pkce_verifier_matches(std::string_view verifier, std::string_view challenge)
{
    if (verifier.size() < 43 || verifier.size() > 128 || !std::all_of(verifier.begin(), verifier.end(), is_unreserved))
        return false;
    auto expected = base::base64url_encode(base::sha256(base::ByteView(verifier.data(), verifier.size())));
    // The loop below indexes the challenge by the length of the expected text, so the lengths must
    // agree first.
    if (expected.size() != challenge.size())
        return false;
    // Compared in full, so that the time taken tells nothing of how much of a guess was right.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ challenge[i]);
    return difference == 0;
}

base::Result<std::string, std::string> devapi::issue_sign_in_code(
    State& state, std::string_view challenge, std::optional<std::string> locale)
{
    if (!is_pkce_challenge(challenge))
        return base::unexpected(std::string("the challenge is not 43 characters of base64url"));
    auto now = base::Timestamp::now();
    // Expired codes are dropped as a new one is issued. Between calls they stay in the map, so
    // finding a code there does not prove it is still valid.
    std::erase_if(state.sign_in_codes, [&](const auto& entry) { return entry.second.expires < now; });
    auto code = random_token(32);
    state.sign_in_codes.insert_or_assign(code,
        SignInCode { std::string(challenge), std::move(locale), now + std::chrono::seconds(code_lifetime_seconds) });
    return code;
}

devapi::Response devapi::sign_in_page(State& state, const Request& request)
{
    // A missing challenge becomes empty text, which fails the length test in issue_sign_in_code
    // and ends in the 400 page.
    auto challenge = request.query_value("challenge").value_or("");
    auto lang = request.query_value("lang");
    if (lang && lang->empty())
        lang.reset();
    auto code = issue_sign_in_code(state, challenge, lang);
    if (!code) {
        return html(400,
            page("Sign-in link not valid",
                "<p>This sign-in link carries no valid PKCE challenge. Start the sign-in from the launcher "
                "again.</p>\n"));
    }
    // The editor waits for the browser on a loopback port of its own: the site sends the browser straight back to
    // it with the code alone; whatever else the sign-in address carried is not sent back.
    if (auto port = request.query_value("port")) {
        // std::stoul throws on empty or non-numeric text, so this test comes first and the ||
        // below stops at it. Five digits still reach 99999, hence the range test: 70000 passes
        // here and is refused there.
        const bool digits = !port->empty() && port->size() <= 5
            && std::all_of(port->begin(), port->end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || std::stoul(*port) == 0 || std::stoul(*port) > 65535)
            return html(400, page("Sign-in link not valid", "<p>This sign-in link names no port to return to.</p>\n"));
        Response back = html(302, page("Signed in", "<p>Going back to the editor.</p>\n"));
        back.set_header("location", "http://127.0.0.1:" + *port + "/done?code=" + *code);
        return back;
    }
    // The launcher's link carries the code alone: its redeem reads nothing else.
    auto link = "tolvo://auth?code=" + *code;
    return html(200,
        page("Sign in to Marrowfin",
            "<p>Development sign-in: you are signing in as <strong>" + escape_html(player_name(state))
                + "</strong>.</p>\n<p><a id=\"continue\" class=\"button\" href=\"" + escape_html(link)
                + "\">Continue in the launcher</a></p>\n"
                  "<p>The link opens the launcher, which redeems the code with its PKCE verifier.</p>\n"));
}

devapi::Response devapi::creator_consent_page(const State& state, const Request& request, std::string_view platform)
{
    auto link_state = request.query_value("state").value_or("");
    // The state must be pending for this same platform; one stored for another platform gets the
    // 400 page. The entry is not removed, so the page can be loaded again.
    auto pending = state.creator_states.find(link_state);
    if (pending == state.creator_states.end() || pending->second != platform)
        return html(400, page("Connection not valid", "<p>This connection was not started by the launcher.</p>\n"));
    auto base = "tolvo://creator/" + std::string(platform) + "/callback?";
    // The state is encoded for the query first, so a & inside it cannot start a new parameter: a&b
    // goes out as a%26b. Escaping for the href follows when the page is built.
    auto allow = base + "code=" + random_token(16) + "&state=" + base::form_urlencode(link_state);
    auto deny = base + "error=access_denied&state=" + base::form_urlencode(link_state);
    return html(200,
        page("Connect your channel",
            "<p>Development consent for <strong>" + escape_html(platform) + "</strong>.</p>\n<p><a id=\"allow\" "
                "class=\"button\" href=\""
                + escape_html(allow) + "\">Allow</a> <a id=\"deny\" href=\"" + escape_html(deny)
                + "\">Decline</a></p>\n"));
}
