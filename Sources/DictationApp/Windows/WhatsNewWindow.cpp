#include "Windows/WhatsNewWindow.h"

#include "Interface/L10n.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Theme/Themed.h"
#include "QtSupport/LocalText.h"
#include "Windows/WhatsNewView.h"

#include <QGuiApplication>
#include <QScreen>

namespace zorvi::app {

WhatsNewWindow::WhatsNewWindow(QObject* parent)
    : QObject(parent)
{ }

WhatsNewWindow::~WhatsNewWindow() = default;

QWidget* WhatsNewWindow::window() const
{
    return m_window.get();
}

void WhatsNewWindow::show(const WhatsNewEntry& entry, Lang lang, Appearance appearance)
{
    if (!m_window) {
        m_window = std::make_unique<Themed>(ThemeContext {});
        m_window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }
    m_window->setContext(ThemeContext {.appearance = appearance, .lang = lang});
    m_window->setWindowTitle(localText(K::whatsNewTitle, lang));

    auto* card = new WhatsNewView(entry, lang);
    QPointer<Themed> window = m_window.get();
    connect(card, &WhatsNewView::closeRequested, m_window.get(), [window] {
        if (window)
            window->hide();
    });
    m_window->setContent(card);
    const int height = card->heightForWidth(WhatsNewView::cardWidth) > 0 ? card->heightForWidth(WhatsNewView::cardWidth)
                                                                         : card->sizeHint().height();
    m_window->setFixedSize(WhatsNewView::cardWidth, height);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), m_window->size());
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    card->gotIt()->setFocus();
}

} // namespace zorvi::app
