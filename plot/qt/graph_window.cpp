// Form4, the graph window. The graph is painted into a backing image only when it is out of date
// (after Plotar, a resize, a key or a zoom); the zoom outline is drawn into the same image by the
// mouse handlers, and a paint event only shows the image.
#include "plot/qt/graph_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "base/qt/window_frame.h"
#include "plot/curve_store.h"
#include "plot/graph_painter.h"
#include "plot/qt/graph_export.h"
#include "plot/qt/measurements_window.h"
#include "plot/qt/table_selection_window.h"

namespace {

// PaintBox turns Qt events into coordinates, a wheel count and axes for TForm4, whose handlers
// bring the image up to date and then call the free functions of the same names. Those work on the
// plot and graph states the window holds by reference, and get the window itself as a GraphView to
// call back through. Two things make ensurePainted paint again: the dirty flag, and an image whose
// size differs from PaintBox1's. The save, export and copy commands work from the same states and
// image, and report their outcome in the status bar.
constexpr int statusBarHeight = 19;

const QString imagePngFilter = QString::fromUtf8("Imagem PNG (*.png)");
const QString imageSvgFilter = QString::fromUtf8("Imagem SVG (*.svg)");
const QString csvPointFilter = QString::fromUtf8("CSV: vírgulas e ponto decimal (*.csv)");
const QString csvCommaFilter = QString::fromUtf8(
    "CSV: ponto e vírgula e vírgula decimal, para planilhas em português (*.csv)");

}  // namespace

PaintBox::PaintBox(TForm4* form, QWidget* parent) : QWidget(parent), form(form) {
  // The X= Y= read-out follows the mouse with no button held.
  setMouseTracking(true);
  // Qt then skips erasing the background before a paint event. That works because the image drawn
  // there has the widget's full size.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::paintEvent(QPaintEvent*) {
  // Comes before the drawing: after a resize the image still has its old size, and this call
  // replaces it.
  form->ensurePainted();
  QPainter painter(this);
  painter.drawImage(0, 0, form->image);
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  form->PaintBox1MouseDown(
      p.x(), p.y(), event->button() == Qt::LeftButton ? MouseButton::left : MouseButton::other);
}

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  form->PaintBox1MouseMove(p.x(), p.y());
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  form->PaintBox1MouseUp(p.x(), p.y());
}

void PaintBox::wheelEvent(QWheelEvent* event) {
  // Some platforms turn a vertical wheel into a horizontal one while Shift is held.
  const QPoint angle = event->angleDelta();
  // The vertical angle wins when it is not zero; the horizontal one stands in for it otherwise.
  const int eighths = angle.y() != 0 ? angle.y() : angle.x();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const bool shift = modifiers & Qt::ShiftModifier, control = modifiers & Qt::ControlModifier;
  // Equal flags mean that neither key or both are held, and the wheel acts on both axes. Shift
  // alone leaves x, Ctrl alone leaves y.
  const WheelAxes axes = shift == control ? WheelAxes::both
                         : shift          ? WheelAxes::xOnly
                                          : WheelAxes::yOnly;
  const QPoint p = event->position().toPoint();
  // angleDelta counts eighths of a degree and a usual wheel step is 15 degrees, so 120 gives 1.0
  // notch. A finer wheel reporting -60 gives -0.5; the division is in floating point to keep such
  // fractions.
  form->PaintBox1MouseWheel(p.x(), p.y(), eighths / 120.0, axes);
  event->accept();
}

void PaintBox::leaveEvent(QEvent*) {
  ::PaintBox1MouseLeave(form->graph);
}

