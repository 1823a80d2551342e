/*
 * Maps the choices of the styles page and its wizard to text keys, and builds the few strings that
 * need more than a lookup. The key functions return a K and leave the language to whoever looks it
 * up; only chipText takes the language, for its separator. Names and cues are isolated, so their
 * direction doesn't disturb the text around them.
 */
#include "Interface/StylePageCopy.h"

#include "Text/BidiText.h"

namespace zorvi::StylePageCopy {

K tabKey(StyleCategory category)
{
    switch (category) {
    case StyleCategory::personal:
        return K::catPersonal;
    case StyleCategory::work:
        return K::catWork;
    case StyleCategory::email:
        return K::catEmail;
    case StyleCategory::other:
        return K::catOther;
    }
    // A value that no case names still gets a key, as in the functions below, so callers need no
    // check.
    return K::catOther;
}

K toneKey(Tone tone)
{
    switch (tone) {
    case Tone::formal:
        return K::toneFormal;
    case Tone::casual:
        return K::toneCasual;
    case Tone::veryCasual:
        return K::toneVeryCasual;
    case Tone::excited:
        return K::toneExcited;
    }
    return K::toneFormal;
}

K cleanupKey(CleanupLevel level)
{
    switch (level) {
    case CleanupLevel::none:
        return K::cleanupNone;
    case CleanupLevel::light:
        return K::cleanupLight;
    case CleanupLevel::medium:
        return K::cleanupMedium;
    }
    return K::cleanupLight;
}

K cleanupDescriptionKey(CleanupLevel level)
{
    switch (level) {
    case CleanupLevel::none:
        return K::cleanupNoneDesc;
    case CleanupLevel::light:
        return K::cleanupLightDesc;
    case CleanupLevel::medium:
        return K::cleanupMediumDesc;
    }
    return K::cleanupLightDesc;
}

bool isDefaultCleanup(CleanupLevel level)
{
    // Compared with the shared constant, so the mark moves along when the standard level changes.
    return level == standardCleanupLevel;
}

std::string chipText(std::string_view name, bool last, Lang lang)
{
    std::string text = BidiText::isolate(name);
    // Added after the isolate is closed, so the separator follows the direction of the list and
    // not that of the name.
    if (!last)
        text += lang == Lang::ar ? "\u060C" : ",";
    return text;
}

std::vector<StyleCategory> moveTargets(StyleCategory shown)
{
    std::vector<StyleCategory> targets;
    // The order is that of rawCases, with the shown category left out.
    for (const StyleCategory category : rawCases<StyleCategory>())
        if (category != shown)
            targets.push_back(category);
    return targets;
}

std::string snippetTitle(std::string_view cue)
{
    // Quotation marks are not mirrored: a cue read right to left opens with
    // the mark that curls towards it from the right, and closes with the other.
    if (BidiText::naturalDirection(cue) == TextDirection::rightToLeft)
        return BidiText::isolate("\u201D" + std::string(cue) + "\u201C");
    return BidiText::isolate("\u201C" + std::string(cue) + "\u201D");
}

std::optional<K> wizardQuestion(StyleWizard::Step step)
{
    switch (step) {
    case StyleWizard::Step::intro:
        return std::nullopt;
    case StyleWizard::Step::personal:
        return K::wizardPersonal;
    case StyleWizard::Step::work:
        return K::wizardWork;
    case StyleWizard::Step::email:
        return K::wizardEmail;
    case StyleWizard::Step::other:
        return K::wizardOther;
    }
    return std::nullopt;
}

K wizardNextKey(StyleWizard::Step step)
{
    if (step == StyleWizard::Step::intro)
        return K::wizardStart;
    // The other category is the last step, so its button ends the wizard.
    if (step == StyleWizard::Step::other)
        return K::wizardDone;
    return K::wizardNext;
}

} // namespace zorvi::StylePageCopy
