#include "net/curl_share.h"

bool net::detail::curl_ready()
{
    // curl_global_init is not thread-safe, and the first calls may come from several page loads at once.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

net::detail::CurlShare::CurlShare()
{
    share_ = curl_share_init();
    if (share_ == nullptr)
        return;
    bool ok = curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CurlShare::lock) == CURLSHE_OK
        && curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CurlShare::unlock) == CURLSHE_OK
        && curl_share_setopt(share_, CURLSHOPT_USERDATA, this) == CURLSHE_OK
        && curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) == CURLSHE_OK
        && curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) == CURLSHE_OK
        && curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) == CURLSHE_OK;
    if (!ok) {
        curl_share_cleanup(share_);
        share_ = nullptr;
    }
}

net::detail::CurlShare::~CurlShare()
{
    if (share_ != nullptr)
        curl_share_cleanup(share_);
}

void net::detail::CurlShare::lock(CURL*, curl_lock_data data, curl_lock_access, void* self)
{
    static_cast<CurlShare*>(self)->locks_.at(data).lock();
}

void net::detail::CurlShare::unlock(CURL*, curl_lock_data data, void* self)
{
    static_cast<CurlShare*>(self)->locks_.at(data).unlock();
}
