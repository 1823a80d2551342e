#pragma once

#include "Interface/Lang.h"
#include "Settings/WritingPreview.h"

#include <QWidget>
#include <vector>

namespace zorvi::app {

// The writing page's preview: the sample sentence laid out right to left in
// any interface language, the words that follow a choice marked, and the
// caption that says so. It is 250 wide.
class WritingPreviewCard final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 250;

    WritingPreviewCard(const std::vector<std::vector<PreviewToken>>& groups, Lang lang, QWidget* parent = nullptr);

    // The flow's items, one per group, in reading order.
    QWidget* flow() const { return m_flow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_flow;
};

} // namespace zorvi::app
