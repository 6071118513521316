/*
 * Tests DecodeHtmlEntities on named, decimal and hex references, supplementary code points, C1
 * numbers mapped through Windows-1252 and invalid numbers turned into U+FFFD. Text without a
 * semicolon, in another case, unknown, or with bad digits is kept as written. The decoding is a
 * single pass.
 */
#include "account/html_entities.h"

#include <gtest/gtest.h>

namespace tollimar::account {
namespace {

TEST(HtmlEntities, DecodesEachReferenceOnceAndKeepsWhatIsNotOne) {
  const struct {
    const char* text;
    const char16_t* decoded;
  } cases[] = {
      {"Fish &amp; Chips", u"Fish & Chips"},
      {"&lt;b&gt; &quot;q&quot; &apos;a&#39;", u"<b> \"q\" 'a'"},
      {"Caf&eacute; Z&Uuml;rich &szlig;", u"Café ZÜrich ß"},
      {"&thetasym;&Omega;&euro;&hellip;", u"\u03D1\u03A9\u20AC\u2026"},
      {"&#65;&#x42;&#X43;&#0000068;", u"ABCD"},
      {"&#x1F600;", u"\U0001F600"},
      {"&amp;amp; &amp;lt;", u"&amp; &lt;"},        // one pass
      {"&#150; &#x80;", u"\u2013 \u20AC"},           // Windows-1252 for C1 controls
      {"&#0; &#xD800; &#x110000; &#99999999999;", u"\uFFFD \uFFFD \uFFFD \uFFFD"},
      {"&amp &Amp; &nosuch; &#; &#x; &#12a; & ;", u"&amp &Amp; &nosuch; &#; &#x; &#12a; & ;"},
      {"&thetasymx; &;", u"&thetasymx; &;"},
      {"a & b && c &", u"a & b && c &"},
      {"&&amp;&", u"&&&"},
      {"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeHtmlEntities(QString::fromUtf8(c.text)), QString::fromUtf16(c.decoded)) << c.text;
}

}  // namespace
}  // namespace tollimar::account
