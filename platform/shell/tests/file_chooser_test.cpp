#include "platform/shell/file_chooser.h"

#include "platform/process.h"
#include "platform/tests/scoped_env.h"
#include "platform/tests/stop_process.h"
#include "platform/tests/temp_folder.h"

#include "base/file.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::shell::ChooseAnswer;
using platform::shell::ChooseRequest;
using platform::shell::ShellError;

// A session bus of the test's own, on which nothing runs until the test puts it there.
class PrivateBus {
public:
    // Writes a config that listens on a socket inside the temporary folder, starts the daemon and
    // reads its address from stdout. A failed start leaves the address and `bus_` empty, and the
    // expectation below marks the test as failed.
    PrivateBus()
    {
        std::string config = "<busconfig><type>session</type><listen>unix:dir=" + temp_.path().string() +
                             "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>";
        EXPECT_TRUE(base::write_file_atomic(temp_.path() / "bus.conf", config, ".t").has_value());
        // --nofork keeps the daemon as the very process held in `bus_`, so stopping that process
        // stops the bus. --print-address=1 writes the address to descriptor 1, which is the pipe
        // read below.
        auto bus = platform::Process::start("/usr/bin/dbus-daemon",
                                            {.args = {"--config-file=" + (temp_.path() / "bus.conf").string(),
                                                      "--nofork", "--print-address=1"},
                                             .stdout_mode = platform::Stdio::pipe});
        // EXPECT and a plain return are used because gtest's ASSERT macros can't be used in a
        // constructor.
        EXPECT_TRUE(bus.has_value()) << bus.error().to_string();
        if (!bus)
            return;
        pollfd watch{bus->stdout_pipe().get(), POLLIN, 0};
        char c = 0;
        // Reads one byte at a time up to the newline, which is not kept. Each byte may take up to
        // 10,000 ms; a timeout, the end of the pipe or a read error also ends the loop, so a
        // daemon that dies early can't hang the test.
        while (::poll(&watch, 1, 10000) > 0 && ::read(bus->stdout_pipe().get(), &c, 1) == 1 && c != '\n')
            address_.push_back(c);
        bus_.emplace(std::move(*bus));
    }
    ~PrivateBus()
    {
        if (bus_)
            (void)platform::testing::stop(*bus_, std::chrono::seconds(2));
    }
    const std::string& address() const { return address_; }

private:
    // Declared before `bus_`, so the folder with the config and the socket is destroyed after the
    // process object.
    platform::testing::TempFolder temp_;
    std::optional<platform::Process> bus_;
    std::string address_;
};

// GDBus checks calls against this description before it hands them on, so on_call can unpack its
// parameters without testing their type. The Response signal isn't listed, because it is sent from
// another path and under another interface.
constexpr const char* portal_xml = R"(<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
</node>)";

// What the stand-in answers one OpenFile with: a Response code and its URIs, or no Response at all.
struct Reply {
    // 0 goes with a choice, 1 with a cancel and 2 with an error, as the cases in
    // EachResponseBecomesItsAnswer show.
    std::uint32_t code = 0;
    std::vector<std::string> uris;
    // When true, `code` and `uris` are ignored: the call still returns its handle, but no signal
    // follows, as if the dialog stayed open.
    bool silent = false;
};

// What the stand-in saw of one OpenFile.
struct Seen {
    std::string parent;
    std::string title;
    std::string options; // the options as GLib prints them, for the members a test looks at
    std::string token;
};

// The desktop portal's file chooser as the portal answers it: OpenFile gives the request's path, then the Response
// signal on that path carries the scripted reply.
class StandInPortal {
public:
    // Returns only once the thread has connected and asked for the portal's name, or has failed
    // to; started() tells which. A test must check it before it creates a chooser.
    explicit StandInPortal(const std::string& address)
    {
        std::promise<bool> ready;
        auto started = ready.get_future();
        // The thread starts in the constructor's body, when all members exist, including the mutex
        // and the queues that are declared after `thread_`.
        thread_ = std::thread([this, address, &ready] { run(address, ready); });
        started_ = started.get();
    }
    ~StandInPortal()
    {
        // The quit is queued on the loop's own context instead of being called here. A direct
        // g_main_loop_quit that came before the thread reached g_main_loop_run would be lost, and
        // the join below would wait forever. The loop and context are released only after the
        // join, as the thread uses them until it ends.
        g_main_context_invoke(context_, [](gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); return G_SOURCE_REMOVE; }, loop_);
        thread_.join();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }
    bool started() const { return started_; }
    // Replies are used up in the order they are queued, one for each OpenFile.
    void reply(Reply reply)
    {
        std::lock_guard lock(mutex_);
        replies_.push_back(std::move(reply));
    }
    // Returns a copy made under the lock, because the portal's thread may append while the test
    // looks at the list.
    std::vector<Seen> seen() const
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // Waits until `count` requests came (bounded, so that a broken chooser fails the test instead of hanging it).
    bool wait_seen(std::size_t count) const
    {
        // The predicate is checked before waiting too, so a request that came before this call
        // counts. The lock is released during the wait, which lets on_call add its entry.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return seen_.size() >= count; });
    }

