#pragma once

#include "Interface/Lang.h"

#include <QString>
#include <QWidget>

namespace zorvi::app {

class AppButton;

// The about box's card: the application icon, its name and version, and
// "Close" (Return or Escape too). It only reports the close.
class AboutView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 300;

    AboutView(const QString& version, Lang lang, QWidget* parent = nullptr);

    AppButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppButton* m_close {nullptr};
};

} // namespace zorvi::app
