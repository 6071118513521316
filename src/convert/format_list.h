#pragma once

#include <QString>
#include <QStringList>

namespace tollimar {

// The output formats a user can choose. Each text is an extension, a
// backslash and a description. Entry 0 only names the default selection;
// entries 1 to 31 are the items of the format list, in order.
const QStringList& OutputFormatList();

// Entries 1 to 31: the items of the format drop-down list.
QStringList OutputFormatItems();

// The item the add-task dialog selects first, and the capture window's.
QString DefaultFormatItem();
QString CaptureFormatItem();

// The text before the item's last backslash (".mp4"), and the text after it.
QString ExtensionOfItem(const QString& item);
QString DescriptionOfItem(const QString& item);

// The index in OutputFormatItems() of the first item whose extension equals
// `extension` exactly; -1 when there is none.
int FindFormatItem(const QString& extension);

// The 37 extensions whose container the converter is told by name.
const QStringList& ContainerNameSet();

// For an extension in the container-name set (compared case-insensitively)
// the extension without its first "." (".MP4" gives "MP4"); else empty, and
// the converter guesses the container from the file name.
QString ContainerNameOf(const QString& extension);

// `path` with its extension (the text from the last "." of the file name)
// replaced by `extension`, or `extension` appended when it has none.
QString ChangeFileExt(const QString& path, const QString& extension);

}  // namespace tollimar
