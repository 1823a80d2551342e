#pragma once

#include "Kit/Drawing/RoundedBox.h"

#include <QString>
#include <functional>
#include <string>

class QAbstractButton;

namespace zorvi::app {

class NaturalTextField;

// A search box: a magnifying glass, the field and, while it holds text, a
// clear button. 32 high; 260 wide unless its page sets another width. The
// text is its model's: every keystroke (and the clear button) reports the
// text at once, and setText shows what the model holds without disturbing
// the typing.
class SearchField final : public RoundedBox {
    Q_OBJECT

public:
    SearchField(QString placeholder, std::function<void(std::string)> changed, QWidget* parent = nullptr);

    void setText(const std::string& text);
    NaturalTextField* field() const { return m_field; }
    QAbstractButton* clearButton() const { return m_clear; }
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow();

    std::function<void(std::string)> m_changed;
    NaturalTextField* m_field;
    QAbstractButton* m_clear;
};

} // namespace zorvi::app
