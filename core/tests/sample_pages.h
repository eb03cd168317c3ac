#pragma once
// Pages of the tests and the benchmark: each of the four layouts with a small body of its own, and frames with
// every optional part present, so that a render writes all of the layout's markup.
#include "core/page/overlay_frame.h"
#include "core/page/page_frame.h"

#include "contract/account.h"

#include "base/result.h"
#include "base/uuid.h"

#include <string>

namespace test {

struct DashboardSample {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section;
    std::string title;
    std::string body;
};

// A page whose value cannot be written, after the layout and part of the body are.
struct FormatFailure {
    std::string to_string() const { return "the sample value could not be formatted"; }
};
struct FailingSample {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section;
    std::string title;
    base::Result<std::string, FormatFailure> value;
};

struct AccountSample {
    web::page::PageFrame frame;
    std::string title;
    std::string body;
};

struct SetupSample {
    web::page::PageFrame frame;
    std::string title;
    std::string step;
    std::string body;
};

struct OverlaySample {
    web::page::OverlayFrame overlay;
    std::string body;
};

// A signed-in player with every member the account menu shows.
inline contract::Me sample_me(std::string name = "Ola Nowak")
{
    contract::Me me;
    me.id = base::Uuid::parse("6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8").value();
    me.display_name = std::move(name);
    me.steam.steam_id64 = "76561198000000001";
    me.steam.nickname = "olka";
    me.steam.avatar_url = "/assets/img/mark.svg";
    me.steam.profile_url = "https://steamcommunity.com/profiles/76561198000000001";
    return me;
}

// Every optional part of the dashboard frame present: flash, update, two notices, badge, pill with a play request,
// connect command and launch question, in the language of `language`.
inline web::page::PageFrame full_frame(web::page::LanguageContext language, std::string current_path)
{
    web::page::PageFrame frame = web::page::page_frame(std::move(language), state::Flash{"flash-welcome", false},
                                                       "Ola Nowak", std::move(current_path), "1.4.0",
                                                       web::page::UpdateOffer{std::string("1.5.0"), std::nullopt});
    const i18n::Localizer& localizer = *frame.language.localizer;
    frame.desktop = true;
    frame.ticket_badge = {12, true};
    training::notices::NoticeView set{"0b8e2f4c-1d2a-4b3c-9d8e-7f6a5b4c3d2e",
                                      frame.t("notice-unpublished-set", i18n::StringArg{"name", "Mirage A"}),
                                      "2025-03-14",
                                      frame.t("notice-reason", i18n::StringArg{"reason", "Duplicate"}),
                                      "/dashboard/my-sets/set-1",
                                      false};
    training::notices::NoticeView arena{"1c9f3a5d-2e3b-4c4d-8e9f-0a1b2c3d4e5f",
                                        frame.t("notice-unpublished-arena", i18n::StringArg{"name", "Dust B"}),
                                        "2025-03-15",
                                        std::nullopt,
                                        std::nullopt,
                                        true};
    frame.notices = {set, arena};
    frame.play_pill = web::page::server_pill(server::Ready{27015}, localizer, std::nullopt);
    frame.play_pill->play = web::page::PlayOverlay{frame.t("play-connect-copy"), frame.t("pill-play-connect"),
                                                   std::string_view("/dashboard/game"), false};
    frame.connect_box = web::page::ConnectBox{"connect 127.0.0.1:27015", "connect 127.0.0.1:27015"};
    frame.launch_ask = web::page::launch_ask_view(state::AskZeduva{"arena-1", "zeduva-2"}, true, localizer);
    return frame;
}

} // namespace test
