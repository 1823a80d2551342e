/*
 * Builds the page's frame once, in the constructor, by stacking the header row, whichever of
 * banner, tab row and content were passed, and a stretch. Parts come by value, so their strings
 * and callbacks can be moved out. The layouts make the page the parent of the banner, accessory
 * and content, so these are destroyed with it.
 */
#include "Kit/PageKit/PageTemplate.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/PageKit/PageTabRow.h"
#include "Kit/Text/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

constexpr int pageStackSpacing = 16;
constexpr int pageHeaderSpacing = 8;
constexpr double pageButtonHeight = 32;

} // namespace

PageTemplate::PageTemplate(Parts parts, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(pageStackSpacing);

    auto* header = new QHBoxLayout;
    header->setSpacing(pageHeaderSpacing);
    m_title = new TextLabel(
        std::move(parts.title), TextFace::style(TextStyle::pageTitle), ColourRole::of(&Palette::text), this);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header->addWidget(m_title, 1, Qt::AlignVCenter);
    for (PageAction& action : parts.actions) {
        const auto kind = action.kind == PageAction::Kind::primary ? AppButtonStyle::Kind::primary
                                                                   : AppButtonStyle::Kind::secondary;
        auto* button = new AppButton(action.title, {.kind = kind, .height = pageButtonHeight}, this);
        if (action.systemImage)
            button->setSymbol(*action.systemImage);
        // Header buttons keep their ideal size: they never shrink or wrap.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Calling an empty function would throw, so a button without an action stays unconnected.
        // The lambda also drops the checked flag that clicked passes.
        if (action.action)
            connect(button, &QAbstractButton::clicked, this, [run = std::move(action.action)] { run(); });
        header->addWidget(button, 0, Qt::AlignVCenter);
        m_buttons.append(button);
    }
    if (parts.accessory != nullptr)
        header->addWidget(parts.accessory, 0, Qt::AlignVCenter);
    // Only now does the accessory get this page as its parent: the header layout belonged to no
    // widget until it joined the stack.
    stack->addLayout(header);

    if (parts.banner != nullptr)
        stack->addWidget(parts.banner);
    if (parts.tabs) {
        m_tabRow = new PageTabRow(std::move(*parts.tabs), this);
        stack->addWidget(m_tabRow);
    }
    if (content != nullptr)
        stack->addWidget(content);
    // Takes the spare height, so a short page stays at the top instead of spreading out.
    stack->addStretch(1);
}

} // namespace zorvi::app
