#pragma once
// Script steps that drive the run preview: start it (preview, seed:<n>), move and play its clock (pvtime:<s>,
// pvplay), switch the player view (pvview) and the fight-kills option (pvkills:off|on), record inputs at the
// playhead (kill:<bot>, hurt:<bot>, see:<point>, enter:<zone>, fire:<Kind>[:<value>]), close it (pvclose), print its
// state (pvdump) and cast a ray through the view (probe:<fx>,<fy>); give the seed box the keyboard (pvseedfocus) and
// print the box's text (pvseedtext: "preview: seed box <text>").
#include <ostream>
#include <string_view>

namespace editor::app {
struct App;
}

namespace editor::debug {

// Whether the word is one of the preview's steps; a step that needs a preview does nothing without one.
bool preview_step(app::App& app, std::string_view word, std::string_view argument, std::ostream& out);

} // namespace editor::debug
