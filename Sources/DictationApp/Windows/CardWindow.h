#pragma once

#include "Interface/Lang.h"
#include "Platform/Session/Appearance.h"

#include <QObject>
#include <QString>
#include <memory>

class QWidget;

namespace zorvi::app {

class Themed;
class WindowCard;

// A small window of the application's own look that shows one card: made on
// first show, as wide as the card and as tall as it needs at that width,
// centred on the primary screen. The card's close only hides the window; the
// next show reuses it with a new card. Main thread only.
class CardWindow : public QObject {
    Q_OBJECT

public:
    explicit CardWindow(QObject* parent = nullptr);
    ~CardWindow() override;

    QWidget* window() const;

protected:
    // Shows `card` (the window owns it, in place of the last one) under
    // `title`, in the language and the application's appearance, brings the
    // window to the front and focuses the card's close button.
    void showCard(WindowCard* card, const QString& title, Lang lang, Appearance appearance);

private:
    std::unique_ptr<Themed> m_window;
};

} // namespace zorvi::app
