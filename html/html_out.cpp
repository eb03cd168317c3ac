/*
 * Grows the page text only when spare capacity falls short, and keeps a render's first error.
 */
#include "html/html_out.h"

#include <utility>

void html::HtmlOut::reserve_more(std::size_t bytes)
{
    if (text_.capacity() - text_.size() < bytes)
        text_.reserve(text_.size() + bytes);
}

void html::HtmlOut::fail(std::string error)
{
    if (!error_)
        error_ = std::move(error);
}
