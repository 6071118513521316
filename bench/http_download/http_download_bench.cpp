// Two roles for run.sh:
//   http_download_bench serve <bytes>   serves a body of <bytes> on 127.0.0.1,
//                                       prints its address, ends when stdin closes
//   http_download_bench fetch <url> <file>
//                                       HttpGetToStream into <file>; prints
//                                       "seconds <s> peak_rss_kib <k>"
#include "fixtures/fake_site/fake_site.h"
#include "sites/http_transfer.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// The body is a 1 MiB piece repeated bytes/kPiece times, in whole pieces: 10.5 MiB asked gives 10
// MiB. The address is flushed at once so the reading script gets it through the pipe. The function
// then blocks reading stdin until it closes, which keeps the site serving.
int Serve(qint64 bytes) {
  constexpr qint64 kPiece = 1024 * 1024;
  tollimar::test::FakeSite site;
  tollimar::test::FakeResponse response =
      tollimar::test::FakeResponse::Page(QByteArray(kPiece, 'v'), "video/x-flv");
  response.repeat = bytes / kPiece;
  site.Serve(site.DirectHost(), "/video.flv", response);
  std::printf("%s\n", qPrintable(site.DirectUrl("/video.flv")));
  std::fflush(stdout);
  std::string ignored;
  while (std::getline(std::cin, ignored)) {
  }
  return 0;
}

// Truncate empties a file left from an earlier run. The timer covers only the transfer and the
// close. ru_maxrss is the process's peak resident size, in kilobytes on Linux. The numbers print
// even when the transfer failed, and only the exit code is 1.
int Fetch(const QString& url, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return 1;
  }
  QElapsedTimer timer;
  timer.start();
  const bool ok = tollimar::HttpGetToStream(nullptr, url, file, false);
  file.close();
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("seconds %.3f peak_rss_kib %ld\n", seconds, usage.ru_maxrss);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // std::stoll throws on a byte count that is not a number, which ends the program.
  if (argc == 3 && std::strcmp(argv[1], "serve") == 0) return Serve(std::stoll(argv[2]));
  if (argc == 4 && std::strcmp(argv[1], "fetch") == 0) {
    return Fetch(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  std::fprintf(stderr, "usage: %s serve <bytes> | fetch <url> <file>\n", argv[0]);
  return 2;
}
