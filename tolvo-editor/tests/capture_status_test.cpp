// The Record tab's line for the game server's capture status, and the two tests other parts make of it.
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/services/play/capture_status.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

namespace {

namespace play = editor::play;

using editor::testing::arena_value;

// Runs each status object through capture_status_line and compares both the text and the
// highlight. The rows pair full objects with ones lacking a field, so the wording for absent data
// is pinned too: a review without takes counts 0, and an applied status without appliedRevision
// leaves a gap before the full stop.
TEST(CaptureStatus, TheLineForEachState)
{
    // One row: the status JSON, the exact line expected for it, and whether that line is
    // highlighted, which here holds for recording and for every failure.
    struct Case {
        const char* status;
        const char* text;
        bool highlight;
    };
    // Unknown values pass through rather than being hidden: the error "disk_full" is shown as it
    // stands after "Failed: ", and the status "done" becomes the whole line. For "map_unavailable:
    // de_nuke" the part after the colon goes into the brackets, which stay empty without it. A
    // status that is absent or not a string gives an empty line.
    const Case cases[] = {
        {R"({"status":"sent"})", "Sent. Get in game…", false},
        {R"({"status":"preparing","serverName":"Home"})", "Preparing on Home: stopping training, moving you…", false},
        {R"({"status":"waiting_for_player"})", "You're not on the server. Hop in to record.", false},
        {R"({"status":"ready","serverName":"Home","kind":"variant"})", "Ready on Home. In game: F starts, F stops · R resets.", false},
        {R"({"status":"ready","serverName":"Home","kind":"zeduva"})", "Ready on Home. In game: F arms, then throw · R resets.", false},
        {R"({"status":"recording"})", "Recording in game…", true},
        {R"({"status":"review"})", "0 take(s). Record more in game, or use one.", false},
        {R"({"status":"review","takes":[{},{}]})", "2 take(s). Record more in game, or use one.", false},
        {R"({"status":"applied","appliedRevision":7})", "Applied as revision 7.", false},
        {R"({"status":"applied"})", "Applied as revision .", false},
        {R"({"status":"failed","error":"map_unavailable: de_nuke"})", "Failed: wrong map (de_nuke)", true},
        {R"({"status":"failed","error":"map_unavailable"})", "Failed: wrong map ()", true},
        {R"({"status":"failed"})", "Failed: unknown", true},
        {R"({"status":"failed","error":"player_left"})", "Failed: you left the server", true},
        {R"({"status":"failed","error":"server_lost"})", "Failed: the server stopped answering", true},
        {R"({"status":"failed","error":"map_changed"})", "Failed: the map changed", true},
        {R"({"status":"failed","error":"disk_full"})", "Failed: disk_full", true},
        {R"({"status":"cancelled","error":"editor"})", "Cancelled.", false},
        {R"({"status":"cancelled","error":"replaced"})", "Cancelled: a newer recording replaced it.", false},
        {R"({"status":"cancelled"})", "Cancelled in game.", false},
        {R"({"status":"expired"})", "Expired.", false},
        {R"({"status":"done"})", "done", false},
        {R"({})", "", false},
        {R"({"status":3})", "", false},
    };
    for (const Case& c : cases) {
        // Names the row's JSON in a failure message, since both checks below are shared by all
        // rows.
        SCOPED_TRACE(c.status);
        const play::CaptureLine line = play::capture_status_line(arena_value(c.status));
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.highlight, c.highlight);
    }
}

TEST(CaptureStatus, InProgressAndLocal)
{
    // The std::string comes first so that + joins text instead of adding pointers; "sent" becomes
    // {"status":"sent"}.
    for (const char* going : {"sent", "ready", "review", "preparing", "recording", "waiting_for_player"})
        EXPECT_TRUE(play::is_in_progress(arena_value(std::string(R"({"status":")") + going + "\"}"))) << going;
    // "Recording" with a capital must not match "recording", and an empty status counts as not in
    // progress.
    for (const char* ended : {"applied", "failed", "cancelled", "expired", "Recording", ""})
        EXPECT_FALSE(play::is_in_progress(arena_value(std::string(R"({"status":")") + ended + "\"}"))) << ended;
    EXPECT_FALSE(play::is_in_progress(arena_value(R"({"status":true})")));
    EXPECT_TRUE(play::capture_is_local(arena_value(R"({"local":true})")));
    // Only the JSON boolean counts, so the string "true" is not local, nor is a missing field.
    EXPECT_FALSE(play::capture_is_local(arena_value(R"({"local":"true"})")));
    EXPECT_FALSE(play::capture_is_local(arena_value(R"({})")));
}

} // namespace
