#pragma once

#include "Onboarding/PracticeDemo.h"
#include "Ports/CorrectionWatchPort.h"
#include "Ports/FrontmostAppPort.h"
#include "Ports/InserterPort.h"

#include <functional>
#include <memory>
#include <optional>

namespace zorvi {

// Stands between the engine and the real inserter, frontmost-application
// reader and correction watcher. While a practice dictation runs it reports
// the practice's application as frontmost and hands the delivered text to the
// onboarding window instead of typing it; otherwise it forwards everything.
class PracticeTarget final : public InserterPort, public FrontmostAppPort, public CorrectionWatchPort {
public:
    PracticeTarget(std::shared_ptr<InserterPort> inserter, std::shared_ptr<FrontmostAppPort> frontmost,
        std::shared_ptr<CorrectionWatchPort> watcher);

    // The practice the onboarding window offers now.
    void setDemo(std::optional<PracticeDemo> demo);
    std::optional<PracticeDemo> demo() const { return m_demo; }
    // Whether a dictation is in progress.
    void setBusy(bool busy);
    bool busy() const { return m_busy; }
    void setOnText(std::function<void(PracticeDemo, const std::string&)> onText) { m_onText = std::move(onText); }

    InsertOutcome insert(const std::string& text, InsertMode mode) override;
    InsertOutcome insert(const std::string& text, InsertMode mode, const std::vector<std::string>& snippets) override;
    void copyToClipboard(const std::string& text) override;
    std::optional<PasteChord> pasteKeys() const override { return m_inserter->pasteKeys(); }
    bool targetNamed() const override { return m_inserter->targetNamed(); }
    bool clipboardHolds(const std::string& text) const override { return m_inserter->clipboardHolds(text); }
    void readAhead() override;

    // Remembers the offered practice as the one this dictation started in.
    AppContext current() override;
    // Empty when the practice the dictation started in is no longer offered,
    // so that the application counts as changed.
    std::string currentAppId() override;
    std::optional<std::string> currentWindowId() override;
    // The same: no application once the practice is gone, which is an answer.
    AppContext currentApplication() override;
    // Forgets the practice: the rest of this dictation goes to the real application.
    AppContext currentOutsidePractice() override;

    void watch(const std::string& inserted, const AppContext& context) override;
    void stopWatching() override;

private:
    void forgetSessionWhenIdle();
    // The practice the running dictation still belongs to.
    std::optional<PracticeDemo> livePractice() const;
    // Text of a dictation that began in a practice goes to the onboarding window,
    // and nowhere when that practice is no longer offered.
    void handToPractice(const std::string& text);

    std::shared_ptr<InserterPort> m_inserter;
    std::shared_ptr<FrontmostAppPort> m_frontmost;
    std::shared_ptr<CorrectionWatchPort> m_watcher;
    std::optional<PracticeDemo> m_demo {};
    bool m_busy {false};
    std::function<void(PracticeDemo, const std::string&)> m_onText {};
    std::optional<PracticeDemo> m_session {};
};

} // namespace zorvi
