/*
 * Starts a session bus of its own, connects the AT-SPI client library to it, and reads, operates
 * and listens to the accessible objects of other programs. An Object holds a counted reference to
 * a live accessible, while Node and Event are plain copies that keep what was read at that moment.
 * AccessibilityReader::shared() has to bring up the bus before the library, which finds it through
 * this process's environment. Events arrive as the GLib main context runs, so the waiting methods
 * alternate between pumping it and testing their condition.
 */
#include "test-support/atspi/accessibility_tree.h"

#include <atspi/atspi.h>

#include <cstdlib>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using test_support::atspi::Event;
using test_support::atspi::Node;

// Far above the largest page of the launcher (a few thousand objects): a tree that grows past it is a runaway
// (an object that is its own descendant), not a page.
constexpr std::size_t max_nodes = 50000;
// The root is at depth 0, so objects at depth 256 are still read but their children are not. This
// ends a chain of objects that contain themselves before the recursion grows too deep.
constexpr int max_depth = 256;
// Calls into a web process that is busy drawing a page answer within a second or two on a loaded machine.
constexpr int call_timeout_ms = 10000;
// Given to atspi_set_timeout beside the normal limit, for programs that have only just started.
constexpr int startup_timeout_ms = 60000;

// Object keeps its accessible as an untyped pointer, and this cast restores the type without any
// check at run time.
AtspiAccessible* as_accessible(void* object)
{
    return static_cast<AtspiAccessible*>(object);
}

// Takes a string the library gave and frees it; empty for none.
std::string taken(gchar* text)
{
    if (!text)
        return {};
    std::string copy(text);
    g_free(text);
    return copy;
}

// GLib calls expect the error they are given to be null on entry. One variable serves many calls
// here, so it has to be cleared after each of them.
void drop(GError*& error)
{
    if (error)
        g_clear_error(&error);
}

// Gives the short name GLib registers for the enum value, such as "focused" for
// ATSPI_STATE_FOCUSED; has_state() compares against these. A value the library has no name for
// becomes its number. The enum class is referenced once and kept for the life of the process.
std::string state_name(AtspiStateType state)
{
    static GEnumClass* states = static_cast<GEnumClass*>(g_type_class_ref(atspi_state_type_get_type()));
    const GEnumValue* value = g_enum_get_value(states, static_cast<gint>(state));
    return value ? value->value_nick : std::to_string(static_cast<int>(state));
}

// The object itself, without its children. A call on an object that has gone (a page replaced meanwhile) leaves
// the fields it could not read empty.
Node read_one(AtspiAccessible* object)
{
    Node node;
    GError* error = nullptr;
    node.role = taken(atspi_accessible_get_role_name(object, &error));
    drop(error);
    node.name = taken(atspi_accessible_get_name(object, &error));
    drop(error);
    node.description = taken(atspi_accessible_get_description(object, &error));
    drop(error);
    // The state set and the array taken from it are released separately, once the names have been
    // copied into the node.
    if (AtspiStateSet* set = atspi_accessible_get_state_set(object)) {
        if (GArray* states = atspi_state_set_get_states(set)) {
            for (guint i = 0; i < states->len; ++i)
                node.states.push_back(state_name(g_array_index(states, AtspiStateType, i)));
            g_array_free(states, TRUE);
        }
        g_object_unref(set);
    }
    if (AtspiText* text = atspi_accessible_get_text_iface(object)) {
        gint count = atspi_text_get_character_count(text, &error);
        drop(error);
        // An empty text skips the call and leaves the field empty.
        if (count > 0)
            node.text = taken(atspi_text_get_text(text, 0, count, &error));
        drop(error);
        g_object_unref(text);
    }
    if (GHashTable* attributes = atspi_accessible_get_attributes(object, &error)) {
        GHashTableIter at;
        gpointer key = nullptr;
        gpointer value = nullptr;
        g_hash_table_iter_init(&at, attributes);
        // Keys and values belong to the table, so they are copied into the node before the table
        // is released. A null value is stored as an empty string.
        while (g_hash_table_iter_next(&at, &key, &value))
            node.attributes[static_cast<const char*>(key)] = value ? static_cast<const char*>(value) : "";
        g_hash_table_unref(attributes);
    }
    drop(error);
    if (AtspiAction* action = atspi_accessible_get_action_iface(object)) {
        gint count = atspi_action_get_n_actions(action, &error);
        drop(error);
        // Every action keeps its place in the list: a name that could not be read is added as an
        // empty string.
        for (gint i = 0; i < count; ++i) {
            node.actions.push_back(taken(atspi_action_get_action_name(action, i, &error)));
            drop(error);
        }
        g_object_unref(action);
    }
    return node;
}

