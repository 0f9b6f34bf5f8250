// Form1, the main window: its client area is the message log Memo1, and its menu opens a netlist
// and analyses it, analyses it again (with the exact solver or, checked in Opções, the sparse
// one), shows the plotter and the instructions, and ends the program. A dropped .net file is
// opened and analysed as Abrir would.
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "app/qt/open_dialog.h"

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class MemoLogSink;
struct Program;
class TForm2;
class TForm3;
class TForm5;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(Program& program, QWidget* parent = nullptr);
  ~TForm1() override;

  // The windows the menu shows, all created after this one.
  void setWindows(TForm2* form2, TForm3* form3, TForm5* form5);
  // Replaces OpenDialog1 (tests answer it without a user).
  void setOpenDialog(std::unique_ptr<OpenDialog> dialog);
  QPlainTextEdit& log() const { return *Memo1; }
  // The log sink that appends to Memo1, for the program to install.
  MemoLogSink& logSink() const { return *memoLog; }
  // The netlist that Reanalisar analyses: "teste.net" until a file is opened.
  const QString& currentNetlistName() const { return netlistName; }

 private slots:
  void Abrir1Click();
  void Sair1Click();
  void Anlise1Click();
  void Grfico1Click();
  void Reanalisar1Click();
  void Instrues1Click();

 protected:
  // Closing the main window ends the program, also during the wait for the analysis dialog.
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Analyses the current netlist, unless a run is waiting for the analysis dialog: the two
  // would share the one set of circuit tables.
  void analyse();
  // True (after logging why) when a run is in progress and command must not start another.
  bool refuseDuringRun(const char* command);

  Program& program;
  QPlainTextEdit* Memo1;
  std::unique_ptr<MemoLogSink> memoLog;
  QMenuBar* MainMenu1;
  QMenu* Arquivo1;
  QAction* Abrir1;
  QAction* Sair1;
  QMenu* Opes1;
  QAction* Anlise1;
  QAction* Grfico1;
  QAction* Reanalisar1;
  QAction* SolveresparsoKLU1;  // checked: the runs solve their systems with KLU
  QMenu* Ajuda1;
  QAction* Instrues1;
  std::unique_ptr<OpenDialog> OpenDialog1;
  QString netlistName = "teste.net";

  TForm2* form2 = nullptr;
  TForm3* form3 = nullptr;
  TForm5* form5 = nullptr;
};
