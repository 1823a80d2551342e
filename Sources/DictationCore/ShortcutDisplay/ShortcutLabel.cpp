/*
 * Builds the spoken name of a chord from its parts: modifiers first, then the key, then the mouse
 * button, joined by " + ". In Arabic each Latin name is isolated so that the surrounding
 * right-to-left text does not reorder it.
 */
#include "ShortcutDisplay/ShortcutLabel.h"

#include "Text/BidiText.h"
#include "Shortcuts/KeyCaps.h"
#include "Shortcuts/ShortcutSet.h"

namespace zorvi::ShortcutLabel {

namespace {

std::string modifierPart(Modifier modifier, Lang lang)
{
    const std::string base(Modifiers::symbol(modifier));
    const bool rightHand = Modifiers::isRightHand(modifier);
    // The Arabic side word follows the isolated symbol and stays outside it, while English puts
    // "Right" in front.
    if (lang == Lang::ar)
        return BidiText::isolate(base) + (rightHand ? " اليمين" : "");
    return rightHand ? "Right " + base : base;
}

std::string namePart(const std::string& name, Lang lang)
{
    return lang == Lang::ar ? BidiText::isolate(name) : name;
}

} // namespace

std::string spoken(const KeyChord& chord, Lang lang)
{
    std::vector<std::string> parts;
    // Walking capOrder rather than the chord's own set fixes the order, so Ctrl, Alt and 1 read
    // "Ctrl + Alt + 1".
    for (Modifier modifier : Modifiers::capOrder) {
        if (chord.modifiers.contains(modifier))
            parts.push_back(modifierPart(modifier, lang));
    }
    if (chord.keyCode)
        parts.push_back(namePart(KeyCaps::name(*chord.keyCode), lang));
    if (chord.mouseButton)
        parts.push_back(namePart(KeyCaps::mouseButtonName(*chord.mouseButton), lang));
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " + ") + part;
    return text;
}

std::string talk(const ShortcutSet& set, Lang lang)
{
    const std::vector<KeyChord>& chords = set.chords(ShortcutAction::pushToTalk);
    return chords.empty() ? std::string() : spoken(chords.front(), lang);
}

} // namespace zorvi::ShortcutLabel
