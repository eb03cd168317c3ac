#pragma once
// The shell's wiring of the panels of the bot and its chips, its variants, the timeline, the arena settings, the
// events and the game tabs: what each reads and the actions it raises, made from the App where the shell calls them.
#include "tolvo-editor/app/view_actions.h"
#include "tolvo-editor/views/bot_panel/panel_inputs.h"
#include "tolvo-editor/views/dock/frame_state.h"
#include "tolvo-editor/views/events/panel.h"
#include "tolvo-editor/views/play/tabs.h"
#include "tolvo-editor/views/settings_window/sections.h"
#include "tolvo-editor/views/variants/operations.h"

#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::app {

struct App;

// The bot panel for a caller that holds the App (the Properties tab): its inputs are built here and it is drawn.
void show_bot_panel(App& app, std::size_t bot, const base::json::Value& snapshot);

// The selected bot's chips over the central view's rectangle `view`.
void show_bot_chips(App& app, const dock::Rect& view);

// The bot panel's requests, carried out by the game link and the view's pick on the App.
class BotPanelActions final : public bot_panel::PanelActions {
public:
    explicit BotPanelActions(App& app) : app_(app) {}

    void record_variant(std::size_t bot, std::optional<std::string> variant) override;
    void check_in_game(std::vector<std::string> ids, std::string label) override;
    bool picking_target(std::size_t bot, std::string_view kind) const override;
    void toggle_target_pick(std::size_t bot, std::string_view kind) override;

private:
    App& app_;
};

// The bot panel's inputs on the App, with the actions they hand on; it refers to the App and lives while it does.
class BotPanelWiring {
public:
    explicit BotPanelWiring(App& app);
    BotPanelWiring(const BotPanelWiring&) = delete;
    BotPanelWiring& operator=(const BotPanelWiring&) = delete;

    bot_panel::PanelInputs& inputs() { return inputs_; }

private:
    ViewActions actions_;
    BotPanelActions panel_actions_;
    bot_panel::PanelInputs inputs_;
};

// The 3D view's pick on the App, for the Events window's fields.
class EventsViewPick final : public events_panel::ViewPick {
public:
    explicit EventsViewPick(App& app) : app_(app) {}

    bool picking() const override;
    void start(const events_panel::EventPick& field) override;
    void end() override;

private:
    App& app_;
};

// The Events window's inputs on the App, with the actions they hand on; it refers to the App and lives while it does.
class EventsWiring {
public:
    explicit EventsWiring(App& app);
    EventsWiring(const EventsWiring&) = delete;
    EventsWiring& operator=(const EventsWiring&) = delete;

    events_panel::EventsInputs& inputs() { return inputs_; }

private:
    ViewActions actions_;
    EventsViewPick view_pick_;
    events_panel::EventsInputs inputs_;
};

// The Solutions section's requests, carried out by the game link on the App.
class SolutionLinkActions final : public arena_settings::SolutionActions {
public:
    explicit SolutionLinkActions(App& app) : app_(app) {}

    void fetch_last_clear(std::optional<std::string> rerecord) override;
    void show_solution(std::optional<std::string> id) override;
    void watch_solution(const std::string& id) override;

private:
    App& app_;
};

// The Arena settings sections' inputs on the App for section `section`, with the actions they hand on; it refers to
// the App and lives while it does.
class ArenaSettingsWiring {
public:
    ArenaSettingsWiring(App& app, std::uint8_t section);
    ArenaSettingsWiring(const ArenaSettingsWiring&) = delete;
    ArenaSettingsWiring& operator=(const ArenaSettingsWiring&) = delete;

    arena_settings::SectionInputs& inputs() { return inputs_; }

private:
    ViewActions actions_;
    SolutionLinkActions solution_actions_;
    arena_settings::SectionInputs inputs_;
};

// The game tabs' requests and questions, answered by the game link, the web service and the 3D view on the App.
class GameTabLink final : public play::TabLink {
public:
    explicit GameTabLink(App& app) : app_(app) {}

    void probe() override;
    void server_settings_changed() override;
    bool may_start_cs2() const override;
    Cs2Road cs2_road() const override;
    void start_cs2_and_connect() override;
    std::optional<play::LauncherSituation> launcher_situation() const override;
    void play_in_game() override;
    void check_in_game(std::string title) override;
    void stop_in_game() override;
    std::vector<play::CheckRow> check_rows() const override;
    std::optional<std::string> zeduvas_not_ready() const override;
    void check_throws(bool flights) override;
    void check_set_throws(const std::string& name, const std::vector<std::string>& arena_ids, bool flights) override;
    void ask_sets_of(const std::string& arena_id) override;
    const backend::State::SetsRequest* sets() const override;
    std::optional<std::string> scanning_map() const override;
    std::size_t arenas_left_to_write() const override;
    void record_in_game(std::string kind, base::json::Value target) override;
    void cancel_capture() override;
    void delete_object(ObjectKind kind, std::size_t index) override;
    void check_against_map() override;
    const view::ViewState* world() const override;

private:
    App& app_;
};

// The game tabs' inputs on the App, with the actions they hand on; it refers to the App and lives while it does.
class GameTabsWiring {
public:
    explicit GameTabsWiring(App& app);
    GameTabsWiring(const GameTabsWiring&) = delete;
    GameTabsWiring& operator=(const GameTabsWiring&) = delete;

    play::GameTabs& tabs() { return tabs_; }

private:
    ViewActions actions_;
    GameTabLink link_;
    play::GameTabs tabs_;
};

// The dock's Play, Record and Check tabs on the App.
void draw_play_tab(App& app);
void draw_record_tab(App& app);
void draw_check_tab(App& app);


// The Arena settings window's content for the open section: the arena's name, the list of sections and the
// section's page (read-only while the arena is not the player's); nothing while the window is closed.
void draw_arena_settings_body(App& app);

// The variant operations on the App's open arena, bot view and timeline.
variants::VariantEditing variant_editing(App& app);
// Shows the message of an operation that changed nothing, as the 4-second information toast.
void toast_refusal(App& app, std::optional<std::string_view> message);

} // namespace editor::app
