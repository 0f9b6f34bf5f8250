// The netlist editor, a window of its own beside the main window: the current netlist in a text
// area coloured as the reader reads it (NetlistEdit), with find and replace, go to line, the
// line forms of the Inserir menu, and Salvar e analisar (F5, Ctrl+R), which saves and asks the main
// window to run. It writes the file whole or not at all, with the line ends and the encoding it
// read it with (UTF-8; a file in UTF-16 or not in UTF-8 is written in UTF-8, which the log says),
// asks before unsaved changes are lost (Salvar, Descartar, Cancelar), follows the file when it
// changes on disk (asking first when it has changes of its own), and marks in the margin what the
// last run of its netlist said of each line.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "editor/line_ends.h"
#include "editor/line_forms.h"

class QFileSystemWatcher;
class QLabel;
class QTimer;
class FindBar;
class NetlistEdit;
class SaveDialog;
struct Log;
struct NetlistReading;

class NetlistEditorWindow : public QMainWindow {
  Q_OBJECT
 public:
  // The Inserir menu's forms come from the instruction lines given.
  NetlistEditorWindow(Log& log, const char* const* instructionLines, int lineCount,
                      QWidget* parent = nullptr);
  ~NetlistEditorWindow() override;

  // Editar netlist: shows the netlist of path, read from its file (a file that does not exist yet
  // starts from the template, to be saved under that name).
  void editNetlist(const QString& path);
  // Novo netlist: the template, to be named on its first save.
  void newNetlist();
  // Before the netlist in the editor is left (another opened, the program ended): with unsaved
  // changes, asks Salvar, Descartar or Cancelar. False when the user cancels (or the save fails):
  // the command must not go on. Descartar takes the text back to its file's.
  bool settleUnsavedChanges();
  // The current netlist became path (Abrir, Abrir recente): the editor, when shown, shows it.
  void followNetlist(const QString& path);
  // Shows line (from 1) of the netlist of path, opening it first when it is another.
  bool jumpTo(const QString& path, int line);

  // The lines a run logs, as they come, and its end: a run of the editor's netlist marks its lines.
  void takeRunLines(const QStringList& lines);
  void runEnded();

  // Salvar; a new netlist is named first. False when nothing was written.
  bool save();
  bool saveAs();
  // Salvar e analisar.
  void saveAndRun();

  // The netlist's file, empty for a new one not yet saved.
  const QString& netlistPath() const { return filePath; }
  bool hasUnsavedChanges() const;
  // The reading of the netlist of path as the editor shows it: its own text when it is the
  // editor's, else the file's.
  NetlistReading readingOf(const QString& path) const;
  // Whether a and b name the same file.
  static bool sameFile(const QString& a, const QString& b);

  NetlistEdit& edit() const { return *text; }
  FindBar& findBar() const { return *finder; }
  // Replaces the save dialog (tests answer it without a user).
  void setSaveDialog(std::unique_ptr<SaveDialog> dialog);

 signals:
  // Salvar e analisar saved the netlist of path: the main window runs it.
  void runRequested(const QString& path);
  // The editor's netlist became the file of path by the editor's own doing (a new netlist saved,
  // Salvar como, a jump to another netlist): it is the current netlist now.
  void netlistChosen(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Shown first with no place of its own remembered: beside the main window.
  void showEvent(QShowEvent* event) override;

 private:
  enum class Encoding { utf8, utf16, latin1 };
  void buildMenus();
  // Reads the file into the editor; false (after logging why) when it cannot be read.
  bool load(const QString& path);
  // The text of the file, decoded, and what it was written in.
  bool readFile(const QString& path, std::string& bytes, bool logFailure) const;
  QString decoded(const std::string& bytes, Encoding& encoding, bool& byteOrderMark) const;
  void startFromTemplate(const QString& path);
  bool writeTo(const QString& path);
  // The text back to its file's (or to the template), without unsaved changes.
  void revert();
  // Replaces the whole text as one step that Ctrl+Z undoes, the cursor kept on its line.
  void replaceText(const QString& text);
  void showTitle();
  void showPosition();
  void watchFile();
  void fileMayHaveChanged();
  void fileSettled();
  void goToLineAsked();

  Log& log;
  LineForms forms;
  NetlistEdit* text;
  FindBar* finder;
  QLabel* position;
  std::unique_ptr<SaveDialog> saveDialog;

  QString filePath;
  bool untitled = true;  // a new netlist, never saved
  LineEnd lineEnd = LineEnd::lf;
  bool byteOrderMark = false;
  std::string diskBytes;  // what the file held when last read or written by the editor

  QFileSystemWatcher* watcher;
  QTimer* settleTimer;
  bool askingAboutDisk = false;

  bool collecting = false;  // the run in progress reads the editor's netlist
  std::vector<std::string> runLines;
};
