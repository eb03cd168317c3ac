/*
 * Drives the launcher's window through WebKitWebDriver: it starts that service as a child process
 * on a free loopback port, then sends it JSON commands over HTTP and turns the answers into values
 * or WebDriverError. A command runs from a Session method through command() to call() and http().
 * command() also repairs a session whose view or engine session went away, then asks once more.
 * WebDriver owns the service's process, and a Session holds only its address, so sessions must be
 * used and ended while their WebDriver lives. The waits repeat a check until it holds and report
 * its last failure when time runs out.
 */
#include "desktop/tests/gui/webdriver.h"

#include "desktop/tests/gui/child_output.h"
#include "desktop/tests/gui/polling.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/writer.h"
#include "platform/tests/stop_process.h"

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <curl/curl.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace desktop::testing {

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using base::json::Array;
using base::json::Object;
using base::json::Value;

// The W3C name of the member that carries an element reference.
constexpr std::string_view element_key = "element-6066-11e4-a52e-4f735466cecf";
// The default of call(), and so the limit of each command a Session sends. Opening a session and
// asking for the service's status pass limits of their own.
constexpr std::chrono::milliseconds command_timeout = 60s;
// The error code of a command whose browsing context is gone, as call() writes it.
constexpr std::string_view no_such_window = "): no such window";
// The error code of a command to a session the service no longer holds (the engine ended it), as call() writes it.
constexpr std::string_view invalid_session = "): invalid session id";

// For functions that give no value; those with a result type of their own build the error in
// place.
WebDriverResult<void> fail(std::string message)
{
    return base::unexpected(WebDriverError{std::move(message)});
}

// --- HTTP ---------------------------------------------------------------------------------------------------------

struct HttpAnswer {
    long status = 0;
    std::string body;
};

// libcurl may call this several times for one answer, so the pieces are appended. It must return
// the full number of bytes it was given: libcurl takes another number as a failed write and breaks
// off the transfer.
size_t collect_body(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// One request to the service on the loopback address: never through a proxy, bounded by `timeout`.
WebDriverResult<HttpAnswer> http(std::string_view method, const std::string& url, const std::optional<std::string>& body,
                                 std::chrono::milliseconds timeout)
{
    // Held by a unique_ptr so that each early return below frees the transfer.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return base::unexpected(WebDriverError{"libcurl could not make a transfer"});
    CURL* handle = curl.get();
    // A string_view need not end in a zero byte, which libcurl's C strings require, so the method
    // is copied first.
    std::string method_text(method);
    HttpAnswer answer;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method_text.c_str());
    // libcurl reads proxy settings from the environment by itself; the star exempts every host
    // from them.
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    // Keeps libcurl from using signals for its timeouts, which could disturb other threads of the
    // test.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(timeout.count()));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collect_body);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer.body);
    // The list has to outlive curl_easy_perform, as libcurl keeps only the pointer to it.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
    if (body) {
        curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/json; charset=utf-8");
        // A header name with nothing after the colon removes the header. Without this libcurl may
        // send "Expect: 100-continue" with a larger body and wait for a go-ahead before sending
        // it.
        list = curl_slist_append(list, "Expect:");
        headers.reset(list);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list);
        // libcurl does not copy these bytes; `body` belongs to the caller and stays in place until
        // the transfer is done. The option alone would make the request a POST, but
        // CURLOPT_CUSTOMREQUEST above sets the method that is sent.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body->c_str());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, long(body->size()));
    }
    CURLcode code = curl_easy_perform(handle);
    // Only a transfer that failed ends here. An HTTP error status is a completed transfer, and
    // call() reads the reason from its body.
    if (code != CURLE_OK)
        return base::unexpected(WebDriverError{method_text + " " + url + ": " + curl_easy_strerror(code)});
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

// Null when `value` is no object, has no such member, or holds something other than a string
// there. The pointer leads into `value`, so it must not be kept longer than that.
const std::string* text_member(const Value& value, std::string_view name)
{
    const Object* object = value.get_if<Object>();
    const Value* member = object != nullptr ? object->find(name) : nullptr;
    return member != nullptr ? member->get_if<std::string>() : nullptr;
}

// Sends one command and gives the "value" of its answer; an error answer becomes its error code and message.
WebDriverResult<Value> call(const std::string& service_url, std::string_view method, std::string_view path,
                            const std::optional<Value>& body, std::chrono::milliseconds timeout = command_timeout)
{
    std::string what = std::string(method) + " " + std::string(path);
    std::optional<std::string> text;
    // No body and an empty object differ: a GET passes nullopt and sends none, while a click
    // passes Object() and sends "{}".
    if (body) {
        auto written = base::json::to_text(*body);
        if (!written)
            return base::unexpected(WebDriverError{what + ": the request cannot be written as JSON"});
        text = std::move(*written);
    }
    HttpAnswer answer = TRY(http(method, service_url + std::string(path), text, timeout));
    // A body that is not JSON is no error at this point: `tree` stays empty, and the check for
    // "value" below reports the answer with its HTTP status and first 300 bytes.
    auto document = base::json::parse(answer.body, {.max_depth = 64, .duplicates = base::json::DuplicateNames::allow});
    std::optional<Value> tree;
    if (document) {
        if (auto read = base::json::read_json_value(document->root()))
            tree = std::move(*read);
    }
    const Object* root = tree ? tree->get_if<Object>() : nullptr;
    const Value* value = root != nullptr ? root->find("value") : nullptr;
    // Only a missing "value" is refused. A member that is present but null is an ordinary answer,
    // which attribute() depends on.
    if (value == nullptr)
        return base::unexpected(WebDriverError{what + ": the service answered HTTP " + std::to_string(answer.status) +
                                               " without a JSON value: " + answer.body.substr(0, 300)});
    // The text built here is also read by Session::command(). A lost window gives "GET
    // /session/7/url failed (HTTP 404): no such window: ...", in which it looks for "): no such
    // window". Changing the bracket, the colon or the space after the status would end the
    // recovery without any error, unless the two constants above change as well.
    if (answer.status != 200) {
        const std::string* error = text_member(*value, "error");
        const std::string* message = text_member(*value, "message");
        std::string reason = what + " failed (HTTP " + std::to_string(answer.status) + "): " +
                             (error ? *error : std::string("no error code"));
        if (message && !message->empty())
            reason += ": " + *message;
        return base::unexpected(WebDriverError{std::move(reason)});
    }
    return *value;
}

// `what` only names the value in the error message.
WebDriverResult<std::string> string_value(std::string_view what, const Value& value)
{
    if (const auto* text = value.get_if<std::string>())
        return *text;
    return base::unexpected(WebDriverError{std::string(what) + ": the service's value is no string"});
}

// An element arrives as an object whose one telling member is named by element_key; its text is
// the id that later goes into command paths such as "/element/<id>/click".
WebDriverResult<Element> element_value(const Value& value)
{
    if (const std::string* id = text_member(value, element_key))
        return Element{*id};
    return base::unexpected(WebDriverError{"the service's value is no element reference"});
}

// --- the service's process ----------------------------------------------------------------------------------------

// A port of 127.0.0.1 that was free a moment ago; the service may still lose it to another program, so the start
// tries again when the service ends at once.
WebDriverResult<int> free_port()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return base::unexpected(WebDriverError{"no socket for a free port"});
    // The zeroed address leaves port 0, which asks the kernel to choose a free port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // getsockname writes the chosen port back into `address`; before it the port there is still 0.
    // The socket is closed on success and failure alike, as the service has to bind the port
    // itself.
    bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    if (!bound)
        return base::unexpected(WebDriverError{"no free port on 127.0.0.1"});
    return int(ntohs(address.sin_port));
}

