/*
 * Builds a fixed-size frameless window whose body holds labels placed at absolute coordinates and
 * two picture buttons, one for the log window and one for the About box. It hands a
 * notification-area menu to the shared icon, using the log window and icon given in its context.
 * The window is centred on its screen's available area during construction.
 */
#include "app/placeholder_main_window.h"

#include "app/about_box.h"
#include "app/chrome/picture_button.h"
#include "app/log_window.h"
#include "app/notification_icon.h"

#include <QLabel>
#include <QMenu>
#include <QScreen>

namespace tollimar {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 521;
// The body's height is 521 less 2 and less the title bar's height; the version label and both
// buttons sit 36 pixels above its bottom.
constexpr int kBodyHeight = kHeight - 2 - chrome::TitleBar::kHeight;

}  // namespace

PlaceholderMainWindow::PlaceholderMainWindow(const MainWindowContext& context)
    : FramelessWindow(QStringLiteral("Tollimar"), chrome::CaptionButton::Minimise | chrome::CaptionButton::Close),
      context_(context) {
  setObjectName(QStringLiteral("TForm_BAT"));
  setFixedSize(kWidth, kHeight);

  auto* heading = new QLabel(QStringLiteral("My Task List ( Youtube Upload, Download, Video Convert )"), body());
  heading->setObjectName(QStringLiteral("Label_TaskList"));
  heading->setGeometry(20, 20, 600, 20);

  auto* description = new QLabel(
      QStringLiteral("Integrated Youtube Client Toolkit\nSearch, upload, download, convert & capture videos and "
                     "shred duplicate files"),
      body());
  description->setObjectName(QStringLiteral("Label_Description"));
  description->setGeometry(20, 60, 700, 40);

  auto* version = new QLabel(QStringLiteral("Version 3.11"), body());
  version->setObjectName(QStringLiteral("Label_Version"));
  version->setGeometry(20, kBodyHeight - 36, 200, 22);

  auto* log = new chrome::PictureButton(QStringLiteral("log"), QString(), QStringLiteral("Show Log"),
                                        chrome::PictureButton::Look::Picture, body());
  log->setObjectName(QStringLiteral("btnLog"));
  // Buttons are placed from the right edge in steps of 30 on the version label's row: Log at 960 -
  // 2 - 60 = 898, About at 960 - 2 - 30 = 928.
  log->move(kWidth - 2 - 2 * 30, version->y());
  connect(log, &QAbstractButton::clicked, this, [this] { context_.log_window.ShowLog(); });

  auto* about = new chrome::PictureButton(QStringLiteral("about"), QString(), QStringLiteral("About"),
                                          chrome::PictureButton::Look::Picture, body());
  about->setObjectName(QStringLiteral("btnAbout"));
  about->move(kWidth - 2 - 30, version->y());
  connect(about, &QAbstractButton::clicked, this, [this] { ShowAboutBox(this); });

  // The menu is parented to this window, so it is deleted with the window; the tray icon does not
  // own its context menu.
  context_.notification_icon.SetMenu(BuildTrayMenu());
  // Centres the window by moving its centre onto the centre of the available area; this is skipped
  // when no screen is known yet.
  if (const QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());
}

QMenu* PlaceholderMainWindow::BuildTrayMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenu_Taskbar"));
  menu->addAction(QStringLiteral("Main Window"), this, [this] { context_.notification_icon.ShowWindow(); });
  menu->addSeparator();
  menu->addAction(QStringLiteral("About..."), this, [this] { ShowAboutBox(this); });
  // Exit closes the window the same way its close button does, so the usual close handling
  // applies.
  menu->addAction(QStringLiteral("Exit"), this, &QWidget::close);
  return menu;
}

void PlaceholderMainWindow::MinimiseClicked() {
  if (context_.notification_icon.IsAvailable())
    hide();
  else
    showMinimized();
}

}  // namespace tollimar
