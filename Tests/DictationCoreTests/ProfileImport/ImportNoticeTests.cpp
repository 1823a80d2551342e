/*
 * Checks the sentence shown after an import, in English or Arabic as the flag says. A fixed lead
 * comes first, then what was added and what didn't fit, each only when its count isn't zero.
 */
#include "ProfileImport/ImportCounts.h"
#include "ProfileImport/ImportNotice.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

ImportCounts counts(ItemCounts added, ItemCounts skipped = {})
{
    return {added, skipped};
}

TEST(ImportNotice, EnglishListsWhatWasAddedAndWhatDidNotFit)
{
    const std::string lead = "Your dictionary and settings are now in your account.";
    EXPECT_EQ(ImportNotice::text(counts({}), false), lead);
    EXPECT_EQ(ImportNotice::text(counts({1, 1, 1}), false), lead + " Added 1 word, 1 correction and 1 snippet.");
    // The 0 corrections go unnamed, and the skipped counts are summed over the lists: 1 + 0 + 1
    // gives 2.
    EXPECT_EQ(ImportNotice::text(counts({3, 0, 1}, {1, 0, 1}), false),
        lead + " Added 3 words and 1 snippet. 2 didn't fit: your account is at its limit.");
    EXPECT_EQ(ImportNotice::text(counts({0, 1200, 0}), false), lead + " Added 1,200 corrections.");
}

TEST(ImportNotice, ArabicUsesCountedForms)
{
    const std::string lead = "أصبح قاموسك وإعداداتك الآن في حسابك.";
    EXPECT_EQ(ImportNotice::text(counts({2, 0, 0}), true), lead + " أُضيف: كلمتان.");
    // The noun follows the last two digits: 11 takes the singular, while 103 ends in 03 and takes
    // the plural used for 3 to 10.
    EXPECT_EQ(ImportNotice::text(counts({11, 0, 103}), true), lead + " أُضيف: 11 كلمة، 103 اختصارات.");
    EXPECT_EQ(ImportNotice::text(counts({}, {0, 5, 0}), true), lead + " لم يُضَف 5 عناصر: وصل حسابك إلى الحد الأقصى.");
}

} // namespace
} // namespace zorvi
