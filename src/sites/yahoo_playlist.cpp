#include "sites/yahoo_playlist.h"

#include <QXmlStreamReader>

namespace tollimar::sites {
namespace {

// The first SEQUENCE-ITEM of one TYPE below the root, and what its first
// child of one name holds. Fed the document's events in order, it keeps only
// that, so a huge or deeply nested document costs no memory.
class FirstItemChild {
 public:
  FirstItemChild(QLatin1String type, QLatin1String childName) : type_(type), childName_(childName) {}

  void Start(const QXmlStreamReader& reader, int depth) {
    if (itemDepth_ < 0) {
      if (depth > 1 && reader.name() == QLatin1String("SEQUENCE-ITEM") &&
          reader.attributes().value(QLatin1String("TYPE")) == type_)
        itemDepth_ = depth;
      return;
    }
    if (!itemOpen_ || childSeen_ || depth != itemDepth_ + 1 || reader.name() != childName_) return;
    childSeen_ = true;
    childOpen_ = true;
    attributes_ = reader.attributes();
  }

  void End(int depth) {
    if (depth == itemDepth_ + 1) childOpen_ = false;
    if (depth == itemDepth_) itemOpen_ = false;
  }

  // Text directly inside the child (depth: the innermost open element's).
  void Text(const QXmlStreamReader& reader, int depth) {
    if (childOpen_ && depth == itemDepth_ + 1) text_ += reader.text();
  }

  bool ItemFound() const { return itemDepth_ >= 0; }
  bool ChildFound() const { return childSeen_; }
  QString Attribute(QLatin1String name) const { return attributes_.value(name).toString(); }
  const QString& ChildText() const { return text_; }

 private:
  const QLatin1String type_;
  const QLatin1String childName_;
  int itemDepth_ = -1;
  bool itemOpen_ = true;  // until the item found ends
  bool childSeen_ = false;
  bool childOpen_ = false;
  QXmlStreamAttributes attributes_;
  QString text_;
};

}  // namespace

YahooPlaylistEntry ReadYahooPlaylist(const QByteArray& document) {
  FirstItemChild stream(QLatin1String("S_STREAM"), QLatin1String("STREAM"));
  FirstItemChild next(QLatin1String("CONTENT_URL"), QLatin1String("NEXT"));
  QXmlStreamReader reader(document);
  int depth = 0;  // of the innermost open element; the root is 1
  bool sawRoot = false;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement:
        sawRoot = true;
        ++depth;
        stream.Start(reader, depth);
        next.Start(reader, depth);
        break;
      case QXmlStreamReader::EndElement:
        stream.End(depth);
        next.End(depth);
        --depth;
        break;
      case QXmlStreamReader::Characters:
        stream.Text(reader, depth);
        next.Text(reader, depth);
        break;
      default:
        break;
    }
  }
  // A document that is not well formed gives nothing, whatever came before the fault.
  if (reader.hasError() || !sawRoot) return {};

  if (stream.ItemFound()) {
    const QString address = stream.ChildFound()
                                ? stream.Attribute(QLatin1String("APP")) + stream.Attribute(QLatin1String("FULLPATH"))
                                : QString();
    return {YahooPlaylistEntry::Kind::Stream, address, {}};
  }
  const QString address = next.ChildText().trimmed();
  if (next.ItemFound() && !address.isEmpty()) return {YahooPlaylistEntry::Kind::Playlist, {}, address};
  return {};
}

}  // namespace tollimar::sites
