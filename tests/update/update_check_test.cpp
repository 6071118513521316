/*
 * Checks CheckForUpdate against a table of cases. Each case serves the remote Update.VerInfo from
 * the fake site (or serves nothing), points http_proxy at the site or at a closed port, and writes
 * or omits the local FileVers.ini. It then compares the ok flag and the newer answer, expects
 * exactly one request for the list, and expects the copy folder to be empty afterwards. Separate
 * tests cover an unwritable copy folder, a non-http base address and VersionNumber parsing.
 */
#include "fixtures/fake_site/fake_site.h"
#include "support/file_bytes.h"
#include "update/update_check.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tollimar {
namespace {

using test::FakeResponse;
using test::FakeSite;

const QString kHost = QStringLiteral("www.tollimar.example");
const QString kListPath = QStringLiteral("/update//Update.VerInfo");  // base "/update/" + "/" + name

enum class Answer { List, RedirectedList, NotFound, Unreachable };

struct UpdateCase {
  const char* name;
  std::optional<QByteArray> local;  // FileVers.ini; none: the file is missing
  Answer answer;
  QByteArray remote;  // Update.VerInfo as served
  bool newer;
  bool ok;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

const QByteArray kLocal = "[FileVersion]\r\ntollimar.exe=3.11\r\nLibAV.dll=1.0\r\n";

// A port nothing listens on: taken from the system, then released.
quint16 ClosedPort() {
  // Binding to port 0 lets the system pick a free loopback port. Closing the socket releases it,
  // so connecting there afterwards finds no listener.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  // Converts the port from network byte order.
  return ntohs(address.sin_port);
}

// Sets http_proxy for the case and restores it afterwards.
class ScopedProxy {
 public:
  // Keeps the previous value so the destructor restores it even when an expectation in the case
  // fails.
  explicit ScopedProxy(const QString& proxy) : previous_(qgetenv("http_proxy")) {
    qputenv("http_proxy", proxy.toLatin1());
  }
  ~ScopedProxy() { qputenv("http_proxy", previous_); }

 private:
  QByteArray previous_;
};

class UpdateCheckTable : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateCheckTable, ComparesTheOfferedListWithTheInstalledOne) {
  const UpdateCase& c = GetParam();
  FakeSite site;
  switch (c.answer) {
    case Answer::List:
      site.Serve(kHost, kListPath, FakeResponse::Page(c.remote, "text/plain"));
      break;
    case Answer::RedirectedList:
      site.Serve(kHost, kListPath, FakeResponse::Redirect(QStringLiteral("http://www.tollimar.example/mirror/list")));
      site.Serve(kHost, QStringLiteral("/mirror/list"), FakeResponse::Page(c.remote, "text/plain"));
      break;
    // Nothing is served for NotFound, so the site answers the request with 404.
    case Answer::NotFound:
    case Answer::Unreachable:
      break;
  }
  // The Unreachable case bypasses the fake site entirely by pointing the proxy at a closed port.
  const ScopedProxy proxy(c.answer == Answer::Unreachable
                              ? QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort())
                              : site.ProxyAddress());

  QTemporaryDir install;
  QTemporaryDir data;
  UpdateCheckRequest request;
  request.local_version_file = install.filePath(QStringLiteral("FileVers.ini"));
  request.copy_folder = data.path();
  // For the missing-list case the file is left absent.
  if (c.local) test::WriteAll(request.local_version_file, *c.local);

