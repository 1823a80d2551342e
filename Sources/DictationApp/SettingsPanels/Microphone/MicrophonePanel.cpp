/*
 * Shows either the list of microphones or the steps of a microphone quiz, building a new widget
 * tree from the model when the model changes. Clicks, drags and drops are handed to the model,
 * whose changed signal leads back to modelChanged. That method either moves the existing level
 * meter or calls rebuild, which comes back through build to list or quizView. Two members carry
 * state between these calls: m_meter points at the meter on show and m_shownList holds what the
 * list was built from. Both are cleared at the start of each build, so they describe only the tree
 * now on show.
 */
#include "SettingsPanels/Microphone/MicrophonePanel.h"

#include "Audio/MicLevelMeter.h"
#include "Audio/MicTakeScore.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Drawing/Illustration.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/WidgetOpacity.h"
#include "Kit/Status/ProgressDashes.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"
#include "Microphone/MicQuiz.h"
#include "Microphone/MicTestSession.h"
#include "Models/MicTestsModel.h"
#include "Models/MicrophonePanelModel.h"
#include "QtSupport/LocalText.h"
#include "QtSupport/WindowKeyObserver.h"
#include "SettingsStore/SettingsSubpanel.h"
#include "Text/BidiText.h"

#include <QAction>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The first size applies to English text and the second to Arabic. Arabic is usually given about
// one point more, as in 13 and 14.
TextFace micFace(double english, double arabic, FontWeight weight = FontWeight::regular)
{
    return TextFace::fixed(english, arabic, weight);
}

// In Arabic the name is wrapped in a directional isolate, so that a Latin device name inside a
// right-to-left line does not reorder the words and punctuation around it.
QString micName(const std::string& name, Lang lang)
{
    return qtText(lang == Lang::ar ? BidiText::isolate(name) : name);
}

RoundedBox* micCard()
{
    auto* card = new RoundedBox(ColourRole::of(&Palette::window), 12);
    card->setOutline(ColourRole::of(&Palette::divider), 1);
    auto* column = new QVBoxLayout(card);
    column->setSpacing(0);
    // No padding, so that the rows reach the card's edges and their dividers and highlights run
    // its full width. Callers add rows through card->layout().
    card->setPadding({0, 0, 0, 0});
    return card;
}

// A row of the microphone cards: its own divider, a highlight while a dragged row hovers it.
class MicCardRow : public QWidget {
public:
    explicit MicCardRow(bool last)
        : m_last(last)
    {
        setMinimumHeight(48);
    }
    void setHighlight(bool highlight)
    {
        m_highlight = highlight;
        // Only schedules a repaint. Setting the highlight before the row is shown is therefore
        // fine, as rankingRow does.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const Palette& palette = ThemeContext::of(this).palette();
        if (m_highlight)
            painter.fillRect(rect(), palette.bannerBg);
        // Painted after the highlight so that the line stays visible on a highlighted row. The
        // last row has none, because the card's own outline closes it.
        if (!m_last)
            painter.fillRect(QRectF(0, height() - 1, width(), 1), palette.divider);
    }

private:
    bool m_last;
    bool m_highlight {false};
};

// The radio mark of a choosable microphone.
class MicMark final : public QWidget {
public:
    explicit MicMark(bool selected)
        : m_selected(selected)
    {
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Palette& palette = ThemeContext::of(this).palette();
        const double stroke = m_selected ? 2 : 1.5;
        painter.setPen(QPen(m_selected ? palette.accent : palette.control, stroke));
        // A pen is centred on the path, so the circle is drawn in by half the stroke. With a
        // stroke of 2 the path runs from 1 to 15 and the ring's outer edge just fills the 16 pixel
        // square; without the inset it would be cut off.
        painter.drawEllipse(QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
        if (m_selected) {
            // The pen goes off before the dot is drawn, or its stroke would widen the dot by a
            // pixel on each side. The dot spans 4 to 12, which centres it in the 16 pixel mark.
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.accent);
            painter.drawEllipse(QRectF(4, 4, 8, 8));
        }
    }

private:
    bool m_selected;
};