private:
    // Body of the portal's thread: connects, registers the object, takes the name, reports the
    // result, then serves calls until the destructor quits the loop.
    void run(const std::string& address, std::promise<bool>& ready)
    {
        // GDBus delivers method calls to the context that is the thread's default when the object
        // is registered. This push must therefore come first, or on_call would be bound to a
        // context that this thread doesn't run.
        g_main_context_push_thread_default(context_);
        GError* error = nullptr;
        // A connection made from a bare address doesn't greet the bus by itself. The message bus
        // flag makes GDBus do so and receive the unique name that routing depends on.
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(portal_xml, nullptr);
        static const GDBusInterfaceVTable vtable{on_call, nullptr, nullptr, {}};
        bool ok = connection != nullptr &&
                  g_dbus_connection_register_object(connection, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                                    &vtable, this, nullptr, nullptr) != 0;
        if (ok) {
            // The name is requested after the object is registered, so a caller that finds the
            // name on the bus also finds the object behind it.
            GVariant* owned = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, nullptr);
            ok = owned != nullptr;
            if (owned)
                g_variant_unref(owned);
        }
        if (error)
            g_error_free(error);
        // Releases the waiting constructor. A call that arrives before the loop runs stays queued
        // on the context and is served once it does.
        ready.set_value(ok);
        g_main_loop_run(loop_);
        // Dispatches what is still pending without blocking, before the connection is closed.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_dbus_node_info_unref(node);
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_main_context_pop_thread_default(context_);
    }

    // Answers one OpenFile: records the request, takes the next reply, returns the handle and,
    // unless the reply is silent, emits Response on that handle. Runs on the portal's thread.
    static void on_call(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*, const gchar*,
                        GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data)
    {
        auto& self = *static_cast<StandInPortal*>(data);
        const gchar* parent = nullptr;
        const gchar* title = nullptr;
        GVariant* options = nullptr;
        // The two strings are borrowed from `parameters`, while `options` is a new reference that
        // has to be released below.
        g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
        // The lookup leaves this default in place when the options carry no handle_token. A token
        // it does find points into `options`, so `options` must live until the token has been
        // copied into the handle and the record.
        const gchar* token = "t";
        g_variant_lookup(options, "handle_token", "&s", &token);
        gchar* printed = g_variant_print(options, FALSE);
        // Builds the path from the caller's unique name without its colon and with dots turned
        // into underscores: for sender ":1.5" and token "t" it is
        // /org/freedesktop/portal/desktop/request/1_5/t.
        std::string name = sender + 1;
        std::replace(name.begin(), name.end(), '.', '_');
        const std::string handle = "/org/freedesktop/portal/desktop/request/" + name + "/" + token;
        Reply reply;
        {
            // Recording the request and taking its reply share one lock, so the n-th entry in
            // `seen_` belongs to the n-th reply taken. The lock is dropped before any D-Bus
            // traffic.
            std::lock_guard lock(self.mutex_);
            self.seen_.push_back({parent, title, printed, token});
            self.changed_.notify_all();
            if (!self.replies_.empty()) {
                reply = std::move(self.replies_.front());
                self.replies_.pop_front();
            } else {
                // With nothing queued the request is answered with code 1, a cancel, so an
                // unexpected extra request still ends.
                reply.code = 1;
            }
        }
        g_free(printed);
        g_variant_unref(options);
        // The handle is returned before the signal goes out, so the caller gets the two in that
        // order. This call also takes over `invocation`, which must not be used afterwards.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
        if (reply.silent)
            return;
        GVariantBuilder uris;
        g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
        for (const std::string& uri : reply.uris)
            g_variant_builder_add(&uris, "s", uri.c_str());
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        // "uris" is present even when the reply has none; it is then an empty array, which the "no
        // file in the answer" case relies on.
        g_variant_builder_add(&results, "{sv}", "uris", g_variant_builder_end(&uris));
        // Sent to the caller alone, not broadcast, and from the request's own path, which is how
        // answers to different requests are told apart.
        g_dbus_connection_emit_signal(connection, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                                      g_variant_new("(u@a{sv})", reply.code, g_variant_builder_end(&results)), nullptr);
    }

    GMainContext* context_ = g_main_context_new();
    GMainLoop* loop_ = g_main_loop_new(context_, FALSE);
    std::thread thread_;
    bool started_ = false;
    // Guards `replies_` and `seen_`. It is mutable, like `changed_`, so that the const readers can
    // lock and wait.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Reply> replies_;
    std::vector<Seen> seen_;
};

