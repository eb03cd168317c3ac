#pragma once
// Pages that the program carries and talks to without a web server: files served to the webview under a scheme of
// the program's own with the headers it names (its content security policy among them), calls from the page that
// the program answers later with a JSON value, and messages that the program posts to a channel of the page.
//
// In the top-level document, beside the window commands (window.h):
//   marrowfinShell.invoke(name, args)  -> Promise<any>: reaches WebViewHooks::call; resolves with the JSON value
//                                         the program answers, rejects with the text it refuses with
//   marrowfinShell.channel()           -> { id, onmessage }: posts to `id` (Window::post_message) reach onmessage
//                                         with the parsed JSON value, in the order they were posted
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::shell {

struct PageFile {
    std::string_view bytes; // borrowed for the life of the Application (compiled-in files)
    std::string content_type;
};

struct PageFiles {
    // Lower-case letters, digits, "+", "-" and "."; pages are at "<scheme>://app/<path>".
    std::string scheme;
    // The file at a path without its leading slash ("index.html"); nothing: 404.
    std::function<std::optional<PageFile>(std::string_view path)> find;
    // Sent with every file.
    std::vector<std::pair<std::string, std::string>> headers;
};

// The one answer of a page call. Copies share it; the first answer counts and later ones are dropped. Safe from
// any thread: the answer reaches the page on the GUI thread. A call whose last copy goes without an answer is
// refused with "the call was not answered".
class CallReply {
public:
    struct State;
    explicit CallReply(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // `json` must be one JSON value.
    void resolve(std::string json) const;
    void reject(std::string message) const;

private:
    std::shared_ptr<State> state_;
};

struct PageCall {
    std::string name;
    std::string args_json; // the arguments as JSON text; "null" when the page gave none
    std::string page_url;
    CallReply reply;
};

} // namespace platform::shell
