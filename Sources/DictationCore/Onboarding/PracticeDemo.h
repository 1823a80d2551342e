#pragma once

#include <string_view>

namespace zorvi {

// The two practice dictations of onboarding, each pretending that a chat or a
// mail application is frontmost so that the service styles the text as it
// would there. Applications are named by their desktop-file ids, as the
// frontmost-application reader names every other one; these are the desktop's
// own chat and mail clients, which the service's style targets file under chat
// and e-mail.
enum class PracticeDemo { personal, email };

constexpr std::string_view appId(PracticeDemo demo)
{
    return demo == PracticeDemo::personal ? "org.gnome.Polari" : "org.gnome.Evolution";
}

} // namespace zorvi