  const Outcome<bool> answer = CheckForUpdate(request);
  EXPECT_EQ(answer.IsOk(), c.ok) << answer.Error().toStdString();
  if (answer.IsOk()) {
    EXPECT_EQ(answer.Value(), c.newer);
  } else {
    EXPECT_FALSE(answer.Error().isEmpty());
  }
  // In the Unreachable case no request ever reaches the site, so the count is not checked.
  if (c.answer != Answer::Unreachable) {
    EXPECT_EQ(site.RequestsTo(kHost, kListPath).size(), 1);
  }
  // The fetched copy never stays behind.
  EXPECT_EQ(QDir(data.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// "3.2" against "3.11" counts as newer because 3.2 > 3.11 as decimals. A file absent locally, or a
// missing local list, also counts as newer. A remote list with no section or no keys offers
// nothing but still succeeds.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCheckTable,
    ::testing::Values(
        UpdateCase{"newer, names compared without case", kLocal, Answer::List,
                   "[FileVersion]\r\nTollimar.exe=3.12\r\nlibav.dll=1.0\r\n", true, true},
        UpdateCase{"equal", kLocal, Answer::List, "[FileVersion]\r\nTOLLIMAR.EXE=3.11\r\nLibAV.dll=1.0\r\n",
                   false, true},
        UpdateCase{"lower", kLocal, Answer::List, "[FileVersion]\r\nTollimar.exe=3.10\r\n", false, true},
        UpdateCase{"compared as decimal numbers, not as text", kLocal, Answer::List,
                   "[FileVersion]\ntollimar.exe=3.2\n", true, true},
        UpdateCase{"a file the installation lacks", kLocal, Answer::List,
                   "[FileVersion]\r\ntollimar.exe=3.11\r\nupdate.dat=1\r\n", true, true},
        UpdateCase{"missing local list", std::nullopt, Answer::List, "[FileVersion]\r\ntollimar.exe=3.11\r\n",
                   true, true},
        UpdateCase{"remote list without the section", kLocal, Answer::List, "[Other]\r\ntollimar.exe=9\r\n", false,
                   true},
        UpdateCase{"remote section without keys", kLocal, Answer::List, "[FileVersion]\r\n", false, true},
        UpdateCase{"redirect followed", kLocal, Answer::RedirectedList, "[FileVersion]\r\ntollimar.exe=4\r\n", true,
                   true},
        UpdateCase{"404 is a failed check", kLocal, Answer::NotFound, "", false, false},
        UpdateCase{"unreachable is a failed check", kLocal, Answer::Unreachable, "", false, false}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) {
      // Test names may hold only letters, digits and underscores, so "404 is a failed check"
      // becomes "404_is_a_failed_check".
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(UpdateCheck, ACopyThatCannotBeWrittenFailsTheCheck) {
  FakeSite site;
  test::ProxyThroughFakeSite proxy(site);
  site.Serve(kHost, kListPath, FakeResponse::Page("[FileVersion]\r\nx=1\r\n", "text/plain"));
  UpdateCheckRequest request;
  request.local_version_file = QStringLiteral("/nonexistent/FileVers.ini");
  // The fetched list cannot be saved into a folder that does not exist, so the check fails even
  // though the site answered.
  request.copy_folder = QStringLiteral("/nonexistent-folder");
  EXPECT_FALSE(CheckForUpdate(request).IsOk());
}

TEST(UpdateCheck, OnlyHttpAddressesAreFetched) {
  QTemporaryDir data;
  UpdateCheckRequest request;
  // A file: address is refused, so nothing is read from disk.
  request.base_address = QStringLiteral("file:///etc/");
  request.copy_folder = data.path();
  EXPECT_FALSE(CheckForUpdate(request).IsOk());
}

TEST(VersionNumber, ReadsDecimalNumbers) {
  EXPECT_DOUBLE_EQ(VersionNumber(QStringLiteral("3.11")), 3.11);
  // Surrounding spaces are ignored and a comma works as the decimal separator. Empty strings and
  // non-numbers read as 0.
  EXPECT_DOUBLE_EQ(VersionNumber(QStringLiteral(" 3,5 ")), 3.5);
  EXPECT_DOUBLE_EQ(VersionNumber(QString()), 0.0);
  EXPECT_DOUBLE_EQ(VersionNumber(QStringLiteral("beta")), 0.0);
  EXPECT_GT(VersionNumber(QStringLiteral("3.2")), VersionNumber(QStringLiteral("3.11")));
}

}  // namespace
}  // namespace tollimar
