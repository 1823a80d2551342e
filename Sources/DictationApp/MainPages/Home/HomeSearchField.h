#pragma once

#include "Interface/Lang.h"
#include "Kit/Drawing/RoundedBox.h"

#include <functional>
#include <string>

class QAbstractButton;

namespace zorvi::app {

class NaturalTextField;

// The home page's search over the dictations, beside its title: a magnifying
// glass, the field, and a clear button while it holds text. The query is the
// model's: typing reports it, and the field shows what the model holds.
class HomeSearchField final : public RoundedBox {
    Q_OBJECT

public:
    HomeSearchField(Lang lang, std::function<void(std::string)> changed, QWidget* parent = nullptr);

    // Shows the model's query (typing is never disturbed).
    void setQuery(const std::string& query);
    NaturalTextField* field() const { return m_field; }
    QAbstractButton* clearButton() const { return m_clear; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void colour();

    std::function<void(std::string)> m_changed;
    NaturalTextField* m_field;
    QAbstractButton* m_clear;
};

} // namespace zorvi::app
