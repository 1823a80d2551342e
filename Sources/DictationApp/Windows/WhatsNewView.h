#pragma once

#include "Interface/Lang.h"
#include "Updates/WhatsNewEntry.h"

#include <QWidget>

namespace zorvi::app {

class AppButton;

// The What's New card: the application icon, the title and the version, one
// dotted row per line of the entry in the given language, and "Got it"
// (Return) — Escape closes too. It only reports the close.
class WhatsNewView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 420;

    WhatsNewView(const WhatsNewEntry& entry, Lang lang, QWidget* parent = nullptr);

    AppButton* gotIt() const { return m_gotIt; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppButton* m_gotIt {nullptr};
};

} // namespace zorvi::app