// Whether the process has ended and waits to be reaped (its state in /proc/<pid>/stat, after the name in brackets).
// A process or thread may end while its files are read; a stream would then throw from inside its buffer (a read
// that fails with ESRCH), so the files are read whole and a failed read counts as gone.
bool is_zombie(pid_t pid)
{
    std::string text
        = base::read_file(fs::path("/proc") / std::to_string(pid) / "stat", test_file_limit).value_or(std::string());
    // The last bracket is searched because a program's name may itself hold one: in "42 (a) b) Z
    // 1" the name is "a) b", and the state stands two characters after the final ")". An empty
    // text, from a process already gone, has no bracket and gives false.
    auto name_end = text.rfind(')');
    return name_end != std::string::npos && name_end + 2 < text.size() && text[name_end + 2] == 'Z';
}

// The running children of every thread of `parent`, as the kernel lists them.
std::vector<pid_t> children_of(pid_t parent)
{
    std::vector<pid_t> children;
    std::error_code ec;
    // The kernel lists children by the thread that made them, so every thread's list is read. If
    // the process is gone, `ec` takes the error and the loop has nothing to go through.
    for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(parent) / "task", ec)) {
        std::istringstream list(base::read_file(task.path() / "children", test_file_limit).value_or(std::string()));
        pid_t child = 0;
        while (list >> child) {
            if (!is_zombie(child))
                children.push_back(child);
        }
    }
    return children;
}

