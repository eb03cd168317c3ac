// The gameplay shot labels of the zeduva viewer: each shot in the viewer's order in the shipped texts, and a
// language whose texts lack one shot.
#include "core/showcase/shot_label.h"

#include "core/tests/languages.h"
#include "i18n/fluent/parser.h"
#include "i18n/localizer.h"
#include "i18n/resources.h"
#include "i18n/texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using training::showcase::gameplay_shot_label;

// The viewer's shots, in the order it shows them.
constexpr const char* shot_ids[] = {"showcase-shot-throw", "showcase-shot-flight", "showcase-shot-landing"};

struct Case {
    const char* language;
    const char* format_locale;
    std::vector<std::string> labels; // in the order of shot_ids
};

TEST(GameplayShotLabel, EachShotInTheViewersOrderGivesItsLabel)
{
    const Case cases[] = {
        {"en", "en-US", {"Gameplay · Throw", "Gameplay · Flight", "Gameplay · Landing"}},
        {"pl", "pl", {"Rozgrywka · Rzut", "Rozgrywka · Lot", "Rozgrywka · Lądowanie"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        auto localizer = test::localizer_of(c.language, c.format_locale);
        std::vector<std::string> labels;
        for (const char* shot : shot_ids)
            labels.push_back(gameplay_shot_label(*localizer, shot));
        EXPECT_EQ(labels, c.labels);
    }
}

// Only this language's own texts, so that no fallback bundle can supply the missing shot.
std::shared_ptr<const i18n::Localizer> localizer_of_source(std::string code, std::string_view source)
{
    i18n::ResourceMap resources;
    resources[code].push_back(std::make_shared<const i18n::fluent::ast::Resource>(i18n::fluent::parse(source)));
    i18n::LocaleInfo row;
    row.code = code;
    row.native_name = code;
    row.format_locale = code;
    return i18n::localizer::new_localizer(resources, i18n::texts::with_base_language({row}), code);
}

TEST(GameplayShotLabel, AShotWithoutATextIsShownByItsIdAndTheOthersKeepTheirs)
{
    auto localizer = localizer_of_source("en", "showcase-gameplay-shot = Gameplay · { $shot }\n"
                                               "showcase-shot-throw = Throw\n"
                                               "showcase-shot-landing = Landing\n");
    ASSERT_FALSE(i18n::localizer::has_message(*localizer, "showcase-shot-flight"));
    std::vector<std::string> labels;
    for (const char* shot : shot_ids)
        labels.push_back(gameplay_shot_label(*localizer, shot));
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Gameplay · Throw", "Gameplay · showcase-shot-flight", "Gameplay · Landing"}));
}

} // namespace
