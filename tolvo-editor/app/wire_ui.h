#pragma once
// The shell's wiring of the dock and of the panels of the ui, bulk and web folders: the structs of references each
// is drawn with, built from the App for one frame, and what they raise carried out on the App.
#include "tolvo-editor/app/view_actions.h"
#include "tolvo-editor/views/bulk/bulk_edits.h"
#include "tolvo-editor/views/dock/dock.h"
#include "tolvo-editor/views/ui/arenas_tab.h"
#include "tolvo-editor/views/ui/outline.h"
#include "tolvo-editor/views/ui/properties_tab.h"

namespace editor::app {

struct App;

// What the Properties tab's sections ask of the shell, carried out on the App.
class PanelActions final : public ui::PanelActions {
public:
    explicit PanelActions(App& app) : app_(app) {}
    void face_camera() override;
    void focus_selection() override;
    void delete_object(ObjectKind kind, std::size_t index) override;
    void toggle_bulk_bot(std::size_t index) override;
    void bot_section(std::size_t index, const base::json::Value& bot) override;
    void bulk_section(bool enabled, std::span<const std::size_t> indexes) override;
    void show_layer(ObjectKind kind) override;
    void pick_prop_place(std::optional<std::string> id) override;
    void pick_target(targets_panel::StartPick pick) override;
    void pick_entity(std::string part_id) override;
    void pick_bomb_spot() override;
    void end_pick() override;
    void problem_action(const problems::PendingAction& pending) override;
    void duplicate_example(const std::optional<std::string>& template_key) override;

private:
    App& app_;
};

// The variant operations of a bulk move, carried out on the App.
class BulkVariantOps final : public bulk::VariantOps {
public:
    explicit BulkVariantOps(App& app) : app_(app) {}
    variants::SwingPoints swing(std::size_t bot, bool shown) override;
    void mix(std::size_t bot) override;
    void sidestep_pair(std::size_t bot) override;
    void restore_end(std::size_t bot) override;
    void show_first_variant(std::size_t bot) override;
    void randomness_preset(std::size_t bot, std::string_view preset) override;

private:
    App& app_;
};

// The bulk panel over the App for one call.
class BulkWiring {
public:
    explicit BulkWiring(App& app);
    BulkWiring(const BulkWiring&) = delete;
    BulkWiring& operator=(const BulkWiring&) = delete;
    bulk::BulkPanel& panel() { return panel_; }

private:
    ViewActions actions_;
    BulkVariantOps variants_;
    bulk::BulkPanel panel_;
};

// The Properties tab over the App for one call: its references and the actions it raises. Make one where the tab or
// one of its sections is drawn or applied, and let it go before the App changes shape.
class PropertiesWiring {
public:
    explicit PropertiesWiring(App& app);
    PropertiesWiring(const PropertiesWiring&) = delete;
    PropertiesWiring& operator=(const PropertiesWiring&) = delete;
    ui::PropertiesTab& tab() { return tab_; }

private:
    ViewActions actions_;
    PanelActions panel_;
    ui::PropertiesTab tab_;
};

// The Outline tab over the App for one call, as PropertiesWiring is for the Properties tab.
class OutlineWiring {
public:
    explicit OutlineWiring(App& app);
    OutlineWiring(const OutlineWiring&) = delete;
    OutlineWiring& operator=(const OutlineWiring&) = delete;
    outline::OutlineTab& tab() { return tab_; }

private:
    ViewActions actions_;
    PanelActions panel_;
    outline::OutlineTab tab_;
};

// The Arenas tab over the App for one call.
class ArenasWiring {
public:
    explicit ArenasWiring(App& app);
    ArenasWiring(const ArenasWiring&) = delete;
    ArenasWiring& operator=(const ArenasWiring&) = delete;
    arenas_tab::ArenasTab& tab() { return tab_; }

private:
    ViewActions actions_;
    arenas_tab::ArenasTab tab_;
};

// The dock over the App's settings, frame state and keys; its tab bodies are the App's panels.
dock::Dock dock_of(App& app);

// The body of a dock tab.
void dock_tab_body(App& app, DockTab tab);

// Shows a dock tab (reopening a closed one at its home area) and saves the settings when the layout changed.
void show_dock_tab(App& app, DockTab tab);

// The menu bar's sign-in panel: a click starts the sign-in.
void sign_in_panel(App& app);
// A click on the save indicator: reloads the arena changed elsewhere, or retries the failed save.
void save_indicator_clicked(App& app);

} // namespace editor::app
