/*
 * Checks that currentTimeZoneId follows the TZ environment variable from call to call, by
 * switching it twice within one process.
 */
#include "Support/Clock.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zorvi {
namespace {

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // The old value is copied into a string because the setenv call below may invalidate the
        // pointer getenv returned. An unset TZ leaves m_old empty.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
    }
    ~ScopedTimeZone()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
    }

private:
    std::optional<std::string> m_old;
};

TEST(Clock, ReadsTheCurrentTimeZoneAfreshEachTime)
{
    {
        ScopedTimeZone zone("Asia/Dubai");
        EXPECT_EQ(currentTimeZoneId(), "Asia/Dubai");
    }
    {
        ScopedTimeZone zone("Europe/Berlin");
        EXPECT_EQ(currentTimeZoneId(), "Europe/Berlin");
    }
}

} // namespace
} // namespace zorvi