// An empty path when the link cannot be read, as for a process that has ended. Callers must not
// take two empty paths for the same program.
fs::path executable_of(pid_t pid)
{
    std::error_code ec;
    return fs::read_symlink(fs::path("/proc") / std::to_string(pid) / "exe", ec);
}

} // namespace

// --- waiting ------------------------------------------------------------------------------------------------------

WebDriverResult<void> wait_until(std::string_view what, std::chrono::milliseconds timeout,
                                 const std::function<WebDriverResult<bool>()>& check)
{
    // The latest error of the check. A later plain "not yet" does not clear it, so it may be older
    // than the final attempt.
    std::string last;
    bool done = poll_until(
        [&] {
            auto answer = check();
            if (!answer)
                last = answer.error().message;
            // An error counts as "not yet", so a check may fail freely until the time is up, for
            // instance while the service does not listen yet.
            return answer && *answer;
        },
        timeout, what);
    if (done)
        return {};
    // Whole seconds, cut off: a timeout of 1500 ms is reported as 1 s.
    std::string message = "timed out after " +
                          std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) +
                          " s waiting for " + std::string(what);
    if (!last.empty())
        message += " (last failure: " + last + ")";
    return fail(std::move(message));
}

// --- Session ------------------------------------------------------------------------------------------------------

Session::Session(std::string service_url, std::string id, Object capabilities, Reopen reopen)
    : service_url_(std::move(service_url)),
      id_(std::move(id)),
      capabilities_(std::move(capabilities)),
      reopen_(std::move(reopen))
{
}

// The source is marked as ended, so its destructor sends no DELETE and the session stays open for
// the new owner.
Session::Session(Session&& other) noexcept
    : service_url_(std::move(other.service_url_)),
      id_(std::move(other.id_)),
      capabilities_(std::move(other.capabilities_)),
      reopen_(std::move(other.reopen_)),
      keep_across_ends_(other.keep_across_ends_),
      ended_(std::exchange(other.ended_, true))
{
}

// A destructor has nobody to report to, so a failed end is dropped. Call end() first where its
// result matters.
Session::~Session()
{
    (void)end();
}

// Every command of a session but its DELETE comes through here. An ended session is refused
// without a request.
WebDriverResult<Value> Session::command(std::string_view method, std::string_view path, std::optional<Value> body)
{
    if (ended_)
        return base::unexpected(WebDriverError{"the session has ended"});
    auto answer = call(service_url_, method, "/session/" + id_ + std::string(path), body);
    if (answer)
        return answer;
    // Each repair runs only when its own error was found, since && stops before it otherwise.
    // Other errors, such as an element not found, go straight back to the caller.
    const std::string& message = answer.error().message;
    // The view the command went to was replaced by a fresh one, or the engine ended the session: either way the
    // command did nothing, and is asked again of the window as it is now.
    bool again = (message.find(no_such_window) != std::string::npos && follow_the_window()) ||
                 (message.find(invalid_session) != std::string::npos && reopen());
    if (!again)
        return answer;
    // The path is put together again because reopen() may have changed id_. This is the only
    // retry: if it fails too, its error is the result.
    return call(service_url_, method, "/session/" + id_ + std::string(path), body);
}

// Opens a new session on the same program, if the session was set to survive such ends and a
// program is known. Nothing changes in this object unless that works, so after a failure the
// caller gets the original error.
bool Session::reopen()
{
    if (!keep_across_ends_ || !reopen_)
        return false;
    auto opened = reopen_();
    if (!opened) {
        std::fprintf(stderr, "webdriver: the engine ended session %s, and none opens on its program anew: %s\n",
                     id_.c_str(), opened.error().message.c_str());
        return false;
    }
    std::fprintf(stderr, "webdriver: the engine ended session %s; session %s drives its program on\n", id_.c_str(),
                 opened->first.c_str());
    // Both come from the same new session and are replaced together; from here on commands and
    // end() address the new id.
    id_ = std::move(opened->first);
    capabilities_ = std::move(opened->second);
    return true;
}

