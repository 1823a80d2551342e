/*
 * Turns one InsightsModel record into texts, fractions and flags that can be laid out without
 * further decisions. InsightsUsage::make is the entry: it fills the speed and streak parts through
 * the two local helpers, the rest inline, and takes row titles from kindTitle and levelTitle. The
 * result holds no state between calls, so a new record, hovered kind or language needs a new call.
 * barWidth stands apart and turns a row's fraction into a width at layout time.
 */
#include "Models/InsightsUsage.h"

#include "Insights/InsightsCopy.h"
#include "Interface/L10n.h"
#include "Text/BidiText.h"
#include "Text/CountText.h"

#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double minimumBar = 10;

// Fills the first "{0}" only and leaves a pattern without one unchanged. The search runs once, so
// a "{0}" inside the value is not filled again.
std::string replacedFirst(std::string_view pattern, const std::string& value)
{
    std::string text(pattern);
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

InsightsUsage::Speed speedOf(const InsightsModel& model, Lang lang)
{
    InsightsUsage::Speed speed;
    speed.placeholder = model.placeholder;
    // The gauge takes the unrounded place; only the text rounds it.
    speed.fraction = model.topPercent ? (100.0 - *model.topPercent) / 100.0 : 0.0;
    if (!model.placeholder && model.wpm)
        speed.value = CountText::number(*model.wpm);
    if (model.placeholder)
        return speed;
    // A known speed without a place leaves the line empty; the wpmEmpty text needs both to be
    // missing.
    if (model.topPercent)
        speed.line = InsightsCopy::top(*model.topPercent, lang == Lang::ar);
    else if (!model.wpm)
        speed.line = std::string(L10n::t(K::wpmEmpty, lang));
    return speed;
}

InsightsUsage::Streak streakOf(const InsightsModel& model, Lang lang)
{
    InsightsUsage::Streak streak;
    streak.placeholder = model.placeholder;
    if (model.placeholder)
        return streak;
    const bool arabic = lang == Lang::ar;
    if (InsightsModel::showsStreak(model.streak))
        streak.headline = InsightsCopy::streak(model.streak, arabic);
    // The longest streak wins over the "none" text, which needs a missing headline too. A current
    // streak with no longest to show therefore has no note.
    if (InsightsModel::showsLongest(model.longest))
        streak.note = InsightsCopy::longest(model.longest, arabic);
    else if (!streak.headline)
        streak.note = std::string(L10n::t(K::streakNone, lang));
    return streak;
}

} // namespace

InsightsUsage InsightsUsage::make(const InsightsModel& model, std::optional<InsightsKind> hovered, Lang lang)
{
    InsightsUsage usage;
    usage.speed = speedOf(model, lang);

    usage.total.placeholder = model.placeholder;
    usage.total.words = CountText::number(model.total);
    usage.total.desktopTooltip
        = replacedFirst(L10n::t(K::desktopSplit, lang), BidiText::isolate(CountText::number(model.desktop)));
    if (model.thisMonth >= 1)
        usage.total.monthChip = InsightsCopy::monthChip(model.thisMonth, lang == Lang::ar);

    usage.fixes.placeholder = model.placeholder;
    // Rows are filled for a placeholder record as well, so a reader must check the placeholder
    // flag before the rows.
    for (const FixRow& row : model.fixes) {
        usage.fixes.rows.push_back(Fix {
            CountText::number(row.count),
            row.kind == FixKind::dictionaryFixes ? K::fixDictionary : K::fixWordsCorrected,
        });
    }

    for (const KindRow& row : model.kinds) {
        usage.kinds.push_back(Kind {
            .kind = row.kind,
            .title = kindTitle(row.kind),
            .fraction = row.fraction,
            .hovered = !model.placeholder && hovered == row.kind,
            .level = levelTitle(row.level),
        });
    }

    usage.streak = streakOf(model, lang);
    usage.heatmap = model.heatmap;
    usage.mirrored = lang == Lang::ar;
    return usage;
}

double InsightsUsage::barWidth(double fraction, double track)
{
    // NaN needs its own test because it compares false with everything and would pass the other
    // two.
    if (std::isnan(fraction) || fraction <= 0 || track <= 0)
        return 0;
    return std::min(track, std::max(fraction * track, minimumBar));
}

K InsightsUsage::kindTitle(InsightsKind kind)
{
    // Without a default label, compilers can warn when a new kind has no case; the return below
    // the switch covers values outside the enum.
    switch (kind) {
    case InsightsKind::personal:
        return K::kindPersonal;
    case InsightsKind::work:
        return K::kindWork;
    case InsightsKind::email:
        return K::kindEmail;
    case InsightsKind::ai:
        return K::kindAi;
    case InsightsKind::documents:
        return K::kindDocuments;
    case InsightsKind::other:
        return K::kindOther;
    }
    return K::kindOther;
}

K InsightsUsage::levelTitle(UseLevel level)
{
    switch (level) {
    case UseLevel::power:
        return K::levelPower;
    case UseLevel::moderate:
        return K::levelModerate;
    case UseLevel::light:
        return K::levelLight;
    }
    return K::levelLight;
}

} // namespace zorvi::app
