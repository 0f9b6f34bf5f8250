// The system window: the point and iteration boxes, the matrix table, the entry's
// contributions, the row's equation and the elements' companion models; the re-runs on the
// worker's thread, whose news come back as queued calls.
#include "inspection/qt/system_window.h"

#include <QBrush>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>

#include "app/program.h"
#include "app/run_worker.h"
#include "base/qt/window_frame.h"
#include "base/text_format.h"
#include "base/typed_number.h"
#include "engine/complex_system.h"
#include "engine/system_recorder.h"
#include "inspection/companion_text.h"
#include "inspection/frequency_system_report.h"
#include "inspection/system_report.h"

namespace {

// Shows the equations of a finished run by running it again. showFor, showPoint and showFrequency
// note what is wanted, and startRerun gives the worker a fresh recorder or inspection to fill. The
// Listener queues the news of the run, so rerunEnded works on the window's thread: it starts over
// if the wish has changed, or else draws the result. Drawing fills the matrix table, then
// finishSystem lists the elements and restores the selected cell with its texts. startedPoint
// marks a re-run in progress; a new wish meanwhile only interrupts it, so one re-run at a time
// uses the shared tables.
const QColor diagonalShade(0xD8, 0xD8, 0xD8);
const QColor rightHandSideShade(0xE4, 0xEC, 0xF6);
const QColor solutionShade(0xE6, 0xF4, 0xE0);

// How long the point box rests before its value starts a re-run: typing 150 is not three runs.
constexpr int pointDelayMs = 300;

QString text(const std::string& s) {
  return QString::fromStdString(s);
}

// The table emptied for a system of n variables, their names as its headers.
void startMatrix(QTableWidget* table, const CircuitTables& circuit, int n) {
  // clear() removes the header labels along with the cells, so both sets of labels are given again
  // once the new size is set. Variables count from 1, so variableNames[0] is passed over.
  table->clear();
  table->setRowCount(n);
  table->setColumnCount(n + 2);
  QStringList names;
  for (int v = 1; v <= n; ++v) names << QString::fromUtf8(circuit.variableNames[v].data());
  table->setVerticalHeaderLabels(names);
  table->setHorizontalHeaderLabels(
      names + QStringList{QString::fromUtf8("lado direito"), QString::fromUtf8("solução")});
}

// Row r and column c of the table (1..n the matrix, n + 1 the right-hand side, n + 2 the
// solution), its shade telling which.
void putCell(QTableWidget* table, int r, int c, int n, const QString& shown) {
  // The table takes ownership of the item in setItem, which also deletes the one it replaces. With
  // n = 3, columns 1 to 3 are the matrix, 4 the right-hand side and 5 the solution; r stays within
  // n, so the diagonal's shade never falls on the last two.
  auto* item = new QTableWidgetItem(shown);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (r == c) item->setBackground(QBrush(diagonalShade));
  if (c == n + 1) item->setBackground(QBrush(rightHandSideShade));
  if (c == n + 2) item->setBackground(QBrush(solutionShade));
  table->setItem(r - 1, c - 1, item);
}

QString joined(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << text(line);
  return list.join('\n');
}

}  // namespace

// The worker's news, passed to the window's thread; the dialog's question answered at once with
// the texts the run was given.
class SystemWindow::Listener : public RunListener {
 public:
  explicit Listener(SystemWindow& window) : window(window) {}

  void logLine(const char* line) override {
    // The line is copied into a string because the call runs later, when the caller's buffer may
    // be gone. Queued calls to one window run in the order they were posted, so lines logged
    // before the end are in rerunLog when rerunEnded reads it.
    QMetaObject::invokeMethod(
        &window, [w = &window, l = std::string(line)] { w->rerunLog.push_back(l); },
        Qt::QueuedConnection);
  }
  void progress(const RunProgress& progress, std::chrono::steady_clock::duration) override {
    QMetaObject::invokeMethod(
        &window, [w = &window, point = progress.point] { w->showProgress(point); },
        Qt::QueuedConnection);
  }
  // Answered directly rather than through the queue, from the copy in texts, so the run need not
  // wait for the window's thread.
  void parametersWanted() override { window.worker->giveParameters(texts); }
  void runEnded(const RunEnd&) override {
    QMetaObject::invokeMethod(
        &window, [w = &window] { w->rerunEnded(); }, Qt::QueuedConnection);
  }

  // Set before each re-run starts, read by its thread only.
  AnalysisDialogTexts texts;

