/*
 * Builds the toast for a copied transcript in Arabic or English, giving the paste-last keys both
 * as separate caps and within the hint line.
 */
#include "History/HistoryCopy.h"

#include "Shortcuts/ShortcutSet.h"
#include "Text/BidiText.h"

namespace zorvi {

HistoryToast HistoryCopy::copiedToast(bool newest, const ShortcutSet& shortcuts, bool arabic)
{
    HistoryToast toast {.title = arabic ? "تم النسخ" : "Transcript copied"};
    const std::vector<KeyChord>& chords = shortcuts.chords(ShortcutAction::pasteLast);
    if (!newest || chords.empty())
        return toast;
    toast.keys = chords.front().caps();
    std::string joined;
    for (const std::string& cap : toast.keys)
        joined += cap;
    toast.hintLead = arabic ? "ويمكنك لصق آخر إملاء بـ" : "You can also paste your last transcript with";
    // Isolated so that the keys keep their left-to-right order inside the Arabic sentence.
    toast.hint = *toast.hintLead + " " + (arabic ? BidiText::isolateLTR(joined) : joined);
    return toast;
}

} // namespace zorvi
