#pragma once
// The editor's field for one number: a grey label that is a scrub handle (drag it sideways to change the number)
// and a one-line text box that takes a typed value or steps it with the arrow keys. The field never writes the
// number: it reports a live value while dragging and a final value once a change is complete, and the caller writes.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ImGuiContext;

namespace editor::ui {

struct ScrubResult {
    // NotANumber: the box was left holding `typed`, which is no number; `value` is the value it keeps.
    enum class Kind { Nothing, Live, Final, NotANumber };
    Kind kind = Kind::Nothing;
    double value = 0;
    std::string typed;
    // The field's rule made `value` of another number than the one dragged, typed or stepped to.
    bool brought_within = false;
    bool operator==(const ScrubResult&) const = default;
};

// What a field keeps of any number that comes into it, dragged, typed or stepped alike: rounded to a whole number
// (halves away from zero) when `whole`, then raised to `least` and lowered to `most` where they are given. A field
// with no rule takes every number as it comes.
struct NumberRule {
    bool whole = false;
    std::optional<double> least = {};
    std::optional<double> most = {};
    double operator()(double value) const;
};

// The label and the text box in one row; `id_base` names the row (its drag state, typed text and text box). Every
// value it gives has been through `rule`, and a step shows the value the rule kept.
ScrubResult scrub_field(std::string_view label, std::string_view id_base, double value, const NumberRule& rule = {});
// The framed number row: the square-cornered panel frame (fill 1e 1e 1e, stroke 45 45 45) around a row `width`
// wide and 22 high whose body is the scrub field.
ScrubResult panel_frame(std::string_view label, double value, std::string_view id_base, float width,
                        const NumberRule& rule = {});

// The drag state stored under a row's drag identifier: (value when the drag began, distance dragged in points);
// none when nothing is stored there.
std::optional<std::pair<double, float>> scrub_start(ImGuiContext& context, unsigned int id);

// A drag field of the toolkit turned into a text box (a double click or Ctrl+click on it): call after the field with
// its item id each frame. While it is a text box its text is kept; in the frame it is left, the kept text is given
// once. None in every other frame, when the text is still the one the box opened with, and when it was left with
// Escape (the toolkit puts the old value back then).
std::optional<std::string> left_drag_text(ImGuiContext& context, unsigned int id);

// Why a field kept its value against what was typed, kept with the GUI context until the frame that shows it takes
// it: a field whose row has no way of its own to tell the player still never keeps a value silently.
void post_field_refusal(ImGuiContext& context, std::string text);
// The refusals posted since the last call, oldest first; they are gone from the context afterwards.
std::vector<std::string> take_field_refusals(ImGuiContext& context);

struct ArrowStep {
    bool up = false;
    bool down = false;
    double step = 1.0;
};
// This frame's Arrow Up and Arrow Down presses and the step: 0.1 with Alt, 10 with Shift (Shift wins), else 1.
ArrowStep arrow_step(ImGuiContext& context);

// The value rounded to `places` decimals in its shortest form: 1.5 "1.5", 2.0 "2".
std::string rounded_text(double value, int places);
// A typed number: "," read as ".", white space trimmed; none when it doesn't read as a finite number.
std::optional<double> typed_number(std::string_view text);

} // namespace editor::ui
