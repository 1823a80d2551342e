/*
 * Assembles a microphone manager and a test session over in-memory parts, then feeds the session
 * made-up voices to bring it to a wanted state. Callers get the port as well, because sound
 * reaches the session only through it.
 */
#include "Samples/SampleMicrophones.h"

#include "Samples/SampleClock.h"
#include "Samples/SampleSignals.h"
#include "StandIns/NoNotices.h"
#include "Twins/InMemoryMicSettings.h"

namespace zorvi::Samples {

MicSample micSample(std::vector<MicDevice> devices, std::vector<std::string> order, std::optional<std::string> chosen)
{
    auto settings = std::make_shared<InMemoryMicSettings>();
    settings->save(MicSettings {.ranking = MicRanking {std::move(order)}, .chosenName = std::move(chosen)});
    MicSample sample;
    sample.manager = std::make_shared<MicrophoneManager>(
        settings, [devices = std::move(devices)] { return devices; }, std::make_shared<NoNotices>(),
        std::make_shared<InMemoryMicAsked>(), [] { return sampleNow(); });
    sample.port = std::make_shared<SilentMicTest>(MicTestOpening::opens);
    // The lambda holds its own shared pointer to the manager, so the session can still ask for a
    // pick after this local sample is gone.
    sample.session = std::make_shared<MicTestSession>(
        sample.port, [manager = sample.manager] { return manager->pick(); }, [] { return sampleNow(); });
    return sample;
}

void feedMeter(MicSample& sample)
{
    sample.session->setVisible(true);
    sample.port->feed(syntheticVoice(0.1, 0.0098, 0, 0));
}

MicSample quizSample(bool done)
{
    MicSample sample = micSample(quizDevices());
    sample.session->startQuiz(quizDevices());
    if (done) {
        // The second argument over the third is 30, then about 4.6, then 8, so the first take is
        // the clearest and the second the least clear.
        sample.port->feed(syntheticVoice(3, 0.3, 0.01, 0.4));
        sample.port->feed(syntheticVoice(3, 0.32, 0.07, 0.4));
        sample.port->feed(syntheticVoice(3, 0.2, 0.025, 0.4));
    } else {
        sample.port->feed(syntheticVoice(1.6, 0.04, 0.002, 0.1));
    }
    return sample;
}

void feedUnheard(MicSample& sample)
{
    sample.port->feed(syntheticVoice(3, 0, 0.001, 0.4));
    sample.port->feed(syntheticVoice(3, 0, 0.002, 0.4));
}

} // namespace zorvi::Samples
