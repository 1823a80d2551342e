#pragma once

#include "Interface/Lang.h"
#include "Onboarding/PermissionSetup.h"
#include "Output/LearningAvailability.h"
#include "Settings/Permission.h"
#include "SettingsStore/SettingsRows.h"
#include "SettingsStore/ThemeChoice.h"
#include "ShortcutDisplay/ShortcutPanelRow.h"

#include <QObject>
#include <QStringList>
#include <optional>

namespace zorvi::app {

class SettingsStoreObject;

// What the general panel shows and does, read from the settings store each
// time it is asked; `changed` tells the panel to read again.
class GeneralPanelModel final : public QObject {
    Q_OBJECT

public:
    explicit GeneralPanelModel(SettingsStoreObject& store, QObject* parent = nullptr);

    Lang lang() const;
    std::vector<SettingsSection> sections() const;
    // The first permission that is not granted, asked in order; none when all are.
    std::optional<Permission> missingPermission() const;
    bool granted(Permission permission) const;
    // Who lets us type here: where GNOME does, the notice says how to answer its window.
    TypingGrant typingGrant() const;
    // The talk key's caps as the shortcuts panel's first row shows them (the
    // desktop's key where the desktop holds it); none where it draws none.
    QStringList pushToTalkCaps() const;
    // What the row says in their place: the desktop's key named in words.
    QString pushToTalkNote() const;
    QString microphoneSummary() const;
    ThemeChoice theme() const;
    bool loginEnabled() const;
    // The profile's learning switch; on while no profile is loaded.
    bool autoLearn() const;
    std::vector<LearningAvailability::Entry> learningApps() const;
    // "Version …" with the update's state, and the waiting version when one is ready.
    QString versionText() const;
    bool updateReady() const;

    void openShortcuts();
    void openMicrophone();
    void chooseLanguage(Lang lang);
    void chooseTheme(ThemeChoice theme);
    void toggleLogin();
    void setAutoLearn(bool on);
    void requestPermission(Permission permission);
    void checkLearning();
    void checkSwitching();
    void restartNow();
    // The panel came on screen.
    void shown();

Q_SIGNALS:
    void changed();

private:
    ShortcutPanelRow pushToTalkRow() const;

    SettingsStoreObject& m_store;
};

} // namespace zorvi::app