 private:
  SystemWindow& window;
};

// The members are made in the order the header declares them: the worker comes last because it
// takes the tables and the listener, and the listener only keeps its reference to a window still
// being built. The recorder exists from the start, so shownSystem can use it before any re-run;
// inspection stays null until the first frequency re-run, hence the null checks on it.
SystemWindow::SystemWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      program(makeProgram()),
      recorder(std::make_unique<SystemRecorder>()),
      listener(std::make_unique<Listener>(*this)),
      worker(std::make_unique<RunWorker>(*program, *listener)) {
  setObjectName("SystemWindow");
  setWindowTitle(QString::fromUtf8("Sistema de equações"));
  resize(clientSizeFor(1000, 680));

  pointBox = new QSpinBox(this);
  pointBox->setObjectName("pointBox");
  pointBox->setRange(0, INT_MAX);
  pointBox->setToolTip(QString::fromUtf8("O ponto de tempo, contando de 0"));
  timeLabel = new QLabel(this);
  timeLabel->setObjectName("timeLabel");
  timeLabel->setMinimumWidth(120);
  iterationBox = new QSpinBox(this);
  iterationBox->setObjectName("iterationBox");
  // Only iteration 1 can be chosen until showRecording knows how many the point took.
  iterationBox->setRange(1, 1);
  iterationBox->setToolTip(
      QString::fromUtf8("A iteração de Newton do ponto, contando de 1 depois do último reinício"));
  iterationLabel = new QLabel(this);
  iterationLabel->setObjectName("iterationLabel");
  progressBar = new QProgressBar(this);
  progressBar->setObjectName("progressBar");
  progressBar->setFormat(QString::fromUtf8("ponto %v de %m"));
  progressBar->hide();

  // The point and iteration of a transient or an operating point; the frequency and the form of
  // the complex numbers of a frequency response.
  pointControls = new QWidget(this);
  auto* pointRow = new QHBoxLayout(pointControls);
  pointRow->setContentsMargins(0, 0, 0, 0);
  pointRow->addWidget(new QLabel(QString::fromUtf8("Ponto:"), pointControls));
  pointRow->addWidget(pointBox);
  pointRow->addWidget(timeLabel);
  pointRow->addSpacing(16);
  pointRow->addWidget(new QLabel(QString::fromUtf8("Iteração:"), pointControls));
  pointRow->addWidget(iterationBox);
  pointRow->addWidget(iterationLabel);
  frequencyControls = new QWidget(this);
  auto* frequencyRow = new QHBoxLayout(frequencyControls);
  frequencyRow->setContentsMargins(0, 0, 0, 0);
  frequencyEdit = new QLineEdit(QString::fromUtf8("1k"), frequencyControls);
  frequencyEdit->setObjectName("frequencyEdit");
  frequencyEdit->setMaximumWidth(120);
  frequencyEdit->setToolTip(QString::fromUtf8("A frequência, em Hz (1k, 10meg)"));
  formBox = new QComboBox(frequencyControls);
  formBox->setObjectName("formBox");
  formBox->addItems(
      {QString::fromUtf8("Partes real e imaginária"), QString::fromUtf8("Módulo e ângulo")});
  frequencyRow->addWidget(new QLabel(QString::fromUtf8("Frequência:"), frequencyControls));
  frequencyRow->addWidget(frequencyEdit);
  frequencyRow->addWidget(new QLabel(QString::fromUtf8("Hz"), frequencyControls));
  frequencyRow->addSpacing(16);
  frequencyRow->addWidget(formBox);
  frequencyControls->hide();

  auto* controls = new QHBoxLayout;
  controls->addWidget(pointControls);
  controls->addWidget(frequencyControls);
  controls->addStretch(1);
  controls->addWidget(progressBar);

  headingLabel = new QLabel(this);
  headingLabel->setObjectName("headingLabel");
  headingLabel->setWordWrap(true);
  headingLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  matrixTable = new QTableWidget(this);
  matrixTable->setObjectName("matrixTable");
  matrixTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  matrixTable->setSelectionMode(QAbstractItemView::SingleSelection);
  matrixTable->horizontalHeader()->setMinimumSectionSize(48);

  entryText = new QPlainTextEdit(this);
  entryText->setObjectName("entryText");
  entryText->setReadOnly(true);
  entryText->setPlaceholderText(
      QString::fromUtf8("Escolha um elemento da matriz para ver as contribuições"));
  equationText = new QPlainTextEdit(this);
  equationText->setObjectName("equationText");
  equationText->setReadOnly(true);
  equationText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  elementList = new QListWidget(this);
  elementList->setObjectName("elementList");
  // An entry can have several contributors, and showEntry and showFrequencyEntry select them one
  // after another; with single selection only the last would stay marked.
  elementList->setSelectionMode(QAbstractItemView::MultiSelection);
  elementList->setWordWrap(true);

  auto* details = new QSplitter(Qt::Vertical, this);
  // Puts a caption above a widget in one pane of the splitter; the layout moves the widget from
  // the window to that pane. Panes are numbered in the order of these calls, so stretch index 2
  // below is the list of elements, which takes the extra height.
  auto labelled = [&](const char* caption, QWidget* widget) {
    auto* box = new QWidget(details);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QString::fromUtf8(caption), box));
    layout->addWidget(widget);
    details->addWidget(box);
  };
  labelled("Contribuições do elemento da matriz:", entryText);
  labelled("Equação da linha:", equationText);
  labelled("Elementos e seus modelos:", elementList);
  details->setStretchFactor(2, 1);

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(matrixTable);
  split->addWidget(details);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(headingLabel);
  layout->addWidget(split, 1);

  pointDelay = new QTimer(this);
  pointDelay->setSingleShot(true);
  pointDelay->setInterval(pointDelayMs);
  connect(pointDelay, &QTimer::timeout, this, [this] { showPoint(pointBox->value()); });
  // start() on a running timer begins its wait again, so only the last of several quick changes
  // reaches showPoint. The overload without arguments matters: the other one would take the box's
  // new value as the interval, and point 150 would wait 150 ms.
  connect(pointBox, &QSpinBox::valueChanged, pointDelay, qOverload<>(&QTimer::start));
  connect(iterationBox, &QSpinBox::valueChanged, this, [this] { showIteration(); });
  // One table serves both kinds of system, so the mode is looked up at each change of cell instead
  // of being fixed when the signal is connected.
  connect(matrixTable, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (frequencyMode())
      showFrequencyEntry(row, column);
    else
      showEntry(row, column);
  });
  connect(frequencyEdit, &QLineEdit::editingFinished, this, [this] { frequencyTyped(); });
  // The form changes only how the numbers are written, so the system already kept is drawn again
  // without a re-run.
  connect(formBox, &QComboBox::currentIndexChanged, this, [this] {
    if (inspection && inspection->recorded) showFrequencySystem();
  });
}

