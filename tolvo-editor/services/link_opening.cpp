/*
 * Runs each link's opening on a worker thread and gathers the outcomes in a list behind a mutex,
 * which take_ended empties. The two counters lie outside that lock and the workers never touch
 * them, so open, take_ended and pending belong on one thread.
 */
#include "tolvo-editor/services/link_opening.h"

#include <chrono>
#include <utility>

namespace editor::services {

namespace {

base::Result<void, std::string> open_with_the_desktop(const std::string& url, platform::shell::LinkKind kind)
{
    auto opener = platform::shell::find_system_opener();
    if (!opener)
        return base::unexpected(platform::shell::to_string(opener.error()));
    auto opened = platform::shell::Opener(*opener, std::chrono::seconds(2)).open_url(url, kind);
    if (!opened)
        return base::unexpected(platform::shell::to_string(opened.error()));
    return {};
}

} // namespace

LinkOpening::LinkOpening() : LinkOpening(open_with_the_desktop) {}

LinkOpening::LinkOpening(Open open) : open_(std::move(open)) {}

void LinkOpening::open(std::string url, platform::shell::LinkKind kind, LinkPurpose purpose)
{
    ++started_;
    // The worker captures copies and a share of the ended list, not the object itself.
    workers_.start([open_link = open_, ended = ended_, url = std::move(url), kind, purpose] {
        OpenedLink link {purpose, url, std::nullopt};
        if (auto opened = open_link(url, kind); !opened)
            link.error = opened.error();
        std::lock_guard lock(ended->mutex);
        ended->links.push_back(std::move(link));
    });
}

std::vector<OpenedLink> LinkOpening::take_ended()
{
    workers_.reap();
    std::vector<OpenedLink> links;
    {
        std::lock_guard lock(ended_->mutex);
        // Swapping keeps the lock short, so a finishing worker hardly waits.
        links.swap(ended_->links);
    }
    taken_ += links.size();
    return links;
}

// Three links started and one taken give 2, even if the other two have already ended.
std::size_t LinkOpening::pending() const { return started_ - taken_; }

} // namespace editor::services
