/*
 * Checks the plain, HTML and RTF forms that TranscriptForms::of() makes from one transcript. The
 * plain form must match the input, while the rich forms are built line by line with a direction
 * and escapes for each.
 */
#include "HomeHistory/TranscriptForms.h"

#include <gmock/gmock.h>

namespace zorvi {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(TranscriptForms, EachLineKeepsItsOwnDirectionInTheRichForms)
{
    // "مرحبا" then an English line, with CR LF between them.
    const std::string text = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 {1}\r\nHello \\ there";
    const TranscriptForms forms = TranscriptForms::of(text);

    EXPECT_EQ(forms.plain, text) << "the plain text keeps its own line ends";
    ASSERT_TRUE(forms.rtf);
    EXPECT_THAT(*forms.rtf,
        HasSubstr("\\pard\\rtlpar\\qr\\rtlch \\u1605?\\u1585?\\u1581?\\u1576?\\u1575? \\{1\\}\\par\n"
                  "\\pard\\ltrpar\\ql\\ltrch Hello \\\\ there}"));
    EXPECT_THAT(*forms.rtf, testing::StartsWith("{\\rtf1"));
    EXPECT_THAT(forms.html,
        HasSubstr("<div dir=\"rtl\" style=\"text-align: right;\">\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 {1}</div>"
                  "<div dir=\"ltr\" style=\"text-align: left;\">Hello \\ there</div>"));
}

TEST(TranscriptForms, MarkupAndCharactersBeyondTheBasicPlaneAreEscaped)
{
    // The emoji's pair is D83D DE00, and RTF wants signed values: 55357 - 65536 = -10179 and 56832
    // - 65536 = -8704.
    const TranscriptForms forms = TranscriptForms::of("a<b> & \"c\" \xF0\x9F\x98\x80\n\nend");
    EXPECT_THAT(forms.html, HasSubstr("a&lt;b&gt; &amp; &quot;c&quot; \xF0\x9F\x98\x80</div>"));
    EXPECT_THAT(forms.html, HasSubstr("<br></div>")) << "an empty line stays a line";
    ASSERT_TRUE(forms.rtf);
    // U+1F600 as its surrogate pair, each a signed 16-bit number.
    EXPECT_THAT(*forms.rtf, HasSubstr("\\u-10179?\\u-8704?\\par\n\\pard\\ltrpar\\ql\\ltrch \\par\n"));
}

TEST(TranscriptForms, TextThatIsNotUtf8GetsNoRtf)
{
    // C3 opens a two-byte character, but "(" cannot be its second byte.
    const TranscriptForms forms = TranscriptForms::of("bad \xC3( text");
    EXPECT_EQ(forms.rtf, std::nullopt);
    EXPECT_EQ(forms.plain, "bad \xC3( text");
    EXPECT_THAT(forms.html, Not(HasSubstr("\xC3(")));
}

} // namespace
} // namespace zorvi
