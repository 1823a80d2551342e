#pragma once

#include "Kit/Drawing/RoundedBox.h"

#include <QString>
#include <functional>
#include <string>

class QAbstractButton;

namespace zorvi::app {

class NaturalTextField;

// The dictionary toolbar's search box: a magnifying glass, the field and, while
// it holds text, a clear button. At most 260 wide, narrower when the toolbar
// has less room. Every keystroke reports the text at once; the text shown is
// the store's.
class DictionarySearchField final : public RoundedBox {
    Q_OBJECT

public:
    DictionarySearchField(QString placeholder, std::function<void(std::string)> changed, QWidget* parent = nullptr);

    void setText(const std::string& text);
    NaturalTextField* field() const { return m_field; }
    QAbstractButton* clearButton() const { return m_clear; }
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void colour();

    std::function<void(std::string)> m_changed;
    NaturalTextField* m_field;
    QAbstractButton* m_clear {nullptr};
};

} // namespace zorvi::app
