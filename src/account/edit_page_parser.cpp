#include "account/edit_page_parser.h"

#include "account/page_scraping.h"

#include <array>

namespace tollimar::account {
namespace {

struct EditField {
  QString RYoutubeUploadParameter::*field;
  QRegularExpression regex;
};

const std::array<EditField, 6>& EditFields() {
  auto regex = [](const char* pattern) { return PageRegex(QString::fromLatin1(pattern)); };
  static const std::array<EditField, 6> fields{{
      {&RYoutubeUploadParameter::Title, regex(R"re(name\s*=\s*"field_myvideo_title".*?value\s*=\s*"(.*?)")re")},
      {&RYoutubeUploadParameter::Description, regex(R"re(name\s*=\s*"field_myvideo_descr".*?>(.*?)<)re")},
      {&RYoutubeUploadParameter::Keywords, regex(R"re(name\s*=\s*"field_myvideo_keywords".*?>(.*?)<)re")},
      {&RYoutubeUploadParameter::Category,
       regex(R"re(name\s*=\s*"field_myvideo_categories".*value="(.*?)"\s*selected)re")},
      {&RYoutubeUploadParameter::CurrentStillId,
       regex(R"re(name\s*=\s*"field_current_still_id".*?value="(.*?)")re")},
      {&RYoutubeUploadParameter::StillId, regex(R"re(name\s*=\s*"field_still_id".*?value="(.*?)")re")},
  }};
  return fields;
}

}  // namespace

void ParseEditPage(const QString& body, RYoutubeUploadParameter& record) {
  if (body.isEmpty()) return;
  const QString page = StripHtmlComments(body);
  QStringList tokens;
  FindFirstGroups(page, XsrfTokenRegex(), tokens);
  if (tokens.size() == 1 || tokens.size() == 2) record.SessionToken = tokens.last();
  for (const EditField& edit : EditFields()) {
    QStringList values;
    FindFirstGroups(page, edit.regex, values);
    if (values.size() == 1) record.*edit.field = values.first();
  }
}

}  // namespace tollimar::account
