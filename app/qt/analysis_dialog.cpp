// Form2: controls placed at fixed positions within the client area, in tab order.
#include "app/qt/analysis_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <string>

#include "base/qt/window_frame.h"

namespace {

constexpr int startRowHeight = 24;  // CBpontodeoperacao's row, below the method group

QLabel* makeLabel(QWidget* parent, const char* name, const char* text, int left, int top) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  label->move(left, top);
  label->adjustSize();
  return label;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const std::string& text, int top) {
  auto* edit = new QLineEdit(QString::fromStdString(text), parent);
  edit->setObjectName(name);
  edit->setGeometry(120, top, 121, 21);
  return edit;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  setObjectName("Form2");
  setWindowTitle(QString::fromUtf8("Análise"));
  setModal(false);
  // Below the form's own controls, a row for the start at the operating point.
  resize(clientSizeFor(317, 241 + startRowHeight));
  move(569, 283);

  Label1 = makeLabel(this, "Label1", "Tempo", 16, 16);
  Label2 = makeLabel(this, "Label2", "Passo", 16, 40);
  Label3 = makeLabel(this, "Label3", "Passos internos", 16, 64);
  const AnalysisDialogTexts initial;
  Etempo = makeEdit(this, "Etempo", initial.tempo, 8);
  Epasso = makeEdit(this, "Epasso", initial.passo, 32);
  Einterno = makeEdit(this, "Einterno", initial.interno, 56);
  Label1->setBuddy(Etempo);
  Label2->setBuddy(Epasso);
  Label3->setBuddy(Einterno);

  RGmetodo = new QGroupBox(QString::fromUtf8("Método"), this);
  RGmetodo->setObjectName("RGmetodo");
  RGmetodo->setGeometry(16, 88, 161, 105);
  metodoItems = new QButtonGroup(this);
  const char* items[] = {"Backward Euler", "Forward Euler (indutores)", "Trapézios", "Gear"};
  // The items share the box below its caption evenly, as a radio group lays them out.
  int widestItem = 0;
  for (int i = 0; i < 4; ++i) {
    auto* item = new QRadioButton(QString::fromUtf8(items[i]), RGmetodo);
    item->setGeometry(8, 18 + i * 21, 149, 20);
    widestItem = std::max(widestItem, item->sizeHint().width());
    metodoItems->addButton(item, i);
  }
  metodoItems->button(initial.metodo)->setChecked(true);

  CBpontodeoperacao = new QCheckBox(QString::fromUtf8("Partir do ponto de operação"), this);
  CBpontodeoperacao->setObjectName("CBpontodeoperacao");
  CBpontodeoperacao->move(16, 204);
  CBpontodeoperacao->adjustSize();
  CBpontodeoperacao->setChecked(initial.pontoDeOperacao);

  Button1 = new QPushButton(QString::fromUtf8("Aplicar"), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(208, 168, 75, 25);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  fitMethodItems(widestItem);
  // A place kept from an earlier start, of a smaller dialog, must not hide a control.
  setMinimumSize(size());
}

// The layout was made for a smaller font than most desktops use: when an item's caption would be
// cut, the group widens to show it, and Aplicar and the dialog move over by what the group would
// otherwise cover of the button.
void TForm2::fitMethodItems(int widestItem) {
  int needed = 8 + widestItem + 4;
  if (needed <= RGmetodo->width()) return;
  for (QAbstractButton* item : metodoItems->buttons()) item->resize(widestItem, item->height());
  RGmetodo->resize(needed, RGmetodo->height());
  int overlap = RGmetodo->geometry().right() + 1 - Button1->x();
  if (overlap <= 0) return;
  Button1->move(Button1->x() + overlap, Button1->y());
  resize(width() + overlap, height());
}

AnalysisDialogTexts TForm2::texts() const {
  AnalysisDialogTexts texts;
  texts.tempo = Etempo->text().toStdString();
  texts.passo = Epasso->text().toStdString();
  texts.interno = Einterno->text().toStdString();
  texts.metodo = metodoItems->checkedId() < 0 ? 0 : metodoItems->checkedId();
  texts.pontoDeOperacao = CBpontodeoperacao->isChecked();
  return texts;
}

void TForm2::Button1Click() {
  // Told first: the hide alone would read as a cancel.
  emit parametersGiven();
  applying = true;
  hide();
  applying = false;
}

void TForm2::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (!applying && !event->spontaneous()) emit dismissed();
}
