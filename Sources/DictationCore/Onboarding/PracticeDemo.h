#pragma once

#include <string_view>

namespace zorvi {

// The two practice dictations of onboarding, each pretending that a
// messaging or mail application is frontmost so that the service styles the
// text as it would there.
enum class PracticeDemo { personal, email };

constexpr std::string_view appId(PracticeDemo demo)
{
    return demo == PracticeDemo::personal ? "net.whatsapp.WhatsApp" : "com.apple.mail";
}

} // namespace zorvi
