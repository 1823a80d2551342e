/*
 * Passes the shared test session's change callback on as a Qt signal with a rising counter, and
 * raises viewStateChanged when the ranking, show-other or drop-target value really changes.
 */
#include "Models/MicTestsModel.h"

#include "Microphone/MicTestSession.h"
#include "StandIns/SilentMicTest.h"

#include <QPointer>
#include <utility>

namespace zorvi::app {

MicTestsModel::MicTestsModel(std::shared_ptr<MicTestSession> session, QObject* parent)
    : QObject(parent)
    , m_session(std::move(session))
{
    // The session is shared and can outlive this model; the QPointer turns null once the model is
    // destroyed.
    m_session->setOnChange([model = QPointer<MicTestsModel>(this)] {
        if (!model)
            return;
        ++model->m_revision;
        Q_EMIT model->revisionChanged(model->m_revision);
    });
}

MicTestsModel::~MicTestsModel()
{
    m_session->setOnChange(nullptr);
}

std::unique_ptr<MicTestsModel> MicTestsModel::silent()
{
    return std::make_unique<MicTestsModel>(std::make_shared<MicTestSession>(
        std::make_shared<SilentMicTest>(MicTestOpening::refuses), [] { return std::nullopt; }, systemNow()));
}

void MicTestsModel::setRanking(bool ranking)
{
    // std::exchange stores the new value and returns the old one, so setting true over true emits
    // nothing.
    if (std::exchange(m_ranking, ranking) != ranking)
        Q_EMIT viewStateChanged();
}

void MicTestsModel::setShowOther(bool showOther)
{
    if (std::exchange(m_showOther, showOther) != showOther)
        Q_EMIT viewStateChanged();
}

void MicTestsModel::setDropTarget(std::optional<QString> name)
{
    if (name == m_dropTarget)
        return;
    m_dropTarget = std::move(name);
    Q_EMIT viewStateChanged();
}

} // namespace zorvi::app
