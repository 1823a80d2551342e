#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace zorvi::app {

// The account's round avatar, 44 × 44 and always left to right: the
// initials on the accent's soft colour, or a person symbol without any.
class AccountAvatar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 44;

    explicit AccountAvatar(std::optional<QString> initials, QWidget* parent = nullptr);

    const std::optional<QString>& initials() const { return m_initials; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<QString> m_initials;
};

} // namespace zorvi::app
