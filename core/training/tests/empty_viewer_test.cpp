// The viewer of an arena whose showcase has nothing to show yet: the state line and link for every state and
// reason, and the texts the caller hands in coming back unchanged.
#include "core/training/showcase/empty_viewer.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

using showcase::ShowcaseEntryState;
using showcase::ShowcaseReason;
using showcase::ShowcaseStatus;
using training::showcase::EmptyViewerRequest;
using training::showcase::ShowcaseEmpty;
using training::showcase::ShowcaseLink;

// The reasons in the order of the table's columns; an entry may also have none.
constexpr std::array<std::optional<ShowcaseReason>, 7> reasons{
    std::nullopt,           ShowcaseReason::no_install, ShowcaseReason::no_map, ShowcaseReason::no_device,
    ShowcaseReason::refused, ShowcaseReason::not_found, ShowcaseReason::failed};

// One row per status. The test uses a single column number for ids and for reasons, so a new
// reason needs its place in both arrays. A row with too few ids would still compile and leave null
// pointers at its end.
struct StateRow {
    ShowcaseStatus status;
    std::array<const char*, 7> ids; // the state line's message id for each reason, in the order of `reasons`
};

// These message ids fill whole rows of the table below, where the status alone decides the line.
const char* const preparing = "showcase-preparing";
const char* const paused = "showcase-paused";
const char* const failed = "showcase-failed";

// Only unavailable looks at the reason. A missing install, map or device has its own line there,
// and the other reasons, as well as no reason at all, share the general failure line. Ready and
// off also give the preparing line, since this viewer is for a showcase with nothing to show.
const StateRow state_rows[] = {
    {ShowcaseStatus::preparing, {preparing, preparing, preparing, preparing, preparing, preparing, preparing}},
    {ShowcaseStatus::rendering, {preparing, preparing, preparing, preparing, preparing, preparing, preparing}},
    {ShowcaseStatus::paused, {paused, paused, paused, paused, paused, paused, paused}},
    {ShowcaseStatus::ready, {preparing, preparing, preparing, preparing, preparing, preparing, preparing}},
    {ShowcaseStatus::unavailable,
     {failed, "showcase-no-install", "showcase-no-map", "showcase-no-device", failed, failed, failed}},
    {ShowcaseStatus::off, {preparing, preparing, preparing, preparing, preparing, preparing, preparing}},
};

// Used for the trace only; it gives the empty reason a name, because to_text needs an actual
// value.
std::string reason_name(std::optional<ShowcaseReason> reason)
{
    return reason ? std::string(showcase::to_text(*reason)) : "none";
}

TEST(EmptyArenaViewer, EachStateAndReasonGivesItsLineAndOnlyAMissingInstallALink)
{
    // Runs the full table in each language: 6 states times 7 reasons makes 42 viewers per
    // language. The trace carries language, state and reason, so one failure can be told from the
    // others.
    for (auto code : test::language_codes) {
        auto localizer = test::localizer_of(std::string(code), std::string(code));
        for (const auto& row : state_rows) {
            for (std::size_t column = 0; column < reasons.size(); ++column) {
                SCOPED_TRACE(std::string(code) + " " + std::string(showcase::to_text(row.status)) + " " +
                             reason_name(reasons[column]));
                ShowcaseEntryState entry;
                entry.arena = "a1";
                entry.status = row.status;
                entry.reason = reasons[column];
                auto viewer = training::showcase::empty_arena_viewer(
                    {.localizer = *localizer, .entry = entry, .heading = "Arena pictures",
                     .link_target = "/dashboard/game", .note = std::nullopt, .config = "{}"});

                std::optional<ShowcaseLink> link;
                // Both conditions are needed: a paused entry with the reason no_install still gets
                // no link. The label is looked up in the language under test, while the target
                // stays the one passed in.
                if (row.status == ShowcaseStatus::unavailable && reasons[column] == ShowcaseReason::no_install)
                    link = ShowcaseLink{"/dashboard/game", i18n::localizer::text(*localizer, "game-title")};
                auto message = i18n::localizer::text(*localizer, row.ids[column]);
                // Stops the test before the optional is dereferenced on the next line.
                ASSERT_TRUE(viewer.empty.has_value());
                EXPECT_EQ(*viewer.empty, (ShowcaseEmpty{"Arena pictures", message, link}));
                // The comparison above takes both sides from the same lookup, so it would also
                // pass if a language lacked the text and the lookup gave back the id. This check
                // catches that case.
                EXPECT_NE(message, row.ids[column]) << "the language has the text";
                // A player is told why nothing is drawn: a pause is CS2 running.
                if (row.status == ShowcaseStatus::paused) {
                    EXPECT_NE(message.find("CS2"), std::string::npos) << message;
                }
                // state_text called on its own must build the same block as the whole viewer, so a
                // caller can use either and show the same line and link.
                EXPECT_EQ(viewer.empty, training::showcase::state_text(*localizer, row.status, reasons[column],
                                                                       "Arena pictures", "/dashboard/game"));
            }
        }
    }
}