// Appends the children of `object` to `node`, depth first. `count` is shared by the whole walk, so
// the limit of max_nodes applies to the tree and not to each branch.
void read_below(AtspiAccessible* object, Node& node, int depth, std::size_t& count)
{
    if (depth >= max_depth)
        return;
    GError* error = nullptr;
    gint children = atspi_accessible_get_child_count(object, &error);
    drop(error);
    for (gint i = 0; i < children && count < max_nodes; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, &error);
        drop(error);
        // The object may have lost children since they were counted; such a gap is skipped and
        // does not count.
        if (!child)
            continue;
        ++count;
        node.children.push_back(read_one(child));
        // The reference to the new last child stays valid during the call, because the recursion
        // adds only to that child's own list and not to node.children.
        read_below(child, node.children.back(), depth + 1, count);
        g_object_unref(child);
    }
}

// Borrows `object`: the caller keeps its reference and must hold it until the walk is done. The
// count starts at 1 for the root itself.
Node read_tree(AtspiAccessible* object)
{
    Node node = read_one(object);
    std::size_t count = 1;
    read_below(object, node, 0, count);
    return node;
}

// Tells whether changes in this object are to be spoken without focus. Browsers put
// "container-live" on objects inside a live region, so a nested source is recognised without
// walking up to its parents. The roles listed count as live without such an attribute.
bool live(const Node& node)
{
    for (const char* key : {"live", "container-live"})
        if (auto at = node.attributes.find(key); at != node.attributes.end() && !at->second.empty() && at->second != "off")
            return true;
    return node.role == "status bar" || node.role == "alert" || node.role == "log" || node.role == "notification";
}

// The frames below the desktop: each program's top-level windows.
std::vector<std::pair<AtspiAccessible*, pid_t>> desktop_frames()
{
    // Each entry carries the reference the library returned for the window, so the caller has to
    // unref every one.
    std::vector<std::pair<AtspiAccessible*, pid_t>> found;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop)
        return found;
    // Without this the client could answer from its cache and miss programs that have started or
    // ended since the last call.
    atspi_accessible_clear_cache(desktop);
    GError* error = nullptr;
    gint apps = atspi_accessible_get_child_count(desktop, &error);
    drop(error);
    for (gint i = 0; i < apps; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
        drop(error);
        if (!app)
            continue;
        // The process id is asked of the program once and then paired with each of its windows.
        pid_t pid = static_cast<pid_t>(atspi_accessible_get_process_id(app, &error));
        drop(error);
        gint windows = atspi_accessible_get_child_count(app, &error);
        drop(error);
        for (gint w = 0; w < windows; ++w) {
            AtspiAccessible* window = atspi_accessible_get_child_at_index(app, w, &error);
            drop(error);
            if (window)
                found.emplace_back(window, pid);
        }
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return found;
}

} // namespace

