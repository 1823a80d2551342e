#pragma once

#include "Interface/Lang.h"

#include <QPointer>
#include <QWidget>

namespace zorvi::app {

class Themed;

// A sheet shown over a window's content, modal to that window alone: it
// covers the whole window with the palette's scrim, holds the sheet card in
// the middle, takes every click and the keyboard focus, and leaves the rest
// of the window inert until it is dismissed. The sheet gets a window tree of
// its own (the window's appearance, the language it is given).
class SheetOverlay final : public QWidget {
    Q_OBJECT

public:
    static constexpr double sheetCorner = 12;

    // Lies over `host` and follows its size; hidden until a sheet is presented.
    explicit SheetOverlay(QWidget* host);

    // Shows `sheet` (the overlay owns it), replacing any sheet shown.
    void present(QWidget* sheet, Lang lang);
    // Removes the sheet shown, if any; the window becomes usable again.
    void dismiss();
    bool isPresenting() const { return m_sheet != nullptr; }
    // The sheet's content as it was presented; none while nothing is shown.
    QWidget* sheet() const { return m_sheet; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void place();
    void setRestEnabled(bool enabled);

    QWidget* m_host;
    Themed* m_root {nullptr};
    QPointer<QWidget> m_sheet;
};

} // namespace zorvi::app
