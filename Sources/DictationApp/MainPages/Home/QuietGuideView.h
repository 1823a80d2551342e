#pragma once

#include "Interface/Lang.h"

#include <QList>
#include <QWidget>
#include <functional>

class QAbstractButton;

namespace zorvi::app {

class TextLabel;

// The short guide to dictating near other people, in place of the home
// page's content until the user goes back: a back link, a title, an
// introduction and four numbered steps.
class QuietGuideView final : public QWidget {
    Q_OBJECT

public:
    QuietGuideView(Lang lang, std::function<void()> back, QWidget* parent = nullptr);

    QAbstractButton* backButton() const { return m_back; }
    // Each step's number badge text, in order.
    const QList<TextLabel*>& numbers() const { return m_numbers; }

private:
    QAbstractButton* m_back;
    QList<TextLabel*> m_numbers;
};

} // namespace zorvi::app
