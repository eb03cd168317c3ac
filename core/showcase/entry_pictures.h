#pragma once
// Read-only views of one entry folder of the showcase cache: what it holds for a part (which stills are drawn, how
// many wanted gameplay frames are there, whether it is complete), the bytes of one picture for the picture routes,
// and the disk space the showcase uses. Every failure reads as nothing there.
#include "core/showcase/ask.h"
#include "core/showcase/entry_state.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace showcase::cache {

struct EntryPictures {
    std::vector<ShowcaseStill> stills; // every still of the plan, in its order
    std::optional<std::string> poster;
    std::optional<ShowcaseGameplay> gameplay; // for "lead" and "all" when the plan has a clip
    bool complete = false;
    friend bool operator==(const EntryPictures&, const EntryPictures&) = default;
};

// None when the entry's plan cannot be read.
std::optional<EntryPictures> read_gameplay_folder(const std::filesystem::path& entry, Part part);

struct FullPicture {
    std::string still;
};
struct Thumbnail {
    std::string still;
};
struct GameplayFrame {
    std::uint32_t number = 0;
};
using PictureRequest = std::variant<FullPicture, Thumbnail, GameplayFrame>;

// The bytes of a picture the entry's plan names; none for anything else or a file that cannot be read. A name
// the plan does not list never becomes a path.
std::optional<std::string> read_picture(const std::filesystem::path& entry, const PictureRequest& request);

} // namespace showcase::cache

namespace showcase {

// The bytes the showcase uses: the recorded sizes of the index's entries and the kept documents' folder.
std::uint64_t cache_size(const std::filesystem::path& root);

} // namespace showcase
