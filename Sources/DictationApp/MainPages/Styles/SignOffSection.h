#pragma once

#include "Interface/Lang.h"
#include "Models/StylesPageModel.h"

#include <QWidget>

class QAbstractButton;
class QMenu;

namespace zorvi::app {

class NaturalTextField;
class Segmented;

// How dictated e-mails end, on the e-mail tab: the Name / Snippet switch
// (only when there are snippets), then the name field or the snippet menu in
// the same box, and a line of help. It keeps nothing: the typed name is the
// model's draft, saved when editing ends.
class SignOffSection final : public QWidget {
    Q_OBJECT

public:
    SignOffSection(StylesPageModel& model, StylesPageModel::SignOffState state, Lang lang, QWidget* parent = nullptr);

    // None without snippets.
    Segmented* modeSwitch() const { return m_switch; }
    // One of the two, by the mode.
    NaturalTextField* nameField() const { return m_field; }
    QAbstractButton* snippetButton() const { return m_snippetButton; }
    // The snippet menu as a click shows it; the caller owns it.
    QMenu* snippetMenu();

private:
    StylesPageModel& m_model;
    StylesPageModel::SignOffState m_state;
    Lang m_lang;
    Segmented* m_switch {nullptr};
    NaturalTextField* m_field {nullptr};
    QAbstractButton* m_snippetButton {nullptr};
};

} // namespace zorvi::app
