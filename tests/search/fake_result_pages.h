#pragma once

// Result pages of the two video sites as the fake site serves them, and the
// page number a request asks for.

#include "fixtures/fake_site/fake_site.h"

#include <QByteArray>
#include <QStringList>

namespace tollimar::test {

// A video-site results or ranked-list page with one entry per id.
QByteArray YouTubeResultsPage(const QStringList& ids);
// A second-site results page with one script item per id.
QByteArray YahooResultsPage(const QStringList& ids);

// The value of `key` in the request's query (raw, as sent); empty if absent.
QString QueryValue(const RecordedRequest& request, const QString& key);

// Ids prefix + "1" .. prefix + count.
QStringList NumberedIds(const QString& prefix, int count);

}  // namespace tollimar::test
