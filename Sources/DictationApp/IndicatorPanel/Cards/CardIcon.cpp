/*
 * Maps a notice's kind to the glyph and colours of its card tile. Kinds fall into four looks:
 * amber for warnings, green for success, an accent star for checks and prompts, and a faint white
 * tile for quiet remarks. Nothing else of the notice is read, so notices of one kind share one
 * tile.
 */
#include "IndicatorPanel/Cards/CardIcon.h"

#include "IndicatorPanel/Look/IndicatorGlyphs.h"
#include "IndicatorPanel/Look/Ink.h"
#include "Kit/Drawing/Pill.h"
#include "Notices/Notice.h"

namespace zorvi::app {

namespace {

QColor cardTint(int red, int green, int blue, double opacity)
{
    QColor colour(red, green, blue);
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

} // namespace

QColor CardIcon::warnBg()
{
    // The warning colour at 16 % opacity; the glyph uses the same red, green and blue at full
    // strength, so change both together.
    return cardTint(230, 162, 60, 0.16);
}

QColor CardIcon::warnFg()
{
    return {230, 162, 60};
}

QColor CardIcon::quietBg()
{
    return Ink::white(0.08);
}

QColor CardIcon::quietFg()
{
    return Pill::label();
}

CardIcon CardIcon::of(const Notice& notice)
{
    using enum NoticeKind;
    // The icon stores its glyph as a bare pointer, so the path text must outlive every icon made
    // from it.
    const CardIcon warning {IndicatorGlyphs::warning, warnBg(), warnFg()};
    const auto warned = [](const char* glyph) { return CardIcon {glyph, warnBg(), warnFg()}; };
    const auto quiet = [](const char* glyph) { return CardIcon {glyph, quietBg(), quietFg()}; };
    const CardIcon success {IndicatorGlyphs::check, cardTint(47, 168, 102, 0.16), Pill::done()};
    const CardIcon highlight {IndicatorGlyphs::star, cardTint(255, 155, 122, 0.16), Ink::accentText()};
    switch (notice.kind()) {
    case micProblem:
    case noAudio:
    case noMicrophone:
    case selectedUnavailable:
    case micMuted:
    case micUnavailable:
    case micError:
    case micTimeout:
    case micLidClosed:
        return warned(IndicatorGlyphs::microphone);
    case keyringLocked:
        return warning;
    case micOff:
    case soundServerUnreachable:
    case micDisconnected:
        return warned(IndicatorGlyphs::microphoneOff);
    case timeLeft:
    case limitReachedRecover:
        return warned(IndicatorGlyphs::clock);
    case learningWorks:
    case switchingWorks:
    case profileImported:
    case styleKept:
    case signedIn:
    case transcriptCopied:
    case exportReady:
        return success;
    case checkingLearning:
    case checkingSwitching:
    case pressEnterPrompt:
        return highlight;
    case switchMicrophone:
        return quiet(IndicatorGlyphs::headset);
    case cancelled:
    case cancelledByShortcut:
    case recoverCancelled:
    case transcriptCancelled:
    case hiddenForAnHour:
        return quiet(IndicatorGlyphs::undo);
    case copiedPressCmdV:
    case copiedAppChanged:
    case copiedPasteLast:
    case newVersionCopied:
        return quiet(IndicatorGlyphs::clipboard);
    case menuOpen:
    case selectTextFirst:
    case transformSelectText:
    case transformNoTextBox:
        return quiet(IndicatorGlyphs::textBox);
    case stillWriting:
    case transformRunning:
        return quiet(IndicatorGlyphs::pencil);
    // A kind without a case of its own gets the warning tile, so a newly added kind compiles
    // without being listed here and shows as a warning until it is.
    default:
        return warning;
    }
}

} // namespace zorvi::app
