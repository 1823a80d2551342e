#pragma once

#include "IndicatorModel/IndicatorModel.h"

#include <QObject>

namespace zorvi::app {

class CharacterFrames;

// The indicator model as the views observe it: the core's `IndicatorModel`
// with its countdown on the main thread's timers, each write of a published
// value raised as `published`, and the character's frames beside it.
class IndicatorModelObject final : public QObject {
    Q_OBJECT

public:
    explicit IndicatorModelObject(CharacterFrames& frames, Now now = systemNow(), QObject* parent = nullptr);

    IndicatorModel& model() { return m_model; }
    const IndicatorModel& model() const { return m_model; }
    CharacterFrames& frames() const { return m_frames; }

Q_SIGNALS:
    void published(zorvi::IndicatorModel::Field field);

private:
    CharacterFrames& m_frames;
    IndicatorModel m_model;
};

} // namespace zorvi::app
