#include "net/curl_transfer.h"

#include "net/http_client.h"

#include "base/ascii.h"

#include <fmt/format.h>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <utility>

namespace {

using net::Header;
using net::TransportError;
using net::detail::Outgoing;
using net::detail::Receiver;

// Connections kept open for reuse, shared by all calls of a client. libcurl's default of 5 is below what a page that
// loads its lists, filters and runs side by side keeps busy, and each call beyond it would pay a new handshake.
constexpr long max_idle_connections = 16;

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// What the callbacks of one transfer share.
struct Transfer {
    CURL* handle = nullptr;
    Receiver* receiver = nullptr;
    std::vector<Header> headers; // of the answer being received
    bool head_done = false;      // the final answer's head went to the receiver
    bool answer_began = false;   // a status line came: whatever fails after it, the peer did answer
    std::size_t head_bytes = 0;  // of every head so far, interim ones included
    std::size_t head_lines = 0;
    std::optional<TransportError> refused; // why a callback ended the transfer, when it was the head's limits
};

std::string head_too_long()
{
    return fmt::format("the answer's header is longer than {} bytes", net::longest_answer_head);
}

// curl's fixed text for the code, never the error buffer, which names the host and sometimes the URL.
TransportError curl_error(CURLcode code)
{
    std::string message = curl_easy_strerror(code);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return net::ConnectFailed{std::move(message)};
    case CURLE_OPERATION_TIMEDOUT:
        return net::TimedOut{std::move(message)};
    case CURLE_ABORTED_BY_CALLBACK:
        return net::Cancelled{std::move(message)};
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING:
        return net::ReceiveFailed{std::move(message)};
    default:
        return net::OtherFailure{std::move(message)};
    }
}

// Once a status line came the peer did answer, so an answer that then breaks off or breaks HTTP is its fault, not
// the network's: a body shorter than its length or a chunk cut short is told apart from a dropped connection only
// by the peer, and both are said as the answer being wrong. libcurl's only "out of memory" while a head arrives is
// a header line past its own limit, which is above ours.
TransportError transfer_error(CURLcode code, const Transfer& transfer)
{
    if (transfer.refused)
        return *transfer.refused;
    TransportError error = curl_error(code);
    if (!transfer.answer_began)
        return error;
    if (code == CURLE_OUT_OF_MEMORY && !transfer.head_done)
        return net::AnswerMalformed{head_too_long()};
    if (code == CURLE_SEND_ERROR || !std::holds_alternative<net::ReceiveFailed>(error))
        return error;
    return net::AnswerMalformed{net::to_string(error)};
}

bool is_token_byte(unsigned char byte)
{
    static constexpr std::string_view specials = "!#$%&'*+-.^_`|~";
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
        || specials.find(static_cast<char>(byte)) != std::string_view::npos;
}

bool is_header_name(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return is_token_byte(c); });
}

std::size_t on_header(char* data, std::size_t, std::size_t size, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    // Trailer fields after the body are not part of the head the receiver took.
    if (transfer.head_done)
        return size;
    std::string_view line(data, size);
    // Counted before anything of the line is kept, so that the fields taken stay within the limits.
    transfer.head_bytes += size;
    transfer.head_lines += 1;
    if (transfer.head_bytes > net::longest_answer_head) {
        transfer.refused = net::AnswerMalformed{head_too_long()};
        return 0;
    }
    if (transfer.head_lines > net::most_answer_header_lines) {
        transfer.refused = net::AnswerMalformed{
            fmt::format("the answer has more than {} header lines", net::most_answer_header_lines)};
        return 0;
    }
    // Each status line starts a new answer (an interim 1xx, then the final one): only the last one's fields count.
    if (line.starts_with("HTTP/")) {
        transfer.answer_began = true;
        transfer.headers.clear();
        return size;
    }
    if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
        // An interim answer, or a proxy's answer to CONNECT (whose code is not the response code), ends here too.
        if (status < 200 || status > 999)
            return size;
        transfer.head_done = true;
        bool go_on = transfer.receiver->head(static_cast<std::uint16_t>(status), std::move(transfer.headers));
        transfer.headers.clear();
        return go_on ? size : 0;
    }
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return size; // a folded line that nothing here reads
    transfer.headers.push_back(
        {std::string(base::trim_ascii(line.substr(0, colon), " \t", " \t\r\n")),
         std::string(base::trim_ascii(line.substr(colon + 1), " \t", " \t\r\n"))});
    return size;
}

