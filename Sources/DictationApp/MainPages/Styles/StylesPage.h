#pragma once

#include "Kit/PageKit/RebuildingView.h"
#include "Models/StylesPageModel.h"

#include <QList>

class QShortcut;

namespace zorvi::app {

class AppsLine;
class CleanupCard;
class PageTemplate;
class SignOffSection;
class StyleWizardView;
class TeachingBanner;
class ToneCard;

// The main window's styles page: per category (the tabs) the tone cards, the
// line of applications and websites, on the e-mail tab the sign-off, and the
// clean-up level of all categories; the style wizard in its place while one
// is open. It keeps nothing: it is built again from the model's state
// whenever that state changes, and every click is one model action.
class StylesPage final : public RebuildingView {
    Q_OBJECT

public:
    explicit StylesPage(StylesPageModel& model, QWidget* parent = nullptr);

    // None while the wizard shows.
    PageTemplate* pageTemplate() const { return m_template; }
    StyleWizardView* wizard() const { return m_wizard; }
    TeachingBanner* banner() const { return m_banner; }
    const QList<ToneCard*>& toneCards() const { return m_toneCards; }
    const QList<CleanupCard*>& cleanupCards() const { return m_cleanupCards; }
    AppsLine* appsLine() const { return m_appsLine; }
    // On the e-mail tab only.
    SignOffSection* signOff() const { return m_signOff; }

protected:
    QWidget* build() override;
    void replaced() override;
    bool upToDate() const override { return m_model.state() == m_drawn; }

private:
    QWidget* page(const StylesPageModel::StylesPageState& state);
    QWidget* cleanup(const StylesPageModel::StylesPageState& state);

    StylesPageModel& m_model;
    StylesPageModel::StylesPageState m_drawn;
    // What the last build made; each goes with the next build.
    PageTemplate* m_template {nullptr};
    StyleWizardView* m_wizard {nullptr};
    TeachingBanner* m_banner {nullptr};
    QList<ToneCard*> m_toneCards;
    QList<CleanupCard*> m_cleanupCards;
    AppsLine* m_appsLine {nullptr};
    SignOffSection* m_signOff {nullptr};
    QList<QShortcut*> m_returnKeys;
};

} // namespace zorvi::app