// Points the session at the one window that is left. It uses call() directly, because command()
// would come back here on the same error.
bool Session::follow_the_window()
{
    auto handles = call(service_url_, "GET", "/session/" + id_ + "/window/handles", std::nullopt);
    const Array* list = handles ? handles->get_if<Array>() : nullptr;
    // With no window, or with several, it cannot be told which one took the old one's place, so
    // the command's error stands.
    if (list == nullptr || list->size() != 1 || list->front().get_if<std::string>() == nullptr)
        return false;
    Value chosen(Object({{"handle", list->front()}}));
    return call(service_url_, "POST", "/session/" + id_ + "/window", chosen).has_value();
}

WebDriverResult<std::string> Session::current_url()
{
    return string_value("the current address", TRY(command("GET", "/url")));
}

// The service answers with an object describing the cookie; only its "value" member is given back.
WebDriverResult<std::string> Session::cookie(std::string_view name)
{
    auto found = TRY(command("GET", "/cookie/" + std::string(name)));
    const std::string* text = text_member(found, "value");
    if (text == nullptr)
        return base::unexpected(WebDriverError{"the cookie " + std::string(name) + " has no value"});
    return *text;
}

WebDriverResult<std::string> Session::title()
{
    return string_value("the title", TRY(command("GET", "/title")));
}

WebDriverResult<std::vector<std::string>> Session::window_handles()
{
    auto handles = TRY(command("GET", "/window/handles"));
    const Array* list = handles.get_if<Array>();
    if (list == nullptr)
        return base::unexpected(WebDriverError{"the service's value is no list of window handles"});
    std::vector<std::string> texts;
    // One handle that is no string fails the whole call, so a caller does not get a shortened
    // list.
    for (const Value& value : *list)
        texts.push_back(TRY(string_value("a window handle", value)));
    return texts;
}

WebDriverResult<void> Session::navigate(std::string_view url)
{
    TRY(command("POST", "/url", Value(Object({{"url", Value(url)}}))));
    return {};
}

WebDriverResult<void> Session::set_window_size(int width, int height)
{
    TRY(command("POST", "/window/rect", Value(Object({{"width", Value(width)}, {"height", Value(height)}}))));
    return {};
}

// An element that is not there is an error here, while find_all() gives an empty list for it.
// Neither waits; wait_for_element() does.
WebDriverResult<Element> Session::find(std::string_view css)
{
    auto found = TRY(command("POST", "/element", Value(Object({{"using", "css selector"}, {"value", Value(css)}}))));
    return element_value(found);
}

WebDriverResult<std::vector<Element>> Session::find_all(std::string_view css)
{
    auto found = TRY(command("POST", "/elements", Value(Object({{"using", "css selector"}, {"value", Value(css)}}))));
    const Array* list = found.get_if<Array>();
    if (list == nullptr)
        return base::unexpected(WebDriverError{"the service's value is no list of elements"});
    std::vector<Element> elements;
    for (const Value& value : *list)
        elements.push_back(TRY(element_value(value)));
    return elements;
}

WebDriverResult<void> Session::click(const Element& element)
{
    TRY(command("POST", "/element/" + element.id + "/click", Value(Object())));
    return {};
}

WebDriverResult<void> Session::send_keys(const Element& element, std::string_view keys)
{
    TRY(command("POST", "/element/" + element.id + "/value", Value(Object({{"text", Value(keys)}}))));
    return {};
}

// All presses go in one request, as a single sequence for one keyboard: `times` 3 gives six steps,
// down and up in turn. Each press is released before the next, so no key stays held.
WebDriverResult<void> Session::press_key(std::string_view key, int times)
{
    Array steps;
    for (int i = 0; i < times; ++i) {
        steps.push_back(Value(Object({{"type", "keyDown"}, {"value", Value(key)}})));
        steps.push_back(Value(Object({{"type", "keyUp"}, {"value", Value(key)}})));
    }
    Array sources;
    sources.push_back(Value(Object({{"type", "key"}, {"id", "keyboard"}, {"actions", Value(std::move(steps))}})));
    TRY(command("POST", "/actions", Value(Object({{"actions", Value(std::move(sources))}}))));
    return {};
}

