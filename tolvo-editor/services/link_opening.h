#pragma once
// Links the editor hands to the desktop (a Workshop page in Steam, the browser sign-in). The desktop's opener waits
// for the link's handler to start or fail, for seconds when it is slow: each link is opened on a thread of its own,
// and what came of it waits for the per-frame update to take it, so that the window goes on drawing meanwhile.
#include "tolvo-editor/services/workers.h"

#include "platform/shell/opener.h"

#include "base/result.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace editor::services {

// Why a link was opened: what the window says of its outcome depends on it.
enum class LinkPurpose { workshop_page, sign_in };

// What came of one link: the address, and why it was not opened (none when it was).
struct OpenedLink {
    LinkPurpose purpose = LinkPurpose::workshop_page;
    std::string url;
    std::optional<std::string> error;
};

class LinkOpening {
public:
    // Opens one address, blocking as long as it takes; called on the link's own thread only.
    using Open = std::function<base::Result<void, std::string>(const std::string& url, platform::shell::LinkKind kind)>;

    // The desktop's own opener (gio, else xdg-open), waiting up to two seconds for the handler.
    LinkOpening();
    explicit LinkOpening(Open open);
    LinkOpening(const LinkOpening&) = delete;
    LinkOpening& operator=(const LinkOpening&) = delete;

    // Starts opening `url`; returns at once.
    void open(std::string url, platform::shell::LinkKind kind, LinkPurpose purpose);
    // The links whose opening has ended since the last call, in the order they ended.
    std::vector<OpenedLink> take_ended();
    // The links started and not yet taken.
    std::size_t pending() const;

private:
    struct Ended {
        mutable std::mutex mutex;
        std::vector<OpenedLink> links;
    };
    Open open_;
    std::shared_ptr<Ended> ended_ = std::make_shared<Ended>();
    std::size_t started_ = 0;
    std::size_t taken_ = 0;
    // Declared last so that it goes first: the threads are joined while what they use is still there.
    Workers workers_;
};

} // namespace editor::services
