#include "SettingsStore/SettingsStore.h"

#include "Interface/L10n.h"

namespace zorvi {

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
    // The name keys follow the order of the built-ins.
    const auto key = static_cast<K>(static_cast<int>(K::tfPolish) + static_cast<int>(transform));
    return std::string(L10n::t(key, m_lang));
}

std::vector<TransformOption> SettingsStore::autoApplyOptions() const
{
    return transformsModel().autoApplyOptions([this](BuiltinTransform transform) { return builtinName(transform); });
}

} // namespace zorvi
