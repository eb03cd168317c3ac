#pragma once
// URLs as the WHATWG URL Standard parses and serialises them, for what this system meets: the web schemes (http,
// https, ws, wss, ftp), file, and other schemes with an opaque host ("tolvo://auth?code=x") or an opaque path
// ("mailto:x"). Relative references resolve against a base. Internationalised domain names are refused.
#include "base/percent_encoding.h"
#include "base/result.h"
#include "base/url_error.h"
#include "base/url_host.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// The heap one parse takes: the parts as escaped (a byte out of its set becomes "%XX", three times its size) and the
// whole serialisation beside them, with the buffers the parser builds them in. The path is kept as its segments, a
// string of 32 bytes for each, in a list that grows by doubling: "/////", a segment for each byte, takes some 90
// bytes for each (a host's labels, split on the way, some 20).
inline constexpr std::uint64_t url_parse_heap_ratio = 128;
inline constexpr std::uint64_t url_parse_heap_floor = 4096;

class Url {
public:
    // Parses an absolute URL. Leading and trailing C0 controls and spaces are ignored, tabs and newlines anywhere
    // are dropped, and every part is escaped with its percent-encode set. Fails with the first UrlError met; a
    // text without a scheme fails with relative_without_base.
    static Result<Url, UrlError> parse(std::string_view text);

    // Parses `text` as a reference relative to `base` ("../x", "/abs", "?q", "#f", "//host/p"); an absolute URL
    // ignores the base.
    static Result<Url, UrlError> parse(std::string_view text, const Url& base);

    // parse(relative, *this).
    Result<Url, UrlError> join(std::string_view relative) const;

    // Lower-case, without the ":".
    const std::string& scheme() const { return scheme_; }
    // Escaped with the userinfo set; empty when absent.
    const std::string& username() const { return username_; }
    const std::string& password() const { return password_; }
    // False for URLs such as "mailto:x" or "sc:/p"; true for "file:///x", whose host is empty.
    bool has_host() const { return host_.has_value(); }
    // The serialised host ("example.com", "127.0.0.1", "[::1]"); empty when there is none.
    std::string_view host() const { return host_ ? std::string_view(host_->text) : std::string_view(); }
    std::optional<HostKind> host_kind() const;
    // The port as written, absent when not written or when it is the scheme's default.
    std::optional<std::uint16_t> port() const { return port_; }
    // The port, else the scheme's default (80 for http, 443 for https, ...), else absent.
    std::optional<std::uint16_t> port_or_default() const;

    // True for a path without hierarchy ("mailto:x", "tolvo:auth"): such a URL cannot be a base for relative
    // references other than "#fragment".
    bool has_opaque_path() const { return has_opaque_path_; }
    // The serialised path: "/a/b", "" for "tolvo://auth", the opaque text for "mailto:x".
    std::string path() const;
    // The segments of a hierarchical path in serialised (escaped) form: "/a/b" gives {"a", "b"}, "/" gives {""}
    // and an empty path gives none. Empty for an opaque path.
    const std::vector<std::string>& path_segments() const { return path_; }
    // Without the "?" / "#"; absent when the URL has none, empty for a bare "?" / "#".
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }

    // "scheme://host[:port]" for http, https, ws, wss and ftp (and for blob URLs of those); "null" otherwise,
    // since such URLs share their origin with nothing.
    std::string origin() const;

    // The whole URL. Parsing it again gives the same URL.
    std::string href() const;
    std::string serialize() const { return href(); }

    // Replaces the path, resolving "." and ".." and escaping with the path set; "?" and "#" become part of the
    // path. Fails with opaque_path (changing nothing) when the URL has an opaque path.
    Result<void, UrlError> set_path(std::string_view path);

    friend bool operator==(const Url&, const Url&) = default;

private:
    friend class UrlParser;

    Url() = default;

    std::string scheme_;
    std::string username_;
    std::string password_;
    std::optional<UrlHost> host_;
    std::optional<std::uint16_t> port_;
    bool has_opaque_path_ = false;
    std::string opaque_path_;
    std::vector<std::string> path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

} // namespace base