// Plot and graph are kept by reference and must outlive the window. tableSelection may be null,
// which cbAuto and axisMappingChanged test for.
TForm4::TForm4(PlotState& plot, GraphState& graph, TForm3* tableSelection, QWidget* parent)
    : QWidget(parent), plot(plot), graph(graph), tableSelection(tableSelection) {
  setObjectName("Form4");
  setWindowTitle(QString::fromUtf8("Gráfico"));
  setFocusPolicy(Qt::StrongFocus);
  setFont(QImageCanvas::graphFont());

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  Opes1 = MainMenu1->addMenu(QString::fromUtf8("Opções"));
  Opes1->setObjectName("Opes1");
  Fundoclaro1 = Opes1->addAction(QString::fromUtf8("Fundo claro"));
  Fundoclaro1->setObjectName("Fundoclaro1");
  Fundoclaro1->setCheckable(true);
  // Also runs when setLightTheme changes the check mark. The measurements window it uses is
  // created near the end of this constructor, so the action must not be toggled before that.
  connect(Fundoclaro1, &QAction::toggled, this, [this] {
    measurements->setTheme(theme());
    invalidateGraph();
    emit themeChanged();
  });

  PaintBox1 = new PaintBox(this, this);
  PaintBox1->setObjectName("PaintBox1");
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  // The buttons sit in the status bar, so that the paint area keeps its size.
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QToolButton(StatusBar1);
    b->setObjectName(name);
    b->setText(QString::fromUtf8(caption));
    b->setAutoRaise(true);
    // A click on a button leaves the keyboard focus where it was, so the graph's keys go on
    // working.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedHeight(statusBarHeight - 2);
    // Permanent widgets stay visible while showMessage displays a text; setStatusText would hide
    // widgets added the ordinary way.
    StatusBar1->addPermanentWidget(b);
    return b;
  };
  BotaoMedidas = button("BotaoMedidas", "Medidas");
  BotaoSalvarImagem = button("BotaoSalvarImagem", "Salvar imagem...");
  BotaoExportarDados = button("BotaoExportarDados", "Exportar dados...");
  connect(BotaoMedidas, &QToolButton::clicked, this, [this] { openMeasurements(); });
  connect(BotaoSalvarImagem, &QToolButton::clicked, this, &TForm4::saveImage);
  connect(BotaoExportarDados, &QToolButton::clicked, this, &TForm4::exportData);

  auto saveDialog = [this](const char* name, const char* caption, const QStringList& filters,
                           const char* suffix) {
    // The dialog is made once and lives as long as the window, so the folder and filter last
    // chosen are still there at the next opening.
    auto* dialog = new QFileDialog(this, QString::fromUtf8(caption));
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);  // the same on every desktop
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(suffix);
    return dialog;
  };
  SaveDialog1 = saveDialog("SaveDialog1", "Salvar imagem", {imagePngFilter, imageSvgFilter}, "png");
  SaveDialog1->selectFile("grafico.png");
  // The picture's size, below the dialog's own rows: the window's, or twice it for print.
  TamanhoImagem = new QComboBox(SaveDialog1);
  TamanhoImagem->setObjectName("TamanhoImagem");
  // Qt's own dialog, which the option above asks for, is laid out in a grid. With a layout of
  // another kind the box would still exist, but get no row.
  if (auto* grid = qobject_cast<QGridLayout*>(SaveDialog1->layout())) {
    // Read once, before the label is added: the label makes rowCount grow, and the box belongs
    // beside it in the same row.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QString::fromUtf8("Tamanho:"), SaveDialog1), row, 0);
    grid->addWidget(TamanhoImagem, row, 1);
  }
  // Both filters end in csv, so this dialog's suffix stays fixed, unlike that of SaveDialog1.
  SaveDialog2 =
      saveDialog("SaveDialog2", "Exportar dados", {csvPointFilter, csvCommaFilter}, "csv");
  SaveDialog2->selectFile("curvas.csv");
  // The suffix a name without one gets follows the filter chosen.
  connect(SaveDialog1, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    // The filter is recognised by its whole text, so the dialog must be given this same constant.
    SaveDialog1->setDefaultSuffix(filter == imageSvgFilter ? "svg" : "png");
  });
  // Created without a parent, so it is a window of its own that the unique_ptr deletes. Its
  // constructor already reads plot and graph to fill the table.
  measurements = std::make_unique<MeasurementsWindow>(plot, graph);

  // A 696 × 480 window and its menu bar: its paint area, 688 × 427 at first, fills the client
  // area between the menu bar and the status bar.
  const QSize client = clientSizeFor(696, 480);
  // The menu bar's height is added here and taken off again by layOut, so the paint area's first
  // size does not depend on the menu's font.
  resize(client.width(), client.height() + MainMenu1->sizeHint().height());
  // Qt holds back the resize event of a hidden window until it is shown; laying out now gives
  // PaintBox1 its size before that.
  layOut();
}

void TForm4::layOut() {
  const int menuHeight = MainMenu1->sizeHint().height();
  MainMenu1->setGeometry(0, 0, width(), menuHeight);
  // Stops at 0 when the window is lower than its two bars: a height of 30 with a menu of 22 would
  // give 30 - 22 - 19 = -11.
  const int paintHeight = std::max(0, height() - menuHeight - statusBarHeight);
  PaintBox1->setGeometry(0, menuHeight, width(), paintHeight);
  StatusBar1->setGeometry(0, menuHeight + paintHeight, width(), statusBarHeight);
}

GraphTheme TForm4::theme() const {
  return Fundoclaro1->isChecked() ? GraphTheme::light : GraphTheme::dark;
}

// Setting the state it already has emits nothing; a change goes through the toggled handler,
// themeChanged included.
void TForm4::setLightTheme(bool light) {
  Fundoclaro1->setChecked(light);
}

void TForm4::setFileFolder(const QString& folder) {
  SaveDialog1->setDirectory(folder);
  SaveDialog2->setDirectory(folder);
}

// Defined here, where MeasurementsWindow is a complete type, as the unique_ptr needs in order to
// delete it.
TForm4::~TForm4() = default;

