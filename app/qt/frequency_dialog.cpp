// The frequency response's dialog: its controls, and the sweep checked as the reader checks a
// .AC line.
#include "app/qt/frequency_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <string>

#include "base/typed_number.h"
#include "circuit/frequency_sweep.h"

namespace {

// Asks the user for a frequency sweep and hands it back only once it is valid. ask() runs the
// dialog modally; pressing Calcular makes read() turn the fields into a FrequencySweep, with
// typed() converting each text. A refusal puts its reason in the problem label and leaves the
// dialog open, while an accepted sweep waits in given until ask() returns it.
QString utf8(const char* text) {
  return QString::fromUtf8(text);
}

// A typed number of the whole text, or none.
std::optional<double> typed(const QLineEdit* edit) {
  const std::string text = edit->text().trimmed().toStdString();
  const TypedNumber read = readTypedText(text);
  // The number must use up the whole trimmed text, so anything left after it rejects the field, as
  // does an infinite or NaN value.
  if (read.status != TypedNumberStatus::number || read.length != text.size() ||
      !std::isfinite(read.value))
    return std::nullopt;
  return read.value;
}

}  // namespace

FrequencyDialog::FrequencyDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FrequencyDialog");
  setWindowTitle(utf8("Resposta em frequência"));
  spacing = new QComboBox(this);
  spacing->setObjectName("spacing");
  spacing->addItem(utf8("DEC: pontos por década"));
  spacing->addItem(utf8("OCT: pontos por oitava"));
  spacing->addItem(utf8("LIN: pontos ao todo, igualmente espaçados"));
  points = new QLineEdit(utf8("20"), this);
  points->setObjectName("points");
  start = new QLineEdit(utf8("1"), this);
  start->setObjectName("start");
  end = new QLineEdit(utf8("1meg"), this);
  end->setObjectName("end");
  problem = new QLabel(this);
  problem->setObjectName("problem");
  problem->setWordWrap(true);
  problem->setStyleSheet("color: #B00000");

  auto* form = new QFormLayout;
  form->addRow(utf8("Varredura:"), spacing);
  form->addRow(utf8("Pontos:"), points);
  form->addRow(utf8("Frequência inicial (Hz):"), start);
  form->addRow(utf8("Frequência final (Hz):"), end);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(utf8("Calcular"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName("calculate");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      utf8("O netlist não tem linha .AC: a varredura de frequências, como .AC a daria."), this));
  layout->addLayout(form);
  layout->addWidget(problem);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // accept() is called only with a sweep in hand, so an Accepted result implies that given holds a
  // value.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    given = read();
    if (given) accept();
  });
}

std::optional<FrequencySweep> FrequencyDialog::read() {
  FrequencySweep sweep{};
  // The indexes follow the order in which the constructor adds the items: 0 is DEC, 1 is OCT and
  // the remaining one is LIN.
  sweep.spacing = spacing->currentIndex() == 0   ? FrequencySpacing::decade
                  : spacing->currentIndex() == 1 ? FrequencySpacing::octave
                                                 : FrequencySpacing::linear;
  const std::optional<double> count = typed(points), from = typed(start), to = typed(end);
  // 2.5 fails because its floor is 2. The 1e9 bound keeps the later cast within a 32-bit int; zero
  // and negative counts pass here and are left to frequencySweepProblem.
  if (!count || *count != std::floor(*count) || std::fabs(*count) > 1e9) {
    problem->setText(utf8("Pontos: um número inteiro, como 20"));
    return std::nullopt;
  }
  if (!from || !to) {
    problem->setText(utf8("Frequências: números, como 10, 1k ou 10meg"));
    return std::nullopt;
  }
  sweep.points = static_cast<int>(*count);
  sweep.start = *from;
  sweep.end = *to;
  // An empty reason means the sweep is accepted, and setting it as the text also clears the
  // message of an earlier attempt.
  const std::string why = frequencySweepProblem(sweep);
  problem->setText(QString::fromStdString(why));
  if (!why.empty()) return std::nullopt;
  return sweep;
}

std::optional<FrequencySweep> FrequencyDialog::ask() {
  problem->clear();
  // Drops the sweep of an earlier call; the texts in the fields stay as the user left them.
  given.reset();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return given;
}
