#include "contract/problem.h"

std::string contract::default_problem_type()
{
    return "about:blank";
}

contract::Problem contract::client::api_problem(std::uint16_t status, std::string_view code, std::string_view title)
{
    Problem problem;
    problem.title = std::string(title);
    problem.status = status;
    problem.code = std::string(code);
    return problem;
}
