#pragma once

#include <concepts>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace zorvi {

// A collaborator that must be given: with no default, a struct of collaborators
// cannot be built without naming it, and an empty one is refused at once
// instead of failing at its first use. `T` is a smart pointer or a closure.
template <typename T> class Required {
public:
    // A Required is itself callable, so copies must not reach this constructor:
    // wrapping one Required in another's closure would recurse without end.
    template <typename U>
    requires(!std::same_as<std::remove_cvref_t<U>, Required> && std::constructible_from<T, U>) Required(U&& value)
        : m_value(std::forward<U>(value))
    {
        if (!m_value)
            throw std::invalid_argument("a required collaborator is missing");
    }

    const T& get() const { return m_value; }
    operator const T&() const { return m_value; }
    auto operator->() const { return m_value.operator->(); }
    template <typename... Arguments> decltype(auto) operator()(Arguments&&... arguments) const
    {
        return m_value(std::forward<Arguments>(arguments)...);
    }

private:
    T m_value;
};

} // namespace zorvi