namespace test_support::atspi {

// --- Node ---------------------------------------------------------------------------------------------------------

bool Node::has_state(std::string_view state) const
{
    for (const std::string& own : states)
        if (own == state)
            return true;
    return false;
}

// Visits parents before children. A false from `visit` skips what is below that node, but its
// siblings are still visited.
void Node::each(const std::function<bool(const Node&)>& visit) const
{
    if (!visit(*this))
        return;
    for (const Node& child : children)
        child.each(visit);
}

// Returns the first match in document order, a parent before its children. The pointer leads into
// this tree and is valid only as long as the tree is neither changed nor destroyed.
const Node* Node::find(const std::function<bool(const Node&)>& match) const
{
    if (match(*this))
        return this;
    for (const Node& child : children)
        if (const Node* found = child.find(match))
            return found;
    return nullptr;
}

// A name replaces everything below it. Without one, the words are the object's own trimmed text
// followed by the spoken words of its children, joined by single spaces: the text "Saved" with a
// child named "now" gives "Saved now".
std::string Node::spoken() const
{
    if (!name.empty())
        return name;
    std::string said;
    auto add = [&](const std::string& part) {
        if (part.empty())
            return;
        // A space goes only between parts, and empty parts have already returned, so silent
        // children leave no doubled spaces.
        if (!said.empty())
            said += ' ';
        said += part;
    };
    // U+FFFC stands in a parent's text for each child that is an object of its own; the child speaks for itself.
    std::string own;
    // The marker is three bytes long in UTF-8, so a match moves on by 3 and every other byte is
    // copied singly.
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, 3, "\xEF\xBF\xBC") == 0) {
            at += 3;
            continue;
        }
        own += text[at++];
    }
    // Trims both ends: for " Hi\n" the first kept byte is 1 and the last is 2, so 2 - 1 + 1 = 2
    // bytes remain. Text made only of blanks gives npos and adds nothing.
    auto first = own.find_first_not_of(" \n\t");
    add(first == std::string::npos ? "" : own.substr(first, own.find_last_not_of(" \n\t") - first + 1));
    for (const Node& child : children)
        add(child.spoken());
    return said;
}

// One line per object, two spaces deeper for each level, with only the states that matter for
// reading a page. The text is shown when it differs from the name, and at most 120 bytes of it.
std::string Node::outline(int depth) const
{
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += role + " \"" + name + "\"";
    for (const char* state : {"focused", "expanded", "collapsed", "checked", "pressed", "selected"})
        if (has_state(state))
            line += std::string(" [") + state + "]";
    if (!text.empty() && text != name)
        line += " text \"" + text.substr(0, 120) + "\"";
    line += "\n";
    for (const Node& child : children)
        line += child.outline(depth + 1);
    return line;
}

// --- Event --------------------------------------------------------------------------------------------------------

bool Event::is_focus() const
{
    // detail1 is 1 when a state is gained and 0 when it is lost, so the object that loses the
    // focus does not count.
    return (type == "object:state-changed:focused" && detail1 == 1) || type.starts_with("focus:");
}

// The words a screen reader would say by itself for this event, or nullopt when it would stay
// silent. Announcements and notifications count wherever they occur; added children and inserted
// text count only inside a live region. The result may be an empty string, which is different from
// nullopt.
std::optional<std::string> Event::announcement() const
{
    if (type.starts_with("object:announcement"))
        return data;
    // A notification that becomes showing is said by every reader, its name the words.
    if (type == "object:state-changed:showing" && detail1 == 1 && source.role == "notification")
        return source.name;
    if (!in_live_region)
        return std::nullopt;
    // The child was read with its whole subtree when the event arrived, which is what lets
    // spoken() gather its words here.
    if (type == "object:children-changed:add" && child)
        return child->spoken();
    if (type == "object:text-changed:insert")
        return data;
    return std::nullopt;
}

std::string Event::to_string() const
{
    std::string line = type + " " + std::to_string(detail1) + "," + std::to_string(detail2) + " on " + source.role +
                       " \"" + source.name + "\"";
    if (!data.empty())
        line += " data \"" + data + "\"";
    if (child)
        line += " child " + child->role + " \"" + child->spoken() + "\"";
    if (in_live_region)
        line += " (live)";
    return line;
}

// --- Object -------------------------------------------------------------------------------------------------------

