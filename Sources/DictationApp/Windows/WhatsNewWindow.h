#pragma once

#include "Interface/Lang.h"
#include "Platform/Session/Appearance.h"
#include "Updates/WhatsNewEntry.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;

namespace zorvi::app {

class Themed;

// The What's New window: made on first show, 420 wide and as tall as the
// card, centred, titled "What's new in Zorvi"; closing only hides it and it
// is reused for the next show. Main thread only.
class WhatsNewWindow final : public QObject {
    Q_OBJECT

public:
    explicit WhatsNewWindow(QObject* parent = nullptr);
    ~WhatsNewWindow() override;

    // Shows the card for the entry in the language and the application's
    // appearance, and brings it to the front.
    void show(const WhatsNewEntry& entry, Lang lang, Appearance appearance);

    QWidget* window() const;

private:
    std::unique_ptr<Themed> m_window;
};

} // namespace zorvi::app