SystemWindow::~SystemWindow() {
  // The frequency's box loses the focus as the window's children go, after this window is gone.
  frequencyEdit->disconnect(this);
  // The table's current cell can change while it is torn down too. Having this window as the
  // connection's context is not enough: QWidget's destructor deletes the children before QObject's
  // drops the connections, and by then the members the handler reads are gone.
  matrixTable->disconnect(this);
}

void SystemWindow::showFor(const InspectedRun& inspected) {
  run = inspected;
  // Sets this run apart from the one before, so that a re-run of the old one is not taken for the
  // new one even when both are at point 0.
  ++generation;
  {
    // Without the blocker, setting the value would start pointDelay and ask for point 0 a second
    // time. The range opens up again because the last run's limit need not hold for this one;
    // showRecording narrows it.
    const QSignalBlocker blocker(pointBox);
    pointBox->setRange(0, INT_MAX);
    pointBox->setValue(0);
  }
  pointControls->setVisible(!frequencyMode());
  frequencyControls->setVisible(frequencyMode());
  show();
  raise();
  activateWindow();
  if (frequencyMode()) {
    // A usable frequency left in the box carries over to the new run; otherwise the last one
    // wanted is taken, 1000 Hz at first.
    const TypedNumber typed = readTypedText(frequencyEdit->text().toStdString());
    showFrequency(typed.status == TypedNumberStatus::number && typed.value > 0 ? typed.value
                                                                               : wantedFrequency);
  } else {
    showPoint(0);
  }
}

bool SystemWindow::frequencyMode() const {
  return run.analysis == AnalysisChoice::frequencyResponse;
}