WebDriverResult<std::string> Session::text(const Element& element)
{
    return string_value("an element's text", TRY(command("GET", "/element/" + element.id + "/text")));
}

// The outer result tells whether the command worked, the inner optional whether the element has
// the attribute. An attribute that is present but empty gives an empty string, not nullopt.
WebDriverResult<std::optional<std::string>> Session::attribute(const Element& element, std::string_view name)
{
    auto value = TRY(command("GET", "/element/" + element.id + "/attribute/" + std::string(name)));
    if (value.is_null())
        return std::optional<std::string>();
    return std::optional(TRY(string_value("an attribute", value)));
}

// The service runs the script as the body of a function, so it needs a `return` to give a value.
// `args` reach it as `arguments[0]` and so on.
WebDriverResult<Value> Session::execute(std::string_view script, Array args)
{
    return command("POST", "/execute/sync", Value(Object({{"script", Value(script)}, {"args", Value(std::move(args))}})));
}

// Takes the whole X screen with ImageMagick's import and not the page through the service, so
// other windows are in the picture too. The file gets its final name only once it is complete.
WebDriverResult<void> Session::save_screenshot(const fs::path& file)
{
    std::error_code ec;
    // An error here is not looked at: if the folder is missing, import cannot write its file and
    // fails below.
    fs::create_directories(file.parent_path(), ec);
    // The temporary is named after the shot (tests running at once save into the same folder) and ends in ".png",
    // the format the picture is written in.
    fs::path temporary = file.parent_path() / ("." + file.filename().string() + ".tmp.png");
    auto import = platform::Process::start("/usr/bin/import", {.args = {"-window", "root", temporary.string()},
                                                               .stdin_mode = platform::Stdio::null,
                                                               .stdout_mode = platform::Stdio::null,
                                                               .stderr_mode = platform::Stdio::null});
    if (!import)
        return fail("the screenshot could not be taken: " + import.error().to_string());
    auto ended = import->wait_for(30s);
    // Either the wait itself failed or the 30 s passed with import still running. It is stopped
    // before its file is removed, so that it cannot write there afterwards.
    if (!ended || !*ended) {
        (void)platform::testing::stop(*import);
        fs::remove(temporary, ec);
        return fail("the screenshot was not taken within 30 s");
    }
    if (!(*ended)->success()) {
        fs::remove(temporary, ec);
        return fail("the screenshot could not be taken: import " + (*ended)->to_string());
    }
    // Both names are in one folder, so the rename replaces an older shot in one step and no reader
    // finds half a picture.
    fs::rename(temporary, file, ec);
    if (ec)
        return fail("the screenshot could not be saved: " + ec.message());
    return {};
}

// A failed find() is passed on as an error of the check, which wait_until() repeats and names if
// time runs out. `element` is set whenever the check gives true, so reading it after the wait is
// valid.
WebDriverResult<Element> Session::wait_for_element(std::string_view css, std::chrono::milliseconds timeout)
{
    std::optional<Element> element;
    TRY(wait_until("an element " + std::string(css), timeout, [&]() -> WebDriverResult<bool> {
        element = TRY(find(css));
        return true;
    }));
    return *element;
}

WebDriverResult<std::string> Session::wait_for_url(std::string_view what,
                                                   const std::function<bool(const std::string&)>& accept,
                                                   std::chrono::milliseconds timeout)
{
    std::string url;
    TRY(wait_until(what, timeout, [&]() -> WebDriverResult<bool> {
        url = TRY(current_url());
        if (accept(url))
            return true;
        // A refused address is reported as an error and not as false, so that the timeout message
        // names the address the page was left on.
        return base::unexpected(WebDriverError{"the address is " + url});
    }));
    return url;
}

// Sends DELETE through call() and not command(), which could open a new session in answer to an
// invalid one.
WebDriverResult<void> Session::end()
{
    if (ended_)
        return {};
    auto deleted = call(service_url_, "DELETE", "/session/" + id_, std::nullopt);
    // Set even when the DELETE failed: the session counts as over, and the destructor does not try
    // again.
    ended_ = true;
    if (!deleted)
        return base::unexpected(deleted.error());
    return {};
}

// --- WebDriver ----------------------------------------------------------------------------------------------------

