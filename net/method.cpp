/*
 * Maps a request method to its name as a view of a literal, so nothing is allocated.
 */
#include "net/method.h"

std::string_view net::method_name(Method method)
{
    switch (method) {
    case Method::get:
        return "GET";
    case Method::post:
        return "POST";
    case Method::put:
        return "PUT";
    case Method::patch:
        return "PATCH";
    case Method::delete_:
        return "DELETE";
    }
    return "GET";
}