void SystemWindow::frequencyTyped() {
  const TypedNumber typed = readTypedText(frequencyEdit->text().toStdString());
  // Written as !(value > 0) so that a NaN is refused as well as zero and negative numbers. A
  // refused text changes only the heading; the matrix and wantedFrequency stay as they were.
  if (typed.status != TypedNumberStatus::number || !(typed.value > 0) ||
      !std::isfinite(typed.value)) {
    headingLabel->setText(
        QString::fromUtf8("Frequência inválida: %1 (escreva um número maior que 0, como 1k)")
            .arg(frequencyEdit->text()));
    return;
  }
  // editingFinished comes on Enter and again when the box loses the focus, so the same frequency,
  // once recorded, is not run twice.
  if (typed.value == wantedFrequency && inspection && inspection->recorded) return;
  showFrequency(typed.value);
}

void SystemWindow::showFrequency(double frequency) {
  wantedFrequency = frequency;
  {
    const QSignalBlocker blocker(frequencyEdit);
    frequencyEdit->setText(text(formatText("%g", frequency)));
  }
  if (rerunning()) {
    worker->interrupt();
    return;
  }
  startRerun();
}

void SystemWindow::showPoint(int point) {
  // A wait still pending from the point box would ask for another run after this one, and the
  // blocker below keeps setValue from starting a new wait.
  pointDelay->stop();
  wantedPoint = point;
  {
    const QSignalBlocker blocker(pointBox);
    pointBox->setValue(point);
  }
  // A re-run in progress gives way; its end starts the one wanted.
  if (rerunning()) {
    worker->interrupt();
    return;
  }
  startRerun();
}

void SystemWindow::closeEvent(QCloseEvent* event) {
  // The window object lives on after closing, so the interrupted run's end still reaches
  // rerunEnded, which resets startedPoint and lets a later showFor start afresh.
  if (rerunning()) worker->interrupt();
  event->accept();
}

// Must be called with no run in progress, because it replaces the recorder or inspection that a
// running thread would be writing to. showPoint and showFrequency check rerunning() first, and
// rerunEnded waits for the thread.
void SystemWindow::startRerun() {
  RunOptions options;
  if (frequencyMode()) {
    inspection = std::make_unique<FrequencyInspection>();
    inspection->frequency = wantedFrequency;
    options = reRunOptions(run, *inspection);
    // A frequency re-run has no time point; 0 serves to make rerunning() true.
    startedPoint = 0;
    startedFrequency = wantedFrequency;
    headingLabel->setText(QString::fromUtf8("Repetindo o ponto de operação para f = %1 Hz...")
                              .arg(text(formatText("%g", wantedFrequency))));
  } else {
    recorder = std::make_unique<SystemRecorder>(SystemPoint{false, wantedPoint, 0}, true);
    options = reRunOptions(run, *recorder);
    startedPoint = wantedPoint;
    headingLabel->setText(
        QString::fromUtf8("Repetindo a análise até o ponto %1...").arg(wantedPoint));
  }
  // Set before start(), since the run may ask for the texts from its own thread as soon as it
  // begins.
  listener->texts = run.parameters;
  rerunLog.clear();
  startedGeneration = generation;
  // Qt draws a range of 0 to 0 as a busy indicator, so point 0 and the frequency response get a
  // maximum of 1.
  progressBar->setRange(0, std::max(1, startedPoint));
  progressBar->setValue(0);
  progressBar->show();
  worker->start(run.netlist, options);
}

void SystemWindow::showProgress(int point) {
  // QProgressBar ignores values outside its range, so a point past the maximum is cut to it and
  // the bar shows full.
  if (rerunning()) progressBar->setValue(std::min(point, progressBar->maximum()));
}

void SystemWindow::rerunEnded() {
  worker->wait();  // its end is handed over already: only the thread's return is left
  // Whether the result is still the one wanted. If point 5 was started and 9 asked for meanwhile,
  // 5 differs from 9 and the run starts over for 9. The generation is compared first, so
  // frequencyMode() is consulted only when it still describes the run that was started.
  const bool current =
      startedGeneration == generation &&
      (frequencyMode() ? startedFrequency == wantedFrequency : startedPoint == wantedPoint);
  // Reset before anything else is started or shown, as startRerun sets it anew and listeners of
  // systemShown must find rerunning() false.
  startedPoint = -1;
  progressBar->hide();
  if (!current) {
    startRerun();
    return;
  }
  if (frequencyMode())
    showFrequencySystem();
  else
    showRecording();
  emit systemShown();
}

void SystemWindow::clearSystem(const QString& message) {
  headingLabel->setText(message);
  matrixTable->clear();
  matrixTable->setRowCount(0);
  matrixTable->setColumnCount(0);
  entryText->clear();
  equationText->clear();
  elementList->clear();
  timeLabel->clear();
  iterationLabel->clear();
}

