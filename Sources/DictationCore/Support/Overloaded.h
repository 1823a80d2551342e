#pragma once

namespace zorvi {

// One visitor made of several lambdas, for std::visit over a variant.
template <typename... Cases> struct Overloaded : Cases... {
    using Cases::operator()...;
};
// Spelled out: not every compiler deduces an aggregate's arguments by itself.
template <typename... Cases> Overloaded(Cases...) -> Overloaded<Cases...>;

} // namespace zorvi
