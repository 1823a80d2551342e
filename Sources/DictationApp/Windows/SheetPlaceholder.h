#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace zorvi::app {

class AppButton;

// What a sheet shows until its own view exists: its title and a Cancel
// button; Cancel and Escape dismiss it through the given closure.
class SheetPlaceholder final : public QWidget {
    Q_OBJECT

public:
    SheetPlaceholder(QString title, QString cancel, std::function<void()> dismiss, QWidget* parent = nullptr);

    AppButton* cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_dismiss;
    AppButton* m_cancel;
};

} // namespace zorvi::app
