#pragma once

#include <QString>
#include <QWidget>

namespace zorvi::app {

class SymbolView;
class TextLabel;

// A correction on one line: the wrong form struck through, an arrow in the
// reading direction, and the right form, either on a soft accent chip or, in
// the plain list look, with the first match of a search query marked. The
// wrong form keeps its full width; the right form is cut at its end when the
// line is too short.
class CorrectionMark final : public QWidget {
    Q_OBJECT

public:
    enum class Look { chip, plain };

    CorrectionMark(QString from, QString to, Look look, QString query = {}, QWidget* parent = nullptr);

    TextLabel* fromLabel() const { return m_from; }
    TextLabel* toLabel() const { return m_to; }
    SymbolView* arrow() const { return m_arrow; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyHighlight();

    Look m_look;
    QString m_query;
    TextLabel* m_from;
    SymbolView* m_arrow;
    TextLabel* m_to;
};

} // namespace zorvi::app
