#pragma once

#include "Audio/MicPickerOptions.h"
#include "Audio/MicRankingRow.h"
#include "Interface/Lang.h"
#include "Microphone/MicQuizStep.h"

#include <QObject>
#include <optional>

namespace zorvi::app {

class MicTestsModel;
class SettingsStoreObject;

// What the microphone panel shows and does: the picker's rows, the ranking
// with its drag and drop, the live meter and the quiz. Every change of the
// microphone settings goes through the store's microphone manager, then
// raises the store's microphone revision and moves the meter to the
// microphone a dictation would now use.
class MicrophonePanelModel final : public QObject {
    Q_OBJECT

public:
    explicit MicrophonePanelModel(SettingsStoreObject& store, QObject* parent = nullptr);

    Lang lang() const;
    MicTestsModel& tests() const;
    // Auto-detect selected and no rows without a microphone manager.
    MicPickerOptions options() const;
    std::vector<MicRankingRow> rankingRows() const;
    bool recommended(const std::string& name) const;
    double meterLevel() const;
    const MicQuizStep& quizStep() const;
    const std::vector<double>& quizLevels() const;

    void choose(const std::optional<std::string>& name);
    void forget(const std::string& name);
    void reorder(const std::vector<std::string>& names);
    // Moves a ranking row one place; nothing at the ends.
    void moveUp(std::size_t index);
    void moveDown(std::size_t index);
    void toggleRanking();
    void showOther();
    // The panel's window became key or not; followed only while the model says so.
    void windowKey(bool key);
    void startQuiz();
    void cancelQuiz();
    // Puts the quiz's winner at the top of the ranking, then back to the list.
    void useWinner(const std::string& name);

    // Drag and drop of the ranking rows.
    void dragStarted(const std::string& name);
    void dropEntered(const std::string& target);
    void dropExited(const std::string& target);
    // True when the order was saved; always ends the drag.
    bool performDrop(const std::string& target);

Q_SIGNALS:
    void changed();

private:
    void finish();
    std::vector<std::string> rankingNames() const;

    SettingsStoreObject& m_store;
};

} // namespace zorvi::app
