#pragma once
// The zeduva page's showcase viewer: the zeduva's numbered step pictures (where the thrower stands, aims, and where
// the grenade lands) and its throw clip once drawn, the strip to pick between them, the captions, and the script
// data with which the page's script follows the entry and plays the clip.
#include "core/training/showcase/viewer.h"

#include "core/showcase/ask.h"
#include "core/showcase/entry_state.h"

#include "i18n/localizer.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace training::showcase {

// "/showcase/zeduva/" + arena id + "/" + zeduva id + "/" + the state's picture key, each percent-encoded as one
// path segment.
std::string zeduva_picture_base(std::string_view arena, std::string_view zeduva, std::string_view key);

// The address of a picture of the entry at `base`: base + "/" + name (as it is) + ".thumb.jpg" for the thumbnail,
// else + ".jpg".
std::string picture_path(std::string_view base, std::string_view name, bool thumbnail);

// The picture addresses of one entry, made while a viewer is built; it borrows the base address.
using PicturePath = std::function<std::string(std::string_view name, bool thumbnail)>;
PicturePath picture_paths(const std::string& base);

// The message id of a still kind that is one of a zeduva's steps ("showcase-step-stand", "-aim", "-landing") and
// of its alternative text; empty for any other kind.
std::string_view step_label_id(std::string_view kind);
std::string_view step_alt_id(std::string_view kind);

// What the zeduva page gives its viewer besides the entry's state; borrowed for the call.
struct ZeduvaViewerRequest {
    const i18n::Localizer& localizer;
    const ::showcase::ShowcaseEntryState& state;
    const ::showcase::ShowcaseAsk& ask; // posted back by the page's script
    std::string_view heading;           // shown on the empty block: the map's label
    std::string_view game_address;      // the link of the empty block when no CS2 install was found
    const std::optional<std::string>& view;
    std::optional<std::string_view> landing; // the page's remark on an unchecked landing, shown under a step
    std::string_view grenade;                // the labels captioning the clip
    std::string_view technique;
};

// The viewer of kind "zeduva". With no key, an unavailable entry or no drawn step it shows only the state line.
ShowcaseViewer zeduva_viewer(const ZeduvaViewerRequest& request);

} // namespace training::showcase
