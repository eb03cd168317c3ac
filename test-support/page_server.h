#pragma once
// Fixed pages by path on the loopback test server, for webview tests: each answer closes its connection and is not to
// be stored by the client unless its own header lines give a Cache-Control, and every request is recorded.
#include "test-support/loopback_server.h"

#include <map>
#include <string>
#include <vector>

namespace test_support {

struct PageAnswer {
    std::string body;
    std::string content_type = "text/html; charset=utf-8";
    std::vector<std::string> headers = {}; // extra header lines, "Name: value"
    int status = 200;
};

struct PageRequest {
    std::string path; // the request target, query included
    std::string head; // request line and headers as received, without the final line end
};

class PageServer {
public:
    // Paths without an answer get 404 "not here".
    explicit PageServer(std::map<std::string, PageAnswer> answers);

    std::string url(const std::string& path) const;
    std::vector<PageRequest> requests() const;
    bool was_asked_for(const std::string& path) const;

private:
    CannedAnswer answer(const RecordedRequest& request) const;

    std::map<std::string, PageAnswer> answers_;
    LoopbackServer server_; // last: it calls answer() until it is destroyed
};

} // namespace test_support
