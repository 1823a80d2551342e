#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace zorvi {
class MicTestSession;
}

namespace zorvi::app {

// What the microphone views watch: the test session, whose every change raises
// `revision` by one, and the microphone panel's own view state.
class MicTestsModel final : public QObject {
    Q_OBJECT

public:
    explicit MicTestsModel(std::shared_ptr<MicTestSession> session, QObject* parent = nullptr);
    ~MicTestsModel() override;

    // A placeholder over a test that never opens and has no device.
    static std::unique_ptr<MicTestsModel> silent();

    MicTestSession& session() const { return *m_session; }
    int revision() const { return m_revision; }

    // Whether the views tie the session's visibility to their window's key state.
    bool followsWindow {true};

    bool ranking() const { return m_ranking; }
    void setRanking(bool ranking);
    bool showOther() const { return m_showOther; }
    void setShowOther(bool showOther);
    // The row being dragged in the ranking list and the row under it.
    const std::optional<QString>& dragging() const { return m_dragging; }
    void setDragging(std::optional<QString> name) { m_dragging = std::move(name); }
    const std::optional<QString>& dropTarget() const { return m_dropTarget; }
    void setDropTarget(std::optional<QString> name);

Q_SIGNALS:
    void revisionChanged(int revision);
    void viewStateChanged();

private:
    std::shared_ptr<MicTestSession> m_session;
    int m_revision {0};
    bool m_ranking {false};
    bool m_showOther {false};
    std::optional<QString> m_dragging {};
    std::optional<QString> m_dropTarget {};
};

} // namespace zorvi::app