// Twelve bars lit by the level: green, then amber; always left to right.
class MicMeter final : public QWidget {
public:
    explicit MicMeter(double level)
        : m_lit(lit(level))
    {
        // Twelve bars of 4 and eleven gaps of 2 make 70 pixels. The painting steps by 6 for each
        // bar, so the last one runs from 66 to 70. Bar width, gap and step must change together.
        setFixedSize(12 * 4 + 11 * 2, 12);
        setLayoutDirection(Qt::LeftToRight);
        setObjectName(QStringLiteral("micMeter"));
    }
    void setLevel(double level)
    {
        // Levels arrive far more often than the number of lit bars changes, so the count is
        // compared and not the level. Two levels that light the same number of bars cause no
        // repaint.
        if (const int bars = lit(level); bars != m_lit) {
            m_lit = bars;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int bar = 0; bar < 12; ++bar) {
            // The colour depends on a bar's position and not on the total. With 8 lit, bars 0 to 5
            // are green, 6 and 7 are amber, and 8 to 11 keep the faint unlit colour.
            QColor colour = bar < m_lit ? (bar < 6 ? QColor(27, 127, 69) : QColor(217, 138, 0))
                                        : QColor::fromRgbF(0.5, 0.47, 0.44, 0.25);
            painter.setBrush(colour);
            painter.drawRoundedRect(QRectF(bar * 6, 0, 4, 12), 1, 1);
        }
    }

private:
    // A negative level lights nothing, and neither does NaN, since its comparison is false. Levels
    // above 1 are capped before they reach litBars.
    static int lit(double level) { return level >= 0 ? MicLevelMeter::litBars(std::min(level, 1.0)) : 0; }

    int m_lit;
};

// The six dots of a ranking row's grip.
class MicGrip final : public QWidget {
public:
    MicGrip() { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ThemeContext::of(this).palette().textMuted);
        for (int column = 0; column < 2; ++column) {
            for (int row = 0; row < 3; ++row)
                painter.drawEllipse(QRectF(2.5 + column * 5.8, 0.5 + row * 5.8 - 0.1, 3.2, 3.2));
        }
    }
};

// Thirty level bars filling up from the trailing end, on a dark rounded ground.
class MicWave final : public QWidget {
public:
    explicit MicWave(std::vector<double> levels)
        : m_levels(std::move(levels))
    {
        setFixedHeight(56);
        setLayoutDirection(Qt::LeftToRight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(26, 23, 20));
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        // Missing history is filled with zeros in front, so that the newest levels sit at the
        // trailing end. Ten levels are preceded by waveLength minus ten zeros. The comparison
        // comes first because the sizes are unsigned and a longer list would wrap round in the
        // subtraction; such a list is drawn whole, with no padding.
        std::vector<double> bars(
            MicQuiz::waveLength > m_levels.size() ? MicQuiz::waveLength - m_levels.size() : 0, 0.0);
        bars.insert(bars.end(), m_levels.begin(), m_levels.end());
        const double count = static_cast<double>(bars.size());
        // Bars and gaps are both 3 wide, with one gap fewer than bars: 30 bars take 90 + 87 = 177
        // pixels. The group is then centred in whatever width the layout gives.
        const double span = count * 3 + (count - 1) * 3;
        double x = (width() - span) / 2;
        painter.setBrush(QColor(255, 122, 85));
        for (const double level : bars) {
            // Silence still shows a stub of 6 and a full level reaches 40. Each bar is centred on
            // the 56 pixel height, so these start at 25 and 8 from the top.
            const double height = 6 + 34 * std::clamp(level, 0.0, 1.0);
            painter.drawRoundedRect(QRectF(x, (56 - height) / 2, 3, height), 2, 2);
            x += 6;
        }
    }

private:
    std::vector<double> m_levels;
};

