// The main window's two menus: the grid's context menu and the menu of the
// notification-area icon, in their fixed order.
#include "app/main_window.h"

#include <QMenu>

namespace tollimar {

// Builds the grid's context menu, parented to the window. Each item calls the same command that a
// button uses, so that command's own checks apply whichever way it is reached.
QMenu* TForm_BAT::BuildGridMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenu1"));
  menu->addAction(QStringLiteral("Add Download Task"), this, &TForm_BAT::AddDownloadTask);
  menu->addAction(QStringLiteral("Add Convert Task"), this, &TForm_BAT::AddConvertTask);
  // This item maps to AddUploadTasks, which may add several tasks from one dialog.
  menu->addAction(QStringLiteral("Add Upload Task"), this, &TForm_BAT::AddUploadTasks);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Edit Task"), this, &TForm_BAT::EditTask);
  menu->addAction(QStringLiteral("Delete Task"), this, &TForm_BAT::DeleteTasks);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Reset Task"), this, &TForm_BAT::ResetTaskCommand);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Up"), this, &TForm_BAT::MoveTasksUp);
  menu->addAction(QStringLiteral("Down"), this, &TForm_BAT::MoveTasksDown);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Clear All Task"), this, &TForm_BAT::ClearAllTasks);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Start"), this, &TForm_BAT::StartTasks);
  menu->addAction(QStringLiteral("Stop"), this, &TForm_BAT::StopTasks);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Open Destination Directory"), this, &TForm_BAT::OpenDestinationDirectory);
  menu->addAction(QStringLiteral("Play Destination Video"), this, &TForm_BAT::PlayDestinationVideo);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Show Log"), this, &TForm_BAT::ShowLog);
  return menu;
}

// Builds the menu for the notification icon; the constructor hands it to the icon with SetMenu
// while the window stays its parent.
QMenu* TForm_BAT::BuildTrayMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenu_Taskbar"));
  menu->addAction(QStringLiteral("Main Window"), this, &TForm_BAT::ShowMainWindow);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Upload Video"), this, &TForm_BAT::AddUploadTasks);
  menu->addAction(QStringLiteral("Download Video"), this, &TForm_BAT::AddDownloadTask);
  menu->addAction(QStringLiteral("Convert Video"), this, &TForm_BAT::AddConvertTask);
  menu->addSeparator();
  // The tool items call services_.open_tool with the same MainTool values the toolbar buttons
  // pass. Play Video opens the player with an empty path, as the Play button does.
  menu->addAction(QStringLiteral("Search Video"), this, [this] { services_.open_tool(this, MainTool::Search); });
  menu->addAction(QStringLiteral("Capture Video"), this, [this] { services_.open_tool(this, MainTool::Capture); });
  menu->addAction(QStringLiteral("Play Video"), this, [this] { services_.open_player(this, QString()); });
  menu->addAction(QStringLiteral("YouTube Manager"), this, [this] { services_.open_tool(this, MainTool::Manager); });
  menu->addSeparator();
  menu->addAction(QStringLiteral("Destroy Duplicates"), this,
                  [this] { services_.open_tool(this, MainTool::Cleaner); });
  // tray_shred_ is kept so that ShredFiles and ShredFinished can disable and re-enable this item
  // together with the Shred button.
  tray_shred_ = menu->addAction(QStringLiteral("Shred Files"), this, &TForm_BAT::ShredFiles);
  menu->addSeparator();
  menu->addAction(QStringLiteral("About..."), this, &TForm_BAT::ShowAbout);
  // Exit closes the window rather than quitting the application, so it goes through closeEvent and
  // its question during a run.
  menu->addAction(QStringLiteral("Exit"), this, &QWidget::close);
  return menu;
}

}  // namespace tollimar
