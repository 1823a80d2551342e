#pragma once

#include "Interface/Lang.h"
#include "Models/StylesPageModel.h"

#include <QList>
#include <QWidget>
#include <vector>

class QAbstractButton;
class QMenu;

namespace zorvi::app {

class TextLabel;

// The line of a category's applications and websites: a label, the name
// chips (or "None yet"), a dot and the add link, flowing onto further rows
// from the leading side. A chip opens its menu: Move to the other categories,
// and Remove for a website the user added.
class AppsLine final : public QWidget {
    Q_OBJECT

public:
    AppsLine(std::vector<StylesPageModel::AppRow> rows, Lang lang, QWidget* parent = nullptr);

    const QList<QAbstractButton*>& chips() const { return m_chips; }
    // None while the category has rows.
    TextLabel* noneLabel() const { return m_none; }
    QAbstractButton* addLink() const { return m_add; }
    // The menu of a chip, as its click shows it; the caller owns it.
    QMenu* menuFor(int index);

Q_SIGNALS:
    void moveRequested(const StyleApp& app, StyleCategory category);
    void removeRequested(const QString& host);
    void addRequested();

private:
    std::vector<StylesPageModel::AppRow> m_rows;
    Lang m_lang;
    QList<QAbstractButton*> m_chips;
    TextLabel* m_none {nullptr};
    QAbstractButton* m_add {nullptr};
};

} // namespace zorvi::app
