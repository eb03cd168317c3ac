/*
 * Reads the academy's JSON answers into the course, lesson and progress types of the contract.
 * Each struct has a constant Record that ties a JSON key to a member and to the reader of its
 * value, and a read_json overload that hands the value to that record. Records nest by type: a
 * catalogue reads its cards, a card its progress. The limits at the top bound the lists and carry
 * the name of the field they guard. The records are constants, so a read leaves no state behind
 * for the next.
 */
#include "contract/academy.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;

// More than the courses offered to go on with: a few.
constexpr contract::ListLimit continue_learning_limit{"CourseCatalog.continue_learning", 50};
// More than the academy's courses: some tens.
constexpr contract::ListLimit courses_limit{"CourseCatalog.courses", 500};
// More than the lessons of a module: some tens.
constexpr contract::ListLimit lessons_limit{"ModuleView.lessons", 500};
// Shares most_blocks with the blocks of a lesson, so a change to that constant moves both lists.
constexpr contract::ListLimit description_limit{"CourseDetail.description", contract::most_blocks};
// More than short statements of what a course teaches: a few.
constexpr contract::ListLimit outcomes_limit{"CourseDetail.outcomes", 100};
// More than the modules of a course: some tens.
constexpr contract::ListLimit modules_limit{"CourseDetail.modules", 200};
// As the media of a page.
constexpr contract::ListLimit course_media_limit{"CourseDetail.media", 1'000};
// A lesson's body is bounded as a course's description is, but under its own name, which tells the
// two fields apart.
constexpr contract::ListLimit lesson_blocks_limit{"LessonView.blocks", contract::most_blocks};
// As the media of a page.
constexpr contract::ListLimit lesson_media_limit{"LessonView.media", 1'000};
// As the modules of a course.
constexpr contract::ListLimit lesson_modules_limit{"LessonView.modules", 200};

using contract::CourseCard;
using contract::CourseCatalog;
using contract::CourseDetail;
using contract::CourseLevel;
using contract::CourseProgress;
using contract::LessonLink;
using contract::LessonSummary;
using contract::LessonView;
using contract::MediaRef;
using contract::ModuleView;
using contract::ProgressView;
using contract::read_as;
using contract::read_cut_list;
using contract::read_list_of;

// The words carry no enumerator of their own, so their place is what ties them to CourseLevel:
// "advanced", at index 2, is the enumerator of value 2. Keep both in the same order, and add a
// level to both at once.
constexpr EnumVariant level_words[] = {{"beginner"}, {"intermediate"}, {"advanced"}};

// The number beside the type is the count of fields listed and changes with them. Both counts use
// the plain number reader, without the leniency of a card's numbers: it is the readers of a whole
// progress, in the card and in ProgressView, that give way when one does not read.
constexpr Record<CourseProgress, 3> progress_record{
    "CourseProgress",
    {
        required<&CourseProgress::completed, contract::number_within<count, std::uint32_t>>("completed"),
        required<&CourseProgress::total, contract::number_within<count, std::uint32_t>>("total"),
        optional<&CourseProgress::last_lesson_slug, contract::read_identifier>("last_lesson_slug"),
    }};

// Details that a card can be shown without do not cost the whole card. The lesson count, the
// duration and the progress stay required fields, but their readers let a bad value go: the two
// numbers become none, and the progress keeps its default of 0 completed of 0. The slug, title and
// level have no such reader.
constexpr Record<CourseCard, 9> card_record{
    "CourseCard",
    {
        required<&CourseCard::slug, contract::read_identifier>("slug"),
        required<&CourseCard::title, contract::read_title>("title"),
        optional<&CourseCard::subtitle, contract::read_title>("subtitle"),
        required<&CourseCard::level, read_as<CourseLevel>>("level"),
        optional<&CourseCard::cover, read_as<MediaRef>>("cover"),
        optional<&CourseCard::instructor, contract::read_title>("instructor"),
        required<&CourseCard::lesson_count, contract::read_number_detail<count, std::uint32_t>>("lesson_count"),
        required<&CourseCard::duration_seconds, contract::read_number_detail<seconds, std::uint32_t>>("duration_seconds"),
        required<&CourseCard::progress, contract::read_detail_or_none<&read_as<CourseProgress>>>("progress"),
    }};

// Both lists hold whole cards and are read independently, so a course may stand in both. A list
// past its limit is cut, not refused: of 620 courses the first 500 are kept, with 120 counted as
// left out.
constexpr Record<CourseCatalog, 2> catalog_record{
    "CourseCatalog",
    {
        required<&CourseCatalog::continue_learning, read_cut_list<CourseCard, continue_learning_limit>>("continue_learning"),
        required<&CourseCatalog::courses, read_cut_list<CourseCard, courses_limit>>("courses"),
    }};

// The member's initialiser supplies the value of a defaulted field, so is_preview must keep its
// false in the struct. The duration is lenient twice over: the key may be absent, and a value that
// does not read is let go.
constexpr Record<LessonSummary, 6> lesson_summary_record{
    "LessonSummary",
    {
        required<&LessonSummary::id, contract::read_uuid>("id"),
        required<&LessonSummary::slug, contract::read_identifier>("slug"),
        required<&LessonSummary::title, contract::read_title>("title"),
        optional<&LessonSummary::duration_seconds, contract::read_number_detail<seconds, std::uint32_t>>("duration_seconds"),
        required<&LessonSummary::completed, read_bool>("completed"),
        defaulted<&LessonSummary::is_preview, read_bool>("is_preview"),
    }};

// The limit holds for one module at a time. With the 200 modules a course may keep, one answer can
// still yield 200 times 500, or 100,000 lesson summaries.
constexpr Record<ModuleView, 2> module_record{"ModuleView",
                                              {
                                                  required<&ModuleView::title, contract::read_title>("title"),
                                                  required<&ModuleView::lessons, read_cut_list<LessonSummary, lessons_limit>>("lessons"),
                                              }};

// The blocks of the description name their pictures and videos by id, and media is the list those
// ids are looked up in. It is a plain vector, with no place for a count of what was left out,
// unlike the cut lists beside it. Outcomes are bounded twice: in how many there are, and in the
// length of each text.
constexpr Record<CourseDetail, 6> detail_record{
    "CourseDetail",
    {
        required<&CourseDetail::card, read_as<CourseCard>>("card"),
        required<&CourseDetail::description, read_cut_list<contract::Block, description_limit>>("description"),
        required<&CourseDetail::outcomes,
                 contract::read_cut_shown_text_list<outcomes_limit, contract::text_limits::description>>("outcomes"),
        required<&CourseDetail::modules, read_cut_list<ModuleView, modules_limit>>("modules"),
        defaulted<&CourseDetail::media, read_list_of<MediaRef, course_media_limit>>("media"),
        required<&CourseDetail::locale, contract::read_word>("locale"),
    }};

// Only what a link to a neighbouring lesson needs; the lesson record uses it for both prev and
// next.
constexpr Record<LessonLink, 2> link_record{"LessonLink",
                                            {
                                                required<&LessonLink::slug, contract::read_identifier>("slug"),
                                                required<&LessonLink::title, contract::read_title>("title"),
                                            }};

// The position is read leniently into a plain number, so one that does not read leaves 0, the
// start of the lesson, and the lesson is still shown. An absent video, prev or next stays empty.
// The modules are the same type as in a course's detail, so a change to module_record reaches both
// answers.
constexpr Record<LessonView, 14> lesson_record{
    "LessonView",
    {
        required<&LessonView::id, contract::read_uuid>("id"),
        required<&LessonView::course_slug, contract::read_identifier>("course_slug"),
        required<&LessonView::course_title, contract::read_title>("course_title"),
        required<&LessonView::slug, contract::read_identifier>("slug"),
        required<&LessonView::title, contract::read_title>("title"),
        required<&LessonView::blocks, read_cut_list<contract::Block, lesson_blocks_limit>>("blocks"),
        optional<&LessonView::video, read_as<MediaRef>>("video"),
        defaulted<&LessonView::media, read_list_of<MediaRef, lesson_media_limit>>("media"),
        required<&LessonView::position_seconds, contract::read_detail_or_none<contract::number_within<seconds, std::uint32_t>>>("position_seconds"),
        required<&LessonView::completed, read_bool>("completed"),
        optional<&LessonView::prev, read_as<LessonLink>>("prev"),
        optional<&LessonView::next, read_as<LessonLink>>("next"),
        required<&LessonView::modules, read_cut_list<ModuleView, lesson_modules_limit>>("modules"),
        required<&LessonView::locale, contract::read_word>("locale"),
    }};

// Reads position_seconds and completed just as the lesson record does; keep the two alike, so that
// one stored position means the same in both answers.
constexpr Record<ProgressView, 3> progress_view_record{
    "ProgressView",
    {
        required<&ProgressView::position_seconds, contract::read_detail_or_none<contract::number_within<seconds, std::uint32_t>>>("position_seconds"),
        required<&ProgressView::completed, read_bool>("completed"),
        required<&ProgressView::course, contract::read_detail_or_none<&read_as<CourseProgress>>>("course"),
    }};

} // namespace

// Return types cannot select an overload, so the empty type_identity argument does: it names the
// wanted type and carries no data. A new contract type needs its record, an overload like these,
// and a declaration in the header, without which the qualified definition does not compile.
contract::ReadResult<contract::CourseLevel> contract::read_json(const JsonValue& value,
                                                               std::type_identity<CourseLevel>)
{
    return read_enumeration<CourseLevel>(value, level_words);
}

contract::ReadResult<contract::CourseProgress> contract::read_json(const JsonValue& value,
                                                                  std::type_identity<CourseProgress>)
{
    return progress_record.read(value);
}

contract::ReadResult<contract::CourseCard> contract::read_json(const JsonValue& value, std::type_identity<CourseCard>)
{
    return card_record.read(value);
}

contract::ReadResult<contract::CourseCatalog> contract::read_json(const JsonValue& value,
                                                                 std::type_identity<CourseCatalog>)
{
    return catalog_record.read(value);
}

contract::ReadResult<contract::LessonSummary> contract::read_json(const JsonValue& value,
                                                                 std::type_identity<LessonSummary>)
{
    return lesson_summary_record.read(value);
}

contract::ReadResult<contract::ModuleView> contract::read_json(const JsonValue& value, std::type_identity<ModuleView>)
{
    return module_record.read(value);
}

contract::ReadResult<contract::CourseDetail> contract::read_json(const JsonValue& value,
                                                                std::type_identity<CourseDetail>)
{
    return detail_record.read(value);
}

contract::ReadResult<contract::LessonLink> contract::read_json(const JsonValue& value, std::type_identity<LessonLink>)
{
    return link_record.read(value);
}

contract::ReadResult<contract::LessonView> contract::read_json(const JsonValue& value, std::type_identity<LessonView>)
{
    return lesson_record.read(value);
}

contract::ReadResult<contract::ProgressView> contract::read_json(const JsonValue& value,
                                                                std::type_identity<ProgressView>)
{
    return progress_view_record.read(value);
}
