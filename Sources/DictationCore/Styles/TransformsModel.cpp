#include "Styles/TransformsModel.h"

#include "Text/Unicode.h"

namespace zorvi {

namespace {

constexpr std::string_view customPrefix = "custom:";

std::string nameKey(std::string_view name)
{
    return Unicode::lowercased(Unicode::trimWhitespaceAndNewlines(name));
}

} // namespace

std::string TransformsModel::ref(std::string_view customId)
{
    return std::string(customPrefix) + std::string(customId);
}

std::optional<std::string> TransformsModel::customId(std::string_view ref)
{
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

} // namespace zorvi