void TForm4::openMeasurements() {
  ensurePainted();
  // Called directly, because refreshMeasurements skips a hidden window. It must precede
  // fitToTable, which measures the filled table.
  measurements->refresh();
  if (!measurementsPlaced) {
    // The first time, as large as its table and just below the graph, when the screen has room
    // for it there.
    measurementsPlaced = true;
    measurements->fitToTable();
    // QRect's bottom is its last row inside: a frame at y 100 and 500 high ends at 599, and the
    // added 1 gives 600, the first free row.
    const QRect below(frameGeometry().bottomLeft() + QPoint(0, 1), measurements->frameSize());
    const QScreen* display = screen();
    if (display && display->availableGeometry().contains(below))
      measurements->move(below.topLeft());
  }
  measurements->show();
  measurements->raise();
}

void TForm4::saveImage() {
  // The sizes offered follow the window's.
  const QSize window = graphImage().size();
  // Read before clear(), which loses the choice. The index is -1 while the box is still empty, and
  // becomes 0.
  const int chosenSize = std::max(0, TamanhoImagem->currentIndex());
  TamanhoImagem->clear();
  TamanhoImagem->addItem(
      QString::fromUtf8("%1 × %2 (a janela)").arg(window.width()).arg(window.height()), window);
  TamanhoImagem->addItem(
      QString::fromUtf8("%1 × %2 (2×)").arg(2 * window.width()).arg(2 * window.height()),
      2 * window);
  TamanhoImagem->setCurrentIndex(std::min(chosenSize, 1));
  if (SaveDialog1->exec() != QDialog::Accepted) return;
  const QStringList chosen = SaveDialog1->selectedFiles();
  if (chosen.isEmpty()) return;
  QString name = chosen.first();
  GraphFileFormat format;
  // An extension that names a picture format decides the format. Otherwise the filter does and its
  // extension is appended, so curvas.csv becomes curvas.csv.png. When no format is found, the
  // short circuit keeps the unset variable from being read.
  if (!graphFileFormatOf(name, &format) || format == GraphFileFormat::csv) {
    const bool svg = SaveDialog1->selectedNameFilter() == imageSvgFilter;
    name += svg ? ".svg" : ".png";
    format = svg ? GraphFileFormat::svg : GraphFileFormat::png;
  }
  const QSize size = TamanhoImagem->currentData().toSize();
  const QImage& picture = graphImage();
  QString reason;
  // A PNG of the window's size is written from the pixels already painted; SVG or another size
  // draws the graph anew. The size is compared with the picture as it is after the dialog, so a
  // window resized meanwhile still gives the size chosen.
  const bool saved = format == GraphFileFormat::png && size == picture.size()
                         ? writePngFile(name, picture, &reason)
                         : writeGraphFile(name, format, plot, graph,
                                          {cbAuto(), theme(), size.width(), size.height()},
                                          CsvDialect::decimalPoint, &reason);
  tellSaved(saved, "Imagem salva em %1", name, reason);
}

void TForm4::tellSaved(bool saved, const char* done, const QString& name, const QString& reason) {
  // Name and reason are filled into separate strings, so that a %1 within a file name is not taken
  // for the place of the reason.
  const QString text = saved ? QString::fromUtf8(done).arg(name)
                             : QString::fromUtf8("Não foi possível gravar %1").arg(name) +
                                   QString::fromUtf8(". Motivo: %1").arg(reason);
  setStatusText(text.toUtf8().constData());
}

void TForm4::exportData() {
  if (SaveDialog2->exec() != QDialog::Accepted) return;
  const QStringList chosen = SaveDialog2->selectedFiles();
  if (chosen.isEmpty()) return;
  const QString name = chosen.first();
  const CsvDialect dialect = SaveDialog2->selectedNameFilter() == csvCommaFilter
                                 ? CsvDialect::decimalComma
                                 : CsvDialect::decimalPoint;
  QString reason;
  const bool saved = writeGraphFile(name, GraphFileFormat::csv, plot, graph, {cbAuto(), theme()},
                                    dialect, &reason);
  tellSaved(saved, "Dados exportados em %1", name, reason);
}

void TForm4::copyImage() {
  // The clipboard's image shares its pixels with this one until the next painting, which detaches
  // them and leaves the copied picture as it was.
  QApplication::clipboard()->setImage(graphImage());
  setStatusText("Imagem copiada");
}

void TForm4::refreshMeasurements() {
  // A hidden window may fall behind, since openMeasurements refreshes it before showing it.
  if (measurements->isVisible()) measurements->refresh();
}

void TForm4::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOut();
}

void TForm4::showGraph() {
  // Must come before invalidateGraph, which refreshes a visible measurements window from the graph
  // state at once.
  startPlotarView(plot, graph);
  invalidateGraph();
  show();
  raise();
  activateWindow();
}

