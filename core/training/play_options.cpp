/*
 * Reads play options out of a set document and turns them into localized sentences. Reading never
 * reports an error: the two member helpers give none or false for whatever they cannot use, and
 * read_play_options puts the defaults in place.
 */
#include "core/training/play_options.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<std::uint64_t> unsigned_member(const base::json::Object& document, std::string_view name)
{
    const base::json::Value* value = document.find(name);
    // A null pointer stands for a missing member as well as for one held as another type, so the
    // caller cannot tell them apart.
    const std::uint64_t* number = value ? value->get_if<std::uint64_t>() : nullptr;
    return number ? std::optional(*number) : std::nullopt;
}

bool flag_member(const base::json::Object& document, std::string_view name)
{
    const base::json::Value* value = document.find(name);
    const bool* flag = value ? value->get_if<bool>() : nullptr;
    return flag && *flag;
}

} // namespace

training::PlayOptions training::read_play_options(const base::json::Object& document)
{
    PlayOptions options;
    // value_or covers the missing member and max the stored 0, so `repeat` keeps its lower bound
    // of 1.
    options.repeat = std::max<std::uint64_t>(unsigned_member(document, "Repeat").value_or(1), 1);
    options.auto_skip_after = unsigned_member(document, "AutoSkipAfter").value_or(0);
    options.random_order = flag_member(document, "RandomOrder");
    options.endless = flag_member(document, "Endless");
    return options;
}

std::vector<std::string> training::play_option_texts(const PlayOptions& options, const i18n::Localizer& localizer)
{
    namespace l = i18n::localizer;
    std::vector<std::string> texts;
    texts.push_back(l::text(localizer, options.random_order ? "set-order-random" : "set-order-fixed"));
    // The localizer takes doubles, so a count above 2^53 may be rounded in the text while
    // `options` keeps it exact.
    texts.push_back(l::text_with_numbers(localizer, "set-repeat", {{"count", static_cast<double>(options.repeat)}}));
    if (options.endless)
        texts.push_back(l::text(localizer, "set-endless"));
    if (options.auto_skip_after != 0)
        texts.push_back(
            l::text_with_numbers(localizer, "set-skip", {{"count", static_cast<double>(options.auto_skip_after)}}));
    return texts;
}
