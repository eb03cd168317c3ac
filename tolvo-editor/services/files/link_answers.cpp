/*
 * Turns the plugin's JSON answers into structs by way of constant record tables, one per struct,
 * which pair each member with its JSON name and the reader for its type. The four public readers
 * hand their table to read_answer(), which parses the text and applies the table to the root.
 * Nested lists go through small functions that apply the inner table to each item, so inner tables
 * stand before the outer ones that use them. An error in a nested item fails the whole answer.
 */
#include "tolvo-editor/services/files/link_answers.h"

#include "base/json/from_text.h"
#include "base/json/readers.h"
#include "base/json/record.h"

#include <cmath>

namespace {

using base::json::RawError;
using base::json::RawValue;
using namespace editor::local_server;
namespace json = base::json;

// The seven numbers keep their order from the text: time, planned x, y, z, then real x, y, z.
// sample_gap() relies on these positions.
base::Result<std::array<float, 7>, RawError> read_sample(const RawValue& value)
{
    return json::read_fixed_array<7>(value, json::read_f32);
}

base::Result<std::vector<std::array<float, 7>>, RawError> read_samples(const RawValue& value)
{
    return json::read_list(value, read_sample);
}

base::Result<std::vector<std::array<double, 4>>, RawError> read_points(const RawValue& value)
{
    return json::read_list(value, json::read_number_array<4>);
}

// The 6 in the type is the number of entries and has to change with them. A defaulted member that
// the answer lacks keeps the struct's initial value, so done stays 0, while an optional one stays
// empty, which lets a caller tell an absent text from an empty one.
constexpr json::Record<CheckStatus, 6> check_status_record{"CheckStatus", {
    json::defaulted<&CheckStatus::id, json::read_text>("id"),
    json::defaulted<&CheckStatus::state, json::read_text>("state"),
    json::defaulted<&CheckStatus::done, json::read_int<std::uint32_t>>("done"),
    json::defaulted<&CheckStatus::total, json::read_int<std::uint32_t>>("total"),
    json::defaulted<&CheckStatus::driver, json::read_text>("driver"),
    json::optional<&CheckStatus::current, json::read_text>("current"),
}};

// The quoted name is what the plugin sends and can differ from the member, as with maxGap.
// Changing that text would make the sent value an unknown member, which is skipped, and max_gap
// would stay 0.
constexpr json::Record<RealPath, 7> real_path_record{"RealPath", {
    json::defaulted<&RealPath::bot, json::read_text>("bot"),
    json::defaulted<&RealPath::variant, json::read_text>("variant"),
    json::defaulted<&RealPath::driver, json::read_text>("driver"),
    json::optional<&RealPath::note, json::read_text>("note"),
    json::defaulted<&RealPath::max_gap, json::read_f32>("maxGap"),
    json::defaulted<&RealPath::over, json::read_int<std::uint32_t>>("over"),
    json::defaulted<&RealPath::samples, read_samples>("samples"),
}};

base::Result<std::vector<RealPath>, RawError> read_real_paths(const RawValue& value)
{
    // The lambda is needed because read_list() takes a reader of one value, while read() is a
    // member of the table.
    return json::read_list(value, [](const RawValue& v) { return real_path_record.read(v); });
}

constexpr json::Record<CheckResult, 5> check_result_record{"CheckResult", {
    json::defaulted<&CheckResult::id, json::read_text>("id"),
    json::defaulted<&CheckResult::arena, json::read_text>("arena"),
    json::defaulted<&CheckResult::seed, json::read_u64>("seed"),
    json::defaulted<&CheckResult::rate, json::read_int<std::uint32_t>>("rate"),
    json::defaulted<&CheckResult::paths, read_real_paths>("paths"),
}};

// The positions, the flight and the path are optional, so a throw without them can be told from
// one with zeros or an empty path.
constexpr json::Record<Thrown, 9> thrown_record{"Thrown", {
    json::defaulted<&Thrown::zeduva, json::read_text>("zeduva"),
    json::defaulted<&Thrown::state, json::read_text>("state"),
    json::optional<&Thrown::target, json::read_number_array<3>>("target"),
    json::optional<&Thrown::release_pos, json::read_number_array<3>>("releasePos"),
    json::optional<&Thrown::release_velocity, json::read_number_array<3>>("releaseVelocity"),
    json::optional<&Thrown::flight, json::read_number>("flight"),
    json::optional<&Thrown::path, read_points>("path"),
    json::optional<&Thrown::det, json::read_number>("det"),
    json::optional<&Thrown::note, json::read_text>("note"),
}};

base::Result<std::vector<Thrown>, RawError> read_throws(const RawValue& value)
{
    return json::read_list(value, [](const RawValue& v) { return thrown_record.read(v); });
}

constexpr json::Record<ThrowResult, 2> throw_result_record{"ThrowResult", {
    json::defaulted<&ThrowResult::id, json::read_text>("id"),
    json::defaulted<&ThrowResult::throws, read_throws>("throws"),
}};

constexpr json::Record<RunResult, 7> run_result_record{"RunResult", {
    json::defaulted<&RunResult::n, json::read_int<std::uint32_t>>("n"),
    json::optional<&RunResult::result, json::read_text>("result"),
    json::optional<&RunResult::reason, json::read_text>("reason"),
    json::defaulted<&RunResult::seconds, json::read_number>("seconds"),
    json::defaulted<&RunResult::kills, json::read_int<std::uint32_t>>("kills"),
    json::defaulted<&RunResult::deaths, json::read_int<std::uint32_t>>("deaths"),
    json::defaulted<&RunResult::bots, json::read_int<std::uint32_t>>("bots"),
}};

base::Result<std::vector<RunResult>, RawError> read_runs(const RawValue& value)
{
    return json::read_list(value, [](const RawValue& v) { return run_result_record.read(v); });
}

// An answer without a phase leaves it empty rather than "Idle", so a missing phase doesn't read as
// a play that has ended.
constexpr json::Record<PlayReport, 6> play_report_record{"PlayReport", {
    json::defaulted<&PlayReport::play, json::read_int<std::uint32_t>>("play"),
    json::defaulted<&PlayReport::driver, json::read_text>("driver"),
    json::defaulted<&PlayReport::arena, json::read_text>("arena"),
    json::defaulted<&PlayReport::phase, json::read_text>("phase"),
    json::defaulted<&PlayReport::runs, read_runs>("runs"),
    json::optional<&PlayReport::error, json::read_text>("error"),
}};

// Duplicate names are let through the parser so that the record reader meets them and refuses them
// itself, with an error that names the member.
template <typename R, std::size_t N>
base::Result<R, json::ParseError> read_answer(std::string_view text, const json::Record<R, N>& record)
{
    return json::from_text(text, {.duplicates = json::DuplicateNames::allow},
                           [&](const RawValue& root) { return record.read(root); });
}

} // namespace

base::Result<CheckStatus, json::ParseError> editor::local_server::read_check_status(std::string_view text)
{
    return read_answer(text, check_status_record);
}

base::Result<CheckResult, json::ParseError> editor::local_server::read_check_result(std::string_view text)
{
    return read_answer(text, check_result_record);
}

base::Result<ThrowResult, json::ParseError> editor::local_server::read_throw_result(std::string_view text)
{
    return read_answer(text, throw_result_record);
}

base::Result<PlayReport, json::ParseError> editor::local_server::read_play_report(std::string_view text)
{
    return read_answer(text, play_report_record);
}

// Leaves out the height at indices 3 and 6: planned (10, 20, 0) and real (13, 24, 64) give
// hypot(-3, -4) = 5.
float editor::local_server::sample_gap(const std::array<float, 7>& sample)
{
    return std::hypot(sample[1] - sample[4], sample[2] - sample[5]);
}
