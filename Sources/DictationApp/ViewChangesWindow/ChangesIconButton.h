#pragma once

#include <QAbstractButton>
#include <string>

namespace zorvi::app {

// A 32-point square footer button with a line glyph from path data: soft
// accent with accent ink while highlighted, a thin outline always, faded
// while disabled. It never takes the keyboard focus.
class ChangesIconButton final : public QAbstractButton {
    Q_OBJECT

public:
    ChangesIconButton(std::string path, QString help, bool highlighted, QWidget* parent = nullptr);

    bool highlighted() const { return m_highlighted; }
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_path;
    bool m_highlighted;
};

} // namespace zorvi::app
