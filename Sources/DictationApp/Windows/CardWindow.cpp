/*
 * Keeps one top-level window and swaps the card inside it on each showCard. The steps depend on
 * their order: the card is installed before it is measured, and the size is fixed before the
 * window is centred, as centring uses that size.
 */
#include "Windows/CardWindow.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Theme/Themed.h"
#include "Windows/WindowCard.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace zorvi::app {

CardWindow::CardWindow(QObject* parent)
    : QObject(parent)
{ }

// Defined here because the header only declares Themed, and unique_ptr needs the full type to
// delete it.
CardWindow::~CardWindow() = default;

QWidget* CardWindow::window() const
{
    return m_window.get();
}

void CardWindow::showCard(WindowCard* card, const QString& title, Lang lang, Appearance appearance)
{
    if (!m_window) {
        m_window = std::make_unique<Themed>(ThemeContext {});
        m_window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }
    m_window->setContext(ThemeContext {.appearance = appearance, .lang = lang});
    m_window->setWindowTitle(title);

    // The guarded pointer turns null once the window is destroyed.
    QPointer<Themed> window = m_window.get();
    connect(card, &WindowCard::closeRequested, m_window.get(), [window] {
        if (window)
            window->hide();
    });
    m_window->setContent(card);
    const int width = card->minimumWidth();
    // Qt returns -1 when the height does not depend on the width; the size hint serves then.
    const int height = card->heightForWidth(width) > 0 ? card->heightForWidth(width) : card->sizeHint().height();
    m_window->setFixedSize(width, height);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), m_window->size());
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (AppButton* close = card->closeButton())
        close->setFocus();
}

} // namespace zorvi::app