// A 110 × 8 bar on its track.
class MicBar final : public QWidget {
public:
    // The fill is a pointer to a palette member, not a colour, so it is looked up at each paint
    // and follows the current theme. The fraction must already lie between 0 and 1, as it is used
    // unclamped.
    MicBar(double fraction, QColor Palette::*fill)
        : m_fraction(fraction)
        , m_fill(fill)
    {
        setFixedSize(110, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const Palette& palette = ThemeContext::of(this).palette();
        painter.setBrush(palette.track);
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        painter.setBrush(palette.*m_fill);
        const double width = m_fraction * 110;
        // The bar grows from the reading side. A fraction of 0.25 is 27.5 wide and starts at 0 in
        // left-to-right layouts, but at 82.5 in right-to-left ones.
        const double left = layoutDirection() == Qt::RightToLeft ? 110 - width : 0;
        painter.drawRoundedRect(QRectF(left, 0, width, 8), 4, 4);
    }

private:
    double m_fraction;
    QColor Palette::*m_fill;
};

// The quiz's progress: `filled` of `total` dashes lit.
// The face of the find card.
class MicFace final : public QWidget {
public:
    MicFace() { setFixedSize(48, 48); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        // The face is painted over the whole square, so the clip is what rounds its corners. It
        // must be set before the painting.
        painter.setClipPath(clip);
        Illustration::paintFace(painter, QRectF(rect()), ThemeContext::of(this).isDark());
    }
};

// A ranking row that starts drags and takes drops, through the model.
class MicRankingDrop final : public MicCardRow {
public:
    // The row keeps a reference to the model, so the model has to outlive it. The name identifies
    // the row in each call it makes.
    MicRankingDrop(MicrophonePanelModel& model, std::string name, bool last)
        : MicCardRow(last)
        , m_model(model)
        , m_name(std::move(name))
    {
        setAcceptDrops(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { m_pressAt = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A drag needs the left button held and at least 6 pixels of travel, counted as horizontal
        // plus vertical. Moving 3 across and 2 down is still a shaky click, while 3 and 3 starts a
        // drag.
        if (!(event->buttons() & Qt::LeftButton) || (event->position().toPoint() - m_pressAt).manhattanLength() < 6)
            return;
        // The model has to know the dragged name before exec, because exec returns only when the
        // drag has ended and the rows call dropEntered and performDrop in the meantime.
        m_model.dragStarted(m_name);
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        // The text is what makes the drag acceptable to the other rows, whose dragEnterEvent
        // checks for it.
        data->setText(QString::fromStdString(m_name));
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!event->mimeData()->hasText())
            return;
        event->acceptProposedAction();
        m_model.dropEntered(m_name);
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    // The row's own name goes along, so that the model can tell which row was left.
    void dragLeaveEvent(QDragLeaveEvent*) override { m_model.dropExited(m_name); }
    void dropEvent(QDropEvent* event) override
    {
        // The dragged name comes from the model, never from the dropped item.
        if (m_model.performDrop(m_name))
            event->acceptProposedAction();
    }

private:
    MicrophonePanelModel& m_model;
    std::string m_name;
    QPoint m_pressAt;
};

AppButton* micButton(const QString& title, AppButtonStyle::Kind kind, double height, double padding)
{
    auto* button = new AppButton(title, {.kind = kind, .height = height, .hPadding = padding});
    // Keeps the button at its own size, so that a layout with room to spare does not stretch it.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

MicrophonePanel::MicrophonePanel(MicrophonePanelModel& model, std::optional<PanelHeader::Link> back, QWidget* parent)
    : RebuildingView(parent)
    , m_model(&model)
    , m_back(std::move(back))
{
    // Actions do not refresh the panel themselves. What they change in the model becomes visible
    // through this signal.
    connect(m_model, &MicrophonePanelModel::changed, this, &MicrophonePanel::modelChanged);
    m_windowKey = new WindowKeyObserver(this, [model = m_model](bool key) {
        if (model)
            model->windowKey(key);
    });
    // The first build happens here and not in the base constructor: a virtual call made there
    // would not reach this class's build, and m_model and m_back would not be set yet.
    rebuild();
}

// The same step as in hideEvent, needed again because a hide that happens while the base classes
// are being destroyed no longer reaches this class's override. A panel hidden first and destroyed
// later therefore reports false twice.
MicrophonePanel::~MicrophonePanel()
{
    if (m_model && m_model->tests().followsWindow)
        m_model->tests().session().setVisible(false);
}

void MicrophonePanel::hideEvent(QHideEvent* event)
{
    // The test session is told that it is out of sight only if followsWindow is set; otherwise the
    // panel leaves its visibility alone.
    if (m_model && m_model->tests().followsWindow)
        m_model->tests().session().setVisible(false);
    RebuildingView::hideEvent(event);
}

// A snapshot of what list() draws from the model, except for the meter level. Whatever new model
// value list() comes to depend on must be added here too, or a change to it would go unseen while
// a meter is on show.
MicrophonePanel::ListLook MicrophonePanel::listLook() const
{
    const MicTestsModel& tests = m_model->tests();
    const MicPickerOptions options = m_model->options();
    ListLook look {
        m_model->lang(), tests.ranking(), tests.showOther(), tests.dropTarget(), options, m_model->rankingRows(), {}};
    // Recommendations are asked of the model row by row and are not part of the options, so they
    // are recorded separately, in the order of options.physical.
    for (const MicPickerRow& row : options.physical)
        look.recommended.push_back(m_model->recommended(row.name));
    return look;
}

void MicrophonePanel::modelChanged()
{
    // The meter moves many times a second while the microphone hears sound.
    // Only its bars are drawn again then: the rows stay the same widgets, so
    // that a click pressed on one is not let go on its replacement, and an
    // assistive tool's press still finds its button.
    if (m_model && m_meter && m_shownList && std::holds_alternative<MicQuizStep::Idle>(m_model->quizStep().value)
        && *m_shownList == listLook()) {
        // The cast holds because micRow is the only place that sets m_meter, and it stores a
        // MicMeter.
        static_cast<MicMeter*>(m_meter.data())->setLevel(m_model->meterLevel());
        return;
    }
    rebuild();
}

QWidget* MicrophonePanel::build()
{
    // Cleared before anything is built, since the old tree's meter must not be updated any more.
    // The list sets m_meter again through micRow if it has a usable selected row. The quiz leaves
    // both members empty, so each model change during the quiz rebuilds the view, which is how the
    // wave gets its new levels.
    m_meter = nullptr;
    m_shownList.reset();
    const MicQuizStep& step = m_model->quizStep();
    if (std::holds_alternative<MicQuizStep::Idle>(step.value)) {
        m_shownList = listLook();
        return list();
    }
    return quizView(step);
}

// Builds one of two modes. Ranking mode shows only the draggable rows; the normal mode shows the
// choices, the other devices or the link to them, and the find card. The link in the header
// switches between the two.
QWidget* MicrophonePanel::list()
{
    const Lang lang = m_model->lang();
    MicTestsModel& tests = m_model->tests();
    const bool ranking = tests.ranking();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new PanelHeader(qtText(title(MicrophoneSubpanel {}, lang)), m_back,
        PanelHeader::Link {
            localText(ranking ? K::micDone : K::micEditRanking, lang), [model = m_model] { model->toggleRanking(); }}));

    const MicPickerOptions options = m_model->options();
    auto* card = micCard();
    if (ranking) {
        const std::vector<MicRankingRow> rows = m_model->rankingRows();
        for (std::size_t index = 0; index < rows.size(); ++index)
            card->layout()->addWidget(rankingRow(rows[index], index, index + 1 == rows.size()));
    } else {
        // Only automatic choice needs to say which microphone it settled on, and only when one is
        // in use. With a microphone chosen by hand, the selected row already tells.
        std::optional<QString> using_;
        if (options.autoDetectSelected && options.inUse)
            using_ = localText(K::micUsing, lang).replace(QStringLiteral("{0}"), micName(*options.inUse, lang));
        // Choosing nullopt stands for automatic detection. This row is the last one, and so
        // without a divider, only when there are no physical microphones below it.
        card->layout()->addWidget(micRow(localText(K::autoDetect, lang), using_, options.autoDetectSelected, false,
            false, options.physical.empty(), [model = m_model] { model->choose(std::nullopt); }));
        for (std::size_t index = 0; index < options.physical.size(); ++index) {
            const MicPickerRow& row = options.physical[index];
            // A reason does two things: it adds the lid-closed line and makes the row unusable.
            // The action captures the name by value because the row belongs to a local list that
            // is gone by the time of a click.
            card->layout()->addWidget(micRow(micName(row.name, lang),
                row.reason ? std::optional(localText(K::lidClosed, lang)) : std::nullopt, row.selected,
                row.reason.has_value(), m_model->recommended(row.name), index + 1 == options.physical.size(),
                [model = m_model, name = row.name] { model->choose(name); }));
        }
    }
    column->addWidget(card);

    if (!ranking && !options.other.empty()) {
        if (tests.showOther()) {
            auto* other = micCard();
            for (std::size_t index = 0; index < options.other.size(); ++index) {
                const MicPickerRow& row = options.other[index];
                // Rows for other devices are never marked as recommended, which is why listLook
                // records recommendations for the physical ones only.
                other->layout()->addWidget(micRow(micName(row.name, lang),
                    row.reason ? std::optional(localText(K::lidClosed, lang)) : std::nullopt, row.selected,
                    row.reason.has_value(), false, index + 1 == options.other.size(),
                    [model = m_model, name = row.name] { model->choose(name); }));
            }
            column->addWidget(other);
        } else {
            auto* label = new TextLabel(localText(K::showOtherDevices, lang), micFace(11.5, 12.5, FontWeight::semibold),
                ColourRole::of(&Palette::accentInk));
            label->setContentsMargins(2, 0, 2, 0);
            auto* show = new UndimmedPlainButton(label);
            show->setObjectName(QStringLiteral("showOtherDevices"));
            show->setCursor(Qt::PointingHandCursor);
            // The model is also the connection's context object, so Qt drops the connection if the
            // model is destroyed before the button.
            connect(show, &QAbstractButton::clicked, m_model, [model = m_model] { model->showOther(); });
            auto* line = new QHBoxLayout;
            line->addWidget(show);
            // The stretch takes the spare width, so that only the text itself is clickable and not
            // the whole line.
            line->addStretch(1);
            column->addLayout(line);
        }
    }
    if (!ranking)
        column->addWidget(findCard());
    column->addSpacing(24 - column->spacing());
    column->addStretch(1);
    return body;
}

// Returns the button that wraps the row, not the row itself, so that a click anywhere on the row
// chooses it. Callers must add the returned widget to the card.
QWidget* MicrophonePanel::micRow(const QString& titleText, const std::optional<QString>& sub, bool selected,
    bool unusable, bool recommended, bool last, std::function<void()> action)
{
    const Lang lang = m_model->lang();
    auto* row = new MicCardRow(last);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 9, 12, 9);
    line->setSpacing(10);
    line->addWidget(new MicMark(selected));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(new TextLabel(titleText,
        micFace(13, 14, selected ? FontWeight::semibold : FontWeight::regular), ColourRole::of(&Palette::text)));
    if (recommended)
        titleLine->addWidget(new TextLabel(
            localText(K::micRecommended, lang), micFace(11.5, 12.5), ColourRole::of(&Palette::successInk)));
    titleLine->addStretch(1);
    texts->addLayout(titleLine);
    if (sub)
        texts->addWidget(new TextLabel(*sub, micFace(11.5, 12.5), ColourRole::of(&Palette::textMuted)));
    line->addLayout(texts, 1);
    // The meter appears only on a selected row that can be used. Without one, modelChanged has
    // nothing to move and rebuilds on each change.
    if (selected && !unusable) {
        auto* meter = new MicMeter(m_model->meterLevel());
        m_meter = meter;
        line->addWidget(meter);
    }
    auto* button = new UndimmedPlainButton(row);
    // The visible title is a label inside the button, so the button is given the same text as its
    // accessible name.
    button->setAccessibleName(titleText);
    if (selected)
        button->setAccessibleDescription(QStringLiteral("selected"));
    // Disabling stops the clicks, and the fade is set separately on the row's contents.
    button->setEnabled(!unusable);
    if (unusable)
        WidgetOpacity::set(*row, 0.5);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QAbstractButton::clicked, button, std::move(action));
    return button;
}

QWidget* MicrophonePanel::rankingRow(const MicRankingRow& rankingRow, std::size_t index, bool last)
{
    const Lang lang = m_model->lang();
    auto* row = new MicRankingDrop(*m_model, rankingRow.name, last);
    // The highlight is set once, at build time. Ranking mode has no meter, so each model change
    // rebuilds these rows and a new drop target shows up that way.
    row->setHighlight(m_model->tests().dropTarget() == QString::fromStdString(rankingRow.name));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 9, 12, 9);
    line->setSpacing(10);
    line->addWidget(new MicGrip);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new TextLabel(micName(rankingRow.name, lang), micFace(13, 14), ColourRole::of(&Palette::text)));
    // Being disconnected comes before any other reason: a microphone that is both unplugged and
    // has a reason shows only the not-connected text.
    const std::optional<K> sub = !rankingRow.connected ? std::optional(K::micNotConnected)
        : rankingRow.reason                            ? std::optional(K::lidClosed)
                                                       : std::nullopt;
    if (sub)
        column->addWidget(
            new TextLabel(localText(*sub, lang), micFace(11.5, 12.5), ColourRole::of(&Palette::textMuted)));
    // Only the texts are faded, so the grip and the forget button keep their full strength on a
    // disconnected microphone. This is why the texts sit in a widget of their own and not in a
    // bare layout.
    if (!rankingRow.connected || rankingRow.reason)
        WidgetOpacity::set(*texts, 0.5);
    line->addWidget(texts, 1);
    if (!rankingRow.connected) {
        auto* forget = new UndimmedPlainButton(new TextLabel(localText(K::micForget, lang),
            micFace(11.5, 12.5, FontWeight::semibold), ColourRole::of(&Palette::dangerInk)));
        forget->setObjectName(QStringLiteral("micForget"));
        forget->setCursor(Qt::PointingHandCursor);
        connect(forget, &QAbstractButton::clicked, m_model,
            [model = m_model, name = rankingRow.name] { model->forget(name); });
        line->addWidget(forget);
    }
    // The accessibility actions "Move up" and "Move down".
    auto* up = new QAction(localText(K::micMoveUp, lang), row);
    // The index is the row's position at build time. It stays right because a model change in
    // ranking mode rebuilds the rows with new indices. The first row offers this action too, so
    // moveUp can be called with 0.
    connect(up, &QAction::triggered, m_model, [model = m_model, index] { model->moveUp(index); });
    auto* down = new QAction(localText(K::micMoveDown, lang), row);
    connect(down, &QAction::triggered, m_model, [model = m_model, index] { model->moveDown(index); });
    row->addAction(up);
    row->addAction(down);
    // Puts the two actions in the row's context menu as well, which gives a way to reorder without
    // dragging.
    row->setContextMenuPolicy(Qt::ActionsContextMenu);
    row->setAccessibleName(micName(rankingRow.name, lang));
    return row;
}

