/*
 * Gives a frameless window its chrome layout: a vertical layout with one-pixel margins, the title
 * bar, and a stretching body widget that is returned to the caller.
 */
#include "app/chrome/chrome_frame.h"

#include "app/chrome/title_bar.h"

#include <QVBoxLayout>

namespace tollimar::chrome {

QWidget* BuildChromeFrame(QWidget* window, TitleBar* title_bar) {
  window->setProperty("chrome", QStringLiteral("window"));
  // Without this attribute a plain widget's style-sheet background would not be painted.
  window->setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  layout->addWidget(title_bar);
  auto* body = new QWidget(window);
  body->setObjectName(QStringLiteral("Body"));
  layout->addWidget(body, 1);
  return body;
}

}  // namespace tollimar::chrome
