/*
 * Picks the bearer token in use from the one in memory, the one in the shared store and the set
 * refused in this run. A question goes to memory first, then to the store, then to memory again,
 * since another thread may sign in during the load. Each cell is locked for its own step only, and
 * the store is called with none of them locked.
 */
#include "core/session/session.h"

session::Session::Session(std::shared_ptr<SessionStore> store, std::chrono::nanoseconds recheck, Now now)
    : store_(std::move(store)), recheck_(recheck), now_(std::move(now))
{
    auto loaded = store_->load();
    if (loaded && !loaded->empty())
        *token_.lock() = std::move(*loaded);
}

std::optional<std::string> session::Session::token()
{
    if (auto held = cached_token())
        return held;
    if (auto adopted = adopt_stored())
        return adopted;
    // A sign-in may have ended while the store was read.
    return cached_token();
}

std::optional<std::string> session::Session::adopt_stored()
{
    if (cached_token())
        return std::nullopt;
    {
        auto last = last_read_.lock();
        auto now = now_();
        // With a recheck of 1 s and a last read at 10.0 s, a call at 10.4 s gives up and one at
        // 11.0 s reads. The time is noted before the load, so callers arriving together do not all
        // read.
        if (*last && now >= **last && now - **last < recheck_)
            return std::nullopt;
        *last = now;
    }
    auto loaded = store_->load();
    if (!loaded || loaded->empty() || is_refused(*loaded))
        return std::nullopt;
    // What was read is older than a token set while reading: that one stays.
    auto held = token_.lock();
    if (*held && !(*held)->empty())
        return std::nullopt;
    *held = *loaded;
    return loaded;
}

std::optional<std::string> session::Session::cached_token()
{
    auto held = token_.lock();
    if (!*held || (*held)->empty())
        return std::nullopt;
    return **held;
}

bool session::Session::is_refused(const std::string& token)
{
    return refused_.lock()->contains(token);
}

bool session::Session::set_token(const std::string& token)
{
    // Held before it is saved: a look at the store in between must not take it for a sign-in made elsewhere.
    *token_.lock() = token;
    return store_->save(token);
}

void session::Session::sign_out()
{
    std::optional<std::string> held;
    // The swap empties the cell under one lock, so of two sign-outs at once only one goes on.
    std::swap(held, *token_.lock());
    if (!held)
        return;
    forget_stored(*held);
    refuse_token(*held);
}

std::optional<std::string> session::Session::expire(const std::string& refused)
{
    // Comes first, so that the store's copy of this same token fails the check below.
    refuse_token(refused);
    auto loaded = store_->load();
    if (loaded && !loaded->empty() && !is_refused(*loaded)) {
        *token_.lock() = *loaded;
        return loaded;
    }
    token_.lock()->reset();
    forget_stored(refused);
    return std::nullopt;
}

void session::Session::forget_stored(const std::string& token)
{
    auto loaded = store_->load();
    if (loaded && *loaded == token)
        store_->remove();
}

void session::Session::refuse_token(const std::string& token)
{
    refused_.lock()->insert(token);
}
