#include "Snapshot/WhatsNewStates.h"

#include "Windows/WhatsNewView.h"

namespace zorvi::app {

namespace {

WhatsNewEntry whatsNewSample()
{
    return {"1.4",
        {"Dictation starts faster after the computer wakes up.",
            "Arabic and English mixed in one sentence keep their punctuation, and long paragraphs wrap neatly "
            "inside the window you are writing in."},
        {"يبدأ الإملاء أسرع بعد استيقاظ الجهاز.",
            "الجمل التي تمزج العربية والإنجليزية تحافظ على علامات الترقيم، والفقرات الطويلة تلتف بترتيب داخل "
            "النافذة التي تكتب فيها."}};
}

} // namespace

std::vector<SnapshotState> WhatsNewStates::states()
{
    return {
        {"whats-new", QSize(WhatsNewView::cardWidth, 0),
            [](SettingsStoreObject&, Lang lang) { return new WhatsNewView(whatsNewSample(), lang); }},
        {"whats-new-one-line", QSize(WhatsNewView::cardWidth, 0),
            [](SettingsStoreObject&, Lang lang) {
                return new WhatsNewView(
                    WhatsNewEntry {"2.0.1", {"Fixes a crash on start."}, {"إصلاح تعطّل عند البدء."}}, lang);
            }},
    };
}

} // namespace zorvi::app