void SystemWindow::showRecording() {
  const SystemRecording& recording = recorder->recording();
  SystemRequest request;
  request.point.index = wantedPoint;
  const RecordingProblem problem = recordingProblem(recording, request);
  if (recording.runStarted) {
    // Lowering the maximum can lower the value too, and the signal would start another run. Asked
    // for point 500 with lastPoint 120, the box drops silently to 120 while the message still
    // speaks of wantedPoint, 500.
    const QSignalBlocker blocker(pointBox);
    pointBox->setMaximum(recording.lastPoint);
  }
  if (problem != RecordingProblem::none) {
    // A run that stopped says why in its log's last line: a missing file, a singular system.
    QString message = text(problemMessage(recording, request, problem));
    // For pastEnd the log's last line is left out: the point lies beyond the run's end, and the
    // message alone says so.
    if (problem != RecordingProblem::pastEnd && !rerunLog.empty())
      message = text(rerunLog.back()) + "\n" + message;
    clearSystem(message);
    return;
  }
  // Only a run whose sole point is the operating point gets that label; point 0 of a longer run
  // shows its time.
  timeLabel->setText(
      recording.operatingPoint && recording.lastPoint == 0
          ? QString::fromUtf8("ponto de operação")
          : QString::fromUtf8("t = %1 s").arg(text(formatText("%g", recording.time))));
  const int iterations = static_cast<int>(recording.systems.size());
  {
    // The last iteration is shown first. The signal is blocked and showIteration called once
    // below, because setValue sends none when the number stays the same, though the recording is
    // new.
    const QSignalBlocker blocker(iterationBox);
    iterationBox->setRange(1, iterations);
    iterationBox->setValue(iterations);
  }
  QString count = QString::fromUtf8("de %1").arg(iterations);
  if (recording.restarts > 0)
    count += QString::fromUtf8(", depois de %1 reinício(s)").arg(recording.restarts);
  iterationLabel->setText(count);
  showIteration();
}

const RecordedSystem* SystemWindow::shownSystem() const {
  return recorder->recording().iteration(iterationBox->value());
}

void SystemWindow::showIteration() {
  const RecordedSystem* system = shownSystem();
  if (!system) return;
  const SystemRecording& recording = recorder->recording();
  const CircuitTables& circuit = program->circuit;
  const int n = system->variableCount();
  headingLabel->setText(joined(headingLines(recording, *system)));

  // Read before startMatrix empties the table and loses the current cell. The blocker then lasts
  // to the end of the method, so finishSystem can set the cell again without currentCellChanged
  // showing the entry twice.
  const int keptRow = matrixTable->currentRow();
  const int keptColumn = matrixTable->currentColumn();
  const QSignalBlocker blocker(matrixTable);
  startMatrix(matrixTable, circuit, n);
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n + 2; ++c) {
      double value = 0;
      bool blank = false;
      if (c <= n + 1) {
        value = system->entry(r, c);
        // In the matrix and right-hand side a blank cell means zero. In the solution's column it
        // means the system was not solved, and a solution of 0 is written as 0.
        blank = value == 0;
      } else {
        blank = !system->solved;
        if (system->solved) value = system->solution[r];
      }
      putCell(matrixTable, r, c, n, blank ? QString() : text(formatText("%g", value)));
    }
  }

  finishSystem(companionLines(circuit, recording, *system), n, keptRow, keptColumn,
               &SystemWindow::showEntry);
}

void SystemWindow::showEntry(int row, int column) {
  const RecordedSystem* system = shownSystem();
  // Row and column are -1 when the table has no current cell. Otherwise the table counts from 0
  // and the system from 1: cell (1, 1) is entry [2,2].
  if (!system || row < 0 || column < 0) return;
  const SystemRecording& recording = recorder->recording();
  const CircuitTables& circuit = program->circuit;
  const int n = system->variableCount();
  const int r = row + 1;
  const int c = column + 1;

  elementList->clearSelection();
  if (c <= n + 1) {
    std::vector<std::string> lines{contributionLine(circuit, *system, r, c)};
    for (const std::string& term : contributionTerms(circuit, recording, *system, r, c))
      lines.push_back("  " + term);
    entryText->setPlainText(joined(lines));
    // Elements count from 1 and list rows from 0, so element 3 is row 2; this relies on the list
    // holding one line per element in table order. item() gives null for a row outside the list,
    // which is passed over.
    for (const Contribution& contribution : contributionsTo(*system, r, c))
      if (QListWidgetItem* item = elementList->item(contribution.element - 1))
        item->setSelected(true);
  } else {
    entryText->setPlainText(
        system->solved ? text(variableLabel(circuit, r) + " = " +
                              formatText("%g", system->solution[r]) + " (solução da iteração)")
                       : QString::fromUtf8("Sem solução: o sistema é singular"));
  }
  const RowEquation equation = rowEquation(circuit, recording, *system, r);
  equationText->setPlainText(text(equation.symbols) + "\n" + text(equation.numbers));
}

