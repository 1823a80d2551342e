#pragma once

#include "Interface/Lang.h"
#include "Platform/Session/Appearance.h"

#include <QObject>
#include <QString>
#include <memory>

class QWidget;

namespace zorvi::app {

class Themed;

// The about box: a small window of the application's own look, made on first
// show, as tall as its card, centred and titled "About Zorvi"; closing only
// hides it and it is reused for the next show. Main thread only.
class AboutWindow final : public QObject {
    Q_OBJECT

public:
    explicit AboutWindow(QObject* parent = nullptr);
    ~AboutWindow() override;

    // Shows the card for the version in the language and the application's
    // appearance, and brings it to the front.
    void show(const QString& version, Lang lang, Appearance appearance);

    QWidget* window() const;

private:
    std::unique_ptr<Themed> m_window;
};

} // namespace zorvi::app
