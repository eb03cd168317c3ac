#pragma once
// An overload set of lambdas for std::visit, so every alternative of a variant is handled by name and a new one
// fails to compile where it is not.
namespace base {

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
// clang 14 has no class template argument deduction for aggregates yet.
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace base
