#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;

namespace zorvi::app {

class NoticeBar;
class SettingsStoreObject;
class ToastView;

// The scrolling area around a page or a settings panel, shared by both
// windows: the server-unreachable bar above the page while the store says so,
// the page sitting at the top (a long one scrolls), the store's toast floating
// 24 above the bottom (a page with a vertical stretch fills the height), and a scroll that centres a row each time the
// store's highlighted row changes to another one. Pages mark rows by object name.
class PageArea final : public QWidget {
    Q_OBJECT

public:
    static constexpr int bottomInset = 24;
    static constexpr int toastLift = 24;

    PageArea(SettingsStoreObject& store, int top, int horizontal, QWidget* parent = nullptr);

    // Replaces the page shown (the area owns it).
    void setPage(QWidget* page);
    QWidget* page() const { return m_page; }
    QScrollArea* scrollArea() const { return m_scroll; }
    NoticeBar* unreachableBar() const { return m_bar; }
    ToastView* toastView() const { return m_toast; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showUnreachable();
    void showToast();
    void placeToast();
    void highlightChanged();

    SettingsStoreObject& m_store;
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QWidget* m_page {nullptr};
    NoticeBar* m_bar {nullptr};
    QWidget* m_barSpace {nullptr};
    ToastView* m_toast {nullptr};
    // The row scrolled to last: the same one again does not scroll again.
    std::optional<std::string> m_scrolledRow;
    QPointer<QPropertyAnimation> m_scrolling;
};

} // namespace zorvi::app