QWidget* MicrophonePanel::findCard()
{
    const Lang lang = m_model->lang();
    auto* card = new RoundedBox(ColourRole::of(&Palette::bannerBg), 12);
    card->setOutline(ColourRole::of(&Palette::bannerLine), 1);
    auto* line = new QHBoxLayout(card);
    line->setSpacing(12);
    card->setPadding({12, 12, 12, 12});
    line->addWidget(new MicFace);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLabel(
        localText(K::micFindTitle, lang), micFace(13, 14, FontWeight::semibold), ColourRole::of(&Palette::text)));
    auto* body
        = new TextLabel(localText(K::micFindBody, lang), micFace(11.5, 12.5), ColourRole::of(&Palette::textSecondary));
    // The explanation wraps within the card instead of forcing it wider.
    body->setWrap(TextBlock::Wrap::words);
    texts->addWidget(body);
    line->addLayout(texts, 1);
    auto* start = micButton(localText(K::micStart, lang), AppButtonStyle::Kind::primary, 28, 12);
    start->setObjectName(QStringLiteral("micStart"));
    connect(start, &QAbstractButton::clicked, m_model, [model = m_model] { model->startQuiz(); });
    line->addWidget(start);
    return card;
}

// Handles the steps other than Idle, which build sends to list(). The header link cancels the quiz
// and does not use m_back, so it leads to the microphone list and not out of the panel.
QWidget* MicrophonePanel::quizView(const MicQuizStep& step)
{
    const Lang lang = m_model->lang();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new PanelHeader(localText(K::micFindTitle, lang),
        PanelHeader::Link {qtText(title(MicrophoneSubpanel {}, lang)), [model = m_model] { model->cancelQuiz(); }}));
    if (const auto* reading = std::get_if<MicQuizStep::Reading>(&step.value)) {
        // The index counts from zero, so one is added for display: index 0 of 3 lights one dash
        // and reads as step 1 of 3.
        column->addWidget(
            new ProgressDashes(static_cast<int>(reading->index + 1), static_cast<int>(reading->total), 5));
        // The name is filled in last, so that a device name which happens to contain a placeholder
        // such as {1} is shown as it is and not replaced.
        column->addWidget(new TextLabel(localText(K::micStep, lang)
                                            .replace(QStringLiteral("{0}"), QString::number(reading->index + 1))
                                            .replace(QStringLiteral("{1}"), QString::number(reading->total))
                                            .replace(QStringLiteral("{2}"), micName(reading->name, lang)),
            micFace(11.5, 12.5), ColourRole::of(&Palette::textMuted)));
        column->addWidget(new TextLabel(
            localText(K::micReadTitle, lang), micFace(15, 16, FontWeight::semibold), ColourRole::of(&Palette::text)));
        auto* sentence = new RoundedBox(ColourRole::of(&Palette::sidebar), 12);
        auto* inside = new QVBoxLayout(sentence);
        sentence->setPadding({18, 18, 18, 18});
        TextFace face = TextFace::fixed(20, 20, FontWeight::medium);
        // Gives a line height of 32. Both faces get the same value because the sentence does not
        // change with the interface language.
        face.english.line = 1.25 * 20 + 7;
        face.arabic.line = 1.25 * 20 + 7;
        auto* line = new TextLabel(
            QStringLiteral("«") + qtText(MicQuiz::line) + QStringLiteral("»"), face, ColourRole::of(&Palette::text));
        line->setWrap(TextBlock::Wrap::words);
        inside->addWidget(line);
        // The sentence is Arabic whatever the interface language.
        sentence->setLayoutDirection(Qt::RightToLeft);
        column->addWidget(sentence);
        column->addWidget(new MicWave(m_model->quizLevels()));
    } else if (const auto* done = std::get_if<MicQuizStep::Done>(&step.value)) {
        // At least one dash is drawn, even when the results are empty. Three results give three
        // dashes, all lit, since the quiz is over.
        const int total = static_cast<int>(std::max<std::size_t>(1, done->outcome.results.size()));
        column->addWidget(new ProgressDashes(total, total, 5));
        column->addWidget(results(done->outcome));
    } else {
        TextFace face = TextFace::fixed(14, 15.5, FontWeight::regular);
        face.english.line = 21;
        face.arabic.line = 26;
        column->addWidget(new TextLabel(localText(K::micNone, lang), face, ColourRole::of(&Palette::textSecondary)));
        auto* line = new QHBoxLayout;
        line->addStretch(1);
        line->addWidget(againButton());
        column->addLayout(line);
    }
    column->addSpacing(24 - column->spacing());
    column->addStretch(1);
    return body;
}

