// Writes the crafted pages (crafted_pages.h) into a folder as seeds of the
// page fuzzers, each of the given size:
//   write_crafted_seeds FOLDER [BYTES]

#include "crafted_pages.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: write_crafted_seeds FOLDER [BYTES]\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const qsizetype bytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 65536;
  if (!QDir().mkpath(folder)) return 1;
  for (const tollimar::test::CraftedPage& crafted : tollimar::test::CraftedPages()) {
    QFile file(folder + QLatin1Char('/') + QLatin1String("crafted_") + QLatin1String(crafted.name));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(tollimar::test::MakeCraftedPage(crafted, bytes).toUtf8()) < 0)
      return 1;
  }
  return 0;
}
