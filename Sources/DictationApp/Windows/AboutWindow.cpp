#include "Windows/AboutWindow.h"

#include "Interface/L10n.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Theme/Themed.h"
#include "QtSupport/LocalText.h"
#include "Windows/AboutView.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace zorvi::app {

AboutWindow::AboutWindow(QObject* parent)
    : QObject(parent)
{ }

AboutWindow::~AboutWindow() = default;

QWidget* AboutWindow::window() const
{
    return m_window.get();
}

void AboutWindow::show(const QString& version, Lang lang, Appearance appearance)
{
    if (!m_window) {
        m_window = std::make_unique<Themed>(ThemeContext {});
        m_window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }
    m_window->setContext(ThemeContext {.appearance = appearance, .lang = lang});
    m_window->setWindowTitle(localText(K::menuAbout, lang));

    auto* card = new AboutView(version, lang);
    QPointer<Themed> window = m_window.get();
    connect(card, &AboutView::closeRequested, m_window.get(), [window] {
        if (window)
            window->hide();
    });
    m_window->setContent(card);
    m_window->setFixedSize(AboutView::cardWidth, card->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), m_window->size());
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    card->closeButton()->setFocus();
}

} // namespace zorvi::app
