#include "core/state/app_state.h"

#include "core/tests/test_state.h"

#include "base/runtime.h"

#include <gtest/gtest.h>

namespace {

state::AppState make_state(base::Runtime& runtime, std::optional<std::string> locale)
{
    config::CoreConfig config;
    config.api_url = "https://api.example.test";
    config.version = "0.2.0-test";
    return state::new_app_state({config, std::make_shared<test::MemorySessionStore>(),
                                 std::make_shared<test::QuietBrowser>(), std::make_shared<test::NoUpdates>(), runtime,
                                 std::move(locale)})
        .value();
}

TEST(AppState, LanguageAndCountryComeFromThePreferredLocale)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    struct Case {
        std::optional<std::string> locale;
        const char* language;
        std::optional<std::string> country;
    };
    const Case cases[] = {
        {"de-DE", "de", "DE"}, {"pt-BR", "pl", "BR"}, {"en-419", "en", std::nullopt},
        {"zh-Hans-CN", "pl", "CN"}, {std::nullopt, "pl", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.value_or("(none)"));
        auto state = make_state(runtime, c.locale);
        EXPECT_EQ(state::locale(state), c.language);
        EXPECT_EQ(state.visitor_country, c.country);
    }
}

TEST(AppState, OneShotCellsAreSharedByCopiesAndTakenOnce)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto state = make_state(runtime, "en-US");
    auto copy = state;
    state::set_flash(state, {"first", false});
    state::set_flash(copy, {"second", true});
    EXPECT_EQ(state::take_flash(state), (state::Flash{"second", true}));
    EXPECT_EQ(state::take_flash(copy), std::nullopt);

    state::set_launch_ask(copy, state::AskZeduva{"a", "z"});
    EXPECT_EQ(state::take_launch_ask(state), state::LaunchAsk(state::AskZeduva{"a", "z"}));
    EXPECT_EQ(state::take_launch_ask(state), std::nullopt);

    state::set_pending_flag(state, true);
    EXPECT_TRUE(state::pending_flag(copy));
    state::set_locale(copy, "fr");
    EXPECT_EQ(state::locale(state), "fr");
}

TEST(AppState, DefaultPortsAnswerEmptyOrFalseUntilReplaced)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto state = make_state(runtime, std::nullopt);
    EXPECT_EQ(state.api->base_url(), "https://api.example.test/");
    EXPECT_FALSE(state.editor->can_install());
    EXPECT_EQ(state.editor->start(), ports::EditorStart::NotInstalled);
    EXPECT_EQ(state.editor->install_job()().error(), "no editor is published for this launcher");
    EXPECT_FALSE(state.server_play->supported());
    EXPECT_EQ(state.server_play->play({ports::PlaySet{"s"}, false}), std::nullopt);
    EXPECT_FALSE(state.setup->current().cs2_root.has_value());
    EXPECT_TRUE(std::holds_alternative<ports::NoSteam>(state.cs2->find()));
    EXPECT_EQ(state.cs2_dialog->pick(), std::nullopt);
    EXPECT_EQ(state.server->status(), ports::ServerStatus::NoServer);
    EXPECT_EQ(state.demo_dialog->pick_demo(), std::nullopt);
    EXPECT_TRUE(state.support_logs->masked_values().empty());
    EXPECT_FALSE(state.editor_installing->load());

    class Installed : public ports::NoEditor {
    public:
        ports::EditorStart start() override { return ports::EditorStart::Started; }
    };
    auto replaced = state::with_editor(state, std::make_shared<Installed>());
    EXPECT_EQ(replaced.editor->start(), ports::EditorStart::Started);
    EXPECT_EQ(replaced.flash, state.flash); // the cells stay shared
}

TEST(AppState, AnUnusableServiceAddressFailsTheStart)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    config::CoreConfig config;
    config.api_url = "not a url";
    config.version = "0.2.0";
    auto state = state::new_app_state({config, std::make_shared<test::MemorySessionStore>(),
                                       std::make_shared<test::QuietBrowser>(), std::make_shared<test::NoUpdates>(),
                                       runtime, std::nullopt});
    EXPECT_FALSE(state.has_value());
}

TEST(AppState, APoisonedCellStopsEveryLaterUseWithItsName)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto state = make_state(runtime, std::nullopt);
    try {
        auto guard = state.flash->lock();
        throw std::runtime_error("failed while holding the flash");
    } catch (const std::runtime_error&) {
    }
    try {
        state::take_flash(state);
        FAIL() << "a poisoned cell was used";
    } catch (const base::PoisonedLock& e) {
        EXPECT_STREQ(e.what(), "flash lock poisoned");
    }
}

} // namespace
