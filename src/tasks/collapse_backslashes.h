#pragma once

#include <QString>

namespace tollimar {

// Every pair of path separators becomes one, again and again until no pair
// is left: the rule by which folders and file names typed apart are joined
// ("/v/" + "/" + "a.flv" gives "/v/a.flv"). The separator of this system is
// "/"; the name is the one the add-task dialog and the capture window share.
QString CollapseBackslashes(QString path);

// `folder` and `fileName` joined by one separator, doubled ones collapsed.
QString JoinFolderAndName(const QString& folder, const QString& fileName);

}  // namespace tollimar
