/*
 * Fetches pages and files over plain HTTP into a caller's sink, with helpers for the read
 * time-out, account requests and emptying sinks. GetToStream sets the page headers on the caller's
 * client or on one it makes, then runs the Get. On failure it asks NextHop for a Location to
 * chase, empties the sink and recurses with a fresh client, carrying the count of answers so far
 * so the chain stays bounded. GetFollow does the same but keeps the caller's client throughout.
 * The page read time-out is an atomic shared by all threads.
 */
#include "sites/http_transfer.h"

#include "sites/http_client.h"
#include "sites/request_address.h"
#include "sites/transfer_registry.h"

#include <QBuffer>
#include <QFileDevice>

#include <atomic>
#include <memory>

namespace tollimar {

const QString PageUserAgent =
    QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; .NET CLR 1.1.4322)");
const QString AccountUserAgent = QStringLiteral(
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Mozilla/4.0 (compatible; MSIE 6.0; "
    "Windows NT 5.1; SV1) ; .NET CLR 1.1.4322; .NET CLR 2.0.50727)");

namespace {

const QString kFormContentType = QStringLiteral("application/x-www-form-urlencoded");

// Atomic because fetch threads read it while another thread may set it.
std::atomic<int> page_read_timeout_ms{60000};

bool IsHttpAddress(const QString& address) {
  return address.toLower().startsWith(QLatin1String("http://"));
}

// The Location the client was left with after a failed request, when the
// chain may go on: it came with the answer (not with an aborted transfer)
// and following it keeps the chain within HttpClient::MaxRedirects.
QString NextHop(const HttpClient& client, int answersSoFar) {
  // answersSoFar counts the Location answers already taken in this chain, redirects the client
  // followed itself included; at the limit no further hop is offered.
  if (client.WasDisconnected() || answersSoFar >= HttpClient::MaxRedirects) return {};
  return client.RedirectUrl();
}

bool GetToStream(HttpClient* client, const QString& address, QIODevice& buffer,
                 bool registerForAbort, int redirectsSoFar) {
  if (!IsHttpAddress(address)) return false;
  std::unique_ptr<HttpClient> own;
  if (!client) {
    own = std::make_unique<HttpClient>();
    own->HandleRedirects = true;
    own->ReadTimeout = PageReadTimeout();
    client = own.get();
  }
  client->Request.UserAgent = PageUserAgent;
  client->Request.ContentType = kFormContentType;
  client->Request.AcceptLanguage = QStringLiteral("en");
  bool ok = false;
  {
    // Scoped to the Get alone, so the registration has ended before the sink is emptied or another
    // hop starts.
    ActiveTransferGuard registration(registerForAbort ? client : nullptr);
    ok = client->Get(RequestAddress(address), buffer);
  }
  if (ok) return true;

  // The hop about to be taken counts too, hence answers + 1 below: a first failure after 2
  // followed redirects passes 3 to the next call.
  const int answers = redirectsSoFar + client->RedirectCount();
  const QString next = NextHop(*client, answers);
  if (next.isEmpty()) {
    // The connection is closed on every failure that ends the chain, whichever client made the
    // request.
    client->Disconnect();
    return false;
  }
  std::unique_ptr<HttpClient> temporary;
  // For a client made here, temporary stays null, and the recursive call makes another client of
  // its own with the page settings.
  if (!own) {
    temporary = std::make_unique<HttpClient>();
    temporary->HandleRedirects = client->HandleRedirects;
    temporary->ReadTimeout = client->ReadTimeout;
    temporary->Cancel = client->Cancel;
    temporary->OnWorkBegin = client->OnWorkBegin;
    temporary->OnWork = client->OnWork;
    temporary->OnWorkEnd = client->OnWorkEnd;
  }
  // A sink that cannot be emptied ends the chain, so the target's body is never appended to the
  // redirect answer's bytes.
  if (!EmptySink(buffer)) return false;
  const bool result = GetToStream(temporary.get(), next, buffer, registerForAbort, answers + 1);
  if (temporary) temporary->Disconnect();
  return result;
}

bool GetFollow(HttpClient& client, const QString& address, QIODevice& buffer, int redirectsSoFar) {
  if (!IsHttpAddress(address)) return false;
  // Set on the caller's client and kept after the call; unlike GetToStream, no language is set and
  // the address goes out unchanged.
  client.HandleRedirects = true;
  client.Request.UserAgent = PageUserAgent;
  client.Request.ContentType = kFormContentType;
  if (client.Get(address, buffer)) return true;
  const int answers = redirectsSoFar + client.RedirectCount();
  const QString next = NextHop(client, answers);
  if (next.isEmpty()) return false;
  // Recurses on the same client, so its cookies and settings carry over to the next hop.
  return GetFollow(client, next, buffer, answers + 1);
}

}  // namespace

int PageReadTimeout() { return page_read_timeout_ms.load(); }

void SetPageReadTimeout(int milliseconds) { page_read_timeout_ms = milliseconds; }

bool HttpGetToStream(HttpClient* client, const QString& address, QIODevice& buffer,
                     bool registerForAbort) {
  return GetToStream(client, address, buffer, registerForAbort, 0);
}

bool HttpGetFollow(HttpClient* client, const QString& address, QIODevice& buffer) {
  if (!IsHttpAddress(address)) return false;
  std::unique_ptr<HttpClient> own;
  if (!client) {
    own = std::make_unique<HttpClient>();
    client = own.get();
  }
  return GetFollow(*client, address, buffer, 0);
}

void PrepareAccountRequest(HttpClient& client, const QString& contentType,
                           AccountRequestSettings settings) {
  // Closes any open connection before the request fields are reset for the new request.
  client.Disconnect();
  client.Request.Clear();
  client.HandleRedirects = false;
  client.ReadTimeout = 1800000;
  client.Request.UserAgent = AccountUserAgent;
  client.Request.ContentType = contentType;
  if (settings == AccountRequestSettings::All) {
    client.AllowCookies = true;
    client.Request.AcceptLanguage = QStringLiteral("en");
  }
}

bool EmptySink(QIODevice& sink) {
  // qobject_cast picks the sink's kind at run time. A QBuffer loses its bytes and a file is
  // truncated on disk. Any other device can only be rewound, which a sequential device cannot be.
  if (auto* memory = qobject_cast<QBuffer*>(&sink)) {
    memory->buffer().clear();
    return memory->seek(0);
  }
  if (auto* file = qobject_cast<QFileDevice*>(&sink)) {
    return file->resize(0) && file->seek(0);
  }
  return !sink.isSequential() && sink.seek(0);
}

}  // namespace tollimar