// The outcome decides what is shown. A comparison adds the column titles, the bars and the
// try-again button; a recommendation adds the winner's mark and the use button. A comparison
// without a winner and a quiz without a comparison each get their own closing message.
QWidget* MicrophonePanel::results(const MicQuizOutcome& outcome)
{
    const Lang lang = m_model->lang();
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new TextLabel(
        localText(K::micResultsTitle, lang), micFace(15, 16, FontWeight::semibold), ColourRole::of(&Palette::text)));
    if (outcome.compared) {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(12, 0, 12, 0);
        header->setSpacing(12);
        header->addStretch(1);
        for (const K key : {K::micLevel, K::micNoise}) {
            auto* label = new TextLabel(localText(key, lang), micFace(11.5, 12.5), ColourRole::of(&Palette::textMuted));
            // The same 110 as the width of MicBar. Together with the side margins and spacing of
            // 12 that the rows also use, this puts each title above its bars.
            label->setFixedWidth(110);
            header->addWidget(label);
        }
        column->addLayout(header);
    }
    auto* card = micCard();
    for (std::size_t index = 0; index < outcome.results.size(); ++index) {
        const MicQuizResult& result = outcome.results[index];
        // An empty recommendation equals no name, so without a winner no row is marked.
        const bool winner = outcome.recommended == result.name;
        auto* row = new MicCardRow(index + 1 == outcome.results.size());
        // Rows other than the winner get a transparent box, so that the divider painted by the row
        // underneath shows through.
        auto* background
            = new RoundedBox(winner ? ColourRole::of(&Palette::successSoft) : ColourRole::always(Qt::transparent), 0);
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(background);
        auto* line = new QHBoxLayout(background);
        line->setSpacing(12);
        background->setPadding({12, 10, 12, 10});
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new TextLabel(micName(result.name, lang),
            micFace(13, 14, winner ? FontWeight::semibold : FontWeight::regular), ColourRole::of(&Palette::text)));
        if (winner)
            texts->addWidget(new TextLabel(localText(K::micWinner, lang), micFace(11.5, 12.5, FontWeight::semibold),
                ColourRole::of(&Palette::successInk)));
        line->addLayout(texts, 1);
        if (outcome.compared) {
            // A microphone without a take gets two empty bars instead of none, which keeps the
            // columns aligned.
            line->addWidget(new MicBar(result.take ? MicTakeScore::bar(result.take->speech) : 0, &Palette::success));
            line->addWidget(new MicBar(result.take ? MicTakeScore::bar(result.take->noise) : 0, &Palette::warningDot));
        }
        card->layout()->addWidget(row);
    }
    column->addWidget(card);
    if (outcome.compared && !outcome.recommended)
        column->addWidget(
            new TextLabel(localText(K::micNotHeard, lang), micFace(11.5, 12.5), ColourRole::of(&Palette::dangerInk)));
    if (!outcome.compared)
        column->addWidget(
            new TextLabel(localText(K::micOnlyOne, lang), micFace(11.5, 12.5), ColourRole::of(&Palette::textMuted)));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    if (outcome.compared)
        buttons->addWidget(againButton());
    if (outcome.recommended) {
        auto* use = micButton(localText(K::micUseThis, lang), AppButtonStyle::Kind::primary, 32, 16);
        use->setObjectName(QStringLiteral("micUseThis"));
        // The name is copied into the action because the outcome belongs to the quiz step and may
        // be gone when the button is pressed.
        connect(use, &QAbstractButton::clicked, m_model,
            [model = m_model, name = *outcome.recommended] { model->useWinner(name); });
        buttons->addWidget(use);
    }
    column->addLayout(buttons);
    return block;
}

// Shared by the results and by the view shown when there is nothing to test. It calls the same
// startQuiz as the find card, so a repeat begins like a first run.
QWidget* MicrophonePanel::againButton()
{
    auto* again = micButton(localText(K::micTryAgain, m_model->lang()), AppButtonStyle::Kind::secondary, 32, 14);
    again->setObjectName(QStringLiteral("micTryAgain"));
    connect(again, &QAbstractButton::clicked, m_model, [model = m_model] { model->startQuiz(); });
    return again;
}

} // namespace zorvi::app