ViewBeforeReplot TForm4::viewBeforeReplot() const {
  // The :: is needed: the member of the same name hides the free function.
  return ::viewBeforeReplot(plot, graph);
}

void TForm4::showReplot(bool loaded, const ViewBeforeReplot& before) {
  // Without loaded curves the view is left alone and the graph is merely painted again.
  if (loaded) replotView(plot, graph, before);
  invalidateGraph();
}

void TForm4::invalidateGraph() {
  dirty = true;
  // Only queues a paint event, so several calls in a row lead to one painting.
  PaintBox1->update();
  refreshMeasurements();
}

const QImage& TForm4::graphImage() {
  ensurePainted();
  return image;
}

bool TForm4::showsTable(const std::string& path) const {
  return isVisible() && plotShowsTable(plot, path);
}

void TForm4::ensurePainted() {
  const QSize size = PaintBox1->size();
  if (image.size() != size) {
    // Assigning keeps the same QImage object, which imageCanvas refers to. The new pixels are
    // uninitialised, hence dirty. RGB32 is among the formats whose solid lines the canvas writes
    // straight into memory.
    image = QImage(size, QImage::Format_RGB32);
    dirty = true;
  }
  if (!dirty) return;
  PaintBox1Paint(plot, graph, imageCanvas, cbAuto(), theme());
  dirty = false;
  // Whatever made the graph out of date (the view, the cursors, the hidden curves) may change the
  // measurements.
  refreshMeasurements();
}

void TForm4::repaintNow() {
  dirty = true;
  ensurePainted();
  // Shows the image before returning, where update() would wait for the event loop; the paint
  // event finds it clean and just copies it.
  PaintBox1->repaint();
}

void TForm4::showLoadingStatus(const QString& text) {
  setStatusText(text.toUtf8().constData());
}

void TForm4::setStatusText(const char* text) {
  StatusBar1->showMessage(QString::fromUtf8(text));
}

void TForm4::setAxisMapping(bool xAxis, AxisMapping mapping) {
  ensurePainted();
  ::setAxisMapping(plot, graph, *this, xAxis, mapping);
}

void TForm4::axisMappingChanged() {
  if (tableSelection) tableSelection->axisMappingsChanged(plot.xMapping, plot.yMapping);
}

bool TForm4::cbAuto() const {
  return tableSelection && tableSelection->autoScale();
}

void TForm4::keyPressEvent(QKeyEvent* event) {
  // Keys without a typed character by their code; the others by the character typed, so that a
  // and A stay apart.
  const int key = event->key();
  const bool control = event->modifiers() & Qt::ControlModifier;
  if (event->matches(QKeySequence::Copy)) {
    copyImage();
    return;
  }
  if (key == Qt::Key_Home) {
    ::FormKeyDown(plot, graph, *this, GraphKey::home);
    return;
  }
  // Ctrl+Z steps back just as Backspace does; a plain z goes on to the typed characters below.
  if (key == Qt::Key_Backspace || (key == Qt::Key_Z && control)) {
    ::FormKeyDown(plot, graph, *this, GraphKey::back);
    return;
  }
  const QString typed = event->text();
  // From 32 up leaves out control characters such as Enter (13) and Escape (27); below 128 the
  // value fits a char whatever its sign. With Ctrl held a letter does not act as a graph key.
  if (!control && typed.size() == 1 && typed[0].unicode() >= 32 && typed[0].unicode() < 128) {
    ::FormKeyPress(plot, graph, *this, static_cast<char>(typed[0].unicode()));
    return;
  }
  // QWidget ignores a key it has no use for, so that it can pass on to a parent.
  QWidget::keyPressEvent(event);
}

void TForm4::PaintBox1MouseDown(int x, int y, MouseButton button) {
  // The graph has to be current before the handler draws into the image; a painting still due
  // would otherwise cover the outline at the next paint event.
  ensurePainted();
  ::PaintBox1MouseDown(graph, *this, x, y, button);
  PaintBox1->update();
}

void TForm4::PaintBox1MouseWheel(int x, int y, double notches, WheelAxes axes) {
  // No update() follows here, unlike in the other mouse handlers: a redraw has to be asked for
  // through the view passed on.
  ensurePainted();
  ::PaintBox1MouseWheel(plot, graph, *this, x, y, notches, axes);
}

void TForm4::PaintBox1MouseMove(int x, int y) {
  ensurePainted();
  ::PaintBox1MouseMove(graph, *this, x, y);
  // Moves arrive with no button held too, so this runs often; the queued updates merge into few
  // paint events.
  PaintBox1->update();
}

void TForm4::PaintBox1MouseUp(int x, int y) {
  ensurePainted();
  ::PaintBox1MouseUp(plot, graph, *this, x, y);
  PaintBox1->update();
}
