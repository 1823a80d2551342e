/*
 * Chooses the text, colours and font of a sign-in button. The two provider buttons use fixed
 * colours picked by `dark`, while the e-mail button takes its colours from palette roles. A look
 * with fixed colours holds for one appearance, so whoever uses it has to ask for a new one when
 * the appearance changes.
 */
#include "SignInWindow/SignInButtonLook.h"

namespace zorvi::app {

namespace {

ColourRole rgb(int red, int green, int blue, double alpha = 1.0)
{
    QColor colour(red, green, blue);
    colour.setAlphaF(static_cast<float>(alpha));
    // The same colour in both appearances: the choice between light and dark has already been made
    // by the caller.
    return ColourRole::always(colour);
}

} // namespace

SignInButtonLook SignInButtonLook::of(SignInMethod method, bool dark)
{
    switch (method) {
    case SignInMethod::google:
        return {.method = method,
            .title = K::continueWithGoogle,
            .bg = dark ? rgb(19, 19, 20) : rgb(255, 255, 255),
            .fg = dark ? rgb(227, 227, 227) : rgb(31, 31, 31),
            .border = dark ? rgb(142, 145, 143) : rgb(116, 119, 117),
            .spinTrack = ColourRole::of(&Palette::divider),
            .spinArc = ColourRole::of(&Palette::accent)};
    case SignInMethod::apple:
        // White on dark windows, black on light ones; the spinner in the content's colour.
        return {.method = method,
            .title = K::continueWithApple,
            .bg = dark ? rgb(255, 255, 255) : rgb(0, 0, 0),
            .fg = dark ? rgb(0, 0, 0) : rgb(255, 255, 255),
            .border = std::nullopt,
            .spinTrack = dark ? rgb(0, 0, 0, 0.2) : rgb(255, 255, 255, 0.3),
            .spinArc = dark ? rgb(0, 0, 0) : rgb(255, 255, 255)};
    case SignInMethod::email:
        // E-mail leaves the switch, so the look after it also serves a value that matches no case
        // and the function always returns one.
        break;
    }
    return {.method = SignInMethod::email,
        .title = K::continueWithEmail,
        .bg = ColourRole::of(&Palette::surface),
        .fg = ColourRole::of(&Palette::text),
        .border = ColourRole::of(&Palette::control),
        .spinTrack = ColourRole::of(&Palette::divider),
        .spinArc = ColourRole::of(&Palette::accent)};
}

// Depends on `method` alone, so a change of appearance leaves the title's size as it is.
TextFace SignInButtonLook::font() const
{
    switch (method) {
    case SignInMethod::google:
        return TextFace::fixed(14, 15, FontWeight::medium);
    case SignInMethod::apple:
        return TextFace::fixed(15, 15.5, FontWeight::medium);
    case SignInMethod::email:
        break;
    }
    return TextFace::fixed(14.5, 15.5, FontWeight::medium);
}

} // namespace zorvi::app
