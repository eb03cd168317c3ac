#pragma once
// Reading a route's form body or query into its record, with the standard refusals: 415 for a form without the
// form content type, 413 or 400 for a body that could not be collected, 422 for a form and 400 for a query that
// do not read as the record. A refusal is plain text and the handler does not run.
#include "web/forms/record_reader.h"
#include "web/request.h"
#include "web/response.h"

#include "base/percent_encoding.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace web::forms {

// True when the request's Content-Type is application/x-www-form-urlencoded (parameters and letter case aside).
bool has_form_content_type(const Request& request);

// The heap of reading a form body into a record: its pairs decoded (base::form_urldecode) and the record's fields
// copied from them.
inline constexpr std::uint64_t read_form_heap_ratio = base::form_urldecode_heap_ratio + 4;
inline constexpr std::uint64_t read_form_heap_floor = base::form_urldecode_heap_floor + 4096;

template <typename Record>
base::Result<Record, Response> read_form(const Request& request)
{
    if (!has_form_content_type(request))
        return base::unexpected(
            Response::text(415, "Form requests must have `Content-Type: application/x-www-form-urlencoded`"));
    auto body = request.body();
    if (!body)
        return base::unexpected(body_rejection(body.error()));
    auto record = read_record<Record>(base::form_urldecode(*body), std::span(Record::fields));
    if (!record)
        return base::unexpected(Response::text(422, "Failed to deserialize form body: " + record.error()));
    return std::move(*record);
}

template <typename Record>
base::Result<Record, Response> read_query(const Request& request)
{
    auto record = read_record<Record>(base::form_urldecode(request.query()), std::span(Record::fields));
    if (!record)
        return base::unexpected(Response::text(400, "Failed to deserialize query string: " + record.error()));
    return std::move(*record);
}

// The detail pages' "view": nothing for no query, no or an empty "view", or a "view" given twice. Never refuses.
std::optional<std::string> read_view_query(std::optional<std::string_view> query);

// The ticket routes' pairs in body order, repetitions and empty keys included; an unreadable body gives none.
Pairs read_form_pairs(const Request& request);

} // namespace web::forms
