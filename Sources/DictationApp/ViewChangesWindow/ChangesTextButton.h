#pragma once

#include "Kit/Text/TextFace.h"

#include <QAbstractButton>

namespace zorvi::app {

// A footer button with a text: the filled accent button, the outlined
// secondary one, or the link-like "Configure". Drawn as it is when pressed;
// faded while disabled (the link is never disabled). It never takes the
// keyboard focus.
class ChangesTextButton final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind { primary, secondary, link };

    ChangesTextButton(QString title, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static TextFace face() { return TextFace::fixed(13, 14, FontWeight::semibold); }
    int padding() const { return m_kind == Kind::link ? 12 : 14; }

    Kind m_kind;
};

} // namespace zorvi::app
