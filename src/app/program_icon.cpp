/*
 * Builds one icon from the logo picture, rendered at scale 1 in eight square sizes from 16 to 256
 * pixels.
 */
#include "app/program_icon.h"

#include "app/chrome/skin_picture.h"

namespace tollimar {

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(chrome::SkinPixmap(QStringLiteral("logo"), QSize(size, size), 1.0));
  return icon;
}

}  // namespace tollimar
