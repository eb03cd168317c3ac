#pragma once
// A window as a screen reader meets it: its accessibility tree (roles, names, states, text) and the events the
// toolkit and the web engine send about it (focus, page loads, text and children changes, announcements), read over
// AT-SPI as a screen reader reads them.
//
// Everything runs on a session bus of the test's own: AccessibilityBus starts a dbus-daemon, which starts the
// accessibility bus and its registry on the first request, as on a desktop; no desktop session is needed, only a
// display (the window tests' virtual one). The programs under test join it through AccessibilityBus::env(), which
// also turns the toolkit's accessibility bridge on again where the test environment turned it off.
//
// The web engine sends changes only of objects that an assistive program has already met, as a screen reader meets
// them by reading a page once it has loaded: read the tree (AccessibilityReader::tree) after a page arrives before
// waiting for the changes on it. Events arrive while the reader pumps (pump, wait_for, tree): calls that block on
// something else (a WebDriver request) leave them queued until then, and an event's source is read when it is
// handled: an object gone by then reads as empty.
//
// One bus and one reader per process: the AT-SPI client library keeps one connection for the whole process.
#include "platform/process.h"

#include "base/result.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace test_support::atspi {

// One object of the tree as it was read.
struct Node {
    std::string role;        // AT-SPI's role name: "frame", "push button", "link", "heading", "status bar", ...
    std::string name;        // the accessible name
    std::string description;
    std::vector<std::string> states;                // "focused", "focusable", "expanded", ...
    std::string text;                               // the whole text of its text interface; empty without one
    std::map<std::string, std::string> attributes;  // the object attributes ("live", "container-live", "tag", ...)
    std::vector<std::string> actions;               // the names of its actions, in order
    std::vector<Node> children;

    bool has_state(std::string_view state) const;
    // This node and its descendants, depth first, while `visit` returns true for the nodes it wants to go below.
    void each(const std::function<bool(const Node&)>& visit) const;
    // The first node of this subtree (itself included) that `match` accepts.
    const Node* find(const std::function<bool(const Node&)>& match) const;
    // The text a screen reader speaks for the subtree: its name when it has one, else its own text and its
    // children's, joined by spaces, without the object replacement characters that stand for children.
    std::string spoken() const;
    // One line per node, indented by depth: role, name in quotes, the states that matter to a reader and the text.
    std::string outline(int depth = 0) const;
};

// One event as the reader received it. The source (and, for a child added, the child with its subtree) is read
// when the event arrives, as a screen reader reads it.
struct Event {
    std::string type; // "object:state-changed:focused", "document:load-complete", "object:text-changed:insert", ...
    int detail1 = 0;
    int detail2 = 0;
    std::string data;            // the event's text: the text inserted, the new name, the announcement
    Node source;                 // without children
    std::optional<Node> child;   // "object:children-changed:add": the object added, with its subtree
    pid_t pid = 0;               // the process of the source: the window's program or one of its web processes
    bool in_live_region = false; // the source is a live region or inside one
    std::chrono::steady_clock::time_point at;

    // A focus that arrived: the source gained the focused state (detail1 1), or the toolkit's own "focus:" event.
    bool is_focus() const;
    // What a screen reader says for an announcement: the name of a notification that became showing, an
    // announcement's text, or a live-region change (the text of a child added to a live region, the text inserted
    // into one). Nothing for any other event.
    std::optional<std::string> announcement() const;
    std::string to_string() const;
};

// A reference to one live object of the tree, to read again or to act on.
class Object {
public:
    Object(const Object& other);
    Object& operator=(const Object& other);
    Object(Object&& other) noexcept;
    Object& operator=(Object&& other) noexcept;
    ~Object();

    // The object with its subtree, read now.
    Node read() const;
    // Does the action of that name ("click", "press", "jump", "activate", ...); an error when it has none or it failed.
    base::Result<void, std::string> do_action(std::string_view name) const;
    // Asks for the keyboard focus, as a screen reader's "move focus" does.
    base::Result<void, std::string> grab_focus() const;
    // The first descendant (itself included) that `match` accepts on its node without children.
    std::optional<Object> find(const std::function<bool(const Node&)>& match) const;
    pid_t pid() const;

private:
    friend class AccessibilityReader;
    explicit Object(void* accessible); // takes a reference of its own
    void* accessible_ = nullptr;
};

// The private session bus. Started once per process, on the first call, and ended with the process.
class AccessibilityBus {
public:
    static base::Result<AccessibilityBus*, std::string> shared();

    const std::string& address() const { return address_; }
    // The environment a program needs to join: the bus's address, and the toolkit's accessibility bridge on.
    std::vector<platform::EnvChange> env() const;

private:
    AccessibilityBus(platform::Process daemon, std::string address);
    platform::Process daemon_;
    std::string address_;
};

// The screen reader's side: reads trees and records events from the moment it connects.
class AccessibilityReader {
public:
    // Connects to the shared bus (starting it) and listens for focus, page-load, text, children, state, name and
    // announcement events of every program on it.
    static base::Result<AccessibilityReader*, std::string> shared();

    // Handles what has arrived, for at least `duration`.
    void pump(std::chrono::milliseconds duration = std::chrono::milliseconds(0));

    // The frames (top-level windows) of every program on the bus, with the program's process id.
    std::vector<std::pair<Object, pid_t>> frames();
    // The first frame of the program with process id `pid`, waiting up to `limit` for it to appear.
    std::optional<Object> frame_of(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // The first frame whose name `match` accepts, waiting up to `limit`.
    std::optional<Object> frame_named(const std::function<bool(const std::string&)>& match,
                                      std::chrono::milliseconds limit = std::chrono::seconds(30));

    // The subtree of `root`, read now; the web engine then sends changes of every object in it.
    Node tree(const Object& root);
    // The object of `root`'s subtree that holds the focus now, if any, without its children.
    std::optional<Node> focused(const Object& root);

    // Every event since connect() or the last clear_events(), in the order they arrived.
    const std::vector<Event>& events() const;
    void clear_events();
    // Pumps until an event that `match` accepts has arrived (also one that arrived before the call and was not
    // cleared), and gives it; nothing after `limit`.
    std::optional<Event> wait_for(const std::function<bool(const Event&)>& match,
                                  std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Pumps until `done` holds, checking after every pump; false after `limit`.
    bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // The events so far, one a line, for a failure message; without the ends of the objects of a page left.
    std::string event_log() const;

private:
    AccessibilityReader();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace test_support::atspi
