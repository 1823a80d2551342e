#pragma once

#include "Interface/Lang.h"
#include "SupportMessages/SupportEntry.h"
#include "Text/TextDirection.h"

#include <QObject>
#include <QString>
#include <optional>

namespace zorvi {
class SupportSheet;
}

namespace zorvi::app {

class SettingsStoreObject;

// What the support sheet shows and does, read from the store's open support
// sheet each time it is asked. `changed` follows every change notification of
// that sheet (its text or its phase) and `revision` counts them.
class SupportSheetModel final : public QObject {
    Q_OBJECT

public:
    explicit SupportSheetModel(SettingsStoreObject& store, QObject* parent = nullptr);

    // False once the store has let go of the sheet (sent, cancelled, closed).
    bool isOpen() const;
    Lang lang() const;
    SupportEntry entry() const;
    QString title() const;
    QString placeholder() const;
    QString symbol() const;
    QString text() const;
    void setText(const QString& text);
    // The message's direction; an empty one follows the interface language.
    TextDirection direction() const;
    QString counter() const;
    bool isOverLimit() const;
    std::optional<QString> problem() const;
    bool canSend() const;
    void send();
    // The store lets go of the sheet; an answer that comes later closes nothing.
    void cancel();
    int revision() const { return m_revision; }

Q_SIGNALS:
    void changed();

private:
    const SupportSheet* sheet() const;

    SettingsStoreObject& m_store;
    const SupportSheet* m_shown {nullptr};
    SupportEntry m_entry {SupportEntry::talkToSupport};
    int m_revision {0};
};

} // namespace zorvi::app
