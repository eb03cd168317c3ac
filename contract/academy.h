#pragma once
// The academy's courses, modules and lessons, and the player's progress through them.
#include "contract/json_reading.h"
#include "contract/blocks.h"
#include "contract/content.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace contract {

enum class CourseLevel { beginner, intermediate, advanced };

struct CourseProgress {
    std::uint32_t completed = 0;
    std::uint32_t total = 0;
    std::optional<std::string> last_lesson_slug;
    friend bool operator==(const CourseProgress&, const CourseProgress&) = default;
};

struct CourseCard {
    std::string slug;
    std::string title;
    std::optional<std::string> subtitle;
    CourseLevel level = CourseLevel::beginner;
    std::optional<MediaRef> cover;
    std::optional<std::string> instructor;
    std::optional<std::uint32_t> lesson_count; // none when the service's does not read
    std::optional<std::uint32_t> duration_seconds;
    CourseProgress progress; // not begun when the service's does not read
    friend bool operator==(const CourseCard&, const CourseCard&) = default;
};

struct CourseCatalog {
    CutList<CourseCard> continue_learning; // the first 50, and how many the answer held past them
    CutList<CourseCard> courses; // the first 500, and how many the answer held past them
    friend bool operator==(const CourseCatalog&, const CourseCatalog&) = default;
};

struct LessonSummary {
    base::Uuid id;
    std::string slug;
    std::string title;
    std::optional<std::uint32_t> duration_seconds;
    bool completed = false;
    bool is_preview = false; // may be watched without the lessons before it; false when the service leaves it out
    friend bool operator==(const LessonSummary&, const LessonSummary&) = default;
};

struct ModuleView {
    std::string title;
    CutList<LessonSummary> lessons; // the first 500, and how many the answer held past them
    friend bool operator==(const ModuleView&, const ModuleView&) = default;
};

struct CourseDetail {
    CourseCard card;
    CutList<Block> description; // the first most_blocks, and how many the answer held past them
    CutList<ShownText> outcomes; // the first 100, and how many the answer held past them
    CutList<ModuleView> modules;   // the first 200, and how many the answer held past them
    std::vector<MediaRef> media;
    std::string locale;
    friend bool operator==(const CourseDetail&, const CourseDetail&) = default;
};

struct LessonLink {
    std::string slug;
    std::string title;
    friend bool operator==(const LessonLink&, const LessonLink&) = default;
};

struct LessonView {
    base::Uuid id;
    std::string course_slug;
    std::string course_title;
    std::string slug;
    std::string title;
    CutList<Block> blocks; // the first most_blocks, and how many the answer held past them
    std::optional<MediaRef> video;
    std::vector<MediaRef> media;
    std::uint32_t position_seconds = 0;
    bool completed = false;
    std::optional<LessonLink> prev;
    std::optional<LessonLink> next;
    CutList<ModuleView> modules; // the first 200, and how many the answer held past them
    std::string locale;
    friend bool operator==(const LessonView&, const LessonView&) = default;
};

struct ProgressView {
    std::uint32_t position_seconds = 0;
    bool completed = false;
    CourseProgress course;
    friend bool operator==(const ProgressView&, const ProgressView&) = default;
};

ReadResult<CourseLevel> read_json(const JsonValue& value, std::type_identity<CourseLevel>);
ReadResult<CourseProgress> read_json(const JsonValue& value, std::type_identity<CourseProgress>);
ReadResult<CourseCard> read_json(const JsonValue& value, std::type_identity<CourseCard>);
ReadResult<CourseCatalog> read_json(const JsonValue& value, std::type_identity<CourseCatalog>);
ReadResult<LessonSummary> read_json(const JsonValue& value, std::type_identity<LessonSummary>);
ReadResult<ModuleView> read_json(const JsonValue& value, std::type_identity<ModuleView>);
ReadResult<CourseDetail> read_json(const JsonValue& value, std::type_identity<CourseDetail>);
ReadResult<LessonLink> read_json(const JsonValue& value, std::type_identity<LessonLink>);
ReadResult<LessonView> read_json(const JsonValue& value, std::type_identity<LessonView>);
ReadResult<ProgressView> read_json(const JsonValue& value, std::type_identity<ProgressView>);

} // namespace contract
