#pragma once

// Pages made to be slow for a backtracking reader of the site's pages: each
// repeats an opening part that is never closed (or a near miss) up to a
// given size. A reader that retries every start on such a page takes time
// growing with the square of its size. Shared by the parser tests, the
// parser benchmark and the seeds of the page fuzzers.

#include <QString>

#include <vector>

namespace tollimar::test {

struct CraftedPage {
  const char* name;
  const char* head;    // written once
  const char* repeat;  // written until the page has its size
  const char* tail;    // written once at the end
};

// Inside one listed row, where the row's own readers run.
#define TOLLIMAR_CRAFTED_ROW "<table id=\"table\"><tbody id=\"videos\"><tr class=\"r\"><input type=\"checkbox\" value=\"id1\">"

inline const std::vector<CraftedPage>& CraftedPages() {
  static const std::vector<CraftedPage> pages{
      {"list_table_open", "", "<table id=\"table\">", ""},
      {"list_body_open", "<table id=\"table\">", "<tbody id=\"videos\">", "</table>"},
      {"list_row_open", "<table id=\"table\"><tbody id=\"videos\">", "<tr x", "</tbody></table>"},
      {"list_token_open", "", "\"video_ajax\" : \"x", ""},
      {"row_stat_open", TOLLIMAR_CRAFTED_ROW, "<div class=\"video-stat\">", "</tr></tbody></table>"},
      {"row_div_open", TOLLIMAR_CRAFTED_ROW, "<div ", "</tr></tbody></table>"},
      {"row_title_tail", TOLLIMAR_CRAFTED_ROW "<div \"video-title\" 'id1'", ">", "</tr></tbody></table>"},
      {"row_description_other_id", TOLLIMAR_CRAFTED_ROW,
       "<p id=\"video-description-id2\" class=\"video-description-expanded\"><span>", "</span></p></tr></tbody></table>"},
      {"row_description_open", TOLLIMAR_CRAFTED_ROW,
       "<p id=\"video-description-id1\" class=\"video-description-expanded\"><span>", "</tr></tbody></table>"},
      {"row_thumbnail_open", TOLLIMAR_CRAFTED_ROW, "class=\"video-thumb\"><img src=", "</tr></tbody></table>"},
      {"stat_link_open", TOLLIMAR_CRAFTED_ROW "<div class=\"video-stat\"><span class=\"stat-comments\">",
       "<strong><a href=\"\">", "</div></tr></tbody></table>"},
      {"stat_link_tag", TOLLIMAR_CRAFTED_ROW "<div class=\"video-stat\"><span class=\"stat-comments\">",
       "<strong><a href=\"x", "\"></a></div></tr></tbody></table>"},
      {"stat_bold_open", TOLLIMAR_CRAFTED_ROW "<div class=\"video-stat\">", "<span class=\"a\"><strong>",
       "</div></tr></tbody></table>"},
      {"stat_rating_open", TOLLIMAR_CRAFTED_ROW "<div class=\"video-stat\">", "<span class=\"stat-rating\"><",
       "</div></tr></tbody></table>"},
      {"comment_open", "", "<!--", ""},
      {"xsrf_token_open", "", "gXSRF_token='", ""},
      {"xsrf_token_unclosed", "gXSRF_token='", "x' ", ""},
      {"session_token_open", "", "session_token", ""},
      {"upload_key_open", "", "\"upload_key\" value=\"", ""},
      {"edit_title_open", "", "name=\"field_myvideo_title\" ", ""},
      {"edit_description_open", "", "name=\"field_myvideo_descr\">", ""},
      {"edit_category_values", "name=\"field_myvideo_categories\"", "value=\"", "\" selected"},
      {"edit_category_selected", "name=\"field_myvideo_categories\"", "\" selected ", ""},
      {"edit_still_open", "", "name=\"field_still_id\" value=\"", ""},
      {"form_tags", "", "<input name=\"allow_comments\" checked value=\"a\">", ""},
      {"form_tag_quote", "<input value=\"", "<option selected ", ""},
      {"select_options", "<select name=\"field_date_yr\">", "<option selected>1", ""},
      {"entities", "", "&amp;&#x41;&nosuch;&", ""},
      {"spaces", "", " ", ""},
      {"search_entry_open", "", "video-entry watch?v=", ""},
      {"search_script_open", "", "{\"VideoID\":\"", ""},
  };
  return pages;
}

#undef TOLLIMAR_CRAFTED_ROW

// The crafted page of about `bytes` characters.
inline QString MakeCraftedPage(const CraftedPage& page, qsizetype bytes) {
  const QString head = QString::fromLatin1(page.head);
  const QString repeat = QString::fromLatin1(page.repeat);
  const QString tail = QString::fromLatin1(page.tail);
  QString text = head;
  text.reserve(bytes + repeat.size() + tail.size());
  while (text.size() + tail.size() < bytes) text += repeat;
  return text + tail;
}

}  // namespace tollimar::test
