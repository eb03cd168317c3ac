#pragma once
// One visitor made of several lambdas, for std::visit over a variant with a lambda per alternative.
namespace base {

template <typename... F> struct Overloaded : F... {
    using F::operator()...;
};
// clang 14 does not deduce an aggregate's template arguments from its initialisers without this guide.
template <typename... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace base
