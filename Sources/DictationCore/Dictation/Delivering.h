#pragma once

#include <utility>

namespace zorvi {

// Marks a delivery under way for as long as it runs. One that runs inside
// another (a paste asked meanwhile, pasted as the outer one ends) leaves the
// mark as it found it.
class Delivering {
public:
    explicit Delivering(bool& flag)
        : m_flag(flag)
        , m_was(std::exchange(flag, true))
    { }
    ~Delivering() { m_flag = m_was; }
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

} // namespace zorvi
