#pragma once
// The signed-in session: at most one bearer token for the web API, held in memory and kept in a store that the
// arena editor shares. While no token is held the store is looked at again, at most once per recheck interval,
// whenever somebody asks for the token, so a sign-in made in the editor reaches the launcher. Tokens the service
// refused during this run are never taken back from the store.
#include "base/locked.h"

#include <chrono>
#include <functional>
#include <memory>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>

namespace session {

// Where the token is persisted.
// What a store found in place of a sign-in: why it gave none, and where the broken file was kept aside when it was.
struct LostSignIn {
    std::string reason;
    std::optional<std::filesystem::path> kept_as;
};

class SessionStore {
public:
    virtual ~SessionStore() = default;
    virtual std::optional<std::string> load() = 0;
    // True when the token was written.
    virtual bool save(const std::string& token) = 0;
    virtual void remove() = 0;
    // A sign-in this run found but could not take, for the sign-in page; nothing once a new one was saved.
    virtual std::optional<LostSignIn> lost_sign_in() { return std::nullopt; }
};

class Session {
public:
    using Now = std::function<std::chrono::steady_clock::time_point()>;

    // Loads the store once; a non-empty token found there is held. `now` reads the monotonic clock.
    explicit Session(std::shared_ptr<SessionStore> store, std::chrono::nanoseconds recheck = std::chrono::seconds(1),
                     Now now = &std::chrono::steady_clock::now);

    // The held token; when none is held, the store's token unless it is empty or refused, read at most once per
    // recheck interval. A token found there is held from then on.
    std::optional<std::string> token();
    // The store's token when none is held, held from then on: given only when this call took it, never when a
    // token is held (also one set while the store was read), the store's is empty or refused, or the store was read
    // less than the recheck interval ago.
    std::optional<std::string> adopt_stored();
    // The sign-in the store found but could not take (see SessionStore::lost_sign_in).
    std::optional<LostSignIn> lost_sign_in() { return store_->lost_sign_in(); }
    // The held token without looking at the store; an empty held text counts as none.
    std::optional<std::string> cached_token();
    bool is_signed_in() { return cached_token().has_value(); }
    bool is_refused(const std::string& token);

    // Holds the token, then saves it; it is held whether or not the save worked. Returns whether it did.
    bool set_token(const std::string& token);
    // Drops the held token, removes it from the store when the store still holds it, and refuses it for this run.
    // Does nothing when no token is held.
    void sign_out();
    // After the service refused `refused`: refuses it and adopts a different, non-refused token from the store
    // (returned), or drops the held token and removes `refused` from the store when it is still there.
    std::optional<std::string> expire(const std::string& refused);
    // Removes the store's token only when it equals `token`.
    void forget_stored(const std::string& token);
    void refuse_token(const std::string& token);

private:
    std::shared_ptr<SessionStore> store_;
    const std::chrono::nanoseconds recheck_;
    Now now_;
    // Three cells, never held together, and never across a call of the store.
    base::Locked<std::optional<std::string>> token_{"session"};
    base::Locked<std::optional<std::chrono::steady_clock::time_point>> last_read_{"session"};
    base::Locked<std::unordered_set<std::string>> refused_{"session"};
};

} // namespace session
