// Form2, the analysis parameters dialog. A run that found no command line in its netlist shows it
// and waits until Aplicar; the dialog only holds the four values and the start at the operating
// point, and signals that they were applied: it neither checks nor converts them, and keeps them
// for the next time it is shown.
#pragma once

#include <QDialog>

#include "engine/parameter_source.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);

  // The texts of Etempo, Epasso and Einterno, the position (0..3) of RGmetodo's selection and
  // whether CBpontodeoperacao is checked.
  AnalysisDialogTexts texts() const;

 signals:
  // Aplicar was pressed: the values are there for the waiting run.
  void parametersGiven();
  // The dialog was hidden without Aplicar (its close button, Esc, Interromper): the waiting run
  // goes on without parameters.
  void dismissed();

 protected:
  void hideEvent(QHideEvent* event) override;

 private slots:
  // Aplicar: hides the dialog and tells the waiting run that the values are there.
  void Button1Click();

 private:
  void fitMethodItems(int widestItem);

  bool applying = false;  // Aplicar hides the dialog: that hide is no dismissal

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* Etempo;
  QLineEdit* Epasso;
  QLineEdit* Einterno;
  QGroupBox* RGmetodo;
  QButtonGroup* metodoItems;
  QCheckBox* CBpontodeoperacao;  // the transient starts at the operating point
  QPushButton* Button1;
};