Object::Object(void* accessible) : accessible_(accessible ? g_object_ref(accessible) : nullptr) {}

// Goes through the constructor above, so the copy takes a reference of its own.
Object::Object(const Object& other) : Object(other.accessible_) {}

Object& Object::operator=(const Object& other)
{
    if (this != &other) {
        // The copy takes its reference before the old one is given up, and the old one is released
        // when `copy` goes out of scope.
        Object copy(other);
        std::swap(accessible_, copy.accessible_);
    }
    return *this;
}

// The source is left null, which its destructor skips, so the reference is released only once.
Object::Object(Object&& other) noexcept : accessible_(std::exchange(other.accessible_, nullptr)) {}

Object& Object::operator=(Object&& other) noexcept
{
    // The reference held until now passes to `other` and is released when that object is destroyed
    // or assigned again.
    std::swap(accessible_, other.accessible_);
    return *this;
}

Object::~Object()
{
    if (accessible_)
        g_object_unref(accessible_);
}

// Clears the cached answers first, so that the copy shows the page as it is now and not as an
// earlier read left it.
Node Object::read() const
{
    atspi_accessible_clear_cache(as_accessible(accessible_));
    return read_tree(as_accessible(accessible_));
}

// Runs the first action whose name matches exactly. When none does, the error lists the names that
// were there, such as "press, showMenu", so a failing test shows what the object offers.
base::Result<void, std::string> Object::do_action(std::string_view name) const
{
    AtspiAction* action = atspi_accessible_get_action_iface(as_accessible(accessible_));
    if (!action)
        return base::unexpected(std::string("the object has no actions"));
    GError* error = nullptr;
    gint count = atspi_action_get_n_actions(action, &error);
    drop(error);
    std::string names;
    for (gint i = 0; i < count; ++i) {
        std::string own = taken(atspi_action_get_action_name(action, i, &error));
        drop(error);
        if (own != name) {
            names += (names.empty() ? "" : ", ") + own;
            continue;
        }
        gboolean done = atspi_action_do_action(action, i, &error);
        // The message belongs to the error, so it is copied before drop() frees it.
        std::string why = error ? error->message : "the object refused it";
        drop(error);
        g_object_unref(action);
        if (!done)
            return base::unexpected("the action \"" + own + "\" failed: " + why);
        return {};
    }
    g_object_unref(action);
    return base::unexpected("no action \"" + std::string(name) + "\" among: " + names);
}

// Success means that the object accepted the request. Whether the focus has moved shows in the
// focus events or in AccessibilityReader::focused().
base::Result<void, std::string> Object::grab_focus() const
{
    AtspiComponent* component = atspi_accessible_get_component_iface(as_accessible(accessible_));
    if (!component)
        return base::unexpected(std::string("the object has no component"));
    GError* error = nullptr;
    gboolean done = atspi_component_grab_focus(component, &error);
    std::string why = error ? error->message : "the object refused the focus";
    drop(error);
    g_object_unref(component);
    if (!done)
        return base::unexpected(why);
    return {};
}

// Searches the live objects in document order, reading each one alone, so a match near the front
// spares reading the rest of the tree. Unlike Node::find() it returns an Object that can be acted
// on.
std::optional<Object> Object::find(const std::function<bool(const Node&)>& match) const
{
    // One count for the whole search, raised for every child asked for, so that a tree containing
    // itself still comes to an end.
    std::size_t count = 0;
    std::function<std::optional<Object>(AtspiAccessible*, int)> search =
        [&](AtspiAccessible* object, int depth) -> std::optional<Object> {
        if (match(read_one(object)))
            return Object(object);
        if (depth >= max_depth)
            return std::nullopt;
        GError* error = nullptr;
        gint children = atspi_accessible_get_child_count(object, &error);
        drop(error);
        for (gint i = 0; i < children && ++count < max_nodes; ++i) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, &error);
            drop(error);
            if (!child)
                continue;
            auto found = search(child, depth + 1);
            // A found Object holds its own reference by now, so the one from the child lookup can
            // go in either case.
            g_object_unref(child);
            if (found)
                return found;
        }
        return std::nullopt;
    };
    atspi_accessible_clear_cache(as_accessible(accessible_));
    return search(as_accessible(accessible_), 0);
}