std::size_t on_body(char* data, std::size_t, std::size_t size, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    // A body without a head that closed properly (a peer that sends garbage) is not handed on.
    if (!transfer.head_done)
        return 0;
    return transfer.receiver->piece(std::string_view(data, size)) ? size : 0;
}

// Requested once, when the program ends: every call in flight stops, and none begins.
std::stop_source& program_end()
{
    static std::stop_source source;
    return source;
}

bool goes_on(net::detail::Receiver& receiver)
{
    return !program_end().stop_requested() && receiver.keep_going();
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero answer makes libcurl stop the transfer with CURLE_ABORTED_BY_CALLBACK.
    return goes_on(*static_cast<Transfer*>(user)->receiver) ? 0 : 1;
}

const Header* find_header(const std::vector<const Header*>& headers, std::string_view name)
{
    for (const Header* header : headers) {
        if (net::same_header_name(header->name, name))
            return header;
    }
    return nullptr;
}

// What the address and the header lines take in the request's head, each line with its ": " and line end.
std::size_t request_head_bytes(const Outgoing& outgoing)
{
    std::size_t bytes = outgoing.url.size();
    for (const Header* header : outgoing.headers)
        bytes += header->name.size() + header->value.size() + 4;
    return bytes;
}

// The header lines to send, checked, then the suppression of headers libcurl would otherwise add by itself.
base::Result<HeaderList, TransportError> header_lines(const Outgoing& outgoing)
{
    HeaderList list;
    auto append = [&list](const std::string& line) {
        curl_slist* grown = curl_slist_append(list.get(), line.c_str());
        if (grown == nullptr)
            return false;
        static_cast<void>(list.release());
        list.reset(grown);
        return true;
    };
    for (const Header* header : outgoing.headers) {
        // libcurl copies values verbatim, so a CR or LF here would end the line and start one of the sender's
        // choosing. The text names the header but never its value, which may be a token.
        if (!is_header_name(header->name))
            return base::unexpected(net::HeaderRefused{"invalid header name"});
        if (!net::is_header_value(header->value))
            return base::unexpected(
                net::HeaderRefused{"invalid value for the header `" + header->name + "`"});
        // "Name:" alone would remove the header; "Name;" is libcurl's way to send it empty.
        std::string line = header->value.empty() ? header->name + ";" : header->name + ": " + header->value;
        if (!append(line))
            return base::unexpected(net::OtherFailure{"out of memory"});
    }
    // libcurl adds a form content type to a POST without a body of ours, and "Expect: 100-continue" to large
    // bodies; neither belongs to this protocol.
    if (!*outgoing.body && find_header(outgoing.headers, "Content-Type") == nullptr && !append("Content-Type:"))
        return base::unexpected(net::OtherFailure{"out of memory"});
    if (!append("Expect:"))
        return base::unexpected(net::OtherFailure{"out of memory"});
    return list;
}

template <typename T>
bool set(CURL* handle, CURLoption option, T value)
{
    return curl_easy_setopt(handle, option, value) == CURLE_OK;
}

// Every connection is closed in the programs the launcher starts: libcurl opens its sockets without the flag.
int close_on_exec(void*, curl_socket_t socket, curlsocktype)
{
    int flags = ::fcntl(socket, F_GETFD);
    if (flags < 0 || ::fcntl(socket, F_SETFD, flags | FD_CLOEXEC) < 0)
        return CURL_SOCKOPT_ERROR;
    return CURL_SOCKOPT_OK;
}

