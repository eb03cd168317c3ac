#include "core/training/play_options.h"

std::vector<std::string> training::play_option_texts(const PlayOptions& options, const i18n::Localizer& localizer)
{
    namespace l = i18n::localizer;
    std::vector<std::string> texts;
    texts.push_back(l::text(localizer, options.random_order ? "set-order-random" : "set-order-fixed"));
    texts.push_back(l::text_with_numbers(localizer, "set-repeat", {{"count", static_cast<double>(options.repeat)}}));
    if (options.endless)
        texts.push_back(l::text(localizer, "set-endless"));
    if (options.auto_skip_after != 0)
        texts.push_back(
            l::text_with_numbers(localizer, "set-skip", {{"count", static_cast<double>(options.auto_skip_after)}}));
    return texts;
}
