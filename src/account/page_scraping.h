#pragma once

// The one-time values of the account's forms as they stand in a fetched
// page (the generic page readers are in sites/page_scraping.h).

#include "sites/page_scraping.h"

#include <QRegularExpression>
#include <QString>

namespace tollimar::account {

using sites::BuildPageRegex;
using sites::FindAllGroups;
using sites::FindFirstGroups;
using sites::FirstGroup;
using sites::PageRegex;
using sites::RegexReplace;
using sites::ScrapeValueFromPage;
using sites::StripHtmlComments;

// The one-time key of the upload form.
QString UploadKeyFromPage(const QString& page);
// The second assignment of the page script's gXSRF_token (empty with fewer).
QString XsrfTokenFromPage(const QString& page);
// The value of the page's session_token field.
QString SessionTokenFromPage(const QString& page);

// The patterns behind the three tokens; the edit page reader counts the
// gXSRF_token assignments itself.
const QRegularExpression& UploadKeyRegex();
const QRegularExpression& XsrfTokenRegex();
const QRegularExpression& SessionTokenRegex();

// The fixed token sent with every age confirmation.
inline constexpr char AgeConfirmToken[] = "Fv4EjW2oTf6UdG_3wXv6Ov9Dv9cCiQxImGoTrIhTmM%3D%3D";

}  // namespace tollimar::account
