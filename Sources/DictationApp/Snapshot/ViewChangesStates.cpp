/*
 * Lists the states of the changes window: the sample rows in their own order, then the gallery
 * ones. Both go through one helper that takes a function from language to view state. That
 * function runs only when an image is built, so one entry can serve both languages. The helper
 * fills a model, makes the view on it and then hands the model to the view, so the caller has a
 * single widget to delete.
 */
#include "Snapshot/ViewChangesStates.h"

#include "Interface/L10n.h"
#include "Samples/SampleWindowRows.h"
#include "Styles/BuiltinTransform.h"
#include "ViewChangesWindow/ViewChangesModel.h"
#include "ViewChangesWindow/ViewChangesView.h"

#include <array>
#include <optional>

namespace zorvi::app {

namespace {

struct ChangesSample {
    std::string original;
    std::string rewritten;
};

// The same request before and after rewriting. Any language but Arabic gets the English pair.
ChangesSample changesSample(Lang lang)
{
    if (lang == Lang::ar)
        return {"ممكن تبعتلي التقرير يوم الخميس عشان محتاجه للاجتماع مع سارة",
            "هل يمكنك إرسال التقرير إليّ يوم الخميس؟ أحتاجه للاجتماع مع سارة."};
    return {"hey can you send me the report by friday i need it for the meeting with Sara",
        "Hi, could you send me the report by Friday? I need it for the meeting with Sara."};
}

Lang otherLang(Lang lang)
{
    return lang == Lang::ar ? Lang::en : Lang::ar;
}

ViewChanges::Origin transformOrigin(std::string id)
{
    return {ViewChanges::Origin::Transform {std::move(id)}};
}

ViewChanges::Origin commandOrigin(std::string instruction)
{
    return {ViewChanges::Origin::Command {std::move(instruction)}};
}

// A built-in transform by its title in the language; any other id as it is.
std::string changesTransformName(std::string_view id, Lang lang)
{
    // The table holds text keys, not titles, so it can be constant and still serve both languages:
    // the title is looked up on each call.
    static constexpr std::array<std::pair<BuiltinTransform, K>, 5> titles {{
        {BuiltinTransform::polish, K::tfPolish},
        {BuiltinTransform::promptEngineer, K::tfPromptEngineer},
        {BuiltinTransform::fusha, K::tfFusha},
        {BuiltinTransform::english, K::tfEnglish},
        {BuiltinTransform::professional, K::tfProfessional},
    }};
    for (const auto& [transform, title] : titles)
        if (toRaw(transform) == id)
            return std::string(L10n::t(title, lang));
    return std::string(id);
}

// The width goes both to the image size and to the model, so the layout fits the frame; the height
// is the view's own constant. An empty `feedback` means no verdict, while the good-verdict state
// passes true.
SnapshotState changesState(std::string name, int width, std::function<ViewChangesState(Lang)> state,
    std::optional<bool> feedback = std::nullopt)
{
    return {
        .name = std::move(name),
        .size = QSize(width, ViewChangesView::height),
        .build = [width, state = std::move(state), feedback](SettingsStoreObject&, Lang lang) -> QWidget* {
            auto* model = new ViewChangesModel;
            model->setLang(lang);
            model->setWidth(width);
            // A still image has no use for motion, and this comes before `setState` so that the
            // state arrives with animation already off.
            model->animate = false;
            // The language is captured by value, because the model keeps this callback after the
            // builder has returned.
            model->transformName = [lang](std::string_view id) { return changesTransformName(id, lang); };
            model->setState(state(lang));
            model->setFeedback(feedback);
            auto* view = new ViewChangesView(*model);
            // The view refers to the model, so the model must not go first. As a child it is
            // deleted by the base class, after the view's own destructor has run.
            model->setParent(view);
            return view;
        },
    };
}

// A built-in transform that rewrites a text of the sample's language within
// that language: classical Arabic for Arabic, polish for English.
std::string sampleTransformFor(Lang textLang)
{
    return textLang == Lang::ar ? "fusha" : "polish";
}

// `lang` is the language of the texts, which need not be the image's: the other-script state
// passes the opposite one.
ViewChangesState readyState(Lang lang, ViewChanges::Origin origin, std::vector<std::string> missing = {})
{
    const ChangesSample sample = changesSample(lang);
    return {ViewChangesState::Ready {
        ViewChanges(sample.original, sample.rewritten, std::move(origin), std::move(missing))}};
}

} // namespace

std::vector<SnapshotState> ViewChangesStates::states()
{
    std::vector<SnapshotState> states;
    // The state is copied out of the row because the callback outlives the loop. It ignores the
    // language it is given, since the row's state is fixed; the model still gets the image's
    // language.
    for (const Samples::ViewChangesRow& row : Samples::viewChangesStates())
        states.push_back(changesState(row.name, row.width, [state = row.state](Lang) { return state; }));
    // States the developers review besides the named ones.
    std::vector<SnapshotState> gallery {
        changesState("gallery-changes-working", 620,
            [](Lang) { return ViewChangesState {ViewChangesState::Working {transformOrigin("polish")}}; }),
        changesState("gallery-changes-working-command", 620,
            [](Lang lang) {
                // The instruction follows the image's language here, while the ready-540 state
                // keeps an English one in both.
                return ViewChangesState {ViewChangesState::Working {
                    commandOrigin(lang == Lang::ar ? "خليه أكثر رسمية" : "make it more formal")}};
            }),
        changesState("gallery-changes-ready", 620,
            [](Lang lang) { return readyState(lang, transformOrigin(sampleTransformFor(lang))); }),
        changesState("gallery-changes-ready-540", 540,
            [](Lang lang) { return readyState(lang, commandOrigin("make it formal")); }),
        changesState(
            "gallery-changes-ready-470", 470, [](Lang lang) { return readyState(lang, transformOrigin("polish")); }),
        changesState("gallery-changes-ready-missing", 620,
            [](Lang lang) {
                const ChangesSample sample = changesSample(lang);
                // Must be spelled as in the original sample text, where it is the last word in
                // both languages. If that text changes, this name and the rewrites below must
                // change with it.
                const std::string name = lang == Lang::ar ? "سارة" : "Sara";
                // The rewrite dropped the name.
                const std::string rewritten = lang == Lang::ar
                    ? "هل يمكنك إرسال التقرير إليّ يوم الخميس؟ أحتاجه للاجتماع."
                    : "Hi, could you send me the report by Friday? I need it for the meeting.";
                return ViewChangesState {
                    ViewChangesState::Ready {ViewChanges(sample.original, rewritten, transformOrigin("list"), {name})}};
            }),
        changesState("gallery-changes-other-script", 620,
            [](Lang lang) {
                // Texts and transform are swapped together: an Arabic image shows the English pair
                // with "polish", an English image the Arabic pair with "fusha".
                return readyState(otherLang(lang), transformOrigin(sampleTransformFor(otherLang(lang))));
            }),
        changesState(
            "gallery-changes-good-verdict", 620, [](Lang lang) { return readyState(lang, transformOrigin("polish")); },
            true),
        changesState("gallery-changes-failed", 620,
            [](Lang) { return ViewChangesState {ViewChangesState::Failed {"make it formal"}}; }),
        changesState("gallery-changes-looksgood", 620,
            [](Lang lang) {
                // Both sides hold the same words and the second only adds a line break at its end,
                // so the pair differs in whitespace alone.
                const std::string text = changesSample(lang).rewritten;
                return ViewChangesState {
                    ViewChangesState::Ready {ViewChanges(text, text + "\n", transformOrigin("polish"), {})}};
            }),
        changesState("gallery-changes-looksgood-command", 470,
            [](Lang lang) {
                // Again a difference in whitespace alone, this time a space in front of the
                // original, at the narrower width and with a command as origin.
                const std::string text = changesSample(lang).rewritten;
                return ViewChangesState {
                    ViewChangesState::Ready {ViewChanges(" " + text, text, commandOrigin("fix it"), {})}};
            }),
    };
    // The gallery states go after the sample rows. They are moved, as the local list is not used
    // again.
    for (SnapshotState& state : gallery)
        states.push_back(std::move(state));
    return states;
}

} // namespace zorvi::app
