#pragma once

#include <memory>
#include <utility>

namespace zorvi {

// Lets an object hand out callbacks that may outlive it: a callback made by
// `weakly` does nothing once the guard, a member of that object, is gone.
// Main thread only, like the objects that use it; a token may be asked
// whether the guard lives from any thread.
class AliveGuard {
public:
    // Remembers the guard without keeping it alive.
    class Token {
    public:
        bool alive() const { return !m_alive.expired(); }

    private:
        friend class AliveGuard;
        explicit Token(std::weak_ptr<const bool> alive)
            : m_alive(std::move(alive))
        { }
        std::weak_ptr<const bool> m_alive;
    };

    AliveGuard() = default;
    AliveGuard(const AliveGuard&) = delete;
    AliveGuard& operator=(const AliveGuard&) = delete;

    Token token() const { return Token(m_alive); }

    template <typename Action> auto weakly(Action action) const
    {
        return [token = token(), action = std::move(action)](auto&&... arguments) {
            if (token.alive())
                action(std::forward<decltype(arguments)>(arguments)...);
        };
    }

private:
    std::shared_ptr<const bool> m_alive {std::make_shared<const bool>(true)};
};

} // namespace zorvi
