/*
 * Checks what becomes of a recording when a dictation is cut short: by Escape, a lost microphone,
 * a capture error, an update demand, a paste of the last text or signing out. The tests feed timed
 * presses, chunks and signals to the controller, then compare messages sent, history, notices and
 * insertions. Kept audio lies in the history, or only in memory where storage is "never", and
 * undo, insert or retry sends it again. With confirmStopsAtOnce(false) a stop stays pending until
 * confirmStops(), which lets other events arrive in between.
 */
#include "DictationScenario.h"

#include "Notices/NoticeQueue.h"
#include "Twins/InMemoryNoticeCountersStore.h"

namespace zorvi {
namespace {

using Recovery = DictationScenario;
using Status = InMemoryHistory::Status;

struct EarlyCancelCase {
    const char* name;
    ControllerEvent::Signal how;
    IndicatorState shown;
};

class EarlyCancel : public DictationScenario, public testing::WithParamInterface<EarlyCancelCase> { };

TEST_P(EarlyCancel, AShortRecordingIsNotKeptAndOnlyEscapeSaysSo)
{
    press(0);
    chunk(0.1);
    // 0.4 seconds is under the half second from which a recording is kept, so both ways of
    // cancelling leave the history empty and differ only in the notice.
    signal(0.4, GetParam().how);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
    EXPECT_TRUE(history->entries().empty());
    EXPECT_EQ(shown(), GetParam().shown);
    EXPECT_EQ(outcomes(), std::vector<std::string> {"cancelled"});
}

INSTANTIATE_TEST_SUITE_P(ByMeans, EarlyCancel,
    testing::Values(
        EarlyCancelCase {"escape", ControllerEvent::Signal::escape, IndicatorState::notice(NoticeKind::cancelled)},
        EarlyCancelCase {"control", ControllerEvent::Signal::cancel, IndicatorState::hidden()}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeepCase {
    const char* name;
    // Seconds after a press at 0, and so also the length of the recording: 0.49 is dropped, 0.5 is
    // kept.
    double escapeAt;
    // Overrides the length: the case with this set lasts 2 seconds and is still not kept.
    bool storageNever;
    bool kept;
};

class KeepRule : public DictationScenario, public testing::WithParamInterface<KeepCase> { };

TEST_P(KeepRule, HalfASecondIsKeptUnlessStorageIsNever)
{
    storageNever = GetParam().storageNever;
    press(0);
    chunk(0.1);
    signal(GetParam().escapeAt, Signal::escape);
    EXPECT_EQ(history->entries().size(), GetParam().kept ? 1U : 0U);
    if (GetParam().kept) {
        // The offer to recover goes through the notice port, while the plain cancel notice is set
        // on the indicator, so the two branches look in different places.
        EXPECT_EQ(offered->offered(), std::vector<Notice> {NoticeKind::recoverCancelled});
    } else {
        EXPECT_EQ(shown(), notice(NoticeKind::cancelled));
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, KeepRule,
    testing::Values(KeepCase {"justUnderHalfASecond", 0.49, false, false}, KeepCase {"halfASecond", 0.5, false, true},
        KeepCase {"storageNever", 2, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The notice port of the application: the real queue, its notices leaving the screen at once.
class QueueNotices final : public NoticePort {
public:
    explicit QueueNotices(Now clock)
        : m_queue(
            std::make_shared<InMemoryNoticeCountersStore>(), std::move(clock), [] { return std::string("UTC"); },
            [](NoticeCategory) { return true; }, [] { return true; })
    { }
    bool offer(const Notice& notice, const NoticePolicy& policy) override
    {
        const bool accepted = m_queue.offer(notice, policy);
        // Only accepted notices are listed; a list that did not grow is how the test below
        // recognises an offer refused by the caps.
        if (accepted)
            presented.push_back(notice);
        // Frees the queue after each offer, so that a later refusal comes from the caps and not
        // from a notice still on screen.
        m_queue.dismissed();
        return accepted;
    }

    std::vector<Notice> presented;

private:
    NoticeQueue m_queue;
};

TEST_F(Recovery, EscapeKeepsTheRecordingAndOffersRecoveryWithinItsCaps)
{
    // The lambda reads the scenario's clock on each call, so the queue sees the days pass as the
    // test moves the time.
    const auto queue = std::make_shared<QueueNotices>([this] { return clock; });
    notices = queue;
    int dictations = 0;
    // What the user saw of a cancel by Escape after two seconds on that day.
    const auto escapeOnDay = [&](int day) {
        // Starts ten hours into the given day, plus 10 seconds for each dictation so far, so none
        // overlaps another. The first two on day 0 start at 36000 and 36010, the third, on day 1,
        // at 86400 + 36000 + 20 = 122420.
        const double start = day * 86400.0 + 36000.0 + 10.0 * dictations++;
        const std::size_t presented = queue->presented.size();
        press(start);
        chunk(start + 0.5);
        signal(start + 2, Signal::escape);
        // An accepted offer is what the user saw. A refused one makes the controller fall back to
        // a notice on the indicator, which is read instead.
        if (queue->presented.size() > presented)
            return IndicatorState::notice(queue->presented.back());
        return *shown();
    };

    EXPECT_EQ(escapeOnDay(0), notice(NoticeKind::recoverCancelled));
    EXPECT_EQ(history->entries().back().status, Status::cancelled);
    EXPECT_EQ(history->entries().back().durationMs, 2000);
    // The second Escape on the same day is past the daily cap of one offer, so only the plain
    // notice appears.
    EXPECT_EQ(escapeOnDay(0), notice(NoticeKind::transcriptCancelled));
    EXPECT_EQ(escapeOnDay(1), notice(NoticeKind::recoverCancelled));
    EXPECT_EQ(escapeOnDay(2), notice(NoticeKind::recoverCancelled));
    // Three times in all is the most.
    EXPECT_EQ(escapeOnDay(3), notice(NoticeKind::transcriptCancelled));
    // The caps limit the offers, not the keeping: the two recordings without an offer are stored
    // as well.
    EXPECT_EQ(history->entries().size(), 5U);
}

TEST_F(Recovery, UndoSendsTheKeptRecordingAgainAndCanTryAgainLater)
{
    press(0);
    chunk(0.5);
    chunk(0.6);
    signal(2, Signal::escape);
    // An undo that finds the service not ready must not use up the kept recording, or the second
    // undo below would have nothing to send.
    server->setReady(false);
    signal(3, Signal::undoCancel);
    EXPECT_EQ(shown(), notice(NoticeKind::notReady));

    server->setReady(true);
    signal(4, Signal::undoCancel);
    EXPECT_EQ(controller().state(), State::processing);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel", "start", "stop"}));
    // Two chunks went out while recording, and the undo sent the same two again.
    EXPECT_EQ(server->audio().size(), 4U);

    // Not a retry: a transcription failure still gets its automatic resend.
    replyError("stt_failed");
    // The four messages so far plus a start and a stop from the automatic resend.
    EXPECT_EQ(sentTypes().size(), 6U);
    reply("recovered");
    EXPECT_EQ(history->entries().back().retryOf, history->entries().front().id);
}

TEST_F(Recovery, ThePracticeTargetNeverKeepsACancelledRecording)
{
    frontmost->setCurrent(AppContext {"org.gnome.Evolution", "", std::nullopt, true});
    press(0);
    chunk(0.5);
    // Three seconds would be long enough to keep in an ordinary application; here the target alone
    // rules it out.
    signal(3, Signal::escape);
    EXPECT_TRUE(history->entries().empty());
    EXPECT_EQ(shown(), notice(NoticeKind::cancelled));
}

TEST_F(Recovery, EscapeWhileStoppingMeasuresTheRecordingUpToTheRelease)
{
    // Holds the dictation in the stopping state after its release, so that both Escapes arrive
    // before the capture has ended.
    audio->confirmStopsAtOnce(false);
    dictate(0, 1.0);
    signal(3, Signal::escape);
    // A second Escape during the same stop must not cancel twice: one cancel message, one entry
    // and one offer are expected.
    signal(3.1, Signal::escape);
    audio->confirmStops();
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
    ASSERT_EQ(history->entries().size(), 1U);
    // Counted from the press at 0 to the release at 1.0, not to the Escape at 3.
    EXPECT_EQ(history->entries().front().durationMs, 1000);
    EXPECT_EQ(offered->offered(), std::vector<Notice> {NoticeKind::recoverCancelled});
}

TEST_F(Recovery, CancellingAnAutomaticTransformKeepsTheReplyForUndo)
{
    autoApply = "polish";
    dictate(0, 1.0);
    reply("as spoken");
    signal(2, Signal::escape);
    EXPECT_EQ(controller().state(), State::idle);
    // No cancel message follows, since the service has already answered; only the wait for the
    // transform is given up.
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));
    EXPECT_EQ(outcomes(), std::vector<std::string> {"cancelled"});
    EXPECT_EQ(offered->offered(), std::vector<Notice> {NoticeKind::recoverCancelled});

    // The late transform finds nothing to deliver.
    ASSERT_TRUE(transformer->complete(transformer->requests().front().id, Transformed {"As spoken."}));
    EXPECT_TRUE(inserter->insertions().empty());

    signal(3, Signal::undoCancel);
    ASSERT_EQ(inserter->insertions().size(), 1U);
    // Undo delivers the reply as it was spoken and does not ask for the transform again.
    EXPECT_EQ(inserter->insertions().front().text, "as spoken");
    EXPECT_EQ(shown(), IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()));
    EXPECT_EQ(controller().last()->context, notes);
    // The undone delivery adds no second outcome to the metrics.
    EXPECT_EQ(outcomes(), std::vector<std::string> {"cancelled"});
}

TEST_F(Recovery, UndoingACancelledTransformAfterASwitchCopiesInsteadOfTypingElsewhere)
{
    autoApply = "polish";
    dictate(0, 1.0);
    reply("for the notes");
    signal(2, Signal::escape);
    frontmost->setCurrent(mail);
    signal(3, Signal::undoCancel);
    EXPECT_TRUE(inserter->insertions().empty());
    EXPECT_EQ(inserter->clipboard(), "for the notes");
    EXPECT_EQ(shown(), notice(NoticeKind::copiedAppChanged));
    // The text was only copied, so there is no typed dictation in a field to remember as the last
    // one.
    EXPECT_FALSE(controller().last());
}

TEST_F(Recovery, ALostMicrophoneWithoutAudioOnlySaysTheMicrophoneIsUnavailable)
{
    press(0);
    signal(1, Signal::micDisconnected);
    EXPECT_EQ(shown(), notice(NoticeKind::micUnavailable));
    EXPECT_TRUE(history->entries().empty());
    // No chunk had arrived before the loss, so the insert action has nothing to send and the
    // messages stay as they were.
    signal(2, Signal::insertAfterDisconnect);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
}

// Two chunks, then the microphone goes, with storage "never": only memory holds the audio.
class LostMicrophone : public DictationScenario {
protected:
    // Leaves two chunks in memory as the only copy, both already sent once while recording. The
    // empty history proves that a later insert cannot have read them from there.
    void loseItWithAudio()
    {
        storageNever = true;
        press(0);
        chunk(0.5);
        chunk(0.6);
        microphones->onDisconnected();
        EXPECT_EQ(shown(), notice(NoticeKind::micDisconnected));
        EXPECT_TRUE(history->entries().empty());
    }

    // Needs loseItWithAudio() first and a service that is ready. The audio count of 4 is the two
    // chunks sent live plus the same two sent again, so it holds only if nothing else was sent in
    // between.
    void insertSendsTheKeptAudio(double seconds)
    {
        signal(seconds, Signal::insertAfterDisconnect);
        EXPECT_EQ(controller().state(), State::processing);
        EXPECT_EQ(server->audio().size(), 4U);
        reply("what I said");
        EXPECT_EQ(inserter->insertions().back().text, "what I said");
    }
};

TEST_F(LostMicrophone, KeepsItsAudioInMemoryForTheInsertAction)
{
    loseItWithAudio();
    server->setReady(false);
    // Refused because the service is not ready; the audio has to stay in memory for the next
    // attempt.
    signal(2, Signal::insertAfterDisconnect);
    EXPECT_EQ(shown(), notice(NoticeKind::notReady));
    server->setReady(true);
    insertSendsTheKeptAudio(3);
}

TEST_F(LostMicrophone, AFailedNewStartLeavesTheAudioForTheInsertAction)
{
    loseItWithAudio();
    // The new press gets no capture, so it must not clear the older audio: that may only give way
    // to a recording that really started.
    audio->failStarts("device busy");
    press(2);
    EXPECT_EQ(shown(), notice(NoticeKind::micUnavailable));
    insertSendsTheKeptAudio(3);
}

struct UpdateCase {
    const char* name;
    // Where the dictation is when the service demands an update.
    DictationController::State during;
};

class UpdateDemand : public DictationScenario, public testing::WithParamInterface<UpdateCase> { };

TEST_P(UpdateDemand, KeepsTheRecordingForRetryOnceUpdated)
{
    audio->confirmStopsAtOnce(false);
    press(0);
    // Sends nine chunks, at 0.1 to 0.9. The bound lies halfway between two steps, so rounding in
    // the repeated addition can neither add a tenth chunk nor lose the ninth.
    for (double time = 0.1; time < 0.95; time += 0.1)
        chunk(time);
    // Walks only as far as the case asks: listening skips the release, stopping releases but
    // leaves the stop unconfirmed, processing confirms it as well.
    if (GetParam().during != State::listening) {
        release(1.0);
        if (GetParam().during == State::processing)
            audio->confirmStops();
    }
    ASSERT_EQ(controller().state(), GetParam().during);
    handle(ControllerEvent::Server {ServerMessage {ServerMessage::UpdateRequired {}}});
    audio->confirmStops();
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(shown(), notice(NoticeKind::updateRequired));
    ASSERT_EQ(history->entries().size(), 1U);
    EXPECT_EQ(history->entries().front().status, Status::failed);
    EXPECT_EQ(history->entries().front().recording.size(), 9U);

    // Taken right before the retry, so that the difference counts the resent chunks alone,
    // whatever state the demand arrived in.
    const std::size_t sentAudio = server->audio().size();
    at(60);
    controller().retryLastRecording();
    EXPECT_EQ(controller().state(), State::processing);
    EXPECT_EQ(server->audio().size(), sentAudio + 9);
    reply("what I said");
    EXPECT_EQ(inserter->insertions().back().text, "what I said");
}

INSTANTIATE_TEST_SUITE_P(Recovery, UpdateDemand,
    testing::Values(UpdateCase {"listening", DictationController::State::listening},
        UpdateCase {"stopping", DictationController::State::stopping},
        UpdateCase {"processing", DictationController::State::processing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery, AnUpdateDemandDuringAnEscapeStillSaysSo)
{
    audio->confirmStopsAtOnce(false);
    press(0);
    chunk(0.5);
    chunk(0.9);
    signal(1.0, Signal::escape);
    // Falls between the Escape and the end of the capture. Its notice must outlast the completed
    // cancel, which would otherwise show its own.
    handle(ControllerEvent::Server {ServerMessage {ServerMessage::UpdateRequired {}}});
    audio->confirmStops();
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(shown(), notice(NoticeKind::updateRequired));
    // The cancel itself still keeps the recording for undo.
    ASSERT_EQ(history->entries().size(), 1U);
    EXPECT_EQ(history->entries().front().status, Status::cancelled);
}

struct PressDuringCancelCase {
    const char* name;
    // Whether the demand comes before or after the second press; both orders must end the same
    // way.
    bool demandBeforePress;
};

class PressDuringCancel : public DictationScenario, public testing::WithParamInterface<PressDuringCancelCase> { };

// Talk pressed again while an Escape waits for the capture to stop, and the
// service demands an update meanwhile: no new dictation starts over the notice.
TEST_P(PressDuringCancel, AnUpdateDemandDropsThePress)
{
    audio->confirmStopsAtOnce(false);
    press(0);
    chunk(0.5);
    chunk(0.9);
    signal(1.0, Signal::escape);
    const ControllerEvent demand = ControllerEvent::Server {ServerMessage {ServerMessage::UpdateRequired {}}};
    if (GetParam().demandBeforePress)
        handle(demand);
    press(1.2);
    if (!GetParam().demandBeforePress)
        handle(demand);
    audio->confirmStops();
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(shown(), notice(NoticeKind::updateRequired));
    const std::vector<std::string> types = sentTypes();
    // Messages and capture starts are both counted, so a second dictation is noticed even if it
    // got no further than opening the microphone.
    EXPECT_EQ(std::count(types.begin(), types.end(), "start"), 1);
    EXPECT_EQ(audio->starts(), 1);
}

INSTANTIATE_TEST_SUITE_P(Recovery, PressDuringCancel,
    testing::Values(PressDuringCancelCase {"demandThenPress", true}, PressDuringCancelCase {"pressThenDemand", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery, WithStorageNeverABlankAnswerKeepsTheRefusedRecordingForRetry)
{
    storageNever = true;
    controllersOwnHistory = true;
    // Six seconds refused by an update demand: held in memory for a retry.
    dictate(0, 6.0);
    handle(ControllerEvent::Server {ServerMessage {ServerMessage::UpdateRequired {}}});
    // Only the refused dictation has sent audio so far, so this is its number of chunks.
    const std::size_t refusedChunks = server->audio().size();
    // The next dictation is answered with white space only.
    dictate(10, 11);
    // Includes a no-break space, which a check for ASCII white space alone would take for text.
    reply(" \u00A0\n");
    const std::size_t sentAudio = server->audio().size();

    at(20);
    controller().retryLastRecording();
    EXPECT_EQ(controller().state(), State::processing);
    EXPECT_NE(shown(), notice(NoticeKind::nothingToRetry));
    // The retry sends the refused recording, not the later one that was answered with blanks: a
    // blank answer must not replace what is held in memory.
    EXPECT_EQ(server->audio().size(), sentAudio + refusedChunks);
}

TEST_F(Recovery, ACaptureErrorKeepsTheRecordingInTheHistoryWhenAllowed)
{
    press(0);
    chunk(0.5);
    at(2);
    handle(ControllerEvent::AudioError {"device lost"});
    EXPECT_EQ(shown(), notice(NoticeKind::micError));
    ASSERT_EQ(history->entries().size(), 1U);
    EXPECT_EQ(history->entries().front().status, Status::cancelled);
    // The insert action also serves a capture error, not just a disconnected microphone; the
    // closing stop shows that the recording was sent.
    signal(3, Signal::insertAfterDisconnect);
    EXPECT_EQ(sentTypes().back(), "stop");
}

TEST_F(Recovery, PasteLastWhileProcessingDropsTheReplyKeepsItsRecordingAndPastesThePrevious)
{
    dictate(0, 1.0);
    reply("Earlier");
    // Now waiting for its reply, so the paste has to give this dictation up before it can bring
    // back "Earlier".
    dictate(5, 7);
    controller().pasteLast();
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(sentTypes().back(), "cancel");
    EXPECT_EQ(history->entries().back().status, Status::cancelled);
    EXPECT_EQ(inserter->insertions().back(), (InMemoryInserter::Insertion {"Earlier", InsertMode::paste, {}}));
    EXPECT_EQ(shown(), IndicatorState::done(false));

    // The dropped reply no longer matches.
    reply("late");
    EXPECT_EQ(inserter->insertions().size(), 2U);
}

TEST_F(Recovery, PasteLastWhileStoppingPastesOnceTheCancelCompletes)
{
    dictate(0, 1.0);
    reply("Earlier");
    audio->confirmStopsAtOnce(false);
    dictate(5, 7);
    controller().pasteLast();
    // Still only the first delivery: the paste is held until the capture confirms its stop.
    EXPECT_EQ(inserter->insertions().size(), 1U);
    audio->confirmStops();
    EXPECT_EQ(sentTypes().back(), "cancel");
    EXPECT_EQ(inserter->insertions().back().text, "Earlier");
    // The recording is kept, quietly: the queued paste is what the user asked for.
    EXPECT_EQ(history->entries().back().status, Status::cancelled);
    EXPECT_TRUE(offered->offers().empty());
    EXPECT_EQ(shown(), IndicatorState::done(false));
}

// The typing runs the event loop while a slow target takes its time: a Paste
// last transcript asked then waits for the delivery, and pastes the text
// only where the delivery did not land it.
TEST_F(Recovery, PasteLastAskedWhileADeliveryTypesWaitsForIt)
{
    for (const InsertOutcome outcome : {InsertOutcome::inserted, InsertOutcome::failed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        const std::size_t before = inserter->insertions().size();
        inserter->answer(outcome);
        // Spaces the passes by the insertions already made: the first pass runs from 0 to 1, the
        // second, after one insertion, from 10 to 11.
        dictate(before * 10.0, before * 10.0 + 1.0);
        inserter->whileInserting([this, before] {
            controller().pasteLast();
            // The delivery under way is already counted when this callback runs, so one more than
            // before means that the paste has added nothing yet.
            EXPECT_EQ(inserter->insertions().size(), before + 1) << "nothing pasted inside the delivery";
        });
        reply("Current words.");
        const std::vector<InMemoryInserter::Insertion> typed(
            inserter->insertions().begin() + static_cast<std::ptrdiff_t>(before), inserter->insertions().end());
        // After a successful delivery the waiting paste is dropped, as the text is already there.
        // After a failed one it tries the same text again, which makes two attempts.
        EXPECT_EQ(typed.size(), outcome == InsertOutcome::inserted ? 1U : 2U);
        for (const auto& insertion : typed)
            EXPECT_EQ(insertion.text, "Current words.");
        EXPECT_EQ(controller().state(), State::idle);
    }
}

TEST_F(Recovery, PasteLastDuringAnAutomaticTransformKeepsNoCancelledCopy)
{
    dictate(0, 1.0);
    reply("Earlier");
    // Set only now, so that "Earlier" was typed without waiting for a transform.
    autoApply = "polish";
    dictate(5, 7);
    reply("Awaiting polish");
    ASSERT_EQ(controller().state(), State::processing);

    controller().pasteLast();
    EXPECT_EQ(controller().state(), State::idle);
    // The reply was already stored as delivered; its audio is not stored a second time.
    for (const auto& entry : history->entries())
        EXPECT_NE(entry.status, Status::cancelled);
    // The reply awaiting its transform already counts as the latest text, so it is pasted
    // untransformed instead of "Earlier".
    EXPECT_EQ(inserter->insertions().back().text, "Awaiting polish");
}

TEST_F(Recovery, PasteLastResendsAFailedLatestAsARetry)
{
    dictate(0, 1.0);
    replyError("quota");
    // The latest dictation failed and has no text to paste, so its recording is sent again
    // instead.
    controller().pasteLast();
    EXPECT_EQ(controller().state(), State::processing);
    // A retry gets no automatic resend: this first transcription failure ends it, unlike after an
    // undo.
    replyError("stt_failed");
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(shown(), notice(NoticeKind::couldntTranscribe));
}

TEST_F(Recovery, RetryAndPasteAndCopyWithNothingToWorkOn)
{
    controller().retryLastRecording();
    EXPECT_EQ(shown(), notice(NoticeKind::nothingToRetry));
    controller().pasteLast();
    EXPECT_EQ(shown(), notice(NoticeKind::nothingToPaste));

    dictate(0, 1.0);
    reply("copy me");
    press(5);
    controller().copyLast();
    // Copying is ignored while a recording runs, so the clipboard stays empty.
    EXPECT_FALSE(inserter->clipboard());
    chunk(5.1);
    release(6);
    // Works again after the release, although the second dictation has no reply yet; the text is
    // that of the first.
    controller().copyLast();
    EXPECT_EQ(inserter->clipboard(), "copy me");
    EXPECT_EQ(shown(), notice(NoticeKind::transcriptCopied));
}

TEST_F(Recovery, AResendFromTheHistoryIsOnlyStored)
{
    const RetryTarget target {"entry-9", {Bytes(3200, 0x40)}, 100};
    server->setReady(false);
    controller().resendFromHistory(target, mail);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(shown(), notice(NoticeKind::notReady));

    server->setReady(true);
    controller().resendFromHistory(target, mail);
    // The context passed to the resend is the one sent to the service.
    EXPECT_EQ(sent().front()["context"]["bundleId"], "org.example.Mail");
    reply("from the archive");
    EXPECT_TRUE(inserter->insertions().empty());
    EXPECT_EQ(shown(), IndicatorState::hidden());
    EXPECT_EQ(outcomes(), std::vector<std::string> {"history"});
    EXPECT_EQ(history->entries().back().retryOf, "entry-9");
}

TEST_F(Recovery, SigningOutWhileListeningThrowsTheRecordingAway)
{
    press(0);
    chunk(0.5);
    // At this length an Escape would have kept the recording; signing out keeps nothing, in the
    // history or in memory.
    chunk(1.5);
    controller().signedOut();
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(sentTypes().back(), "cancel");
    EXPECT_EQ(shown(), IndicatorState::hidden());
    EXPECT_TRUE(history->entries().empty());

    // Nothing is left for the Insert action or for undo.
    signal(3, Signal::undoCancel);
    signal(3, Signal::insertAfterDisconnect);
    // Just the start and the cancel: neither action found audio to send.
    EXPECT_EQ(sentTypes().size(), 2U);
}

TEST_F(Recovery, SigningOutWhileStoppingEndsWithoutANoticeOnceTheCaptureStopped)
{
    audio->confirmStopsAtOnce(false);
    dictate(0, 1.0);
    signal(1.5, Signal::escape);
    // Comes while the Escape still waits for the capture, and takes away both the entry and the
    // recovery offer that the Escape would have led to.
    controller().signedOut();
    audio->confirmStops();
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
    EXPECT_EQ(shown(), IndicatorState::hidden());
    EXPECT_TRUE(history->entries().empty());
    EXPECT_TRUE(offered->offers().empty());
}

TEST_F(Recovery, SigningOutWhileProcessingDropsTheReply)
{
    dictate(0, 1.0);
    controller().signedOut();
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(sentTypes().back(), "cancel");
    EXPECT_EQ(shown(), IndicatorState::hidden());
    reply("too late");
    EXPECT_TRUE(inserter->insertions().empty());
}

} // namespace
} // namespace zorvi