TEST(EmptyArenaViewer, ShowsOnlyTheEmptyBlockWithTheCallersTextsUnchanged)
{
    auto localizer = test::english_localizer();
    ShowcaseEntryState entry;
    entry.arena = "a1";
    entry.status = ShowcaseStatus::unavailable;
    entry.reason = ShowcaseReason::no_install;
    // Texts a template would escape and a careless copy would trim or re-encode.
    const std::string note = "  Zeichne eine <Lösung> & \"teile\" sie\n";
    const std::string config = R"({"arena":"a1","poll":"/showcase/states?arena=a1","entries":[],"é":"\u00e9"} )";

    // The empty heading, the query in the link target, the markup and the outer white space of the
    // note each have to pass through as they are; escaping is not this function's work.
    auto viewer = training::showcase::empty_arena_viewer({.localizer = *localizer, .entry = entry, .heading = "",
                                                          .link_target = "/dashboard/game?from=arena",
                                                          .note = note, .config = config});
    EXPECT_EQ(viewer.kind, "arena");
    EXPECT_EQ(viewer.note, note);
    EXPECT_EQ(viewer.config, config);
    ASSERT_TRUE(viewer.empty.has_value());
    EXPECT_EQ(viewer.empty->heading, "") << "an empty heading is kept";
    EXPECT_EQ(viewer.empty->message, i18n::localizer::text(*localizer, "showcase-no-install"));
    ASSERT_TRUE(viewer.empty->link.has_value());
    EXPECT_EQ(viewer.empty->link->href, "/dashboard/game?from=arena");
    // Spelled out here, unlike in the table test, so that the English label itself is checked and
    // not just that two lookups agree.
    EXPECT_EQ(viewer.empty->link->label, "Game and server");
    // Nothing of a drawn showcase.
    EXPECT_FALSE(viewer.drawing.has_value());
    // From here on, the fields for pictures, canvas, picks and captions must be at their empty
    // values, so that the page draws the empty block alone.
    EXPECT_EQ(viewer.alt, "");
    EXPECT_FALSE(viewer.picture.has_value());
    EXPECT_FALSE(viewer.tag.has_value());
    EXPECT_FALSE(viewer.canvas);
    EXPECT_TRUE(viewer.picks.empty());
    EXPECT_TRUE(viewer.captions.empty());
    EXPECT_FALSE(viewer.more.has_value());
    EXPECT_FALSE(viewer.chapters);

    entry.status = ShowcaseStatus::preparing;
    // The same entry is used again, so the old reason is removed to give a preparing entry without
    // one.
    entry.reason.reset();
    viewer = training::showcase::empty_arena_viewer({.localizer = *localizer, .entry = entry,
                                                     .heading = "Pictures", .link_target = "/dashboard/game",
                                                     .note = std::nullopt, .config = config});
    EXPECT_FALSE(viewer.note.has_value()) << "an absent note stays absent";
    // The last value is the link: with the install no longer reported missing, it has to be absent
    // even though a link target was passed.
    EXPECT_EQ(viewer.empty, (ShowcaseEmpty{"Pictures", "Preparing the pictures…", std::nullopt}));
    EXPECT_EQ(viewer.config, config);
}

} // namespace
