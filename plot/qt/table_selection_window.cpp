// Form3, the table-selection window: builds its controls at their fixed places and runs Plotar
// over the current text of the list.
#include "plot/qt/table_selection_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <optional>

#include "base/qt/window_frame.h"
#include "plot/curve_store.h"
#include "plot/navigation.h"
#include "plot/qt/graph_window.h"
#include "plot/qt/plot_loader.h"
#include "plot/qt/qimage_canvas.h"

namespace {

// Returns the control with its own type, so that a control can be created, named, placed and
// stored in one expression.
template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(name);
  control->setGeometry(left, top, width, height);
  return control;
}

QString text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

}  // namespace

TForm3::TForm3(PlotState& plot, Log& log, QWidget* parent)
    : QWidget(parent),
      plot(plot),
      log(log),
      loader(new PlotLoader(this)),
      loadingTimer(new QTimer(this)) {
  // The share read shows once a loading lasts long enough to be watched.
  loadingTimer->setInterval(150);
  connect(loadingTimer, &QTimer::timeout, this, &TForm3::showLoadingShare);
  setObjectName("Form3");
  setWindowTitle(text("Seleção de tabelas"));
  resize(clientSizeFor(647, 475));
  // The controls keep their places and sizes; an 11-pixel font lets their captions fit them.
  setFont(QImageCanvas::graphFont());

  Memo1 = place(new QPlainTextEdit(this), "Memo1", 8, 8, 409, 425);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setPlainText(text("* Nome do arquivo  Coluna X  Coluna Y"));

  Button1 = place(new QPushButton(text("Procurar..."), this), "Button1", 432, 8, 75, 25);
  Button3 = place(new QPushButton(text("Limpar"), this), "Button3", 432, 64, 75, 25);
  Coluna = makeLabel("Coluna", "Coluna X", 528, 16);
  Label1 = makeLabel("Label1", "Coluna Y", 528, 40);
  Ecolx = makeEdit("Ecolx", "1", 576, 8, 49);
  Ecoly = makeEdit("Ecoly", "2", 576, 32, 49);
  CBauto = makeCheckBox("CBauto", "Escalar cada curva separadamente", 432, 112, 193);
  CBlogx = makeCheckBox("CBlogx", "Log X", 432, 132, 60);
  CBlogy = makeCheckBox("CBlogy", "Log Y", 500, 132, 60);

  // The frame comes first so that the controls it groups stand above it.
  Bevel1 = place(new QFrame(this), "Bevel1", 440, 152, 177, 137);
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setFrameShadow(QFrame::Sunken);
  CBescalas = makeCheckBox("CBescalas", "Usar estas escalas", 448, 160, 113);
  Label2 = makeLabel("Label2", "Xmin", 448, 192);
  Label3 = makeLabel("Label3", "Xmax", 448, 216);
  Label5 = makeLabel("Label5", "Ymin", 448, 240);
  Label4 = makeLabel("Label4", "Ymax", 448, 264);
  const ScaleTexts initial;
  Exmin = makeEdit("Exmin", initial.xMin.c_str(), 480, 184, 121);
  Exmax = makeEdit("Exmax", initial.xMax.c_str(), 480, 208, 121);
  Eymin = makeEdit("Eymin", initial.yMin.c_str(), 480, 232, 121);
  Eymax = makeEdit("Eymax", initial.yMax.c_str(), 480, 256, 121);

  Button2 = place(new QPushButton(text("Plotar"), this), "Button2", 464, 320, 121, 25);

  OpenDialog1 = new QFileDialog(this, text("Abrir tabela"));
  OpenDialog1->setObjectName("OpenDialog1");
  OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);  // the same on every desktop
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1->setFileMode(QFileDialog::AnyFile);
  OpenDialog1->setNameFilter(text("Tabelas (*.tab)"));
  OpenDialog1->setDefaultSuffix("tab");
  OpenDialog1->selectFile("teste.tab");

  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
  // The graph follows CBauto at its next paint, without a new Plotar.
  connect(CBauto, &QCheckBox::toggled, this, [this] {
    if (graphWindow) graphWindow->invalidateGraph();
  });
  connect(CBlogx, &QCheckBox::clicked, this, [this] { logAxisClicked(true); });
  connect(CBlogy, &QCheckBox::clicked, this, [this] { logAxisClicked(false); });
  // A new list: Log X follows its tables again.
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { logXChosen = logYChosen = false; });
}

