/*
 * Builds the program's look from three parts applied to the whole application: the Fusion style, a
 * dark QPalette made from the palette colours, and a style sheet read from the resources with its
 * colour tokens filled in. ApplyProgramStyle sets them in that order, so the sheet lies over
 * Fusion and the palette covers whatever the sheet leaves unstyled.
 */
#include "app/chrome/program_style.h"

#include "app/chrome/chrome_resources.h"
#include "app/chrome/palette.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyleFactory>

namespace tollimar::chrome {
namespace {

// Each role takes one named palette colour; these are the colours widgets get where the style
// sheet does not colour them.
QPalette ProgramPalette() {
  using namespace palette;
  QPalette p;
  p.setColor(QPalette::Window, QColor::fromRgb(kBlack));
  p.setColor(QPalette::WindowText, QColor::fromRgb(kSilver));
  p.setColor(QPalette::Base, QColor::fromRgb(kEditBackground));
  p.setColor(QPalette::AlternateBase, QColor::fromRgb(kPanel));
  p.setColor(QPalette::Text, QColor::fromRgb(kSilver));
  p.setColor(QPalette::Button, QColor::fromRgb(kPanel));
  p.setColor(QPalette::ButtonText, QColor::fromRgb(kSilver));
  p.setColor(QPalette::BrightText, QColor::fromRgb(kWhite));
  p.setColor(QPalette::Highlight, QColor::fromRgb(kFrame));
  p.setColor(QPalette::HighlightedText, QColor::fromRgb(kWhite));
  p.setColor(QPalette::Link, QColor::fromRgb(kOrange));
  p.setColor(QPalette::ToolTipBase, QColor::fromRgb(kPanel));
  p.setColor(QPalette::ToolTipText, QColor::fromRgb(kSilver));
  p.setColor(QPalette::PlaceholderText, QColor::fromRgb(kDisabledText));
  // All three text roles turn the same grey when disabled, so disabled labels, edit text and
  // button captions match.
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, QColor::fromRgb(kDisabledText));
  return p;
}

}  // namespace

QString ProgramStyleSheet() {
  EnsureChromeResources();
  QFile file(QStringLiteral(":/tollimar/style.qss"));
  // An unreadable sheet gives an empty string, and the application is then left without a style
  // sheet.
  if (!file.open(QIODevice::ReadOnly)) return {};
  QString sheet = QString::fromUtf8(file.readAll());
  // Each "@name" token becomes its colour written as "#rrggbb"; a token with no entry in
  // PaletteTokens stays in the text as written.
  for (const auto& [name, colour] : PaletteTokens())
    sheet.replace(QLatin1Char('@') + name, colour.name(QColor::HexRgb));
  return sheet;
}

// When Fusion cannot be created, the platform's default style stays and only the palette and sheet
// are applied.
void ApplyProgramStyle(QApplication& app) {
  // One look on every desktop: the style sheet is written against Fusion.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  app.setPalette(ProgramPalette());
  app.setStyleSheet(ProgramStyleSheet());
}

}  // namespace tollimar::chrome
