#include "desktop/deep_links.h"

#include "desktop/main_window.h"

#include "core/launcher/deep_link_handle.h"

#include "platform/shell/deep_link.h"

#include <spdlog/spdlog.h>

#include <optional>

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Does the link's work at once (a sign-in is redeemed while the boot page still loads) and shows its page only
// once the first page has loaded. `app` is only used by tasks posted to the GUI thread, which run only while the
// application lives.
boost::asio::awaitable<void> deep_link_task(base::Runtime& runtime, platform::shell::Poster poster,
                                            platform::shell::Application* app, desktop::LauncherState launcher,
                                            std::optional<deeplink::DeepLink> link)
{
    // Moved in from a named variable: GCC 12 may destroy a temporary of a co_await expression twice, which is
    // harmless only for a moved-from object.
    auto job = [state = launcher.app_state, link = std::move(link)] {
        return link ? deeplink::handle(state, *link) : deeplink::not_understood(state);
    };
    std::string path = co_await runtime.run_blocking(std::move(job));
    co_await launcher.page_ready->wait();
    poster.post([app, address = launcher.base_url + path] {
        auto shown = desktop::show_in_main_window(*app, address);
        if (!shown)
            spdlog::warn("deeplink.show: could not show the deep link result error={}", shown.error());
    });
}

} // namespace

std::vector<std::string> desktop::start_links(const ShellContext& context, std::span<const std::string> args)
{
    if (args.empty())
        return {};
    return platform::shell::pick_deep_links(args.subspan(1), context.url_schemes);
}

void desktop::on_second_instance(Shell& shell, const platform::shell::SecondStart& start)
{
    on_deep_link_event(shell, start_links(shell.context, start.args));
    focus_main_window(shell.app);
}

void desktop::on_deep_link_event(Shell& shell, const std::vector<std::string>& urls)
{
    for (const std::string& url : urls)
        open_deep_link(shell, url);
}

void desktop::open_deep_link(Shell& shell, std::string_view text)
{
    auto link = deeplink::parse(text);
    if (!shell.launcher) {
        // The link itself may carry a one-time code: it is not logged.
        spdlog::warn("deeplink.open: a link came while the launcher could not take it; it was not taken understood={}",
                     link.has_value());
        return;
    }
    // A link not understood is said on the next page, as the outcome of one understood is.
    shell.runtime.spawn("deeplink", deep_link_task(shell.runtime, shell.app.poster(), &shell.app, *shell.launcher,
                                                   std::move(link)));
}
