// The Medidas window: a heading, the table and the copy button.
#include "plot/qt/measurements_window.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "plot/measurements.h"
#include "plot/qt/qimage_canvas.h"

// Shows the figures of measurementTable, read afresh from the plot and graph states by refresh,
// which also keeps the same table as text for the copy button. The window does not watch those
// states: its owner calls refresh after a change. Sizing starts with the first fitToTable; from
// then on refresh calls it again when the number of rows differs from the one last fitted. A
// change of theme goes through refresh as well, since the swatches are drawn there.
MeasurementsWindow::MeasurementsWindow(const PlotState& plot, const GraphState& graph,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window), plot(plot), graph(graph) {
  setObjectName("Medidas");
  setWindowTitle("Medidas");
  setFont(QImageCanvas::graphFont());
  Intervalo = new QLabel(this);
  Intervalo->setObjectName("Intervalo");
  Tabela = new QTableWidget(this);
  Tabela->setObjectName("Tabela");
  Tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tabela->verticalHeader()->setVisible(false);
  Tabela->verticalHeader()->setDefaultSectionSize(18);
  Copiar = new QPushButton(QString::fromUtf8("Copiar tabela"), this);
  Copiar->setObjectName("Copiar");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Intervalo);
  // The stretch gives the table the spare height when the window is enlarged.
  layout->addWidget(Tabela, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Copiar);
  layout->addLayout(buttons);
  connect(Copiar, &QPushButton::clicked, this, &MeasurementsWindow::copyTable);
  refresh();
}

void MeasurementsWindow::refresh() {
  const MeasurementTable table = measurementTable(plot, graph);
  text = QString::fromStdString(measurementText(table));
  Intervalo->setText(QString::fromStdString(table.heading));
  Tabela->setColumnCount(static_cast<int>(table.columns.size()));
  QStringList titles;
  for (const std::string& title : table.columns) titles << QString::fromStdString(title);
  Tabela->setHorizontalHeaderLabels(titles);
  // Rows kept from the last time keep their items, which are reused below; added rows start
  // without any, hence the null test.
  Tabela->setRowCount(static_cast<int>(table.rows.size()));
  const GraphPalette& palette = graphPalette(theme);
  for (int r = 0; r < static_cast<int>(table.rows.size()); ++r) {
    const auto& row = table.rows[static_cast<size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      QTableWidgetItem* item = Tabela->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        Tabela->setItem(r, c, item);
      }
      item->setText(QString::fromStdString(row[static_cast<size_t>(c)]));
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignRight | Qt::AlignVCenter);
      if (c == 0) {
        // The curve's colour as the graph draws it, on the field of the graph's theme.
        QPixmap swatch(12, 12);
        swatch.fill(QColor::fromRgb(0xFF000000u | palette.background));
        QPixmap line(12, 4);
        // A row's number is not its curve's: with curves 0 and 2 in the table, row 1 takes its
        // colour from table.curves[1], which is 2.
        line.fill(
            QColor::fromRgb(0xFF000000u | palette.curves[table.curves[static_cast<size_t>(r)]]));
        // The line covers rows 4 to 7 of the 12, with 4 of background on either side. The
        // temporary painter ends with this statement, before the icon takes the pixmap.
        QPainter(&swatch).drawPixmap(0, 4, line);
        item->setIcon(QIcon(swatch));
      }
    }
  }
  Tabela->resizeColumnsToContents();
  // Before the first fitToTable fittedRows is -1 and nothing is resized. Afterwards an unchanged
  // row count keeps the size the user gave the window.
  if (Tabela->rowCount() != fittedRows && fittedRows >= 0) fitToTable();
}

void MeasurementsWindow::setTheme(GraphTheme newTheme) {
  if (newTheme == theme) return;
  theme = newTheme;
  refresh();
}

void MeasurementsWindow::fitToTable() {
  // Applies style and font now, as the first call comes before the window is shown and the size
  // hints below depend on them.
  ensurePolished();
  constexpr int rowsShown = 20;
  fittedRows = Tabela->rowCount();
  const int frame = 2 * Tabela->frameWidth();
  // An empty table still gets the height of 2 rows, and one of 35 gets 20 and scrolls.
  const int rows = std::clamp(Tabela->rowCount(), 2, rowsShown);
  const int tableWidth = Tabela->horizontalHeader()->length() + frame;
  const int tableHeight = Tabela->horizontalHeader()->sizeHint().height() +
                          rows * Tabela->verticalHeader()->defaultSectionSize() + frame;
  // The layout's margins and spacing, the heading and the button around the table.
  const QMargins margins = layout()->contentsMargins();
  // Three items stacked in the layout leave two gaps between them.
  const int spacing = 2 * layout()->spacing();
  const int width =
      std::max(tableWidth, Intervalo->sizeHint().width()) + margins.left() + margins.right();
  const int height = Intervalo->sizeHint().height() + tableHeight + Copiar->sizeHint().height() +
                     spacing + margins.top() + margins.bottom();
  // Within the screen, its frame included.
  QSize room(1200, 900);
  // The fixed size above serves when there is no screen. A free area of 1920 × 1040 leaves 1912 ×
  // 1006.
  if (const QScreen* display = screen()) room = display->availableGeometry().size() - QSize(8, 34);
  resize(std::min(width, room.width()), std::min(height, room.height()));
}

QString MeasurementsWindow::tableText() const {
  return text;
}

void MeasurementsWindow::copyTable() {
  // Copies what the last refresh stored, so the clipboard agrees with the table on display.
  QApplication::clipboard()->setText(text);
}