// Runs the transfer to its end as curl_easy_perform does, on a multi handle of its own so that a stop can wake
// its wait: the receiver is asked whether to go on after every wait, and `wake` ends a wait at once.
CURLcode run_transfer(CURL* handle, Receiver& receiver, const std::stop_token& wake)
{
    MultiHandle multi(curl_multi_init());
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    // The connections the client keeps are counted against the multi handle's limit, which curl_easy_perform takes
    // from the transfer's own; below it, the shared connections would be closed rather than kept.
    if (curl_multi_setopt(multi.get(), CURLMOPT_MAXCONNECTS, max_idle_connections) != CURLM_OK ||
        curl_multi_add_handle(multi.get(), handle) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    {
        // Called on the thread that asks for the stop; curl_multi_wakeup may be called from any thread.
        std::stop_callback woken(wake, [waiting = multi.get()] { curl_multi_wakeup(waiting); });
        std::stop_callback ending(program_end().get_token(), [waiting = multi.get()] { curl_multi_wakeup(waiting); });
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            if (running == 0) {
                int left = 0;
                while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
                    if (message->msg == CURLMSG_DONE)
                        result = message->data.result;
                break;
            }
            if (!goes_on(receiver)) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            // libcurl shortens the wait to its own next timer (the time-out, a connect attempt).
            if (curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
        }
    }
    curl_multi_remove_handle(multi.get(), handle);
    return result;
}

} // namespace

base::Result<void, net::TransportError> net::detail::perform(const Channel& channel, const Outgoing& outgoing,
                                                            Receiver& receiver)
{
    if (!goes_on(receiver))
        return base::unexpected(curl_error(CURLE_ABORTED_BY_CALLBACK));
    if (request_head_bytes(outgoing) > net::longest_request_head)
        return base::unexpected(net::HeaderRefused{fmt::format(
            "the request's address and header lines are longer than {} bytes", net::longest_request_head)});
    HeaderList headers = TRY(header_lines(outgoing));

    EasyHandle easy(curl_easy_init());
    if (!easy)
        return base::unexpected(net::OtherFailure{"the HTTP client could not be initialised"});
    CURL* handle = easy.get();
    Transfer transfer;
    transfer.handle = handle;
    transfer.receiver = &receiver;
    std::string method(method_name(outgoing.method));
    const std::optional<std::string>& body = *outgoing.body;

    bool ok = set(handle, CURLOPT_URL, outgoing.url.c_str()) && set(handle, CURLOPT_SHARE, channel.share)
        && set(handle, CURLOPT_PROTOCOLS_STR, "http,https") && set(handle, CURLOPT_FOLLOWLOCATION, 0L)
        && set(handle, CURLOPT_SSL_VERIFYPEER, 1L) && set(handle, CURLOPT_SSL_VERIFYHOST, 2L)
        && set(handle, CURLOPT_NOSIGNAL, 1L) && set(handle, CURLOPT_MAXCONNECTS, max_idle_connections)
        && set(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(outgoing.timeout.count()))
        && set(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(channel.connect_timeout.count()))
        && set(handle, CURLOPT_HTTPHEADER, headers.get()) && set(handle, CURLOPT_HEADERFUNCTION, &on_header)
        && set(handle, CURLOPT_HEADERDATA, &transfer) && set(handle, CURLOPT_WRITEFUNCTION, &on_body)
        && set(handle, CURLOPT_WRITEDATA, &transfer) && set(handle, CURLOPT_NOPROGRESS, 0L)
        && set(handle, CURLOPT_XFERINFOFUNCTION, &on_progress) && set(handle, CURLOPT_XFERINFODATA, &transfer)
        && set(handle, CURLOPT_SOCKOPTFUNCTION, &close_on_exec);
    if (ok && channel.user_agent != nullptr)
        ok = set(handle, CURLOPT_USERAGENT, channel.user_agent->c_str());
    // An empty proxy text turns proxies off even when the environment names one.
    if (ok && !channel.use_proxy)
        ok = set(handle, CURLOPT_PROXY, "");
    if (ok && body) {
        ok = set(handle, CURLOPT_POSTFIELDS, body->data())
            && set(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    } else if (ok && outgoing.method != Method::get && outgoing.method != Method::delete_) {
        // A POST, PUT or PATCH without a body still says so with "Content-Length: 0".
        ok = set(handle, CURLOPT_POSTFIELDS, "") && set(handle, CURLOPT_POSTFIELDSIZE, 0L);
    }
    if (ok && outgoing.method != Method::post)
        ok = set(handle, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (!ok)
        return base::unexpected(net::OtherFailure{"the HTTP client refused a setting"});

    CURLcode code = run_transfer(handle, receiver, outgoing.wake);
    if (code != CURLE_OK)
        return base::unexpected(transfer_error(code, transfer));
    if (!transfer.head_done)
        return base::unexpected(transfer_error(CURLE_WEIRD_SERVER_REPLY, transfer));
    return {};
}

void net::cancel_every_call()
{
    program_end().request_stop();
}
