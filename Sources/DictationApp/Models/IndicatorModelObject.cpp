/*
 * Builds the indicator model from the frames' manifest and the main thread's schedule, then passes
 * each field it publishes on as a Qt signal.
 */
#include "Models/IndicatorModelObject.h"

#include "IndicatorPanel/Look/CharacterFrames.h"
#include "Models/SettingsStoreObject.h"

namespace zorvi::app {

IndicatorModelObject::IndicatorModelObject(CharacterFrames& frames, Now now, QObject* parent)
    : QObject(parent)
    , m_frames(frames)
    , m_model(frames.manifest(), std::move(now), SettingsStoreObject::mainThreadSchedule())
{
    m_model.onPublish = [this](IndicatorModel::Field field) { Q_EMIT published(field); };
}

} // namespace zorvi::app
