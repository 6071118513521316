/*
 * Holds the fixed tables of output-format items ("extension\description" texts) and of container
 * extensions, plus string helpers that split items and rework file names. OutputFormatList's entry
 * 0 is only the default selection and repeats the ".mp4" item; the drop-down shows entries 1
 * onwards. For that reason FindFormatItem and callers of OutputFormatItems count from entry 1, not
 * from entry 0. ContainerNameOf uses the separate extension set, not the item list.
 */
#include "convert/format_list.h"

namespace tollimar {

const QStringList& OutputFormatList() {
  // The doubled backslash in each literal is one backslash in the text, which is the separator
  // ExtensionOfItem and DescriptionOfItem look for.
  static const QStringList list = {
      QStringLiteral(".mp4\\iPod PSP iPhone Video"),
      QStringLiteral(".3g2\\Mobile Video"),
      QStringLiteral(".3gp\\Mobile Video"),
      QStringLiteral(".avi\\Windows Video"),
      QStringLiteral(".asf\\Microsoft Advanced Streaming Format"),
      QStringLiteral(".dvd\\DVD Video File Format"),
      QStringLiteral(".flv\\Adobe Flash Video"),
      QStringLiteral(".gif\\Graphics Interchange Format"),
      QStringLiteral(".gxf\\General eXchange Format"),
      QStringLiteral(".h261\\H.261 Video"),
      QStringLiteral(".h263\\H.263 Video"),
      QStringLiteral(".h264\\H.264 Video"),
      QStringLiteral(".mjpeg\\Motion-JPEG Format Video"),
      QStringLiteral(".mp4\\iPod PSP iPhone Video"),
      QStringLiteral(".mov\\Apple Mac QuickTime Video"),
      QStringLiteral(".mpeg\\MPEG-1 Video"),
      QStringLiteral(".ogg\\OGG Vorbis"),
      QStringLiteral(".psp\\PSP Video"),
      QStringLiteral(".rm\\Real Media Format"),
      QStringLiteral(".swf\\Adobe SWF"),
      QStringLiteral(".vob\\Versioned Object Base"),
      QStringLiteral(".wmv\\Windows Video"),
      QStringLiteral(".ac3\\Dolby Digital AC-3 Audio"),
      QStringLiteral(".aiff\\Apple Audio Interchange File Format"),
      QStringLiteral(".amr\\Adaptive Multi-Rate(Wideband) Audio"),
      QStringLiteral(".au\\Sun Audio Format"),
      QStringLiteral(".flac\\Free Lossless Audio Codec"),
      QStringLiteral(".mp2\\MPEG Audio Layer-2"),
      QStringLiteral(".mp3\\MPEG Audio Layer-3"),
      QStringLiteral(".mmf\\Synthetic music Mobile Application Format"),
      QStringLiteral(".voc\\Creative Voice File Format"),
      QStringLiteral(".wav\\Microsoft Audio WAVE Format"),
  };
  return list;
}

// mid(1) drops the default entry, so ".mp4" is drop-down index 12, not 13.
QStringList OutputFormatItems() { return OutputFormatList().mid(1); }

QString DefaultFormatItem() { return OutputFormatList().at(0); }

// The same text as the ".flv" entry of the list, so FindFormatItem(".flv") finds it at index 5.
QString CaptureFormatItem() { return QStringLiteral(".flv\\Adobe Flash Video"); }

QString ExtensionOfItem(const QString& item) {
  // The last backslash splits the item: ".mp4\iPod PSP iPhone Video" gives ".mp4".
  const qsizetype slash = item.lastIndexOf(QLatin1Char('\\'));
  return slash < 0 ? item : item.left(slash);
}

QString DescriptionOfItem(const QString& item) {
  const qsizetype slash = item.lastIndexOf(QLatin1Char('\\'));
  // With no backslash there is no description, so the result is an empty string.
  return slash < 0 ? QString() : item.mid(slash + 1);
}

int FindFormatItem(const QString& extension) {
  const QStringList items = OutputFormatItems();
  for (int i = 0; i < items.size(); ++i) {
    // The comparison is case-sensitive: ".MP4" finds no item and gives -1.
    if (ExtensionOfItem(items[i]) == extension) return i;
  }
  return -1;
}

const QStringList& ContainerNameSet() {
  // ".mp4" appears twice; contains() is unaffected.
  static const QStringList set = {
      QStringLiteral(".mp4"),  QStringLiteral(".3g2"),  QStringLiteral(".3gp"),   QStringLiteral(".RoQ"),
      QStringLiteral(".a4v"),  QStringLiteral(".ac3"),  QStringLiteral(".aiff"),  QStringLiteral(".amr"),
      QStringLiteral(".asf"),  QStringLiteral(".au"),   QStringLiteral(".avi"),   QStringLiteral(".dv"),
      QStringLiteral(".dvd"),  QStringLiteral(".ffm"),  QStringLiteral(".flac"),  QStringLiteral(".flv"),
      QStringLiteral(".gif"),  QStringLiteral(".gxf"),  QStringLiteral(".h261"),  QStringLiteral(".h263"),
      QStringLiteral(".h264"), QStringLiteral(".m4v"),  QStringLiteral(".mjpeg"), QStringLiteral(".mmf"),
      QStringLiteral(".mov"),  QStringLiteral(".mp2"),  QStringLiteral(".mp3"),   QStringLiteral(".mp4"),
      QStringLiteral(".mpeg"), QStringLiteral(".nut"),  QStringLiteral(".ogg"),   QStringLiteral(".psp"),
      QStringLiteral(".rm"),   QStringLiteral(".swf"),  QStringLiteral(".vob"),   QStringLiteral(".voc"),
      QStringLiteral(".wav"),
  };
  return set;
}

QString ContainerNameOf(const QString& extension) {
  // Case-insensitive, so ".MP4" and ".mp4" both pass.
  if (!ContainerNameSet().contains(extension, Qt::CaseInsensitive)) return QString();
  QString name = extension;
  // Every entry starts with ".", so this removes the leading dot: ".MP4" gives "MP4".
  name.remove(name.indexOf(QLatin1Char('.')), 1);
  return name;
}

QString ChangeFileExt(const QString& path, const QString& extension) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  // The dot counts only after the last "/": "/x/clip.avi" gives "/x/clip.mp4", while "/a.b/clip"
  // gives "/a.b/clip.mp4".
  return (dot > slash ? path.left(dot) : path) + extension;
}

}  // namespace tollimar