pid_t Object::pid() const
{
    GError* error = nullptr;
    auto pid = static_cast<pid_t>(atspi_accessible_get_process_id(as_accessible(accessible_), &error));
    drop(error);
    return pid;
}

// --- AccessibilityBus ---------------------------------------------------------------------------------------------

AccessibilityBus::AccessibilityBus(platform::Process daemon, std::string address)
    : daemon_(std::move(daemon)), address_(std::move(address))
{
}

// Starts the bus on the first call and keeps the outcome: later calls return the same pointer, or
// the same error without another try.
base::Result<AccessibilityBus*, std::string> AccessibilityBus::shared()
{
    static std::optional<base::Result<AccessibilityBus*, std::string>> started;
    if (started)
        return *started;
    auto start = []() -> base::Result<AccessibilityBus*, std::string> {
        // The bus's own configuration of a session bus: the services it starts on request (the accessibility bus
        // and its registry) come from the system's service files.
        auto daemon = platform::Process::start(
            "/usr/bin/dbus-daemon", {.args = {"--session", "--nofork", "--nosyslog", "--print-address=1"},
                                     .stdin_mode = platform::Stdio::null,
                                     .stdout_mode = platform::Stdio::pipe,
                                     .stderr_mode = platform::Stdio::null,
                                     .ends_with_parent = true});
        if (!daemon)
            return base::unexpected("the session bus did not start: " + daemon.error().to_string());
        std::string address;
        const int fd = daemon->stdout_pipe().get();
        // The limit covers the whole wait and not each poll: if 15 s have gone by when a part
        // arrives, the next poll waits at most 5 s.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (address.find('\n') == std::string::npos) {
            pollfd wanted{fd, POLLIN, 0};
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left <= 0ms || ::poll(&wanted, 1, static_cast<int>(left.count())) <= 0)
                return base::unexpected(std::string("the session bus named no address within 20 s"));
            char part[256];
            const ssize_t got = ::read(fd, part, sizeof part);
            // Zero means the daemon closed its end of the pipe, so no more of the address can
            // come.
            if (got <= 0)
                return base::unexpected(std::string("the session bus ended before it named its address"));
            // One read may bring only a part of the line, so the parts are collected until the
            // newline is there.
            address.append(part, static_cast<std::size_t>(got));
        }
        // Drops the newline and whatever was read after it.
        address.resize(address.find('\n'));
        // The client library finds the accessibility bus through the session bus of this process.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        ::unsetenv("AT_SPI_BUS_ADDRESS");
        // Not deleted anywhere here, so the pointer kept by shared() stays good until the process
        // ends and the daemon's handle lives on inside the object.
        return new AccessibilityBus(std::move(*daemon), std::move(address));
    };
    started = start();
    return *started;
}

// Names the same bus that shared() set for this process, so a program started with these changes
// meets the reader there.
std::vector<platform::EnvChange> AccessibilityBus::env() const
{
    return {{"DBUS_SESSION_BUS_ADDRESS", address_}, {"NO_AT_BRIDGE", std::nullopt}, {"AT_SPI_BUS_ADDRESS", std::nullopt}};
}

// --- AccessibilityReader ------------------------------------------------------------------------------------------

struct AccessibilityReader::Impl {
    // Kept here for registering each kind of event in AccessibilityReader::shared().
    AtspiEventListener* listener = nullptr;
    // In order of arrival. The list grows until clear_events() empties it.
    std::vector<Event> events;