// Asks once and waits for the answer (the wait's bound only keeps a broken chooser from hanging the test).
std::optional<ChooseAnswer> ask(platform::shell::FileChooser& chooser, ChooseRequest request)
{
    // Shared with the callback, so an answer that comes after the timeout still finds a live
    // promise. The callback may run once at most, since setting a promise twice throws.
    auto answer = std::make_shared<std::promise<ChooseAnswer>>();
    auto future = answer->get_future();
    chooser.choose(std::move(request), [answer](ChooseAnswer a) { answer->set_value(std::move(a)); });
    if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        return std::nullopt;
    return future.get();
}

// A request with every field filled in. The space in the folder and the lower-case extension
// matter to the checks on the options.
ChooseRequest vpk_request()
{
    return {ChooseRequest::Kind::file, "Pick a training map", {{"Workshop map", {"vpk"}}}, fs::path("/srv/maps dir"),
            "x11:1a00004"};
}

TEST(PortalFileChooser, ChoosesAFileWithTheRequestsTitleFilterFolderAndWindow)
{
    PrivateBus bus;
    StandInPortal portal(bus.address());
    ASSERT_TRUE(portal.started());
    portal.reply({0, {"file:///srv/maps%20dir/aim_training.vpk"}});
    auto chooser = platform::shell::portal_file_chooser(bus.address());
    auto answer = ask(*chooser, vpk_request());
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->has_value()) << answer->error().message;
    // The first star opens the optional from ask, the second the answer itself, which leaves the
    // optional path. The %20 of the URI has become a space.
    EXPECT_EQ(**answer, std::optional<fs::path>(fs::path("/srv/maps dir/aim_training.vpk")));

    const std::vector<Seen> seen = portal.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].parent, "x11:1a00004");
    EXPECT_EQ(seen[0].title, "Pick a training map");
    // The extension "vpk" is sent as a glob with both cases of each letter, *.[vV][pP][kK], so
    // that it also matches a name such as MAP.VPK.
    EXPECT_NE(seen[0].options.find("'filters': <[('Workshop map', [(uint32 0, '*.[vV][pP][kK]')])]>"), std::string::npos)
        << seen[0].options;
    EXPECT_NE(seen[0].options.find("'current_filter': <('Workshop map', [(uint32 0, '*.[vV][pP][kK]')])>"), std::string::npos);
    // GLib prints a byte array that ends in a zero byte as b'...'. The folder is thus sent as raw
    // path bytes, with its space unescaped, and not as a URI or a string.
    EXPECT_NE(seen[0].options.find("'current_folder': <b'/srv/maps dir'>"), std::string::npos) << seen[0].options;
    EXPECT_NE(seen[0].options.find("'modal': <true>"), std::string::npos);
    EXPECT_EQ(seen[0].options.find("'directory'"), std::string::npos);
}

TEST(PortalFileChooser, AFolderRequestAsksForADirectoryWithoutFilters)
{
    PrivateBus bus;
    StandInPortal portal(bus.address());
    ASSERT_TRUE(portal.started());
    portal.reply({0, {"file:///games/Counter-Strike%20Global%20Offensive"}});
    auto chooser = platform::shell::portal_file_chooser(bus.address());
    // Carries a filter on purpose, to show that a folder request drops it, and names neither a
    // start folder nor a parent window. The checks below expect no current_folder and a dialog
    // that isn't modal.
    ChooseRequest request{ChooseRequest::Kind::folder, "Choose your Counter-Strike 2 folder", {{"ignored", {"x"}}}};
    auto answer = ask(*chooser, request);
    ASSERT_TRUE(answer && answer->has_value());
    EXPECT_EQ(**answer, std::optional<fs::path>(fs::path("/games/Counter-Strike Global Offensive")));
    const std::vector<Seen> seen = portal.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].options.find("'directory': <true>"), std::string::npos) << seen[0].options;
    EXPECT_NE(seen[0].options.find("'modal': <false>"), std::string::npos);
    EXPECT_EQ(seen[0].options.find("'filters'"), std::string::npos);
    EXPECT_EQ(seen[0].options.find("'current_folder'"), std::string::npos);
}

