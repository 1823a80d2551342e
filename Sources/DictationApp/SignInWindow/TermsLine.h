#pragma once

#include "Interface/Lang.h"

#include <QUrl>
#include <QWidget>

class QTextLayout;

namespace zorvi::app {

// "By continuing you agree to the Terms and Privacy Policy": one centred,
// wrapping text whose two links are underlined in the accent ink and open
// their address when clicked (reported, not opened here).
class TermsLine final : public QWidget {
    Q_OBJECT

public:
    static inline const QUrl termsAddress {QStringLiteral("https://zorvi.app/terms")};
    static inline const QUrl privacyAddress {QStringLiteral("https://zorvi.app/privacy")};

    explicit TermsLine(Lang lang, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    // The link under a point of the widget, if any.
    std::optional<QUrl> linkAt(QPointF point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void linkActivated(const QUrl& address);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Link {
        int start;
        int length;
        QUrl address;
    };
    // Lays the text out in `width`; its height.
    double layOut(QTextLayout& layout, double width) const;

    Lang m_lang;
    QString m_text;
    std::vector<Link> m_links;
};

} // namespace zorvi::app