void TForm3::logAxisClicked(bool xAxis) {
  (xAxis ? logXChosen : logYChosen) = true;
  const AxisMapping mapping =
      (xAxis ? CBlogx : CBlogy)->isChecked() ? AxisMapping::logarithmic : AxisMapping::linear;
  if (graphWindow) graphWindow->setAxisMapping(xAxis, mapping);
  // A graph without positive values keeps its linear axis; the box shows what the graph has.
  if (graphWindow && plot.graphReady) showAxisMappings(plot.xMapping, plot.yMapping);
}

void TForm3::showAxisMappings(AxisMapping x, AxisMapping y) {
  CBlogx->setChecked(x == AxisMapping::logarithmic);
  CBlogy->setChecked(y == AxisMapping::logarithmic);
}

void TForm3::axisMappingsChanged(AxisMapping x, AxisMapping y) {
  logXChosen = logYChosen = true;
  showAxisMappings(x, y);
}

// No layout manages the labels, so adjustSize gives each the size of its caption; only the top
// left corner is fixed.
QLabel* TForm3::makeLabel(const char* name, const char* caption, int left, int top) {
  QLabel* label = new QLabel(text(caption), this);
  label->setObjectName(name);
  label->move(left, top);
  label->adjustSize();
  return label;
}

// The width is a minimum: a box given 113 pixels whose caption needs 130 becomes 130 wide.
QCheckBox* TForm3::makeCheckBox(const char* name, const char* caption, int left, int top,
                                int width) {
  QCheckBox* box = place(new QCheckBox(text(caption), this), name, left, top, width, 17);
  // The system font may be wider than the one the places were made for: never cut the caption.
  if (box->sizeHint().width() > width) box->resize(box->sizeHint().width(), 17);
  return box;
}

QLineEdit* TForm3::makeEdit(const char* name, const char* contents, int left, int top, int width) {
  return place(new QLineEdit(text(contents), this), name, left, top, width, 21);
}

void TForm3::setGraphWindow(TForm4* window) {
  graphWindow = window;
  if (graphWindow && !folder.isEmpty()) graphWindow->setFileFolder(folder);
}

bool TForm3::autoScale() const {
  return CBauto->isChecked();
}

void TForm3::setTableFolder(const QString& newFolder) {
  if (newFolder == folder) return;
  folder = newFolder;
  // The dialog opens there from now on (the current folder again for an empty one), and keeps the
  // folder the user goes to until the table folder changes again.
  OpenDialog1->setDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
  OpenDialog1->selectFile("teste.tab");
  if (graphWindow) graphWindow->setFileFolder(folder.isEmpty() ? QDir::currentPath() : folder);
}

void TForm3::tableWritten(const QString& path) {
  const QFileInfo table(path);
  OpenDialog1->setDirectory(table.absolutePath());
  OpenDialog1->selectFile(table.fileName());
  for (const std::string& line : listLinesOf(Memo1->toPlainText().toStdString())) {
    const size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line[0] != '*') return;  // the list names a table
  }
  // Named as Plotar will open it: from the table folder, or, without one, as the run wrote it.
  const bool inFolder = !folder.isEmpty() && QDir(folder) == QDir(table.absolutePath());
  const QString name = inFolder           ? table.fileName()
                       : folder.isEmpty() ? path
                                          : table.absoluteFilePath();
  Memo1->appendPlainText(name + ' ' + Ecolx->text() + ' ' + Ecoly->text());
}

QString TForm3::listText() const {
  return Memo1->toPlainText();
}

void TForm3::setListText(const QString& text) {
  Memo1->setPlainText(text);
}

bool TForm3::showsTable(const std::string& path) const {
  return graphWindow && graphWindow->showsTable(path);
}

