#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

namespace zorvi::app {

// The 22-point tile of a history row's application: its icon, or without one
// the application's initial on a coloured square. Always left to right.
class AppTile final : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 22;

    struct Colours {
        QColor background;
        QColor initial;
        bool operator==(const Colours&) const = default;
    };

    AppTile(std::optional<std::string> appName, std::optional<QImage> icon, QWidget* parent = nullptr);

    void setIcon(std::optional<QImage> icon);
    bool hasIcon() const { return m_icon.has_value(); }
    const QString& shownLetter() const { return m_letter; }

    // The last dot-separated part's first character in upper case ("org.xfce.mousepad" gives "M"); "•" without one.
    static QString letter(const std::optional<std::string>& appName);
    // The initial's row of the light table (its first code point modulo 5), or the one dark pair.
    static Colours colours(const QString& letter, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> m_icon;
    QString m_letter;
};

} // namespace zorvi::app
