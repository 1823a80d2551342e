/*
 * Serves the microphone panel by joining the settings store, its microphone manager and the shared
 * MicTestsModel. It keeps no copy of their data: each read asks them again, and their signals
 * merge into one changed() that tells views to do so. Edits go to the manager and end in finish().
 * Drag state lives in MicTestsModel, from the start of a drag through the rows it enters to
 * performDrop.
 */
#include "Models/MicrophonePanelModel.h"

#include "Audio/MicRanking.h"
#include "Microphone/MicTestSession.h"
#include "Microphone/MicrophoneManager.h"
#include "Models/MicTestsModel.h"
#include "Models/SettingsStoreObject.h"

namespace zorvi::app {

MicrophonePanelModel::MicrophonePanelModel(SettingsStoreObject& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &SettingsStoreObject::micRevisionChanged, this, &MicrophonePanelModel::changed);
    connect(&m_store, &SettingsStoreObject::langChanged, this, &MicrophonePanelModel::changed);
    connect(&tests(), &MicTestsModel::revisionChanged, this, &MicrophonePanelModel::changed);
    connect(&tests(), &MicTestsModel::viewStateChanged, this, &MicrophonePanelModel::changed);
}

Lang MicrophonePanelModel::lang() const
{
    return m_store.store().lang();
}

MicTestsModel& MicrophonePanelModel::tests() const
{
    return m_store.micTests();
}

MicPickerOptions MicrophonePanelModel::options() const
{
    const MicrophoneManager* manager = m_store.store().microphones();
    if (manager == nullptr)
        return MicPickerOptions {};
    return MicPickerOptions::make(manager->devices(), manager->settings());
}

std::vector<MicRankingRow> MicrophonePanelModel::rankingRows() const
{
    const MicrophoneManager* manager = m_store.store().microphones();
    return manager ? MicRankingRow::rows(manager->devices(), manager->settings()) : std::vector<MicRankingRow> {};
}

// A name the store finds no device for is not recommended.
bool MicrophonePanelModel::recommended(const std::string& name) const
{
    const std::optional<MicDevice> device = m_store.store().microphoneDevice(name);
    return device && device->isBuiltIn;
}

double MicrophonePanelModel::meterLevel() const
{
    return tests().session().meter().level();
}

const MicQuizStep& MicrophonePanelModel::quizStep() const
{
    return tests().session().quiz().step();
}

const std::vector<double>& MicrophonePanelModel::quizLevels() const
{
    return tests().session().quiz().levels();
}

void MicrophonePanelModel::choose(const std::optional<std::string>& name)
{
    if (MicrophoneManager* manager = m_store.store().microphones())
        manager->choose(name);
    finish();
}

void MicrophonePanelModel::forget(const std::string& name)
{
    if (MicrophoneManager* manager = m_store.store().microphones())
        manager->forget(name);
    finish();
}

void MicrophonePanelModel::reorder(const std::vector<std::string>& names)
{
    if (MicrophoneManager* manager = m_store.store().microphones())
        manager->reorder(names);
    finish();
}

// Moves by place in the current ranking: with three names, index 2 asks for the third name at
// place 1. A stale index past the end is ignored.
void MicrophonePanelModel::moveUp(std::size_t index)
{
    const std::vector<std::string> names = rankingNames();
    if (index == 0 || index >= names.size())
        return;
    reorder(MicRanking::moving(names[index], index - 1, names));
}

void MicrophonePanelModel::moveDown(std::size_t index)
{
    const std::vector<std::string> names = rankingNames();
    // Written as index + 1 because size() - 1 would wrap around on an empty list.
    if (index + 1 >= names.size())
        return;
    reorder(MicRanking::moving(names[index], index + 1, names));
}

// A drag left over from the list is dropped before the mode flips, so it can't carry over into the
// next time the ranking is shown.
void MicrophonePanelModel::toggleRanking()
{
    tests().setDragging(std::nullopt);
    tests().setDropTarget(std::nullopt);
    tests().setRanking(!tests().ranking());
}

void MicrophonePanelModel::showOther()
{
    tests().setShowOther(true);
}

void MicrophonePanelModel::windowKey(bool key)
{
    if (tests().followsWindow)
        tests().session().setVisible(key);
}

void MicrophonePanelModel::startQuiz()
{
    const MicrophoneManager* manager = m_store.store().microphones();
    tests().session().startQuiz(manager ? manager->devices() : std::vector<MicDevice> {});
}

void MicrophonePanelModel::cancelQuiz()
{
    tests().session().cancelQuiz();
}

void MicrophonePanelModel::useWinner(const std::string& name)
{
    if (MicrophoneManager* manager = m_store.store().microphones())
        manager->prefer(name);
    // The preference is stored and the session refreshed before the quiz ends.
    finish();
    cancelQuiz();
}

void MicrophonePanelModel::dragStarted(const std::string& name)
{
    tests().setDragging(QString::fromStdString(name));
}

// The dragged row never becomes its own target, and without a drag begun by dragStarted no row is
// marked.
void MicrophonePanelModel::dropEntered(const std::string& target)
{
    const std::optional<QString>& dragging = tests().dragging();
    if (dragging && dragging->toStdString() != target)
        tests().setDropTarget(QString::fromStdString(target));
}

void MicrophonePanelModel::dropExited(const std::string& target)
{
    // Clears the mark only if it still belongs to the row being left. When the pointer goes from A
    // to B and B's enter comes first, A's late exit must not erase B's mark.
    if (tests().dropTarget() == QString::fromStdString(target))
        tests().setDropTarget(std::nullopt);
}

bool MicrophonePanelModel::performDrop(const std::string& target)
{
    // Taken as a copy, because tests().dragging() returns a reference to the member that is
    // emptied below.
    const std::optional<QString> dragging = tests().dragging();
    const std::vector<std::string> names = rankingNames();
    bool saved = false;
    const auto at = std::find(names.begin(), names.end(), target);
    tests().setDragging(std::nullopt);
    tests().setDropTarget(std::nullopt);
    // With names A, B, C, dropping A on C finds place 2 and asks for A to be moved there. A drop
    // on itself, on an unknown row or without a drag saves nothing. Without a manager the names
    // are empty, so the result is false then too.
    if (dragging && dragging->toStdString() != target && at != names.end()) {
        reorder(MicRanking::moving(dragging->toStdString(), static_cast<std::size_t>(at - names.begin()), names));
        saved = true;
    }
    return saved;
}

// The common end of every edit. It must run after the manager has taken the change, so that
// whoever rereads the settings sees the new ones.
void MicrophonePanelModel::finish()
{
    m_store.store().raiseMicRevision();
    tests().session().refresh();
}

std::vector<std::string> MicrophonePanelModel::rankingNames() const
{
    std::vector<std::string> names;
    for (const MicRankingRow& row : rankingRows())
        names.push_back(row.name);
    return names;
}

} // namespace zorvi::app