void SystemWindow::showFrequencySystem() {
  if (!inspection || !inspection->recorded) {
    // The run says why in its log's last line: a singular operating point, a missing file.
    clearSystem(rerunLog.empty()
                    ? QString::fromUtf8("A análise não chegou à resposta em frequência")
                    : text(rerunLog.back()));
    return;
  }
  const CircuitTables& circuit = program->circuit;
  const FrequencyInspection& shown = *inspection;
  const ComplexForm form =
      formBox->currentIndex() == 1 ? ComplexForm::polar : ComplexForm::rectangular;
  const int n = shown.system.variableCount;
  headingLabel->setText(joined(frequencyHeadingLines(shown)));

  const int keptRow = matrixTable->currentRow();
  const int keptColumn = matrixTable->currentColumn();
  const QSignalBlocker blocker(matrixTable);
  startMatrix(matrixTable, circuit, n);
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n + 2; ++c) {
      std::complex<double> value = 0;
      bool blank;
      if (c <= n + 1) {
        value = frequencyEntry(shown, r, c);
        blank = value == 0.0;
      } else {
        // As in showIteration, an empty solution cell means no solution, while a solved value of 0
        // is written out.
        blank = !shown.solved;
        if (shown.solved) value = shown.solution[static_cast<size_t>(r)];
      }
      putCell(matrixTable, r, c, n, blank ? QString() : text(complexText(value, form)));
    }
  }
  finishSystem(smallSignalLines(circuit, shown), n, keptRow, keptColumn,
               &SystemWindow::showFrequencyEntry);
}

// The list is filled before showCell runs, because showCell selects rows in it. The kept cell must
// fit n rows and n + 2 columns: when n falls from 5 to 3, a cell in row 4 is dropped and both
// texts are cleared, as they would describe the old system.
void SystemWindow::finishSystem(const std::vector<std::string>& elementLines, int n, int keptRow,
                                int keptColumn, void (SystemWindow::*showCell)(int, int)) {
  matrixTable->resizeColumnsToContents();
  elementList->clear();
  for (const std::string& line : elementLines) elementList->addItem(text(line));
  if (keptRow >= 0 && keptRow < n && keptColumn >= 0 && keptColumn < n + 2) {
    matrixTable->setCurrentCell(keptRow, keptColumn);
    (this->*showCell)(keptRow, keptColumn);
  } else {
    entryText->clear();
    equationText->clear();
  }
}

void SystemWindow::showFrequencyEntry(int row, int column) {
  if (!inspection || !inspection->recorded || row < 0 || column < 0) return;
  const CircuitTables& circuit = program->circuit;
  const FrequencyInspection& shown = *inspection;
  const ComplexForm form =
      formBox->currentIndex() == 1 ? ComplexForm::polar : ComplexForm::rectangular;
  const int n = shown.system.variableCount;
  const int r = row + 1, c = column + 1;
  elementList->clearSelection();
  if (c <= n + 1) {
    entryText->setPlainText(text(frequencyContributionLine(circuit, shown, r, c, form)));
    for (int element : frequencyContributors(shown, r, c))
      if (QListWidgetItem* item = elementList->item(element - 1)) item->setSelected(true);
  } else {
    // The solution is written in both forms whatever the form box says; the box decides for the
    // contributions and the row's equation.
    entryText->setPlainText(
        shown.solved
            ? text(variableLabel(circuit, r) + " = " +
                   complexText(shown.solution[static_cast<size_t>(r)], ComplexForm::rectangular) +
                   " = " + complexText(shown.solution[static_cast<size_t>(r)], ComplexForm::polar))
            : QString::fromUtf8("Sem solução: o sistema é singular"));
  }
  const FrequencyRowEquation equation = frequencyRowEquation(circuit, shown, r, form);
  equationText->setPlainText(text(equation.symbols) + "\n" + text(equation.numbers));
}
