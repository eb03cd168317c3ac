// Which authorisation addresses of the service reach the system browser, and what a refusal says.
#include "core/profile/creator.h"

#include "core/tests/test_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the system browser: it keeps each address it is handed, in order, and can be made
// to fail, so the test can tell an address refused beforehand from a browser that did not start.
class RecordingBrowser : public test::QuietBrowser {
public:
    base::Result<void, ports::OpenUrlError> open_url(std::string_view url) override
    {
        // Recorded before the failure check, so an attempt that fails still counts as having
        // reached the browser.
        opened.emplace_back(url);
        if (fails)
            return base::unexpected(ports::BrowserNotStarted{"no handler"});
        return {};
    }
    std::vector<std::string> opened;
    bool fails = false;
};

TEST(CreatorAuthorisation, OnlyTheServicesKindOfAddressIsOpened)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto state = test::make_state(runtime); // the service at https://api.example.test
    // The test keeps its own pointer to the object the state uses, to read the recorded addresses
    // and switch on the failure later.
    auto browser = std::make_shared<RecordingBrowser>();
    state.browser = browser;

    EXPECT_TRUE(routes::creator::open_authorisation(state, "https://id.twitch.example/authorize?state=S3CR3T"));
    ASSERT_EQ(browser->opened.size(), 1u);
    EXPECT_EQ(browser->opened[0], "https://id.twitch.example/authorize?state=S3CR3T");

    for (std::string url : {"http://id.twitch.example/authorize?state=S3CR3T", "javascript:alert(1)//state=S3CR3T",
                            "file:///etc/passwd?state=S3CR3T", "/relative?state=S3CR3T", "tolvo://auth?code=S3CR3T"}) {
        SCOPED_TRACE(url);
        auto refused = routes::creator::open_authorisation(state, url);
        ASSERT_FALSE(refused);
        // The refusal may be shown or logged, so it must not repeat the query value that the
        // address carried.
        EXPECT_EQ(refused.error().find("S3CR3T"), std::string::npos) << refused.error();
    }
    EXPECT_EQ(browser->opened.size(), 1u) << "nothing refused reached the browser";

    browser->fails = true;
    auto not_started = routes::creator::open_authorisation(state, "https://kick.example/oauth?state=S3CR3T");
    ASSERT_FALSE(not_started);
    EXPECT_EQ(not_started.error(), "the system browser did not start: no handler");
}

} // namespace
