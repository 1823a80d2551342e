/*
 * Supplies the custom transforms, their messages and the auto-apply choice, and builds the
 * callbacks through which the transforms page reads and changes them. While no profile is loaded,
 * the transform lists are empty and the auto-apply choice comes from the cache. Writes from the
 * page go to the store's own methods, and transformWriteOf turns their WriteOutcome into the
 * answer the page gets.
 */
#include "SettingsStore/SettingsStore.h"

#include "Interface/L10n.h"
#include "Support/Defaults.h"

namespace zorvi {

namespace {

// None for a chord's error, which has texts of its own.
std::optional<K> transformErrorKey(const TransformError& error)
{
    // std::visit needs an overload for each alternative, so an error kind added without one here
    // does not compile.
    struct Visitor {
        std::optional<K> operator()(const TransformError::SampleTooShort&) const { return K::tfErrSampleShort; }
        std::optional<K> operator()(const TransformError::SampleTooLong&) const { return K::tfErrSampleLong; }
        std::optional<K> operator()(const TransformError::Shortcut&) const { return std::nullopt; }
        std::optional<K> operator()(const TransformError::Full&) const { return K::tfErrFull; }
        std::optional<K> operator()(const TransformError::NameRequired&) const { return K::tfErrNameRequired; }
        std::optional<K> operator()(const TransformError::NameTooLong&) const { return K::tfErrNameTooLong; }
        std::optional<K> operator()(const TransformError::NameTaken&) const { return K::tfErrNameTaken; }
        std::optional<K> operator()(const TransformError::PromptRequired&) const { return K::tfErrPromptRequired; }
        std::optional<K> operator()(const TransformError::PromptTooLong&) const { return K::tfErrPromptTooLong; }
        std::optional<K> operator()(const TransformError::TooManySamples&) const { return K::tfErrTooManySamples; }
    };
    return std::visit(Visitor {}, error.value);
}

// The id is passed on only with a save; the add callback supplies one, while the others leave it
// out. A refusal carries the service's code, and a WriteFailed gives a default TransformWrite.
TransformWrite transformWriteOf(const WriteOutcome& outcome, std::optional<std::string> id = std::nullopt)
{
    if (std::holds_alternative<WriteSaved>(outcome))
        return {true, std::nullopt, std::move(id)};
    if (const auto* invalid = std::get_if<WriteInvalid>(&outcome))
        return {false, invalid->code, std::nullopt};
    return {};
}

} // namespace

TransformsModel SettingsStore::transformsModel() const
{
    return {m_profile ? m_profile->transforms : std::vector<CustomTransform> {}, m_shortcuts};
}

std::vector<ShortcutPanelTransform> SettingsStore::shortcutTransforms() const
{
    std::vector<ShortcutPanelTransform> rows;
    if (m_profile) {
        for (const CustomTransform& transform : m_profile->transforms)
            rows.push_back({transform.id, transform.name});
    }
    return rows;
}

std::string SettingsStore::builtinName(BuiltinTransform transform) const
{
    return L10n::transformName(transform, m_lang);
}

std::vector<TransformOption> SettingsStore::autoApplyOptions() const
{
    return transformsModel().autoApplyOptions([this](BuiltinTransform transform) { return builtinName(transform); });
}

// The id of the transform to apply automatically, or none when the choice is off. A loaded profile
// decides alone; the cache is asked only without one, so that the choice holds offline as well.
std::optional<std::string> SettingsStore::autoApplyTransform() const
{
    AutoApply state;
    if (m_profile) {
        state = transformsModel().autoApply(m_profile->settings.autoApplyTransform, std::nullopt);
    } else {
        // Before a profile loads, the cached ids stand in for the custom transforms.
        std::vector<CustomTransform> placeholders;
        for (const std::string& id : m_cache.customTransformIds()) {
            // Only the ids are known here. Without these entries a saved choice of a custom
            // transform would have nothing to match.
            CustomTransform placeholder;
            placeholder.id = id;
            placeholders.push_back(std::move(placeholder));
        }
        state = AutoApply::of(m_cache.offlineSettings().autoApplyTransform, std::nullopt, placeholders);
    }
    if (!state.enabled)
        return std::nullopt;
    return state.transformId;
}

std::string SettingsStore::transformMessage(const TransformError& error) const
{
    if (const auto key = transformErrorKey(error))
        return std::string(L10n::t(*key, m_lang));
    // Shortcut is the one kind without a key, so std::get finds it here. Another kind given no key
    // in transformErrorKey would make std::get throw std::bad_variant_access.
    return L10n::shortcutError(std::get<TransformError::Shortcut>(error.value).error, m_lang);
}

std::string SettingsStore::instructionMessage(PolishInstructionError error) const
{
    // No default, so that a compiler that checks enum switches can point here when a value is
    // added.
    switch (error) {
    case PolishInstructionError::tooLong:
        break;
    }
    return std::string(L10n::t(K::instructionTooLong, m_lang));
}

// The page may outlive the store, so the callbacks test the token before they use this. With the
// store gone, reads give an empty list, no value or the default shortcuts, and writes still
// answer, with a default TransformWrite, so that the page does not wait forever.
TransformsPageState::Backend SettingsStore::transformsPageBackend()
{
    const AliveGuard::Token alive = m_alive.token();
    using Answer = TransformsPageState::Answer;
    // Designated initialisers must keep the order in which Backend declares its members.
    return {
        .transforms
        = [this,
              alive] { return alive.alive() && m_profile ? m_profile->transforms : std::vector<CustomTransform> {}; },
        .settings
        = [this, alive] { return alive.alive() && m_profile ? std::optional(m_profile->settings) : std::nullopt; },
        .shortcuts = [this, alive] { return alive.alive() ? m_shortcuts : ShortcutSet::defaults(); },
        .applyShortcuts =
            [this, alive](const ShortcutSet& shortcuts) {
                if (alive.alive() && onApplyShortcuts)
                    onApplyShortcuts(shortcuts);
            },
        .rememberedChoice
        = [this, alive] { return alive.alive() ? m_defaults->string(autoApplyChoiceKey) : std::nullopt; },
        .rememberChoice =
            [this, alive](const std::optional<std::string>& id) {
                // No id removes the stored key instead of storing an empty one.
                if (alive.alive())
                    m_defaults->setOrRemove(autoApplyChoiceKey, id ? std::optional<DefaultsValue>(*id) : std::nullopt);
            },
        .add =
            [this, alive](const TransformDraft& draft, Answer answer) {
                if (!alive.alive()) {
                    answer({});
                    return;
                }
                // The page has no id for a new transform yet, so addTransform hands one over with
                // the outcome.
                addTransform(draft, [answer](WriteOutcome outcome, std::optional<std::string> id) {
                    answer(transformWriteOf(outcome, std::move(id)));
                });
            },
        .edit =
            [this, alive](const std::string& id, const TransformDraft& draft, Answer answer) {
                if (!alive.alive()) {
                    answer({});
                    return;
                }
                editTransform(id, draft, [answer](WriteOutcome outcome) { answer(transformWriteOf(outcome)); });
            },
        .remove =
            [this, alive](const std::string& id, Answer answer) {
                if (!alive.alive()) {
                    answer({});
                    return;
                }
                deleteTransform(id, [answer](WriteOutcome outcome) { answer(transformWriteOf(outcome)); });
            },
        .patchSettings =
            [this, alive](const Json::object_t& patch, Answer answer) {
                if (!alive.alive()) {
                    answer({});
                    return;
                }
                // patchSettingsOutcome writes with Flavour::item, so a refusal shows no toast and
                // reaches the page through the answer alone.
                patchSettingsOutcome(patch, [answer](WriteOutcome outcome) { answer(transformWriteOf(outcome)); });
            },
        .schedule = m_schedule,
    };
}

} // namespace zorvi
