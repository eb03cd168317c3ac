#pragma once
// The answer that gives a lesson video's current file addresses and poster, which the lesson player asks for when
// playback fails because the addresses it had have expired.
#include "contract/academy.h"
#include "contract/content.h"

#include "base/json/writer.h"
#include "base/result.h"

#include <optional>
#include <string>
#include <vector>

namespace routes::academy::lesson {

struct LessonSourcesAnswer {
    std::vector<contract::VideoSource> sources; // in the service's order
    std::optional<std::string> poster;
    friend bool operator==(const LessonSourcesAnswer&, const LessonSourcesAnswer&) = default;
};

// The lesson video's sources and its own address as the poster; no sources and no poster without a video.
LessonSourcesAnswer lesson_sources(const contract::LessonView& lesson);

// {"sources":[{"quality","url"}...],"poster":...} as compact JSON, the poster null when absent. Fails only when a
// text is not UTF-8.
base::Result<std::string, base::json::WriteError> to_json(const LessonSourcesAnswer& answer);

} // namespace routes::academy::lesson
