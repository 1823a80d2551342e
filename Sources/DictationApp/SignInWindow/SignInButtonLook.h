#pragma once

#include "Interface/K.h"
#include "Kit/Text/TextFace.h"
#include "Kit/Theme/ColourRole.h"
#include "Onboarding/SignInMethod.h"

#include <optional>

namespace zorvi::app {

// How the button of one sign-in method looks in one appearance: its text,
// fill, content colour, outline and the colours of its spinner.
struct SignInButtonLook {
    SignInMethod method {SignInMethod::email};
    K title {K::continueWithEmail};
    ColourRole bg;
    ColourRole fg;
    // None: no outline.
    std::optional<ColourRole> border;
    ColourRole spinTrack;
    ColourRole spinArc;

    static SignInButtonLook of(SignInMethod method, bool dark);
    // The title's face: medium weight, sized per method and language.
    TextFace font() const;
};

} // namespace zorvi::app
