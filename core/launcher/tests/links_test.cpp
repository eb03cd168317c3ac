/*
 * Checks links, match filters, sign-in adoption and API contexts by calling their functions
 * directly, with no page server or browser. The link and filter cases compare exact strings, and
 * filters are also encoded and decoded back. The sign-in cases share one in-memory store between a
 * session and the adoption check; hooks inside that store start a second operation halfway through
 * the first, on the same thread, so each interleaving happens the same way on every run.
 */
#include "core/matches/list_filter.h"
#include "core/sign_in/auth.h"
#include "core/sign_in/update.h"
#include "core/tests/test_state.h"
#include "core/http/links.h"
#include "core/page/team_query.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

TEST(Links, QueriesAndSegments)
{
    EXPECT_EQ(web::with_query("/dashboard/matches", "team", "a b"), "/dashboard/matches?team=a+b");
    EXPECT_EQ(web::with_query("/x?y=1", "k", "v/w"), "/x?y=1&k=v%2Fw");
    // A bare trailing question mark already counts as a query, so the pair is joined with an
    // ampersand.
    EXPECT_EQ(web::with_query("/x?", "k", "v"), "/x?&k=v");
    EXPECT_EQ(web::encode_path_segment("A-Z_a.z~"), "A-Z_a.z~");
    // Unlike a query value, where a space becomes a plus, a path segment needs %20. The accented
    // letter is two bytes in UTF-8, C3 A9, and each is escaped on its own.
    EXPECT_EQ(web::encode_path_segment(" /+\u00e9"), "%20%2F%2B%C3%A9");
    EXPECT_EQ(web::encode_path_segment(""), "");
    auto update = routes::update::redirect_to_update("/dashboard");
    EXPECT_EQ(update.status, 303);
    EXPECT_EQ(update.headers.get("location"), "/update?next=%2Fdashboard");

    // Parsed from upper case on purpose: the links below must carry the lower-case form.
    auto team = base::Uuid::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF").value();
    EXPECT_EQ(web::page::team_query(std::nullopt), "");
    EXPECT_EQ(web::page::team_query(team), "?team=6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(web::page::with_team_query(std::nullopt, "/dashboard/sets"), "/dashboard/sets");
    EXPECT_EQ(web::page::with_team_query(team, "/dashboard/sets?x=1"),
              "/dashboard/sets?x=1&team=6f9619ff-8b86-d011-b42d-00c04fc964ff");
}

TEST(MatchListFilter, EncodeDecodeAndAccept)
{
    using matches::ListFilter;
    using replay::Source;
    EXPECT_EQ(matches::encode_filter_query({}), "/dashboard/matches");
    EXPECT_EQ(matches::encode_filter_query({std::nullopt, "de dust"}), "/dashboard/matches?map=de+dust");
    EXPECT_EQ(matches::encode_filter_query({Source::valve, "de_inferno"}),
              "/dashboard/matches?source=valve&map=de_inferno");

    EXPECT_EQ(matches::decode_filter_query(""), ListFilter{});
    // A doubled source leaves no filter here, while the doubled map below keeps its first value.
    EXPECT_EQ(matches::decode_filter_query("source=valve&source=steam"), ListFilter{});
    EXPECT_EQ(matches::decode_filter_query("map=de_dust2&map=Dust").map, "de_dust2");
    // A name of 65 letters is dropped whole, not cut to fit.
    EXPECT_EQ(matches::decode_filter_query("map=" + std::string(65, 'a')).map, "");
    EXPECT_EQ(matches::decode_filter_query("map=de-dust").map, "");
    for (ListFilter filter : {ListFilter{}, ListFilter{Source::faceit, ""}, ListFilter{Source::other, "cs_office"},
                              ListFilter{std::nullopt, "de_nuke"}}) {
        std::string path = matches::encode_filter_query(filter);
        auto question = path.find('?');
        // The empty filter encodes to a path without a question mark. Without this case, npos + 1
        // would wrap to 0 and the whole path would be decoded as a query.
        EXPECT_EQ(matches::decode_filter_query(question == std::string::npos ? "" : path.substr(question + 1)), filter);
    }

    EXPECT_FALSE(matches::filter_accepts({std::nullopt, "de_dust2"}, {Source::valve, "DE_DUST2"}));
    EXPECT_TRUE(matches::filter_accepts({std::nullopt, "de_dust2"}, {Source::valve, "de_dust2"}));
    EXPECT_FALSE(matches::filter_accepts({Source::faceit, ""}, {Source::valve, "de_dust2"}));
    EXPECT_TRUE(matches::filter_accepts({Source::valve, ""}, {Source::valve, std::nullopt}));
    // An entry with no known map fails a map filter, yet passes when only the source is asked for,
    // as above.
    EXPECT_FALSE(matches::filter_accepts({std::nullopt, "de_dust2"}, {Source::other, std::nullopt}));
}

TEST(SignIn, ASignInOfTheEditorIsAdoptedWithTheRememberedPage)
{
    auto store = std::make_shared<test::MemorySessionStore>();
    session::Session session(store, std::chrono::nanoseconds(0));
    base::Locked<state::Pending> pending("pending");
    EXPECT_EQ(routes::auth::adopt_outside_sign_in(session, pending), std::nullopt);
    pending.lock()->after_sign_in = "/dashboard/sets";
    // Written straight into the store, past the session, so the session does not yet hold this
    // token.
    store->stored = "editor-token";
    EXPECT_EQ(routes::auth::adopt_outside_sign_in(session, pending), "/dashboard/sets");
    EXPECT_EQ(pending.lock()->after_sign_in, std::nullopt);
    EXPECT_EQ(routes::auth::adopt_outside_sign_in(session, pending), std::nullopt); // already held
}

// A store that runs `during_save` / `during_load` in the middle of a save or load, as the periodic check of a
// sign-in made in the editor may run while the launcher's own sign-in is being saved.
class InterleavingStore : public test::MemorySessionStore {
public:
    std::optional<std::string> load() override
    {
        // Copied before the hook runs: a save made by the hook changes the stored token, but this
        // load still returns the older one.
        auto loaded = stored;
        // The exchange empties the member first, so the hook runs once and a load made from inside
        // it does not start it again.
        if (auto hook = std::exchange(during_load, nullptr))
            hook();
        return loaded;
    }
    bool save(const std::string& token) override
    {
        // Stored before the hook, so a check started there already finds the new token although
        // the save has not returned.
        stored = token;
        if (auto hook = std::exchange(during_save, nullptr))
            hook();
        return true;
    }
    std::function<void()> during_save;
    std::function<void()> during_load;
};

TEST(SignIn, TheLauncherOwnSignInIsNeverTakenForOneMadeInTheEditor)
{
    // Taken for the editor's, the launcher's own sign-in would move the window a second time (away from the page
    // the player is on) and take the remembered page of the sign-in.
    {
        auto store = std::make_shared<InterleavingStore>();
        session::Session session(store, std::chrono::nanoseconds(0));
        base::Locked<state::Pending> pending("pending");
        pending.lock()->after_sign_in = "/dashboard/sets";
        // A value the check would not give, so the test also fails if the hook never ran.
        std::optional<std::string> adopted = "not asked";
        // Runs inside set_token on its own thread, so the check has to return without waiting for
        // that save to end.
        store->during_save = [&] { adopted = routes::auth::adopt_outside_sign_in(session, pending); };
        session.set_token("launcher-token");
        EXPECT_EQ(adopted, std::nullopt) << "the check ran while the token was being saved";
        EXPECT_EQ(pending.lock()->after_sign_in, "/dashboard/sets");
        EXPECT_EQ(session.cached_token(), "launcher-token");
    }
    {
        // The check has found no token held and reads the store when the sign-in ends: what it read is older.
        auto store = std::make_shared<InterleavingStore>();
        session::Session session(store, std::chrono::nanoseconds(0));
        store->stored = "editor-token";
        base::Locked<state::Pending> pending("pending");
        // The load copies "editor-token", the hook then saves "launcher-token", and the load
        // returns "editor-token". The check has to discard that stale result.
        store->during_load = [&] { session.set_token("launcher-token"); };
        EXPECT_EQ(routes::auth::adopt_outside_sign_in(session, pending), std::nullopt)
            << "the check read the store while the launcher signed in";
        EXPECT_EQ(session.cached_token(), "launcher-token") << "the token read before the sign-in replaced it";
    }
}

} // namespace

#include "core/http/api_context.h"

namespace {

TEST(ApiContext, CarriesWhatBackgroundWorkKnows)
{
    auto context = web::api_context("de", "tok", std::nullopt, "DE");
    EXPECT_EQ(context.bearer_token, "tok");
    // Client address, user agent and request id stay unset instead of becoming empty strings.
    EXPECT_EQ(context.client_ip, std::nullopt);
    EXPECT_EQ(context.client_user_agent, std::nullopt);
    EXPECT_EQ(context.request_id, std::nullopt);
    EXPECT_EQ(context.accept_language, "de");
    EXPECT_EQ(context.visitor_country, "DE");
}

} // namespace
