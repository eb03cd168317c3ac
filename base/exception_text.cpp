#include "base/exception_text.h"

std::string base::exception_text(const std::exception_ptr& error, std::string_view otherwise)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::string text = e.what();
        return text.empty() ? std::string(otherwise) : text;
    } catch (...) {
        return std::string(otherwise);
    }
}
