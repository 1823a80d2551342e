#include "Routing/StatusLine.h"

#include "Interface/K.h"
#include "Interface/L10n.h"
#include "Settings/Permission.h"

namespace zorvi {

StatusLine StatusLine::of(const Inputs& inputs)
{
    StatusLine line;
    line.problem = !(inputs.tapActive && inputs.socketReady);
    if (!inputs.tapActive) {
        line.text = L10n::t(K::menuHotkeyInactive, inputs.lang);
    } else if (inputs.needsSignIn) {
        line.text = L10n::t(K::menuSignedOut, inputs.lang);
    } else if (inputs.socketReady && PermissionSetup::byGnome(inputs.typing) && !inputs.typingAllowed) {
        // The settings bar's word, short enough for a menu's line.
        // GNOME's window is named only while one is out or comes by itself.
        const K said = inputs.typing == TypingGrant::gnomeSilent ? K::menuGnomeSilent
            : inputs.typing == TypingGrant::gnomeEnded           ? K::menuGnomeTypingEnded
            : inputs.typing == TypingGrant::gnomeWindowAgain     ? K::menuGnomeTypingAgain
                                                                 : K::menuGnomeTypingOff;
        line.text = L10n::t(said, inputs.lang);
    } else if (inputs.socketReady && !inputs.keysWaiting) {
        line.text = L10n::t(K::ready, inputs.lang);
        // Where only X applications' keys are heard, the talk key is no promise:
        // the line says so and names the command to bind.
        if (inputs.keys == KeySource::xClientsOnly)
            line.text += " — " + std::string(L10n::t(K::setupIMXClientsOnly, inputs.lang));
        else if (!inputs.holdHint.empty())
            line.text += " — " + inputs.holdHint;
        if (inputs.barHidden)
            line.text += " — " + std::string(L10n::t(K::menuBarHidden, inputs.lang));
    } else {
        line.text = inputs.lang == Lang::ar ? "جارٍ التشغيل…" : "Starting up…";
    }
    return line;
}

} // namespace zorvi
