/*
 * Picks one of two whole responses from the writer's result; the status argument counts only when
 * the writing succeeded.
 */
#include "web/json_answer.h"

web::Response web::json_answer(base::Result<std::string, base::json::WriteError> json, unsigned status)
{
    if (!json)
        return Response::text(500, json.error().to_string());
    Response response;
    response.status = status;
    response.headers.set("content-type", "application/json");
    response.body = Body(std::move(*json));
    return response;
}