    // The library calls this for each event. Source and child are read at once, because the page
    // may replace them before a test looks at the event.
    static void received(AtspiEvent* raw, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        Event event;
        event.at = std::chrono::steady_clock::now();
        event.type = raw->type ? raw->type : "";
        event.detail1 = raw->detail1;
        event.detail2 = raw->detail2;
        // The value's type depends on the event: a string for inserted text or an announcement, an
        // object for an added child. Without a string, `data` stays empty.
        if (G_VALUE_HOLDS_STRING(&raw->any_data) && g_value_get_string(&raw->any_data))
            event.data = g_value_get_string(&raw->any_data);
        if (raw->source) {
            event.source = read_one(raw->source);
            GError* error = nullptr;
            event.pid = static_cast<pid_t>(atspi_accessible_get_process_id(raw->source, &error));
            drop(error);
            event.in_live_region = live(event.source);
        }
        if (event.type == "object:children-changed:add" && G_VALUE_HOLDS_OBJECT(&raw->any_data)) {
            // Only inside a live region is the added child read with everything below it, since
            // announcement() needs its words. Elsewhere the object alone is enough and saves many
            // calls into a busy program.
            if (auto* child = ATSPI_ACCESSIBLE(g_value_get_object(&raw->any_data)); child && event.in_live_region)
                event.child = read_tree(child);
            else if (child)
                event.child = read_one(child);
        }
        self->events.push_back(std::move(event));
        // The callback owns the event it is given. Everything kept has been copied out of it by
        // now.
        g_boxed_free(ATSPI_TYPE_EVENT, raw);
    }
};

AccessibilityReader::AccessibilityReader() : impl_(std::make_unique<Impl>()) {}

// Connects once for the process and keeps the outcome, a failure included, as
// AccessibilityBus::shared() does.
base::Result<AccessibilityReader*, std::string> AccessibilityReader::shared()
{
    static std::optional<base::Result<AccessibilityReader*, std::string>> connected;
    if (connected)
        return *connected;
    auto connect = []() -> base::Result<AccessibilityReader*, std::string> {
        // Has to come before atspi_init(), because starting the bus sets the address through which
        // the library connects.
        auto bus = AccessibilityBus::shared();
        if (!bus)
            return base::unexpected(bus.error());
        // 0 means started and 1 means it was already running, so only larger values are failures.
        if (atspi_init() > 1)
            return base::unexpected(std::string("the AT-SPI client did not start"));
        atspi_set_timeout(call_timeout_ms, startup_timeout_ms);
        auto* reader = new AccessibilityReader();
        // The listener keeps a bare pointer to the Impl, so the reader must outlive it; the reader
        // is created with new and not deleted here.
        reader->impl_->listener = atspi_event_listener_new(&Impl::received, reader->impl_.get(), nullptr);
        // What a screen reader listens for to follow a page: focus, loads, text and children of live regions,
        // states, names and the announcements of newer engines.
        for (const char* kind : {"focus:", "document:load-complete", "document:reload", "object:state-changed",
                                 "object:text-changed", "object:children-changed", "object:property-change:accessible-name",
                                 "object:announcement", "window:activate"}) {
            GError* error = nullptr;
            // A kind without its last part covers all its variants: "object:state-changed" also
            // brings "object:state-changed:focused" and "object:state-changed:showing".
            if (!atspi_event_listener_register(reader->impl_->listener, kind, &error)) {
                std::string why = error ? error->message : "refused";
                drop(error);
                return base::unexpected("listening for " + std::string(kind) + " failed: " + why);
            }
        }
        return reader;
    };
    connected = connect();
    return *connected;
}

// Handles whatever is waiting, then keeps looking every 10 ms until the time is up. The clock is
// checked after the events, so even a duration of zero empties the queue once.
void AccessibilityReader::pump(std::chrono::milliseconds duration)
{
    const auto until = std::chrono::steady_clock::now() + duration;
    do {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (std::chrono::steady_clock::now() >= until)
            return;
        std::this_thread::sleep_for(10ms);
    } while (true);
}

