#pragma once

#include <concepts>
#include <stdexcept>
#include <utility>

namespace zorvi {

// A collaborator that must be given: with no default, a struct of collaborators
// cannot be built without naming it, and an empty one is refused at once
// instead of failing at its first use. `T` is a smart pointer or a closure.
template <typename T> class Required {
public:
    template <typename U>
    requires std::constructible_from<T, U> Required(U&& value)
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
