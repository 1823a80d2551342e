/*
 * Answers the transforms screens from the settings store at each call and keeps no copy of its
 * own. Several store signals are joined into one `changed`, after which the screens read again.
 * Beyond passing values on, the code words them in the interface language, builds the banner's
 * chips, and sorts the page state's errors by editor field with static helpers that need no store.
 */
#include "Models/TransformsPageModel.h"

#include "Interface/L10n.h"
#include "Models/SettingsStoreObject.h"
#include "QtSupport/LocalText.h"
#include "ShortcutDisplay/ShortcutList.h"
#include "Text/BidiText.h"
#include "Text/Unicode.h"
#include "TransformsPage/TransformsPageState.h"

namespace zorvi::app {

namespace {

// The name by which this page's banner is closed. `bannerClosed` asks by `MainPage::transforms`
// instead, and both have to mean the same banner.
constexpr std::string_view bannerKey = "transforms";

} // namespace

TransformsPageModel::TransformsPageModel(SettingsStoreObject& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    // A getter that reads another part of the store needs its signal in this list as well, or the
    // screens do not hear of the change.
    for (const auto signal : {&SettingsStoreObject::transformsPageChanged, &SettingsStoreObject::profileChanged,
             &SettingsStoreObject::shortcutsChanged, &SettingsStoreObject::langChanged,
             &SettingsStoreObject::bannersChanged})
        connect(&m_store, signal, this, &TransformsPageModel::changed);
}

Lang TransformsPageModel::lang() const
{
    return m_store.store().lang();
}

// The const covers this model only. The reference leads to the store's own page state, and what a
// screen does through it takes effect there.
TransformsPageState& TransformsPageModel::state() const
{
    return m_store.store().transformsPage();
}

TransformsModel TransformsPageModel::transforms() const
{
    return m_store.store().transformsModel();
}

std::vector<TransformOption> TransformsPageModel::autoApplyOptions() const
{
    return m_store.store().autoApplyOptions();
}

QString TransformsPageModel::builtinName(BuiltinTransform transform) const
{
    return qtText(m_store.store().builtinName(transform));
}

PolishOptions TransformsPageModel::polish() const
{
    const auto& profile = m_store.store().profile();
    return profile ? profile->settings.polish : PolishOptions::standard();
}

QStringList TransformsPageModel::tryChips() const
{
    const ShortcutSet& shortcuts = m_store.store().shortcuts();
    const Lang language = lang();
    QStringList chips;
    // Each slot is paired with the name shown for it, and the chips keep this order. A slot
    // without a chord is skipped, so the result holds zero to two chips.
    for (const auto& [action, name] : {std::pair {ShortcutAction::transform1, K::tfPolish},
             std::pair {ShortcutAction::transform4, K::tfEnglish}}) {
        const std::vector<KeyChord>& chords = shortcuts.chords(action);
        if (chords.empty())
            continue;
        // The keys' names are words here ("Ctrl", "Alt"): joined by "+" as
        // everywhere a chord is written in one line, so they do not run together.
        std::string keys;
        // The separator is left out only before the first cap: "Ctrl", "Alt" and "1" become
        // "Ctrl+Alt+1". When a slot has several chords, the first one alone is shown.
        for (const std::string& cap : ShortcutList::caps(chords.front(), language))
            keys += (keys.empty() ? "" : "+") + cap;
        // Inside right-to-left text the parts around the plus signs could be reordered. Isolating
        // the whole chord keeps its keys in left-to-right order.
        if (language == Lang::ar)
            keys = BidiText::isolateLTR(keys);
        const std::string chip
            = L10n::replacing(L10n::t(K::tryChip, language), "{0}", L10n::t(name, language)) + " " + keys;
        chips.push_back(qtText(chip));
    }
    return chips;
}

bool TransformsPageModel::bannerClosed() const
{
    return m_store.store().banners().isClosed(MainPage::transforms);
}

void TransformsPageModel::closeBanner()
{
    m_store.store().closeBanner(bannerKey);
}

QString TransformsPageModel::errorText(const TransformError& error) const
{
    return qtText(m_store.store().transformMessage(error));
}

QString TransformsPageModel::shortcutErrorText(const ShortcutError& error) const
{
    return qtText(L10n::shortcutError(error, lang()));
}

QStringList TransformsPageModel::caps(const KeyChord& chord) const
{
    QStringList texts;
    for (const std::string& cap : ShortcutList::caps(chord, lang()))
        texts.push_back(qtText(cap));
    return texts;
}

namespace {

// The order of the error list decides, not the order of `Cases`: if the list holds NameTaken
// before NameRequired, `nameError` returns NameTaken. The fold tests each error against all the
// given kinds.
template <typename... Cases> std::optional<TransformError> firstOf(const std::vector<TransformError>& errors)
{
    for (const TransformError& error : errors)
        if ((error.is<Cases>() || ...))
            return error;
    return std::nullopt;
}

} // namespace

std::optional<TransformError> TransformsPageModel::nameError(const std::vector<TransformError>& errors)
{
    return firstOf<TransformError::NameRequired, TransformError::NameTooLong, TransformError::NameTaken>(errors);
}

std::optional<TransformError> TransformsPageModel::promptError(const std::vector<TransformError>& errors)
{
    return firstOf<TransformError::PromptRequired, TransformError::PromptTooLong>(errors);
}

std::optional<TransformError> TransformsPageModel::sampleError(
    const std::vector<TransformError>& errors, std::size_t index)
{
    // `firstOf` looks at the kind alone, but here the position has to match too, so both sample
    // errors are opened. With a too long sample at position 0 and a too short one at 2, index 2
    // gets the second error and index 1 gets none.
    for (const TransformError& error : errors) {
        if (const auto* shortSample = std::get_if<TransformError::SampleTooShort>(&error.value);
            shortSample != nullptr && shortSample->position == index)
            return error;
        if (const auto* longSample = std::get_if<TransformError::SampleTooLong>(&error.value);
            longSample != nullptr && longSample->position == index)
            return error;
    }
    return std::nullopt;
}

bool TransformsPageModel::isFull(const std::vector<TransformError>& errors)
{
    return firstOf<TransformError::Full>(errors).has_value();
}

bool TransformsPageModel::sampleCountOk(const std::string& sample)
{
    // A sample of nothing but whitespace counts as empty and passes before the minimum is applied.
    if (Unicode::trimWhitespaceAndNewlines(sample).empty())
        return true;
    const std::int64_t words = BidiText::wordCount(sample);
    // Both limits are inclusive: a sample with exactly the minimum or the maximum number of words
    // is accepted.
    return words >= TransformsModel::sampleWordsMin && words <= TransformsModel::sampleWordsMax;
}

std::optional<QString> TransformsPageModel::statusText(AutosaveStatus status) const
{
    switch (status) {
    case AutosaveStatus::idle:
        return std::nullopt;
    // The wait before a save and the save itself share one text, so the line does not change
    // between the two.
    case AutosaveStatus::pending:
    case AutosaveStatus::saving:
        return localText(K::saving, lang());
    case AutosaveStatus::saved:
        return localText(K::saved, lang());
    case AutosaveStatus::failed:
        return localText(K::notSaved, lang());
    }
    // Reached only by a value outside the listed ones. Leaving out a `default` label lets the
    // compiler warn when a new status has no case.
    return std::nullopt;
}

void TransformsPageModel::windowInput(const TapInput& input)
{
    // While the key tap is active it delivers the same key press to the recorder, so passing it on
    // from here as well would record it twice.
    if (!m_store.store().hotkeyActive())
        m_store.store().recordInput(input);
}

} // namespace zorvi::app