TEST(PortalFileChooser, EachResponseBecomesItsAnswer)
{
    // A case with neither a path nor an error expects a good answer with nothing chosen, which is
    // also how a cancel is reported.
    struct Case {
        const char* name;
        Reply reply;
        std::optional<fs::path> chosen; // when the answer is a choice or a cancel
        std::optional<std::string> error;
    };
    const std::vector<Case> cases = {
        {"cancelled", {1, {}}, std::nullopt, std::nullopt},
        {"closed with an error", {2, {}}, std::nullopt, "the file chooser closed with an error"},
        {"not a local file", {0, {"https://example.com/x.dem"}}, std::nullopt,
         "the chosen item isn't a file on this computer"},
        {"no file in the answer", {0, {}}, std::nullopt, std::nullopt},
        {"the first of several", {0, {"file:///a.dem", "file:///b.dem"}}, fs::path("/a.dem"), std::nullopt},
    };
    PrivateBus bus;
    StandInPortal portal(bus.address());
    ASSERT_TRUE(portal.started());
    // One chooser for all: each request gets the answer to its own request object.
    auto chooser = platform::shell::portal_file_chooser(bus.address());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        portal.reply(c.reply);
        auto answer = ask(*chooser, vpk_request());
        ASSERT_TRUE(answer.has_value());
        if (c.error) {
            ASSERT_FALSE(answer->has_value());
            EXPECT_EQ(answer->error().kind, ShellError::Kind::failed);
            EXPECT_EQ(answer->error().message, *c.error);
        } else {
            ASSERT_TRUE(answer->has_value()) << answer->error().message;
            EXPECT_EQ(**answer, c.chosen);
        }
    }
    const std::vector<Seen> seen = portal.seen();
    ASSERT_EQ(seen.size(), cases.size());
    // Requests from one chooser share the sender part of their handle, so only a fresh token gives
    // each its own path and keeps a Response from reaching the wrong request.
    EXPECT_NE(seen[0].token, seen[1].token);
}

// Covers two failures of the same kind with different messages: a bus on which nobody owns the
// portal's name, and no bus at all.
TEST(PortalFileChooser, WithoutAPortalOrABusItSaysThereIsNoChooser)
{
    {
        PrivateBus bus; // nothing owns the portal's name on it
        auto chooser = platform::shell::portal_file_chooser(bus.address());
        auto answer = ask(*chooser, vpk_request());
        ASSERT_TRUE(answer.has_value());
        ASSERT_FALSE(answer->has_value());
        EXPECT_EQ(answer->error().kind, ShellError::Kind::unsupported);
        EXPECT_TRUE(answer->error().message.starts_with("this desktop offers no file chooser")) << answer->error().message;
    }
    platform::testing::TempFolder runtime;
    platform::testing::ScopedEnv env;
    // Both variables have to change: with the address unset, GLib still looks for a socket named
    // "bus" under XDG_RUNTIME_DIR and could find the real session's bus there.
    env.unset("DBUS_SESSION_BUS_ADDRESS").set("XDG_RUNTIME_DIR", runtime.path().string());
    auto chooser = platform::shell::portal_file_chooser();
    auto answer = ask(*chooser, vpk_request());
    ASSERT_TRUE(answer.has_value());
    ASSERT_FALSE(answer->has_value());
    EXPECT_EQ(answer->error().kind, ShellError::Kind::unsupported);
    EXPECT_EQ(answer->error().message, "there is no session bus, so no file chooser");
}

TEST(PortalFileChooser, AChooserDestroyedWhileTheDialogIsOpenNeverAnswers)
{
    PrivateBus bus;
    StandInPortal portal(bus.address());
    ASSERT_TRUE(portal.started());
    portal.reply({0, {}, true});
    // Shared with the callback, so a late call would still write to a live flag, and atomic
    // because it could come from another thread.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto chooser = platform::shell::portal_file_chooser(bus.address());
    chooser->choose(vpk_request(), [answered](ChooseAnswer) { answered->store(true); });
    // Wait until the portal has the request (its dialog is open), then let the chooser go.
    ASSERT_TRUE(portal.wait_seen(1));
    // The reset comes only after the portal has recorded the request; any earlier, the chooser
    // might go before it had asked anything.
    chooser.reset();
    EXPECT_FALSE(answered->load());
}

// Two answers are prepared and three requests made, so the third shows what an empty list gives: a
// good answer without a path.
TEST(ScriptedFileChooser, AnswersWhatWasPreparedInOrderThenCancels)
{
    platform::shell::ScriptedFileChooser chooser;
    chooser.prepare(std::optional<fs::path>(fs::path("/demos/match.dem")));
    chooser.prepare(base::unexpected(ShellError{ShellError::Kind::unsupported, "no chooser"}));
    std::vector<ChooseAnswer> answers;
    for (const char* title : {"one", "two", "three"})
        chooser.choose({ChooseRequest::Kind::file, title}, [&](ChooseAnswer a) { answers.push_back(std::move(a)); });
    // Checked straight after the loop with no wait, so choose() has to call back before it
    // returns.
    ASSERT_EQ(answers.size(), 3u);
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(*answers[0], std::optional<fs::path>(fs::path("/demos/match.dem")));
    ASSERT_FALSE(answers[1].has_value());
    EXPECT_EQ(answers[1].error().message, "no chooser");
    ASSERT_TRUE(answers[2].has_value());
    EXPECT_EQ(*answers[2], std::nullopt);
}

} // namespace
