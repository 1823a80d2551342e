/*
 * Composes the counted texts of the dictionary list and the import preview, each in English or
 * Arabic. Every public function picks its wording by language and inserts the numbers itself:
 * Arabic counts go through isolatedCount, English ones straight from CountText. The lines about
 * full lists and file kinds take their changing part from the private helpers. Nothing is kept
 * between calls.
 */
#include "Interface/DictionaryCopy.h"

#include "Text/BidiText.h"
#include "Text/CountText.h"

namespace zorvi {

namespace {

std::string isolatedCount(std::int64_t count)
{
    return BidiText::isolate(CountText::number(count));
}

// Names one list even when several are full. Snippets win whenever present, corrections are named
// only when they are the sole member, and every other set, an empty one included, reads as the
// dictionary.
std::string fullLabel(const std::set<ImportTarget>& full, Lang lang)
{
    const bool arabic = lang == Lang::ar;
    if (full.contains(ImportTarget::snippets))
        return arabic ? "الاختصارات ممتلئة" : "snippets full";
    if (full == std::set<ImportTarget> {ImportTarget::replacements})
        return arabic ? "التصحيحات ممتلئة" : "corrections full";
    return arabic ? "القاموس ممتلئ" : "dictionary full";
}

std::string_view kindHint(ImportKind kind, Lang lang)
{
    const bool arabic = lang == Lang::ar;
    if (kind == ImportKind::snippets)
        return arabic ? "ملف json يحتوي على اسم ونص لكل اختصار."
                      : "A .json list with a name and a text for each snippet.";
    return arabic ? "كلمة في كل سطر، أو عمودان للتصحيح." : "One word per row, or two columns for a correction.";
}

} // namespace

std::string DictionaryCopy::uses(std::int64_t count, Lang lang)
{
    if (lang == Lang::ar) {
        if (count == 1)
            return "مرة واحدة";
        if (count == 2)
            return "مرتين";
        // Arabic takes the plural for 3 to 10 and the singular form from 11 on, and the last two
        // digits decide. So 103 leaves 3 and gets the plural, while 111 leaves 11 and 100 leaves
        // 0, which both get the singular form. 1 and 2 returned earlier, as their words already
        // contain the number.
        const std::int64_t rest = count % 100;
        return isolatedCount(count) + (rest >= 3 && rest <= 10 ? " مرات" : " مرة");
    }
    // Only exactly 1 is singular, so zero reads "0 uses".
    return count == 1 ? "1 use" : CountText::number(count) + " uses";
}

std::string DictionaryCopy::importItems(std::int64_t count, Lang lang)
{
    if (lang == Lang::ar)
        return "استورد " + isolatedCount(count);
    return count == 1 ? "Import 1 item" : "Import " + CountText::number(count) + " items";
}

std::string DictionaryCopy::newCount(std::int64_t count, Lang lang)
{
    return lang == Lang::ar ? isolatedCount(count) + " جديدة" : CountText::number(count) + " new";
}

std::string DictionaryCopy::existingCount(std::int64_t count, Lang lang)
{
    return lang == Lang::ar ? isolatedCount(count) + " موجودة مسبقًا" : CountText::number(count) + " already there";
}

std::string DictionaryCopy::wontFit(std::int64_t count, const std::set<ImportTarget>& full, Lang lang)
{
    if (lang == Lang::ar)
        return isolatedCount(count) + " لن تتسع (" + fullLabel(full, lang) + ")";
    return CountText::number(count) + " won't fit (" + fullLabel(full, lang) + ")";
}

std::string DictionaryCopy::invalidCount(std::int64_t count, Lang lang)
{
    return lang == Lang::ar ? isolatedCount(count) + " غير مقروءة" : CountText::number(count) + " can't be read";
}

std::string DictionaryCopy::fileLine(std::string_view name, std::int64_t rows, Lang lang)
{
    // The name is isolated as well as the count, because a Latin file name inside a right-to-left
    // line could otherwise reorder the text around it.
    if (lang == Lang::ar)
        return BidiText::isolate(name) + " · " + isolatedCount(rows) + " سطر";
    return std::string(name) + " · " + CountText::number(rows) + (rows == 1 ? " row" : " rows");
}

std::string DictionaryCopy::footer(std::int64_t shown, std::int64_t total, ImportKind kind, Lang lang)
{
    const std::string hint(kindHint(kind, lang));
    if (lang == Lang::ar) {
        if (shown < total)
            return "هذه أول " + isolatedCount(shown) + " من " + isolatedCount(total) + " سطر. " + hint;
        return "كل السطور: " + isolatedCount(total) + ". " + hint;
    }
    // With 50 of 120 rows shown this gives "Showing the first 50 of 120 rows."; once shown reaches
    // total, the text below says "All 120 rows." The hint follows in either case.
    if (shown < total)
        return "Showing the first " + CountText::number(shown) + " of " + CountText::number(total) + " rows. " + hint;
    return "All " + CountText::number(total) + (total == 1 ? " row. " : " rows. ") + hint;
}

std::string DictionaryCopy::imported(std::int64_t count, Lang lang)
{
    if (lang == Lang::ar)
        return "تم استيراد " + isolatedCount(count);
    return count == 1 ? "Imported 1 item" : "Imported " + CountText::number(count) + " items";
}

} // namespace zorvi