std::vector<std::pair<Object, pid_t>> AccessibilityReader::frames()
{
    pump();
    std::vector<std::pair<Object, pid_t>> found;
    for (auto [window, pid] : desktop_frames()) {
        // The Object takes its own reference, after which the one handed over by desktop_frames()
        // is released.
        found.emplace_back(Object(window), pid);
        g_object_unref(window);
    }
    return found;
}

// Asks for the windows anew on every round, so it also finds a program that puts up its window
// after the call. Returns nullopt when the limit passes first.
std::optional<Object> AccessibilityReader::frame_of(pid_t pid, std::chrono::milliseconds limit)
{
    std::optional<Object> found;
    pump_until([&] {
        for (auto& [window, owner] : frames())
            if (owner == pid) {
                found = window;
                return true;
            }
        return false;
    }, limit);
    return found;
}

std::optional<Object> AccessibilityReader::frame_named(const std::function<bool(const std::string&)>& match,
                                                       std::chrono::milliseconds limit)
{
    std::optional<Object> found;
    pump_until([&] {
        // Each window is read with its whole tree just to get its name, so a round takes longer
        // when large pages are open.
        for (auto& [window, owner] : frames())
            if (match(window.read().name)) {
                found = window;
                return true;
            }
        return false;
    }, limit);
    return found;
}

// The first pump takes in the events that led up to this state, the second those that arrived
// during the read, so both are in the list on return.
Node AccessibilityReader::tree(const Object& root)
{
    pump();
    Node node = root.read();
    pump();
    return node;
}

std::optional<Node> AccessibilityReader::focused(const Object& root)
{
    // The toolkit marks the widget that holds the page focused too (the web view's scroll pane): the object that
    // has the focus is the innermost one marked.
    Node node = tree(root);
    const Node* innermost = nullptr;
    // Parents are visited before children, so a marked child replaces its marked parent: with a
    // focused pane around a focused button, the button remains.
    std::function<void(const Node&)> visit = [&](const Node& at) {
        if (at.has_state("focused"))
            innermost = &at;
        for (const Node& child : at.children)
            visit(child);
    };
    visit(node);
    if (!innermost)
        return std::nullopt;
    // `innermost` points into the local tree, so the node is copied before that tree is destroyed.
    // It is returned without its children.
    Node copy = *innermost;
    copy.children.clear();
    return copy;
}

// Gives the list itself and not a copy. Pumping may move its entries and clear_events() removes
// them, so no reference to an entry should be kept across either.
const std::vector<Event>& AccessibilityReader::events() const
{
    return impl_->events;
}

// Pumps first, so that events already waiting are dropped with the rest and do not turn up later
// as if they were new.
void AccessibilityReader::clear_events()
{
    pump();
    impl_->events.clear();
}

// Starts at the front of the list, so an event heard before the call can match too. To wait for
// something new, call clear_events() before the step that causes it.
std::optional<Event> AccessibilityReader::wait_for(const std::function<bool(const Event&)>& match,
                                                   std::chrono::milliseconds limit)
{
    // Kept across the rounds, so each event is offered to `match` only once.
    std::size_t seen = 0;
    std::optional<Event> found;
    pump_until([&] {
        // A copy: `match` may read the tree, which hears more events and so moves the list.
        while (seen < impl_->events.size()) {
            Event event = impl_->events[seen++];
            if (match(event)) {
                found = std::move(event);
                return true;
            }
        }
        return false;
    }, limit);
    return found;
}

// Tests `done` after each pump and before the clock, so it runs at least once even with a limit of
// zero. The limit is not enforced inside `done`, and a slow check can make the wait last longer.
bool AccessibilityReader::pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (true) {
        pump();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(25ms);
    }
}

// One line per event, in order of arrival and without pumping first, for the message of a failed
// test.
std::string AccessibilityReader::event_log() const
{
    std::string log;
    // The objects of a page that is left go one by one; their end says nothing a screen reader speaks.
    for (const Event& event : impl_->events)
        if (event.type != "object:state-changed:defunct" && event.type != "object:children-changed:remove")
            log += event.to_string() + "\n";
    return log;
}

} // namespace test_support::atspi
