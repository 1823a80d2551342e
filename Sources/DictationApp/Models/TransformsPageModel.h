#pragma once

#include "Interface/Lang.h"
#include "KeyTap/TapInput.h"
#include "Styles/Autosave.h"
#include "Styles/PolishOptions.h"
#include "Styles/TransformsModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {
class TransformsPageState;
}

namespace zorvi::app {

class SettingsStoreObject;

// What the transforms page's three screens see of the application: the
// store's transforms page state (screen, draft, recording, auto-apply, which
// carries out every action), the user's transforms with their chords, the
// polish options as stored, the page banner and the language. `changed`
// follows all of them.
class TransformsPageModel final : public QObject {
    Q_OBJECT

public:
    explicit TransformsPageModel(SettingsStoreObject& store, QObject* parent = nullptr);

    Lang lang() const;
    TransformsPageState& state() const;
    TransformsModel transforms() const;
    std::vector<TransformOption> autoApplyOptions() const;
    QString builtinName(BuiltinTransform transform) const;
    // The stored options; the standard ones before a profile is loaded.
    PolishOptions polish() const;

    // The banner's "Try" chips: polish and English, each while its slot has a chord.
    QStringList tryChips() const;
    bool bannerClosed() const;
    void closeBanner();

    QString errorText(const TransformError& error) const;
    QString shortcutErrorText(const ShortcutError& error) const;
    // The key caps of a chord in the interface language, left to right.
    QStringList caps(const KeyChord& chord) const;

    // What the editor shows of the page state's errors: the first of each
    // field's kinds, a sample's only for its own position.
    static std::optional<TransformError> nameError(const std::vector<TransformError>& errors);
    static std::optional<TransformError> promptError(const std::vector<TransformError>& errors);
    static std::optional<TransformError> sampleError(const std::vector<TransformError>& errors, std::size_t index);
    static bool isFull(const std::vector<TransformError>& errors);
    // A sample's counter is green when it is empty or within the word limits.
    static bool sampleCountOk(const std::string& sample);
    // "Saving…", "Saved" or the failure; none while idle.
    std::optional<QString> statusText(AutosaveStatus status) const;

    // A key from the window itself: it counts only while the key tap does not
    // run, which then gives the recorder every key.
    void windowInput(const TapInput& input);

Q_SIGNALS:
    void changed();

private:
    SettingsStoreObject& m_store;
};

} // namespace zorvi::app
