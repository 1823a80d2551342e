#pragma once

#include "Styles/RichDoc.h"

#include <QWidget>

class QTextDocument;

namespace zorvi::app {

// A snippet as it pastes into an application that keeps formatting: list
// marks, bold, italic and links (blue and underlined in both appearances),
// each paragraph in its own reading direction, 2 apart. It only draws.
class RichPreview final : public QWidget {
    Q_OBJECT

public:
    explicit RichPreview(RichDoc doc, QWidget* parent = nullptr);
    ~RichPreview() override;

    void setDoc(RichDoc doc);
    // The document as it is drawn now.
    const QTextDocument& shown() const { return *m_shown; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();

    RichDoc m_doc;
    QTextDocument* m_shown;
};

} // namespace zorvi::app