void TForm3::Button1Click() {
  if (OpenDialog1->exec() != QDialog::Accepted) return;
  const QStringList chosen = OpenDialog1->selectedFiles();
  if (chosen.isEmpty()) return;
  // Adds one list line of file, X column and Y column, such as "/dados/teste.tab 1 2" with the
  // initial column fields. Nothing is plotted until Plotar runs.
  Memo1->appendPlainText(chosen.first() + ' ' + Ecolx->text() + ' ' + Ecoly->text());
}

// Replaces the whole list and plots it as if Button2 had been clicked. Editing through a cursor in
// one edit block makes the replacement a single undo step, where setPlainText would discard the
// undo history.
void TForm3::plotInstead(const QStringList& lines) {
  QTextCursor cursor(Memo1->document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(lines.join('\n'));
  cursor.endEditBlock();
  Button2Click();
}

void TForm3::Button2Click() {
  runPlotar(false, [this](bool show) {
    emit listPlotted();
    if (!graphWindow) return;
    if (show)
      graphWindow->showGraph();
    else
      graphWindow->invalidateGraph();  // a stopped Plotar leaves the area black
  });
}

void TForm3::replotKeepingView() {
  runPlotar(true, [](bool) {});
}

bool TForm3::plotting() const {
  return loader->loading();
}

bool TForm3::waitForPlotar() {
  loader->finish();
  return lastLoaded;
}

void TForm3::runPlotar(bool keepView, std::function<void(bool loaded)> then) {
  PlotLoader::Request request;
  request.scales = {Exmin->text().toStdString(), Exmax->text().toStdString(),
                    Eymin->text().toStdString(), Eymax->text().toStdString()};
  request.lines = listLinesOf(Memo1->toPlainText().toStdString());
  request.givenScales = CBescalas->isChecked();
  request.folder = QFile::encodeName(folder).toStdString();
  auto choice = [](bool chosen, const QCheckBox* box, bool xAxis) {
    if (!chosen) return xAxis ? AxisChoice::automatic : AxisChoice::linear;
    return box->isChecked() ? AxisChoice::logarithmic : AxisChoice::linear;
  };
  // A replot keeps the axes the graph has.
  request.axes =
      keepView && plot.graphReady
          ? AxisChoices{plot.xMapping == AxisMapping::logarithmic ? AxisChoice::logarithmic
                                                                  : AxisChoice::linear,
                        plot.yMapping == AxisMapping::logarithmic ? AxisChoice::logarithmic
                                                                  : AxisChoice::linear}
          : AxisChoices{choice(logXChosen, CBlogx, true), choice(logYChosen, CBlogy, false)};
  loader->start(std::move(request), [this, keepView, then](PlotLoader::Result& result) {
    loadingTimer->stop();
    // The view to keep is the one shown over the old curves, as it stands now.
    std::optional<ViewBeforeReplot> before;
    if (keepView && graphWindow) before = graphWindow->viewBeforeReplot();
    plot = std::move(*result.plot);
    if (result.shown) showAxisMappings(plot.xMapping, plot.yMapping);
    QLineEdit* edits[4] = {Exmin, Exmax, Eymin, Eymax};
    const std::string* texts[4] = {&result.scales.xMin, &result.scales.xMax, &result.scales.yMin,
                                   &result.scales.yMax};
    for (int i = 0; i < 4; ++i) {
      const QString value = QString::fromStdString(*texts[i]);
      if (edits[i]->text() != value) edits[i]->setText(value);
    }
    result.lines.tellTo(log);
    lastLoaded = result.shown;
    if (graphWindow) graphWindow->showLoadingStatus(QString());
    if (before) graphWindow->showReplot(result.shown, *before);
    then(result.shown);
  });
  loadingTimer->start();
}

void TForm3::showLoadingShare() {
  if (!graphWindow || !loader->loading()) return;
  graphWindow->showLoadingStatus(
      QString::fromUtf8("Lendo tabelas: %1%").arg(static_cast<int>(loader->share() * 100)));
}

QString TForm3::columnY() const {
  return Ecoly->text();
}

void TForm3::Button3Click() {
  // Empties the list, its heading line included, and its undo history. Curves already plotted stay
  // until the next Plotar.
  Memo1->clear();
}
