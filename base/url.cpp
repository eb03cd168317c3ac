/*
 * Builds a Url from text and writes it back as text. Url::parse and Url::set_path clean the input
 * into a local string and run a UrlParser over it, which writes straight into the Url's private
 * members. Each state handler gets one byte or eof and passes its work on through state_, pointer_
 * and buffer_. As run() moves on by one after each step, a handler that wants its byte read again
 * under the new state first steps pointer_ back. The parts are stored escaped and without a
 * default port, so path() and href() only have to join them.
 */
#include "base/url.h"

#include <cstddef>

namespace base {

namespace {

// A state says how the current byte is to be read. On entry to path_or_authority one "/" is
// already consumed; special_authority_ignore_slashes lasts until a byte that is no slash.
enum class State {
    scheme_start,
    scheme,
    no_scheme,
    special_relative_or_authority,
    path_or_authority,
    relative,
    relative_slash,
    special_authority_slashes,
    special_authority_ignore_slashes,
    authority,
    host,
    port,
    file,
    file_slash,
    file_host,
    path_start,
    path,
    opaque_path,
    query,
    fragment,
};

// Bytes reach the handlers as 0 to 255, so -1 cannot be mistaken for one, as a signed char 0xFF
// could.
constexpr int eof = -1;

// Takes an int so that handlers can ask about eof, which falls outside both ranges.
bool is_ascii_alpha(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_digit(int c)
{
    return c >= '0' && c <= '9';
}

char ascii_lower(int c)
{
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

// An entry here also makes the scheme special and gives it an origin, since is_special_scheme()
// and Url::origin() both ask this function. Adding one changes how slashes, hosts and empty paths
// of that scheme are parsed.
std::optional<std::uint16_t> default_port(std::string_view scheme)
{
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    if (scheme == "ftp")
        return 21;
    return std::nullopt;
}

// "file" is named on its own because it is special without having a default port.
bool is_special_scheme(std::string_view scheme)
{
    return scheme == "file" || default_port(scheme).has_value();
}

// "C|" counts as well as "C:". UrlParser::path() rewrites it to "C:" when it is the first segment
// of a file URL, so later checks on stored paths can ask for the normalised form.
bool is_windows_drive_letter(std::string_view text)
{
    return text.size() == 2 && is_ascii_alpha(static_cast<unsigned char>(text[0])) &&
           (text[1] == ':' || text[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view text)
{
    return is_windows_drive_letter(text) && text[1] == ':';
}

// The letter must fill a whole segment: "C:" and "C:/x" match, while "C:x" is an ordinary name.
bool starts_with_windows_drive_letter(std::string_view text)
{
    if (text.size() < 2 || !is_windows_drive_letter(text.substr(0, 2)))
        return false;
    return text.size() == 2 || text[2] == '/' || text[2] == '\\' || text[2] == '?' || text[2] == '#';
}

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(static_cast<unsigned char>(a[i])) != ascii_lower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool is_single_dot_segment(std::string_view segment)
{
    return segment == "." || equals_ignoring_case(segment, "%2e");
}

// Escaped dots count as dots, in either case of the hex digit, so "/a/%2E%2e/b" becomes "/b".
bool is_double_dot_segment(std::string_view segment)
{
    return segment == ".." || equals_ignoring_case(segment, ".%2e") || equals_ignoring_case(segment, "%2e.") ||
           equals_ignoring_case(segment, "%2e%2e");
}

bool is_c0_control_or_space(char c)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would pass
    // as controls.
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string without_tabs_and_newlines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\t' && c != '\n' && c != '\r')
            out += c;
    return out;
}

// A blank text becomes empty, which is an error without a base and, against a hierarchical base,
// gives the base less its fragment.
std::string_view trim_c0_controls_and_spaces(std::string_view text)
{
    while (!text.empty() && is_c0_control_or_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_c0_control_or_space(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// The URL Standard's basic URL parser: a state machine that walks the input once (with a few steps back), filling
// the URL record part by part. It works on UTF-8 bytes; every non-ASCII byte is escaped on its own, which gives
// the same text as escaping whole code points.
class UrlParser {
public:
    enum class Mode {
        whole_url,
        path_only, // the path setter: starts at the path, and "?" and "#" are path data
    };

    // In path_only mode `url` already holds its scheme and host, which special() and path_start()
    // consult.
    UrlParser(std::string_view input, const Url* base, Url& url, Mode mode)
        : input_(input), base_(base), url_(url), mode_(mode),
          state_(mode == Mode::path_only ? State::path_start : State::scheme_start)
    {
    }

    Result<void, UrlError> run()
    {
        for (;;) {
            int c = pointer_ < size() ? static_cast<unsigned char>(input_[static_cast<std::size_t>(pointer_)]) : eof;
            TRY(step(c));
            if (pointer_ >= size())
                return {};
            ++pointer_;
        }
    }

private:
    using Step = Result<void, UrlError>;

    // Signed, so that a pointer_ of -1 compares as less than the size.
    std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(input_.size()); }
    // What follows the current byte.
    std::string_view remaining() const
    {
        // At eof this is size() + 1, where substr would throw; the test turns that into an empty
        // view.
        auto next = static_cast<std::size_t>(pointer_ + 1);
        return next < input_.size() ? input_.substr(next) : std::string_view();
    }
    // The input from the current byte on.
    std::string_view from_pointer() const
    {
        auto here = static_cast<std::size_t>(pointer_);
        return here < input_.size() ? input_.substr(here) : std::string_view();
    }
    // Reads the scheme stored so far, so a handler must set scheme_ before it asks.
    bool special() const { return is_special_scheme(url_.scheme_); }
    bool path_only() const { return mode_ == Mode::path_only; }
    static Unexpected<UrlError> failure(UrlError::Kind kind) { return unexpected(UrlError{kind}); }

    Step step(int c)
    {
        switch (state_) {
        case State::scheme_start:
            return scheme_start(c);
        case State::scheme:
            return scheme(c);
        case State::no_scheme:
            return no_scheme(c);
        case State::special_relative_or_authority:
            return special_relative_or_authority(c);
        case State::path_or_authority:
            return path_or_authority(c);
        case State::relative:
            return relative(c);
        case State::relative_slash:
            return relative_slash(c);
        case State::special_authority_slashes:
            return special_authority_slashes(c);
        case State::special_authority_ignore_slashes:
            return special_authority_ignore_slashes(c);
        case State::authority:
            return authority(c);
        case State::host:
            return host(c);
        case State::port:
            return port(c);
        case State::file:
            return file(c);
        case State::file_slash:
            return file_slash(c);
        case State::file_host:
            return file_host(c);
        case State::path_start:
            return path_start(c);
        case State::path:
            return path(c);
        case State::opaque_path:
            return opaque_path(c);
        case State::query:
            return query(c);
        case State::fragment:
            return fragment(c);
        }
        return {};
    }

    // A first byte that is no letter is not an error yet: the text may be a relative reference,
    // and no_scheme() reads the byte again.
    Step scheme_start(int c)
    {
        if (is_ascii_alpha(c)) {
            buffer_ += ascii_lower(c);
            state_ = State::scheme;
        } else {
            state_ = State::no_scheme;
            --pointer_;
        }
        return {};
    }

    Step scheme(int c)
    {
        if (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
            buffer_ += ascii_lower(c);
            return {};
        }
        if (c != ':') {
            // Not a scheme after all: read the whole input again as a relative reference.
            buffer_.clear();
            state_ = State::no_scheme;
            // run() adds one, which makes the first byte the next one read. For "a/b" this happens
            // at the "/".
            pointer_ = -1;
            return {};
        }
        url_.scheme_ = std::move(buffer_);
        // A moved-from string has an unspecified value, and the next states count on an empty
        // buffer.
        buffer_.clear();
        if (url_.scheme_ == "file") {
            state_ = State::file;
        } else if (special() && base_ && base_->scheme_ == url_.scheme_) {
            state_ = State::special_relative_or_authority;
        } else if (special()) {
            state_ = State::special_authority_slashes;
        } else if (remaining().starts_with('/')) {
            state_ = State::path_or_authority;
            ++pointer_;
        } else {
            url_.has_opaque_path_ = true;
            state_ = State::opaque_path;
        }
        return {};
    }

    Step no_scheme(int c)
    {
        if (!base_)
            return failure(UrlError::Kind::relative_without_base);
        if (base_->has_opaque_path_ && c != '#')
            return failure(UrlError::Kind::relative_with_opaque_base);
        // An opaque path has no segments to resolve against, so everything but the fragment is
        // copied. The "#" is consumed here, hence no step back.
        if (base_->has_opaque_path_) {
            url_.scheme_ = base_->scheme_;
            url_.has_opaque_path_ = true;
            url_.opaque_path_ = base_->opaque_path_;
            url_.query_ = base_->query_;
            url_.fragment_ = "";
            state_ = State::fragment;
        } else {
            state_ = base_->scheme_ == "file" ? State::file : State::relative;
            --pointer_;
        }
        return {};
    }

    Step special_relative_or_authority(int c)
    {
        if (c == '/' && remaining().starts_with('/')) {
            state_ = State::special_authority_ignore_slashes;
            ++pointer_;
        } else {
            state_ = State::relative;
            --pointer_;
        }
        return {};
    }

    Step path_or_authority(int c)
    {
        if (c == '/') {
            state_ = State::authority;
        } else {
            state_ = State::path;
            --pointer_;
        }
        return {};
    }

    // Leaves out path and query, because relative_slash() keeps the authority but starts a new
    // path.
    void copy_authority_from_base()
    {
        url_.username_ = base_->username_;
        url_.password_ = base_->password_;
        url_.host_ = base_->host_;
        url_.port_ = base_->port_;
    }

    Step relative(int c)
    {
        // Has to come first: special() on the next line depends on it.
        url_.scheme_ = base_->scheme_;
        if (c == '/' || (special() && c == '\\')) {
            state_ = State::relative_slash;
            return {};
        }
        copy_authority_from_base();
        url_.path_ = base_->path_;
        url_.query_ = base_->query_;
        if (open_query_or_fragment(c))
            return {};
        if (c != eof) {
            url_.query_.reset();
            shorten_path();
            state_ = State::path;
            --pointer_;
        }
        return {};
    }

    Step relative_slash(int c)
    {
        if (special() && (c == '/' || c == '\\')) {
            state_ = State::special_authority_ignore_slashes;
        } else if (c == '/') {
            state_ = State::authority;
        } else {
            // "/x" keeps the base's authority. The path is still empty here, as relative()
            // returned before copying it.
            copy_authority_from_base();
            state_ = State::path;
            --pointer_;
        }
        return {};
    }

    Step special_authority_slashes(int c)
    {
        if (c == '/' && remaining().starts_with('/'))
            ++pointer_;
        else
            --pointer_;
        state_ = State::special_authority_ignore_slashes;
        return {};
    }

    Step special_authority_ignore_slashes(int c)
    {
        if (c != '/' && c != '\\') {
            state_ = State::authority;
            --pointer_;
        }
        return {};
    }

    // Shared by authority(), host() and port(), so that they agree on where the authority stops. A
    // backslash stops it for special schemes only.
    bool ends_authority(int c) const
    {
        return c == eof || c == '/' || c == '?' || c == '#' || (special() && c == '\\');
    }

    // Whether the bytes are user information or a host is known only at an "@" or at the end, so
    // they are collected first and, if a host, read a second time by host().
    Step authority(int c)
    {
        if (c == '@') {
            // Everything up to the last "@" is user information; earlier "@"s are part of it.
            if (at_sign_seen_)
                buffer_.insert(0, "%40");
            at_sign_seen_ = true;
            // The first ":" splits name from password, and the flag outlives the loop. For
            // "a:b@c:d@h" the username is "a", and the password is fed "b" and then "%40c:d".
            for (char byte : buffer_) {
                if (byte == ':' && !password_token_seen_) {
                    password_token_seen_ = true;
                    continue;
                }
                std::string& target = password_token_seen_ ? url_.password_ : url_.username_;
                append_percent_encoded(target, std::string_view(&byte, 1), PercentEncodeSet::userinfo);
            }
            buffer_.clear();
        } else if (ends_authority(c)) {
            if (at_sign_seen_ && buffer_.empty())
                return failure(UrlError::Kind::empty_host);
            // Goes back to just before the collected bytes. In "u@h/" the "/" is at 3 and the
            // buffer holds one byte, so pointer_ becomes 1 and run() moves it to the "h" at 2.
            pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
            buffer_.clear();
            state_ = State::host;
        } else {
            buffer_ += static_cast<char>(c);
        }
        return {};
    }

    // A ":" starts the port only outside brackets, so "[::1]:80" is split at its last colon. The
    // brackets stay in the buffer for parse_url_host().
    Step host(int c)
    {
        if (c == ':' && !inside_brackets_) {
            // A port needs a host in front of it under every scheme; the check below, for a host
            // without a port, concerns special schemes only.
            if (buffer_.empty())
                return failure(UrlError::Kind::empty_host);
            url_.host_ = TRY(parse_url_host(buffer_, special()));
            buffer_.clear();
            state_ = State::port;
        } else if (ends_authority(c)) {
            --pointer_;
            if (special() && buffer_.empty())
                return failure(UrlError::Kind::empty_host);
            url_.host_ = TRY(parse_url_host(buffer_, special()));
            buffer_.clear();
            state_ = State::path_start;
        } else {
            if (c == '[')
                inside_brackets_ = true;
            if (c == ']')
                inside_brackets_ = false;
            buffer_ += static_cast<char>(c);
        }
        return {};
    }

    Step port(int c)
    {
        if (is_ascii_digit(c)) {
            buffer_ += static_cast<char>(c);
            return {};
        }
        if (!ends_authority(c))
            return failure(UrlError::Kind::invalid_port);
        if (!buffer_.empty()) {
            std::uint32_t value = 0;
            for (char digit : buffer_) {
                value = value * 10 + static_cast<std::uint32_t>(digit - '0');
                // Checked after each digit, so the value before a multiplication is at most 65535
                // and cannot overflow 32 bits however many digits follow. Leading zeros do no
                // harm: "00080" is 80.
                if (value > 65535)
                    return failure(UrlError::Kind::invalid_port);
            }
            auto port = static_cast<std::uint16_t>(value);
            if (default_port(url_.scheme_) == port)
                url_.port_.reset();
            else
                url_.port_ = port;
            buffer_.clear();
        }
        state_ = State::path_start;
        --pointer_;
        return {};
    }

    Step file(int c)
    {
        // Needed when coming from no_scheme(), where only the base has named the scheme.
        url_.scheme_ = "file";
        url_.host_ = UrlHost{HostKind::empty, ""};
        if (c == '/' || c == '\\') {
            state_ = State::file_slash;
            return {};
        }
        if (!base_ || base_->scheme_ != "file") {
            state_ = State::path;
            --pointer_;
            return {};
        }
        url_.host_ = base_->host_;
        url_.path_ = base_->path_;
        url_.query_ = base_->query_;
        if (open_query_or_fragment(c))
            return {};
        if (c != eof) {
            url_.query_.reset();
            // "file:C:/x" against a file base starts a new path on that drive.
            if (!starts_with_windows_drive_letter(from_pointer()))
                shorten_path();
            else
                url_.path_.clear();
            state_ = State::path;
            // Must follow the drive letter check, since from_pointer() reads at pointer_.
            --pointer_;
        }
        return {};
    }

    Step file_slash(int c)
    {
        if (c == '/' || c == '\\') {
            state_ = State::file_host;
            return {};
        }
        // One slash keeps the base's host but not its path, apart from the drive.
        if (base_ && base_->scheme_ == "file") {
            url_.host_ = base_->host_;
            // "/x" against "file:///C:/a" stays on drive C.
            if (!starts_with_windows_drive_letter(from_pointer()) && !base_->path_.empty() &&
                is_normalized_windows_drive_letter(base_->path_.front()))
                url_.path_.push_back(base_->path_.front());
        }
        state_ = State::path;
        --pointer_;
        return {};
    }

    Step file_host(int c)
    {
        if (!(c == eof || c == '/' || c == '\\' || c == '?' || c == '#')) {
            buffer_ += static_cast<char>(c);
            return {};
        }
        --pointer_;
        if (is_windows_drive_letter(buffer_)) {
            // "file://C:/x": the drive letter is the first path segment, not a host. The buffer carries over.
            state_ = State::path;
        } else if (buffer_.empty()) {
            url_.host_ = UrlHost{HostKind::empty, ""};
            state_ = State::path_start;
        } else {
            auto host = TRY(parse_url_host(buffer_, true));
            if (host.text == "localhost")
                host = UrlHost{HostKind::empty, ""};
            url_.host_ = std::move(host);
            buffer_.clear();
            state_ = State::path_start;
        }
        return {};
    }

    Step path_start(int c)
    {
        if (special()) {
            state_ = State::path;
            if (c != '/' && c != '\\')
                --pointer_;
            return {};
        }
        if (!path_only() && open_query_or_fragment(c))
            return {};
        if (c != eof) {
            state_ = State::path;
            if (c != '/')
                --pointer_;
        } else if (path_only() && !url_.host_) {
            // Without a host an emptied path still needs its "/": a bare "sc:" would read back as
            // a URL with an opaque path.
            url_.path_.emplace_back();
        }
        return {};
    }

    // Collects a segment in escaped form until a separator or the end, then resolves or stores it.
    Step path(int c)
    {
        bool slash = c == '/' || (special() && c == '\\');
        if (!(c == eof || slash || (!path_only() && (c == '?' || c == '#')))) {
            append_percent_encoded(buffer_, std::string_view(input_).substr(static_cast<std::size_t>(pointer_), 1),
                                   PercentEncodeSet::path);
            return {};
        }
        if (is_double_dot_segment(buffer_)) {
            shorten_path();
            // A dot segment at the end leaves an empty one behind, which keeps the closing slash:
            // "/a/b/.." gives "/a/". When a slash follows, the next segment does that.
            if (!slash)
                url_.path_.emplace_back();
        } else if (is_single_dot_segment(buffer_)) {
            if (!slash)
                url_.path_.emplace_back();
        } else {
            if (url_.scheme_ == "file" && url_.path_.empty() && is_windows_drive_letter(buffer_))
                buffer_[1] = ':';
            url_.path_.push_back(std::move(buffer_));
        }
        buffer_.clear();
        // In path-only mode "?" and "#" never get here: they are path data.
        open_query_or_fragment(c);
        return {};
    }

    // The path is kept as one text: slashes do not split it and dot segments are not resolved.
    Step opaque_path(int c)
    {
        if (open_query_or_fragment(c))
            return {};
        if (c == ' ' && (remaining().starts_with('?') || remaining().starts_with('#'))) {
            // A space kept here would be lost as trailing space once the query or fragment is gone.
            url_.opaque_path_ += "%20";
        } else if (c != eof) {
            append_percent_encoded(url_.opaque_path_, from_pointer().substr(0, 1), PercentEncodeSet::c0_control);
        }
        return {};
    }

    Step query(int c)
    {
        if (c == '#' || c == eof) {
            // query_ has a value here, because this state is entered only through
            // open_query_or_fragment(), which sets it.
            append_percent_encoded(*url_.query_, buffer_,
                                   special() ? PercentEncodeSet::special_query : PercentEncodeSet::query);
            buffer_.clear();
            open_query_or_fragment(c);
        } else {
            buffer_ += static_cast<char>(c);
        }
        return {};
    }

    Step fragment(int c)
    {
        // Both places that enter this state, no_scheme() and open_query_or_fragment(), give
        // fragment_ a value first. A further "#" is plain data here.
        if (c != eof)
            append_percent_encoded(*url_.fragment_, from_pointer().substr(0, 1), PercentEncodeSet::fragment);
        return {};
    }

    // "?" opens the query and "#" the fragment; true when `c` was one of them.
    bool open_query_or_fragment(int c)
    {
        if (c == '?') {
            // Starts empty, which also replaces a query copied from the base.
            url_.query_ = "";
            state_ = State::query;
            return true;
        }
        if (c == '#') {
            url_.fragment_ = "";
            state_ = State::fragment;
            return true;
        }
        return false;
    }

    // Drops the last segment, except a lone drive letter of a file URL, which ".." cannot climb above.
    void shorten_path()
    {
        auto& path = url_.path_;
        if (url_.scheme_ == "file" && path.size() == 1 && is_normalized_windows_drive_letter(path.front()))
            return;
        if (!path.empty())
            path.pop_back();
    }

    // A view: the string the caller passes must outlive the parser.
    std::string_view input_;
    // Null without a base and in path_only mode; relative() and relative_slash() are entered only
    // when it is set.
    const Url* base_;
    Url& url_;
    Mode mode_;
    State state_;
    // Index of the current byte, or size() at eof. Between steps it may be -1, which run() raises
    // to 0.
    std::ptrdiff_t pointer_ = 0;
    // The part being read. Each state hands it on empty, except file_host(), which leaves a drive
    // letter in it for path().
    std::string buffer_;
    // Tells an empty host after user information from an authority that has none, and marks later
    // "@"s as data.
    bool at_sign_seen_ = false;
    bool inside_brackets_ = false;
    bool password_token_seen_ = false;
};

// The record is local and returned only on success, so a failed parse leaves no half-filled Url
// behind.
Result<Url, UrlError> Url::parse(std::string_view text)
{
    Url url;
    std::string input = without_tabs_and_newlines(trim_c0_controls_and_spaces(text));
    TRY(UrlParser(input, nullptr, url, UrlParser::Mode::whole_url).run());
    return url;
}

Result<Url, UrlError> Url::parse(std::string_view text, const Url& base)
{
    Url url;
    std::string input = without_tabs_and_newlines(trim_c0_controls_and_spaces(text));
    TRY(UrlParser(input, &base, url, UrlParser::Mode::whole_url).run());
    return url;
}

Result<Url, UrlError> Url::join(std::string_view relative) const
{
    return parse(relative, *this);
}

std::optional<HostKind> Url::host_kind() const
{
    if (!host_)
        return std::nullopt;
    return host_->kind;
}

// Since port() drops a default port, an absent one means either the default or, for a scheme
// without one, nothing.
std::optional<std::uint16_t> Url::port_or_default() const
{
    return port_ ? port_ : default_port(scheme_);
}

// A slash goes before each segment, so one empty segment gives "/" and no segments give "".
std::string Url::path() const
{
    if (has_opaque_path_)
        return opaque_path_;
    std::string out;
    for (const auto& segment : path_) {
        out += '/';
        out += segment;
    }
    return out;
}

std::string Url::origin() const
{
    if (scheme_ == "blob") {
        auto inner = parse(path());
        // Recursion goes one level deep, as an http or https URL takes the branch below.
        if (inner && (inner->scheme_ == "http" || inner->scheme_ == "https"))
            return inner->origin();
        return "null";
    }
    // The default port doubles as the test for schemes with an origin, which leaves out "file".
    if (!default_port(scheme_) || !host_)
        return "null";
    std::string out = scheme_ + "://" + host_->text;
    if (port_)
        out += ':' + std::to_string(*port_);
    return out;
}

std::string Url::href() const
{
    std::string out = scheme_ + ':';
    if (host_) {
        out += "//";
        // A password without a name is written as ":p@".
        if (!username_.empty() || !password_.empty()) {
            out += username_;
            if (!password_.empty())
                out += ':' + password_;
            out += '@';
        }
        out += host_->text;
        if (port_)
            out += ':' + std::to_string(*port_);
    } else if (!has_opaque_path_ && path_.size() > 1 && path_.front().empty()) {
        // Without "/." the path "//x" would read back as the host "x".
        out += "/.";
    }
    out += path();
    if (query_)
        out += '?' + *query_;
    if (fragment_)
        out += '#' + *fragment_;
    return out;
}

// Only tabs and newlines are dropped here; spaces at the ends are kept as path data. Query and
// fragment stay as they were, since path_only mode never opens either.
Result<void, UrlError> Url::set_path(std::string_view path)
{
    if (has_opaque_path_)
        return unexpected(UrlError{UrlError::Kind::opaque_path});
    // The parser appends to path_, so the old segments must go first. Neither state used in this
    // mode returns a failure, so the path is not left half built by one.
    path_.clear();
    std::string input = without_tabs_and_newlines(path);
    return UrlParser(input, nullptr, *this, UrlParser::Mode::path_only).run();
}

} // namespace base
