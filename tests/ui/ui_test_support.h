// Helpers of the window tests: a main that runs Qt Test on the offscreen platform with the C
// number format and settings of its own, an OpenDialog answered by the test, the lines of a text
// area, a scoped change of the current folder, a timer that acts once a modal dialog is up, a
// dropped file, and the wait for a run's end.
#pragma once

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QStringList>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <clocale>
#include <functional>
#include <optional>

#include "app/qt/main_window.h"
#include "app/qt/open_dialog.h"

// The main of every window test: without a display, reading and writing numbers with a decimal
// point. A test that starts itself as a child process gives the child's entry as beforeTests,
// which returns the child's exit status, or nothing to run the tests.
template <class TestClass>
int runWindowTests(int argc, char** argv,
                   std::function<std::optional<int>(int, char**)> beforeTests = {}) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The program remembers windows, folders and options; the tests' go to a folder of their own,
  // inherited by the children the tests start, never to the user's.
  QTemporaryDir settingsFolder;
  if (!qEnvironmentVariableIsSet("TRANZEL_TEST_SETTINGS")) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder.path()));
    qputenv("TRANZEL_TEST_SETTINGS", "1");
  }
  QApplication application(argc, argv);
  setlocale(LC_NUMERIC, "C");
  if (beforeTests) {
    if (std::optional<int> status = beforeTests(argc, argv)) return *status;
  }
  TestClass test;
  return QTest::qExec(&test, argc, argv);
}

#define TRANZEL_UI_TEST_MAIN(TestClass)           \
  int main(int argc, char** argv) {               \
    return runWindowTests<TestClass>(argc, argv); \
  }

// OpenDialog1 answered by the test: Cancel when answer is empty, else that file.
class AnsweringOpenDialog : public OpenDialog {
 public:
  bool execute(QWidget*, QString& fileName) override {
    ++shown;
    offered = fileName;
    if (!answer) return false;
    fileName = *answer;
    return true;
  }
  std::optional<QString> answer;
  int shown = 0;
  QString offered;
};

inline QStringList textLines(const QPlainTextEdit& memo) {
  QStringList lines;
  for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
    lines << block.text();
  return lines;
}

// Makes folder the current folder for the life of the object.
class CurrentFolder {
 public:
  explicit CurrentFolder(const QString& folder) : previous(QDir::currentPath()) {
    QDir::setCurrent(folder);
  }
  ~CurrentFolder() { QDir::setCurrent(previous); }

 private:
  QString previous;
};

// Calls action with the application's modal widget as soon as one is shown (polling, since
// the dialog appears only once exec() runs its own loop).
inline void whenModalShown(std::function<void(QWidget*)> action, int attemptsLeft = 200) {
  QTimer::singleShot(10, [action, attemptsLeft] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      action(modal);
    } else if (attemptsLeft > 0) {
      whenModalShown(action, attemptsLeft - 1);
    }
  });
}

inline QString writeFile(const QString& path, const QByteArray& contents) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(contents);
  return path;
}

// Forgets what an earlier test's windows remembered.
inline void forgetSettings() {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tranzel", "tranzel");
  settings.clear();
  settings.sync();
}

// Waits, generously, until the run in progress has ended, its last lines are in Memo1 and the
// graph that follows its table has loaded it again.
inline bool waitForRunEnd(TForm1& form1, int timeoutMilliseconds = 120000) {
  return QTest::qWaitFor([&] { return !form1.runInProgress() && !form1.plotting(); },
                         timeoutMilliseconds);
}

// Drags file over the middle of the main window's log and drops it there, delivering the events
// to the window as the platform does. True when the window accepted the drag.
inline bool dropFile(TForm1& form1, const QString& file) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(file)});
  QPoint overLog = form1.log().geometry().center();
  QDragEnterEvent enter(overLog, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form1.windowHandle(), &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(overLog), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form1.windowHandle(), &drop);
  return true;
}
