/*
 * Serves fixed pages from a map through the loopback server and gives its recordings back in
 * shorter form. The server runs answer() on its connection threads. They take no lock for the map,
 * since nothing changes it after construction.
 */
#include "test-support/page_server.h"

#include <strings.h>

#include <algorithm>

test_support::PageServer::PageServer(std::map<std::string, PageAnswer> answers)
    : answers_(std::move(answers)), server_([this](const RecordedRequest& request) { return answer(request); })
{
}

std::string test_support::PageServer::url(const std::string& path) const
{
    return server_.base_url(path);
}

std::vector<test_support::PageRequest> test_support::PageServer::requests() const
{
    std::vector<PageRequest> pages;
    for (const RecordedRequest& request : server_.requests()) {
        std::string head = request.head;
        if (head.ends_with("\r\n"))
            head.resize(head.size() - 2);
        pages.push_back({request.target, std::move(head)});
    }
    return pages;
}

bool test_support::PageServer::was_asked_for(const std::string& path) const
{
    // The whole target is compared, so a request for /a?x=1 does not count as one for /a.
    auto all = requests();
    return std::any_of(all.begin(), all.end(), [&](const PageRequest& request) { return request.path == path; });
}

test_support::CannedAnswer test_support::PageServer::answer(const RecordedRequest& request) const
{
    auto found = answers_.find(request.target);
    PageAnswer reply = found != answers_.end() ? found->second : PageAnswer{"not here", "text/plain", {}, 404};
    std::vector<std::string> headers{"Content-Type: " + reply.content_type, "Connection: close"};
    // Nothing is kept by the client unless the answer says how it may be.
    bool says_caching = std::any_of(reply.headers.begin(), reply.headers.end(), [](const std::string& line) {
        // The name with its colon is 14 characters, matched in any letter case; a line with
        // nothing after the colon does not count.
        return line.size() > 14 && strncasecmp(line.c_str(), "cache-control:", 14) == 0;
    });
    if (!says_caching)
        headers.push_back("Cache-Control: no-store");
    headers.insert(headers.end(), reply.headers.begin(), reply.headers.end());
    CannedAnswer canned = http_answer(reply.status, std::move(headers), std::move(reply.body));
    // Keeps the promise of the Connection: close header: the server ends the connection once the
    // bytes are written.
    canned.close = true;
    return canned;
}
