/*
 * Names transforms by id, lists them for cards and menus, and checks drafts before they are saved.
 * Custom transforms are told from built-ins by the "custom:" prefix, which ref adds and customId
 * strips. Both addedId and validate compare names through nameKey, so they agree on which names
 * are the same.
 */
#include "Styles/TransformsModel.h"

#include "Text/BidiText.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace zorvi {

namespace {

constexpr std::string_view customPrefix = "custom:";

std::string nameKey(std::string_view name)
{
    return Unicode::lowercased(Unicode::trimWhitespaceAndNewlines(name));
}

bool isBlankSample(std::string_view text)
{
    return Unicode::trimWhitespaceAndNewlines(text).empty();
}

} // namespace

std::string TransformsModel::ref(std::string_view customId)
{
    return std::string(customPrefix) + std::string(customId);
}

std::optional<std::string> TransformsModel::customId(std::string_view ref)
{
    // The size test turns away "custom:" with nothing after it, so an id given back is never
    // empty.
    if (ref.size() <= customPrefix.size() || !ref.starts_with(customPrefix))
        return std::nullopt;
    return std::string(ref.substr(customPrefix.size()));
}

std::optional<std::string> TransformsModel::addedId(
    const std::set<std::string>& before, const std::vector<CustomTransform>& after, const std::string& name)
{
    std::vector<const CustomTransform*> added;
    for (const CustomTransform& transform : after) {
        if (!before.contains(transform.id))
            added.push_back(&transform);
    }
    // A single new transform is taken without looking at its name; the name only decides between
    // several.
    if (added.size() == 1)
        return added.front()->id;
    const std::string wanted = nameKey(name);
    for (const CustomTransform* transform : added) {
        if (nameKey(transform->name) == wanted)
            return transform->id;
    }
    return std::nullopt;
}

std::vector<BuiltinCard> TransformsModel::builtIns() const
{
    std::vector<BuiltinCard> cards;
    for (const BuiltinTransform transform : rawCases<BuiltinTransform>())
        cards.push_back({transform, shortcuts.chords(slot(transform))});
    return cards;
}

std::vector<TransformOption> TransformsModel::autoApplyOptions(
    const std::function<std::string(BuiltinTransform)>& builtinName) const
{
    std::vector<TransformOption> options;
    for (const BuiltinTransform transform : rawCases<BuiltinTransform>())
        options.push_back({toRawString(transform), builtinName(transform)});
    for (const CustomTransform& transform : custom)
        options.push_back({ref(transform.id), transform.name});
    return options;
}

std::vector<TransformError> TransformsModel::validate(const TransformDraft& draft) const
{
    std::vector<TransformError> errors;
    // A draft with an id edits an existing transform and adds none, so the limit does not concern
    // it.
    if (!draft.id && custom.size() >= maxCustom)
        errors.push_back({TransformError::Full {}});

    const std::string name = Unicode::trimWhitespaceAndNewlines(draft.name);
    if (name.empty()) {
        errors.push_back({TransformError::NameRequired {}});
    } else if (Unicode::utf16Length(name) > nameChars) {
        errors.push_back({TransformError::NameTooLong {}});
    } else {
        const std::string wanted = nameKey(name);
        const bool taken = std::any_of(custom.begin(), custom.end(), [&](const CustomTransform& transform) {
            // The draft's own transform is skipped, or saving it under an unchanged name would
            // count as taken. A new draft has no id, and an empty optional equals no string, so
            // every custom transform is compared.
            return transform.id != draft.id && nameKey(transform.name) == wanted;
        });
        if (taken)
            errors.push_back({TransformError::NameTaken {}});
    }

    if (draft.shortcut) {
        // A new draft passes an empty string in place of its id.
        if (auto error = shortcuts.validateCustom(*draft.shortcut, draft.id.value_or(std::string())))
            errors.push_back({TransformError::Shortcut {std::move(*error)}});
    }

    const std::string prompt = Unicode::trimWhitespaceAndNewlines(draft.prompt);
    if (prompt.empty())
        errors.push_back({TransformError::PromptRequired {}});
    else if (Unicode::utf16Length(prompt) > promptChars)
        errors.push_back({TransformError::PromptTooLong {}});

    // Positions are kept instead of texts so that errors point into the draft: with an empty
    // sample first and a short one second, the error names position 1.
    std::vector<std::size_t> filled;
    for (std::size_t position = 0; position < draft.samples.size(); ++position) {
        if (!isBlankSample(draft.samples[position]))
            filled.push_back(position);
    }
    if (filled.size() > maxSamples)
        errors.push_back({TransformError::TooManySamples {}});
    // Runs even after TooManySamples, so every filled sample gets its own verdict. Both limits are
    // inclusive: 50 and 500 words pass, 49 and 501 do not.
    for (const std::size_t position : filled) {
        const std::int64_t words = BidiText::wordCount(draft.samples[position]);
        if (words < sampleWordsMin)
            errors.push_back({TransformError::SampleTooShort {position}});
        else if (words > sampleWordsMax)
            errors.push_back({TransformError::SampleTooLong {position}});
    }
    return errors;
}

std::optional<std::string> transformRef(ShortcutAction action, const std::optional<std::string>& customId)
{
    // This action does not say which custom transform is meant, so the id has to come with it.
    if (action == ShortcutAction::customTransform) {
        if (!customId)
            return std::nullopt;
        return TransformsModel::ref(*customId);
    }
    // Looks the slot up in reverse, through the same slot function that builtIns uses to find a
    // card's chords.
    for (const BuiltinTransform transform : rawCases<BuiltinTransform>()) {
        if (slot(transform) == action)
            return toRawString(transform);
    }
    return std::nullopt;
}

} // namespace zorvi