struct WebDriver::Impl {
    // `process` must be declared before `output`: members are initialised in that order, and
    // `output` takes its pipes out of `process`.
    explicit Impl(platform::Process started)
        : process(std::move(started)),
          output(std::move(process.stdout_pipe()), std::move(process.stderr_pipe()))
    {
    }

    ~Impl()
    {
        // What the service started and still runs: the service ends it itself when its session ends, but not when
        // it is stopped by a signal. Each is told apart from a stranger that took its number by its program.
        std::vector<std::pair<pid_t, fs::path>> started;
        // Listed before the service is stopped, because its children pass to another parent when
        // it ends and children_of() would no longer find them.
        for (pid_t child : children_of(process.pid()))
            started.emplace_back(child, executable_of(child));
        (void)platform::testing::stop(process, 5s);
        for (const auto& [pid, program] : started) {
            // The empty path is ruled out first: if the program could not be read before and
            // cannot be now, the two empty paths would be equal and the signal would go to an
            // unidentified process.
            if (!program.empty() && executable_of(pid) == program)
                ::kill(pid, SIGKILL);
        }
    }

    platform::Process process;
    ChildOutput output;
    std::string url;
};

WebDriver::WebDriver(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// The moves and the destructor are defined here, where Impl is complete, as unique_ptr needs the
// whole type to delete it.
WebDriver::WebDriver(WebDriver&&) noexcept = default;
WebDriver& WebDriver::operator=(WebDriver&&) noexcept = default;
WebDriver::~WebDriver() = default;

WebDriverResult<WebDriver> WebDriver::start(WebDriverOptions options)
{
    // What the service printed at each failed start, joined for the final error.
    std::string failures;
    // A port taken between the check and the service's start ends the service at once; another port is tried.
    for (int attempt = 0; attempt < 5; ++attempt) {
        int port = TRY(free_port());
        auto process = platform::Process::start("/usr/bin/WebKitWebDriver",
                                                {.args = {"--port=" + std::to_string(port), "--host=127.0.0.1"},
                                                 .env = options.env,
                                                 .stdin_mode = platform::Stdio::null,
                                                 .stdout_mode = platform::Stdio::pipe,
                                                 .stderr_mode = platform::Stdio::pipe});
        if (!process)
            return base::unexpected(WebDriverError{"WebKitWebDriver did not start: " + process.error().to_string()});
        // From here Impl owns the process, so leaving the loop body without handing it on stops
        // the service.
        auto impl = std::make_unique<Impl>(std::move(*process));
        impl->url = "http://127.0.0.1:" + std::to_string(port);
        // Set when the service is found to have ended. The check then gives true only to stop the
        // waiting early, so `ended` has to be read before the result is taken as readiness.
        bool ended = false;
        auto ready = wait_until("WebKitWebDriver to be ready", options.ready_timeout, [&]() -> WebDriverResult<bool> {
            // If the state of the process cannot be read, it is taken to be still running, and the
            // status request decides.
            if (impl->process.try_wait().value_or(std::nullopt)) {
                ended = true;
                return true;
            }
            // A refused connection fails this check and is tried again. The limit of 5 s keeps one
            // hanging request from using up the default minute.
            auto status = TRY(call(impl->url, "GET", "/status", std::nullopt, 5s));
            const Object* object = status.get_if<Object>();
            const Value* flag = object != nullptr ? object->find("ready") : nullptr;
            return flag != nullptr && flag->is<bool>() && *flag->get_if<bool>();
        });
        // A service that runs but does not become ready is not tried on another port. Wrapping
        // `impl` in a WebDriver gives access to its output, and the temporary's end stops the
        // process.
        if (!ready)
            return base::unexpected(WebDriverError{ready.error().message + "\n" + WebDriver(std::move(impl)).output()});
        if (!ended)
            return WebDriver(std::move(impl));
        failures += WebDriver(std::move(impl)).output();
    }
    return base::unexpected(WebDriverError{"WebKitWebDriver ended at each start:\n" + failures});
}

const std::string& WebDriver::url() const
{
    return impl_->url;
}

namespace {

// The address the automation of `program` listens on, which the service handed it in its environment.
WebDriverResult<std::string> automation_address(pid_t program)
{
    constexpr std::string_view variable = "WEBKIT_INSPECTOR_SERVER=";
    auto environment = base::read_file(fs::path("/proc") / std::to_string(program) / "environ", 1 << 20);
    if (!environment)
        return base::unexpected(WebDriverError{"the program's environment cannot be read: " +
                                               environment.error().to_string()});
    std::string_view rest(*environment);
    while (!rest.empty()) {
        // Entries are divided by zero bytes. For "A=1", a zero byte and "B=2", the first entry has
        // 3 bytes and 4 are removed; the second has no zero byte after it, so find() gives npos
        // and the entry is all that is left.
        std::string_view entry = rest.substr(0, rest.find('\0'));
        // The min keeps the removal within the text when the last entry has no zero byte after it.
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        if (entry.starts_with(variable))
            return std::string(entry.substr(variable.size()));
    }
    return base::unexpected(WebDriverError{"the program was handed no automation address"});
}

// Asks the service for a session with these browser options of its: the new session's id and capabilities.
WebDriverResult<std::pair<std::string, Object>> create_session(const std::string& service_url, Object browser,
                                                               std::chrono::milliseconds timeout)
{
    // The options decide what happens: "binary" and "args" start a program, while "targetAddress"
    // joins one that already runs.
    Object always({{"webkitgtk:browserOptions", Value(std::move(browser))}});
    Value request(Object({{"capabilities", Value(Object({{"alwaysMatch", Value(std::move(always))}}))}}));
    auto created = TRY(call(service_url, "POST", "/session", request, timeout));
    const std::string* id = text_member(created, "sessionId");
    const Object* object = created.get_if<Object>();
    const Value* capabilities = object != nullptr ? object->find("capabilities") : nullptr;
    if (id == nullptr || capabilities == nullptr || !capabilities->is<Object>())
        return base::unexpected(WebDriverError{"the new session's answer names no session and capabilities"});
    return std::pair{*id, *capabilities->get_if<Object>()};
}

// Opens sessions anew on `program` (0: none known, and none opens).
Session::Reopen reopen_on(std::string service_url, pid_t program)
{
    // Also covers the -1 that new_session() passes when it cannot tell the program.
    // Session::reopen() takes the empty function as "cannot reopen".
    if (program <= 0)
        return {};
    // The address and the process number are captured by value, so the function stays usable when
    // the WebDriver object is moved.
    return [service_url = std::move(service_url), program]() -> WebDriverResult<std::pair<std::string, Object>> {
        // Read at each reopening and not kept from the start, so a program that has ended in the
        // meantime gives an error here.
        std::string address = TRY(automation_address(program));
        return create_session(service_url, Object({{"targetAddress", Value(address)}}), 30s);
    };
}

} // namespace

WebDriverResult<Session> WebDriver::new_session(const fs::path& binary, std::vector<std::string> args,
                                                std::chrono::milliseconds timeout)
{
    Array arguments(args.begin(), args.end());
    // Has to be taken before the session is created, or the new program could not be told from
    // those of earlier sessions.
    std::vector<pid_t> before = started_processes();
    auto created = TRY(create_session(
        impl_->url, Object({{"binary", Value(binary.string())}, {"args", Value(std::move(arguments))}}), timeout));
    // The program the service started for this session: the one of its children that was not there before.
    pid_t program = 0;
    // With 10 there before, a list of 10 and 12 gives 12. A list of 10, 12 and 13 gives -1, as
    // either could be the program, and further newcomers leave it at -1. The session works in each
    // case; it only cannot be reopened without a single match.
    for (pid_t child : started_processes())
        if (std::find(before.begin(), before.end(), child) == before.end())
            program = program == 0 ? child : -1;
    return Session(impl_->url, std::move(created.first), std::move(created.second), reopen_on(impl_->url, program));
}

// Joins a program that is already running and starts none. `started` must have been given an
// automation address in its environment, so in practice it is one the service launched.
WebDriverResult<Session> WebDriver::session_on(pid_t started, std::chrono::milliseconds timeout)
{
    std::string address = TRY(automation_address(started));
    auto created = TRY(create_session(impl_->url, Object({{"targetAddress", Value(address)}}), timeout));
    return Session(impl_->url, std::move(created.first), std::move(created.second), reopen_on(impl_->url, started));
}

// Direct children only, without those that have ended and wait to be reaped.
std::vector<pid_t> WebDriver::started_processes() const
{
    return children_of(impl_->process.pid());
}

std::string WebDriver::output() const
{
    return impl_->output.text();
}

} // namespace desktop::testing
