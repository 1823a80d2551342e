#pragma once

#include <sys/stat.h>

namespace zorvi::fixtures {

// The process's umask for one test, put back afterwards: modes are checked
// under the common 022, whatever the test runner was started with.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask)
        : m_saved(::umask(mask))
    { }
    ~ScopedUmask() { ::umask(m_saved); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_saved;
};

} // namespace zorvi::fixtures
