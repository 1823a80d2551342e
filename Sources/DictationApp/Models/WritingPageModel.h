#pragma once

#include "Interface/Lang.h"
#include "Settings/SpellingPair.h"
#include "Settings/SpellingPreset.h"
#include "Settings/WritingPreview.h"

#include <QObject>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

class SettingsStoreObject;

// What the writing page sees of the application: the stored choices (the
// defaults before a profile is loaded), the spelling presets of the profile's
// dialect, the user's own pairs, and the store's writes. A choice shows once
// the store has installed the saved profile.
class WritingPageModel final : public QObject {
    Q_OBJECT

public:
    explicit WritingPageModel(SettingsStoreObject& store, QObject* parent = nullptr);

    Lang lang() const;
    WritingPreview choices() const;
    std::vector<SpellingPreset> presets() const;
    std::vector<SpellingPair> customSpellings() const;
    // The preset's spelling the map selects; none when it holds neither direction.
    std::optional<std::string> chosen(const SpellingPreset& preset) const;

    // "dialect", "digits" or "englishTerms".
    void setSetting(const std::string& key, const std::string& value);
    void choose(const SpellingPreset& preset, const std::string& spelling);
    void removeSpelling(const std::string& variant);
    // Opens the add-a-spelling sheet with an empty form.
    void addPair();

Q_SIGNALS:
    void changed();

private:
    SettingsStoreObject& m_store;
};

} // namespace zorvi::app
