#pragma once
// The libcurl pieces behind the client: global initialisation done once, and the share handle through which every
// easy handle of one client reuses the same connections, DNS answers and TLS sessions.
#include <curl/curl.h>

#include <array>
#include <mutex>

namespace net::detail {

// curl_global_init, called once per process before the first handle is made. False when it failed.
bool curl_ready();

// One CURLSH shared by the calls of one client, which may run on many threads at once; libcurl asks for a lock per
// kind of shared data, each of which is a mutex here.
class CurlShare {
public:
    CurlShare();
    CurlShare(const CurlShare&) = delete;
    CurlShare& operator=(const CurlShare&) = delete;
    ~CurlShare();

    // Null when the share could not be made.
    CURLSH* handle() const { return share_; }

private:
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self);
    static void unlock(CURL*, curl_lock_data data, void* self);

    CURLSH* share_ = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

} // namespace net::detail
