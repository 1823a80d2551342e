#pragma once

#include "Interface/Lang.h"

#include <QWidget>

namespace zorvi::app {

// The tone in effect ("Formal · Work") on a faint capsule 24 high, cut at
// its end beyond 160 points.
class StyleLabel final : public QWidget {
    Q_OBJECT

public:
    StyleLabel(QString text, Lang lang, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    QString m_text;
    Lang m_lang;
};

} // namespace zorvi::app
