#include "sites/yahoo_playlist.h"

#include <QXmlStreamReader>

#include <vector>

namespace tollimar::sites {
namespace {

// One element of the document, kept flat in document (depth-first) order.
struct Element {
  QString name;
  QString type;
  QString app;
  QString fullPath;
  QString text;
  qsizetype parent = -1;
};

// The whole document as a flat list, or nothing when it is not well formed.
bool ReadElements(const QByteArray& document, std::vector<Element>& elements) {
  QXmlStreamReader reader(document);
  std::vector<qsizetype> open;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        const QXmlStreamAttributes attributes = reader.attributes();
        elements.push_back({reader.name().toString(), attributes.value(QLatin1String("TYPE")).toString(),
                            attributes.value(QLatin1String("APP")).toString(),
                            attributes.value(QLatin1String("FULLPATH")).toString(), QString(),
                            open.empty() ? -1 : open.back()});
        open.push_back(static_cast<qsizetype>(elements.size()) - 1);
        break;
      }
      case QXmlStreamReader::EndElement:
        open.pop_back();
        break;
      case QXmlStreamReader::Characters:
        if (!open.empty()) elements[open.back()].text += reader.text();
        break;
      default:
        break;
    }
  }
  return !reader.hasError() && !elements.empty();
}

// The first element below the root (index 0) with this name and TYPE.
qsizetype FindItem(const std::vector<Element>& elements, QLatin1String type) {
  for (size_t i = 1; i < elements.size(); ++i)
    if (elements[i].name == QLatin1String("SEQUENCE-ITEM") && elements[i].type == type)
      return static_cast<qsizetype>(i);
  return -1;
}

// The first child of `parent` with this name; children follow their parent.
const Element* FirstChild(const std::vector<Element>& elements, qsizetype parent, QLatin1String name) {
  for (size_t i = static_cast<size_t>(parent) + 1; i < elements.size(); ++i)
    if (elements[i].parent == parent && elements[i].name == name) return &elements[i];
  return nullptr;
}

}  // namespace

YahooPlaylistEntry ReadYahooPlaylist(const QByteArray& document) {
  std::vector<Element> elements;
  if (!ReadElements(document, elements)) return {};

  if (const qsizetype item = FindItem(elements, QLatin1String("S_STREAM")); item >= 0) {
    const Element* stream = FirstChild(elements, item, QLatin1String("STREAM"));
    return {YahooPlaylistEntry::Kind::Stream, stream ? stream->app + stream->fullPath : QString(), {}};
  }
  if (const qsizetype item = FindItem(elements, QLatin1String("CONTENT_URL")); item >= 0) {
    const Element* next = FirstChild(elements, item, QLatin1String("NEXT"));
    const QString address = next ? next->text.trimmed() : QString();
    if (!address.isEmpty()) return {YahooPlaylistEntry::Kind::Playlist, {}, address};
  }
  return {};
}

}  // namespace tollimar::sites
