#pragma once

#include <QWidget>
#include <memory>

class QAbstractButton;

namespace zorvi {
class ShareRequest;
}

namespace zorvi::app {

class AppButton;
class ShareDots;
class ShareStripView;
class SymbolView;
class TextLabel;
class ToastView;

// The share sheet over one `ShareRequest`: its title and close button, the
// strip of cards, the arrows and dots, the note that cards show counts only,
// the four buttons (copy, save, X, LinkedIn) and the message at the bottom.
// It draws the cards in its window's appearance and calls the request back
// for every selection and button; closing is its owner's task.
class ShareCarousel final : public QWidget {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 660;

    explicit ShareCarousel(std::shared_ptr<ShareRequest> model, QWidget* parent = nullptr);
    ~ShareCarousel() override;

    const std::shared_ptr<ShareRequest>& model() const { return m_model; }
    ShareStripView* strip() const { return m_strip; }
    QAbstractButton* previousButton() const { return m_previous; }
    QAbstractButton* nextButton() const { return m_next; }
    QAbstractButton* closeButton() const { return m_close; }
    AppButton* copyButton() const { return m_copy; }
    AppButton* saveButton() const { return m_save; }
    AppButton* xButton() const { return m_x; }
    AppButton* linkedInButton() const { return m_linkedIn; }
    ShareDots* dots() const { return m_dots; }
    // The message shown, none while there is none.
    ToastView* toastView() const { return m_toast; }
    TextLabel* title() const { return m_title; }

Q_SIGNALS:
    // The close button or Escape.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* makeArrow(bool previous);
    void refresh();
    void refreshToast();
    void placeToast();
    bool dark() const;

    std::shared_ptr<ShareRequest> m_model;
    TextLabel* m_title {nullptr};
    QAbstractButton* m_close {nullptr};
    ShareStripView* m_strip {nullptr};
    QAbstractButton* m_previous {nullptr};
    QAbstractButton* m_next {nullptr};
    SymbolView* m_previousSymbol {nullptr};
    SymbolView* m_nextSymbol {nullptr};
    ShareDots* m_dots {nullptr};
    AppButton* m_copy {nullptr};
    AppButton* m_save {nullptr};
    AppButton* m_x {nullptr};
    AppButton* m_linkedIn {nullptr};
    ToastView* m_toast {nullptr};
    bool m_builtDark {false};
};

} // namespace zorvi::app
