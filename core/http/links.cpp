/*
 * Adds encoded pieces to local links.
 */
#include "core/http/links.h"

#include "base/percent_encoding.h"

std::string web::with_query(std::string_view base, std::string_view key, std::string_view value)
{
    std::string out(base);
    // "/a" with key k and value v becomes "/a?k=v", while "/a?x=1" becomes "/a?x=1&k=v".
    out += base.find('?') == std::string_view::npos ? '?' : '&';
    out += base::form_urlencode(key) + "=" + base::form_urlencode(value);
    return out;
}

std::string web::encode_path_segment(std::string_view bytes)
{
    return base::encode_path_segment(bytes);
}
