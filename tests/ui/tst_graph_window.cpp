// Form4, the graph window: the pixels of the painted graph (black field, axes, grid, curve
// colours, labels, no clipping), the keys, the zoom drag with its exclusive-or outline, the
// status-bar read-out and the size of the paint area.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "app/program.h"
#include "plot/graph_painter.h"
#include "plot/navigation.h"
#include "plot/qt/graph_window.h"
#include "plot/qt/measurements_window.h"
#include "plot/qt/qimage_canvas.h"
#include "plot/qt/table_selection_window.h"
#include "tests/ui/ui_test_support.h"

namespace {

constexpr QRgb rgb(unsigned color) {
  return 0xFF000000u | color;
}

// A program whose curve store holds, for k = 1..count, a curve from (0, 0) to (1, 1).
std::unique_ptr<Program> diagonals(int count, PlotWindow window) {
  auto program = makeProgram();
  PlotState& plot = program->plot;
  for (int k = 1; k <= count; ++k) {
    Curve& c = plot.curves[k];
    strcpy(c.xName, "t");
    strcpy(c.yName, "v");
    resizePoints(c, 2);
    c.x[1] = c.y[1] = 0;
    c.x[2] = c.y[2] = 1;
    c.xMin = c.yMin = 0;
    c.xMax = c.yMax = 1;
  }
  plot.curveCount = count;
  plot.graphReady = true;
  plot.plotWindow = window;
  return program;
}

QImage render(Program& program, bool cbAuto = false, int width = 688, int height = 427) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QImageCanvas canvas(image);
  PaintBox1Paint(program.plot, program.graph, canvas, cbAuto);
  return image;
}

int countColour(const QImage& image, QRect area, unsigned color) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) == rgb(color);
  return count;
}

// Text may be antialiased: any pixel that is not black.
int countLit(const QImage& image, QRect area) {
  return area.width() * area.height() - countColour(image, area, 0x000000);
}

// The brightest channel of any pixel of the area: antialiased text reaches its colour's
// intensity only in its full pixels.
int brightest(const QImage& image, QRect area) {
  int most = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      most = std::max({most, qRed(p), qGreen(p), qBlue(p)});
    }
  return most;
}

// Columns of the plot area's inside (rows 11..408) that hold grid grey.
QList<int> greyColumns(const QImage& image) {
  QList<int> columns;
  for (int x = 76; x < 678; ++x)
    if (countColour(image, QRect(x, 11, 1, 398), 0x808080) > 50) columns << x;
  return columns;
}

}  // namespace

class TestGraphWindow : public QObject {
  Q_OBJECT

 private slots:
  void blackUntilSomethingIsPlotted() {
    auto program = makeProgram();
    QImage image = render(*program);
    QCOMPARE(countColour(image, image.rect(), 0x000000), 688 * 427);
    QVERIFY(!program->graph.graphDrawn);
  }

  void axesAndCurveInExactColours() {
    auto program = diagonals(1, {0, 1, 0, 1});
    QImage image = render(*program);
    // The two axes, and no frame on the top and right edges.
    QCOMPARE(countColour(image, QRect(75, 409, 604, 1), 0xFFFFFF), 604);
    QCOMPARE(countColour(image, QRect(75, 10, 1, 400), 0xFFFFFF), 400);
    QCOMPARE(image.pixel(400, 10), rgb(0x000000));
    QCOMPARE(image.pixel(678, 200), rgb(0x000000));
    // The diagonal is a one-pixel line of pure white; the field around it is black.
    QCOMPARE(countColour(image, QRect(377, 200, 1, 20), 0xFFFFFF), 1);
    QCOMPARE(image.pixel(600, 400), rgb(0x000000));
    QCOMPARE(image.pixel(687, 0), rgb(0x000000));
  }

  void gridColumns_data() {
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<QList<int>>("columns");
    QTest::newRow("0..35: 10, 20, 30") << 0.0 << 35.0 << QList<int>{247, 420, 592};
    QTest::newRow("0..1: none") << 0.0 << 1.0 << QList<int>{};
    QTest::newRow("reversed: none") << 1.0 << 0.0 << QList<int>{};
  }

  void gridColumns() {
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(QList<int>, columns);
    auto program = diagonals(1, {xMin, xMax, 0, 1});
    program->plot.curves[1].pointCount = 0;  // the grid alone
    QCOMPARE(greyColumns(render(*program)), columns);
  }

  void curveColours() {
    // Twenty horizontal curves, curve k at value k of a shared 0..20 window.
    auto program = diagonals(20, {0, 1, 0, 20});
    for (int k = 1; k <= 20; ++k) {
      Curve& c = program->plot.curves[k];
      c.y[1] = c.y[2] = k;
    }
    QImage image = render(*program);
    const unsigned expected[21] = {0,        0xFFFFFF, 0xFFFF00, 0x00FF00, 0xFF0000, 0x0000FF,
                                   0x008000, 0x808080, 0xFF00FF, 0x00FFFF, 0xC0C0C0, 0x800000,
                                   0x000080, 0x808000, 0x800080, 0xC0C0C0, 0x008080, 0xFFFFFF,
                                   0xFFFF00, 0x00FF00, 0xFF0000};
    for (int k = 1; k <= 20; ++k)
      QCOMPARE(image.pixel(400, toPixelY(program->graph.transforms[k], k)), rgb(expected[k]));
  }

  void ownScalesLeaveOutLabelsAndGrid() {
    auto program = diagonals(1, {0, 35, -1, 1});
    QImage shared = render(*program);
    QVERIFY(countLit(shared, QRect(75, 410, 30, 17)) > 0);  // the label "0"
    QVERIFY(!greyColumns(shared).isEmpty());

    QImage own = render(*program, true);
    QCOMPARE(countColour(own, QRect(75, 410, 613, 17), 0x000000), 613 * 17);
    QCOMPARE(countColour(own, QRect(0, 0, 75, 20), 0x000000), 75 * 20);
    QCOMPARE(countColour(own, QRect(76, 11, 602, 398), 0x808080), 0);
  }

  void windowStartsAtItsSizeAndFollowsResizing() {
    auto program = diagonals(1, {0, 1, 0, 1});
    TForm4 form(program->plot, program->graph, nullptr);
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Gráfico"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* paintBox = form.findChild<QWidget*>("PaintBox1");
    QVERIFY(paintBox);
    QCOMPARE(paintBox->size(), QSize(688, 427));
    QVERIFY(paintBox->hasMouseTracking());
    QCOMPARE(form.findChild<QStatusBar*>("StatusBar1")->height(), 19);
    QCOMPARE(form.graphImage().size(), QSize(688, 427));

    form.resize(900, 519);
    QTRY_COMPARE(paintBox->size(), QSize(900, 500));
    const QImage& image = form.graphImage();
    QCOMPARE(image.size(), QSize(900, 500));
    QCOMPARE(countColour(image, QRect(75, 482, 816, 1), 0xFFFFFF), 816);  // bottom = H - 18
  }

  void keysRepaintAtOnce() {
    auto program = diagonals(1, {0, 1, -1, 1});
    TForm4 form(program->plot, program->graph, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage before = form.graphImage().copy();
    QTest::keyClick(&form, 'a');
    QCOMPARE(program->plot.plotWindow.xMax, 0.5);
    QVERIFY(form.graphImage() != before);
    QTest::keyClick(&form, 'A', Qt::ShiftModifier);
    QTest::keyClick(&form, 'R', Qt::ShiftModifier);
    QCOMPARE(program->plot.plotWindow.xMax, 0.5);
    QTest::keyClick(&form, 'r');
    QCOMPARE(program->plot.plotWindow.xMax, 1.0);
    QCOMPARE(form.graphImage(), before);
  }

  void zoomOutlineIsUndoneExactly() {
    auto program = diagonals(1, {0, 1, 0, 1});
    TForm4 form(program->plot, program->graph, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* paintBox = form.findChild<QWidget*>("PaintBox1");
    const QImage before = form.graphImage().copy();

    // From the lower right to the upper left: the outline shows while dragging, and the release
    // leaves the graph as it was, pixel for pixel.
    QTest::mousePress(paintBox, Qt::LeftButton, {}, QPoint(500, 300));
    QTest::mouseMove(paintBox, QPoint(300, 200));
    QTest::mouseMove(paintBox, QPoint(250, 100));
    const QImage dragging = form.graphImage().copy();
    QVERIFY(dragging != before);
    QVERIFY(countColour(dragging, QRect(250, 100, 251, 1), 0xFFFFFF) > 20);  // on black: white
    QTest::mouseRelease(paintBox, Qt::LeftButton, {}, QPoint(250, 100));
    QCOMPARE(form.graphImage(), before);
    QCOMPARE(program->plot.plotWindow.xMax, 1.0);
    QVERIFY(form.findChild<QStatusBar*>("StatusBar1")->currentMessage().startsWith("DeltaX="));
  }

  void zoomDrawsCurvesOverTheMargins() {
    auto program = diagonals(2, {0, 1, 0, 1});
    program->plot.curves[1].pointCount = 0;  // only curve 2, in yellow
    TForm4 form(program->plot, program->graph, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* paintBox = form.findChild<QWidget*>("PaintBox1");
    const QRect topRightMargin(679, 0, 9, 10);
    QCOMPARE(countColour(form.graphImage(), topRightMargin, 0xFFFF00), 0);

    // The middle fifth of both ranges: the diagonal now leaves through the corners.
    QTest::mousePress(paintBox, Qt::LeftButton, {}, QPoint(196, 170));
    QTest::mouseMove(paintBox, QPoint(437, 329));
    QTest::mouseRelease(paintBox, Qt::LeftButton, {}, QPoint(437, 329));
    const PlotWindow& w = program->plot.plotWindow;
    QVERIFY(w.xMin > 0.19 && w.xMax < 0.61 && w.yMin > 0.19 && w.yMax < 0.61);
    QVERIFY(countColour(form.graphImage(), topRightMargin, 0xFFFF00) > 0);
  }

  void readOutAndOwnScalesOfTheSelectionWindow() {
    auto program = diagonals(1, {0, 1, 0, 1});
    TForm3 selection(program->plot, program->log);
    TForm4 form(program->plot, program->graph, &selection);
    selection.setGraphWindow(&form);
    QWidget* paintBox = form.findChild<QWidget*>("PaintBox1");
    QStatusBar* status = form.findChild<QStatusBar*>("StatusBar1");

    // Shown before anything was plotted: the black area enables no read-out.
    program->plot.graphReady = false;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.graphImage();
    QTest::mouseMove(paintBox, QPoint(377, 210));
    QCOMPARE(status->currentMessage(), QString());
    program->plot.graphReady = true;
    form.invalidateGraph();
    form.graphImage();
    QTest::mouseMove(paintBox, QPoint(300, 300));
    QTest::mouseMove(paintBox, QPoint(377, 210));
    QCOMPARE(status->currentMessage(), QString("X=0.500829 Y=0.498747"));

    // CBauto, read at the next paint: no labels; no zoom and no read-out.
    QVERIFY(countLit(form.graphImage(), QRect(75, 410, 30, 17)) > 0);
    selection.findChild<QCheckBox*>("CBauto")->setChecked(true);
    QCOMPARE(countLit(form.graphImage(), QRect(75, 410, 30, 17)), 0);
    const QImage before = form.graphImage().copy();
    QTest::mouseMove(paintBox, QPoint(100, 100));
    QTest::mousePress(paintBox, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseMove(paintBox, QPoint(400, 300));
    QCOMPARE(form.graphImage(), before);
    QTest::mouseRelease(paintBox, Qt::LeftButton, {}, QPoint(400, 300));
    QCOMPARE(program->plot.plotWindow.xMax, 1.0);
    QCOMPARE(status->currentMessage(), QString("X=0.500829 Y=0.498747"));
  }

  void cursorsInTheirOwnColours() {
    auto program = diagonals(1, {0, 1, 0, 1});
    TForm4 form(program->plot, program->graph, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* paintBox = form.findChild<QWidget*>("PaintBox1");
    form.graphImage();
    QTest::mouseMove(paintBox, QPoint(200, 300));
    QTest::keyClick(&form, '1');
    QTest::mouseMove(paintBox, QPoint(500, 300));
    QTest::keyClick(&form, '2');
    QVERIFY(program->graph.cursorSet[cursorA] && program->graph.cursorSet[cursorB]);
    const QImage& image = form.graphImage();
    // Whole lines from the top of the plot area to its bottom, over the curve, with their labels
    // beside them at the top.
    QCOMPARE(countColour(image, QRect(200, 30, 1, 380), 0xFF8000), 380);
    QCOMPARE(countColour(image, QRect(500, 30, 1, 380), 0x80C0FF), 380);
    QCOMPARE(image.pixel(200, 409 - 207), rgb(0xFF8000));  // over the diagonal
    QVERIFY(countLit(image, QRect(203, 10, 60, 12)) > 20);
    QVERIFY(countLit(image, QRect(503, 23, 60, 12)) > 20);
    QCOMPARE(countColour(image, QRect(76, 30, 600, 380), 0xFF8000), 380);

    // Dragged with the left button, then removed with 0.
    QTest::mousePress(paintBox, Qt::LeftButton, {}, QPoint(202, 100));
    QTest::mouseMove(paintBox, QPoint(300, 100));
    QTest::mouseRelease(paintBox, Qt::LeftButton, {}, QPoint(300, 100));
    QCOMPARE(countColour(form.graphImage(), QRect(300, 30, 1, 380), 0xFF8000), 380);
    QCOMPARE(countColour(form.graphImage(), QRect(200, 30, 1, 380), 0xFF8000), 0);
    QCOMPARE(program->plot.plotWindow.xMax, 1.0);
    QTest::keyClick(&form, '0');
    QCOMPARE(countColour(form.graphImage(), QRect(76, 11, 600, 398), 0xFF8000), 0);
    QCOMPARE(countColour(form.graphImage(), QRect(76, 11, 600, 398), 0x80C0FF), 0);
  }

  void aClickOnTheLegendHidesTheCurve() {
    auto program = diagonals(2, {0, 1, 0, 1});
    TForm4 form(program->plot, program->graph, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* paintBox = form.findChild<QWidget*>("PaintBox1");
    const QRect field(76, 11, 602, 398), legend2(4, 40, 60, 15);
    QVERIFY(countColour(form.graphImage(), field, 0xFFFF00) > 300);
    QVERIFY(brightest(form.graphImage(), legend2) > 0xC0);
    QTest::mouseClick(paintBox, Qt::LeftButton, {}, QPoint(12, 46));
    QVERIFY(program->graph.hidden[2]);
    const QImage& hidden = form.graphImage();
    QCOMPARE(countColour(hidden, field, 0xFFFF00), 0);
    QVERIFY(brightest(hidden, legend2) <= 0x7F);  // dimmed, not gone
    QVERIFY(countLit(hidden, legend2) > 20);
    QVERIFY(countColour(hidden, field, 0xFFFFFF) > 300);  // curve 1 stays
    QTest::mouseClick(paintBox, Qt::LeftButton, {}, QPoint(12, 46));
    QVERIFY(countColour(form.graphImage(), field, 0xFFFF00) > 300);
  }

  void equalLegendsShowTheirTables() {
    auto program = diagonals(2, {0, 1, 0, 1});
    strcpy(program->plot.curves[1].fileName, "sim/rc_h1.tab");
    strcpy(program->plot.curves[2].fileName, "sim/rc_h2.tab");
    QCOMPARE(legendText(program->plot, 2), std::string("2: t x v (rc_h2.tab)"));
    const QRect after(45, 40, 29, 15);  // beyond "2: t x v", where the file name goes
    QVERIFY(countLit(render(*program), after) > 20);
    strcpy(program->plot.curves[2].yName, "w");
    QCOMPARE(legendText(program->plot, 2), std::string("2: t x w"));
    QCOMPARE(countLit(render(*program), after), 0);
    // The same table twice needs no file name; tables of one name in two folders need theirs.
    strcpy(program->plot.curves[2].yName, "v");
    strcpy(program->plot.curves[2].fileName, "sim/rc_h1.tab");
    QCOMPARE(legendText(program->plot, 2), std::string("2: t x v"));
    strcpy(program->plot.curves[2].fileName, "outra/rc_h1.tab");
    QCOMPARE(legendText(program->plot, 1), std::string("1: t x v (sim/rc_h1.tab)"));
  }

  void historyKeysAndTheWheel() {
    auto program = diagonals(1, {0, 1, 0, 1});
    startPlotarView(program->plot, program->graph);
    TForm4 form(program->plot, program->graph, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* paintBox = form.findChild<QWidget*>("PaintBox1");
    const QImage start = form.graphImage().copy();
    const PlotWindow& w = program->plot.plotWindow;
    QTest::keyClick(&form, 'a');
    QTest::keyClick(&form, '+');
    QTest::keyClick(&form, Qt::Key_Backspace);
    QCOMPARE(w.yMax, 1.0);
    QCOMPARE(w.xMax, 0.5);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.xMax, 1.0);
    QCOMPARE(form.graphImage(), start);

    // The wheel, turned one notch away from the user over the middle; Shift: X only.
    auto wheel = [&](QPoint at, int eighths, Qt::KeyboardModifiers modifiers) {
      QWheelEvent event(QPointF(at), QPointF(paintBox->mapToGlobal(at)), QPoint(),
                        QPoint(0, eighths), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
      QApplication::sendEvent(paintBox, &event);
    };
    wheel(QPoint(377, 210), 120, Qt::NoModifier);
    QVERIFY(std::fabs(w.xMax - w.xMin - 0.8) < 1e-12);
    QVERIFY(std::fabs(w.yMax - w.yMin - 0.8) < 1e-12);
    QTest::mouseMove(paintBox, QPoint(378, 210));
    wheel(QPoint(378, 210), -120, Qt::ShiftModifier);
    QVERIFY(std::fabs(w.xMax - w.xMin - 1.0) < 1e-12);
    QVERIFY(std::fabs(w.yMax - w.yMin - 0.8) < 1e-12);
    QTest::keyClick(&form, Qt::Key_Home);
    QCOMPARE(w.xMin, 0.0);
    QCOMPARE(w.yMax, 1.0);
    QCOMPARE(form.graphImage(), start);
    QTest::keyClick(&form, Qt::Key_Backspace);
    QVERIFY(std::fabs(w.xMax - w.xMin - 0.8) < 1e-12);
  }

  void medidasFollowsTheCursorsAndCopiesItsTable() {
    auto program = diagonals(2, {0, 1, 0, 1});
    TForm4 form(program->plot, program->graph, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* paintBox = form.findChild<QWidget*>("PaintBox1");
    form.graphImage();
    MeasurementsWindow& medidas = form.measurementsWindow();
    QVERIFY(!medidas.isVisible());
    QTest::keyClick(&form, 'm');
    QVERIFY(medidas.isVisible());
    QCOMPARE(medidas.windowTitle(), QString("Medidas"));
    auto* table = medidas.findChild<QTableWidget*>("Tabela");
    auto* heading = medidas.findChild<QLabel*>("Intervalo");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->columnCount(), 13);
    QCOMPARE(heading->text(), QString::fromUtf8("Na janela visível: x de 0 a 1"));
    QCOMPARE(table->item(0, 6)->text(), QString("0.5"));  // the diagonal's mean

    // Cursors at columns 135 and 437: A = 60/603, B = 362/603.
    QTest::mouseMove(paintBox, QPoint(135, 300));
    QTest::keyClick(&form, '1');
    QTest::mouseMove(paintBox, QPoint(437, 300));
    QTest::keyClick(&form, '2');
    QVERIFY(heading->text().startsWith("Entre A e B"));
    QCOMPARE(table->item(0, 1)->text(), QString("0.0995025"));
    QCOMPARE(table->item(0, 3)->text(), QString("0.500829"));  // ΔX
    // Dragging B moves its column of values with it.
    QTest::mousePress(paintBox, Qt::LeftButton, {}, QPoint(437, 100));
    QTest::mouseMove(paintBox, QPoint(678, 100));
    QTest::mouseRelease(paintBox, Qt::LeftButton, {}, QPoint(678, 100));
    QCOMPARE(table->item(0, 2)->text(), QString("1"));

    // A hidden curve leaves the table.
    QTest::mouseClick(paintBox, Qt::LeftButton, {}, QPoint(12, 46));
    QCOMPARE(table->rowCount(), 1);

    // The copy button puts the table on the clipboard as tab-separated text.
    QApplication::clipboard()->clear();
    QTest::mouseClick(medidas.findChild<QPushButton*>("Copiar"), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied, medidas.tableText());
    QVERIFY(copied.startsWith(QString::fromUtf8("Curva\ty(A)\ty(B)\tΔX")));
    QCOMPARE(copied.count('\n'), 2);

    // The status bar's button shows it again once closed.
    medidas.close();
    QTest::mouseClick(form.findChild<QToolButton*>("BotaoMedidas"), Qt::LeftButton);
    QVERIFY(medidas.isVisible());
    medidas.close();
  }

  void saveImageExportDataAndCopy() {
    auto program = diagonals(2, {0, 1, 0, 1});
    strcpy(program->plot.curves[2].yName, "w");
    program->plot.curves[2].y[2] = 0.5;
    TForm4 form(program->plot, program->graph, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Answers the save dialog that the button opens with a name and a filter.
    auto save = [&](const char* button, const QString& name, int filter) {
      bool answered = false;
      whenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // As the user chooses it, from the list of file types.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        QVERIFY(types);
        types->setCurrentIndex(filter);
        emit types->activated(filter);
        emit types->textActivated(types->currentText());
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        answered = true;
      });
      QTest::mouseClick(form.findChild<QToolButton*>(button), Qt::LeftButton);
      QVERIFY(answered);
    };

    // PNG: the window's pixels.
    save("BotaoSalvarImagem", folder.filePath("grafico.png"), 0);
    QImage saved(folder.filePath("grafico.png"));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), form.graphImage());
    QVERIFY(form.findChild<QStatusBar*>("StatusBar1")->currentMessage().startsWith("Imagem salva"));
    // SVG by its filter, the suffix added: an SVG document with both curves' lines.
    save("BotaoSalvarImagem", folder.filePath("grafico"), 1);
    QFile svg(folder.filePath("grafico.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QString svgText = QString::fromUtf8(svg.readAll());
    QVERIFY(svgText.contains("<svg"));
    QVERIFY(svgText.contains("stroke=\"#ffff00\""));
    QVERIFY(svgText.contains("points=\"75,409 678,10 \""));

    // CSV in both dialects, the second with semicolons and decimal commas.
    save("BotaoExportarDados", folder.filePath("a.csv"), 0);
    save("BotaoExportarDados", folder.filePath("b.csv"), 1);
    QFile a(folder.filePath("a.csv")), b(folder.filePath("b.csv"));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), QByteArray("1: t,1: v,2: t,2: w\r\n0,0,0,0\r\n1,1,1,0.5\r\n"));
    QCOMPARE(b.readAll(), QByteArray("1: t;1: v;2: t;2: w\r\n0;0;0;0\r\n1;1;1;0,5\r\n"));

    // A file that cannot be written: the status bar names it and why, and nothing is left.
    writeFile(folder.filePath("arquivo"), "não é uma pasta\n");
    const std::pair<const char*, const char*> refused[] = {
        {"BotaoSalvarImagem", "arquivo/x.png"}, {"BotaoExportarDados", "arquivo/x.csv"}};
    for (const auto& [button, file] : refused) {
      save(button, folder.filePath(file), 0);
      QCOMPARE(form.findChild<QStatusBar*>("StatusBar1")->currentMessage(),
               QString::fromUtf8("Não foi possível gravar %1. Motivo: um nome do caminho não é "
                                 "uma pasta")
                   .arg(folder.filePath(file)));
    }

    // Ctrl+C: the picture on the clipboard.
    QApplication::clipboard()->clear();
    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             form.graphImage());
  }

  void curvePolylinesDrawEverySegmentIntoThePixels() {
    // Every segment of a solid polyline, both ends included, each step along its longer axis the
    // nearest pixel (halves rounded up), clipped to the image: against a plain rendering of that
    // rule, for segments inside, crossing and far outside the image, the clamp's included.
    auto reference = [](const std::vector<PixelPoint>& points, QImage& image, QRgb color) {
      for (size_t s = 0; s + 1 < points.size(); ++s) {
        const long long x0 = points[s].x, y0 = points[s].y;
        const long long dx = points[s + 1].x - x0, dy = points[s + 1].y - y0;
        const long long adx = std::llabs(dx), ady = std::llabs(dy);
        const long long major = std::max(adx, ady), minor = std::min(adx, ady);
        for (long long i = 0; i <= major; ++i) {
          const long long offset = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
          long long x, y;
          if (adx >= ady) {
            x = x0 + (dx < 0 ? -i : i), y = y0 + (dy < 0 ? -offset : offset);
          } else {
            y = y0 + (dy < 0 ? -i : i), x = x0 + (dx < 0 ? -offset : offset);
          }
          if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
            image.setPixel(static_cast<int>(x), static_cast<int>(y), color);
        }
      }
    };
    std::mt19937 random(11);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int trial = 0; trial < 200; ++trial) {
      std::vector<PixelPoint> points;
      const int count = uniform(2, 200);
      for (int i = 0; i < count; ++i) {
        const int far = uniform(0, 9);
        const int x = far == 0 ? (uniform(0, 1) ? 32000 : -32000) : uniform(-300, 1000);
        const int y = far == 1 ? (uniform(0, 1) ? 32000 : -32000) : uniform(-300, 700);
        points.push_back({x, y});
      }
      QImage drawn(688, 427, QImage::Format_RGB32), expected(688, 427, QImage::Format_RGB32);
      drawn.fill(Qt::black);
      expected.fill(Qt::black);
      QImageCanvas canvas(drawn);
      canvas.setPenColor(0x00FF00);
      canvas.polyline(points.data(), count);
      reference(points, expected, rgb(0x00FF00));
      if (drawn != expected) QFAIL(qPrintable(QString("trial %1").arg(trial)));
    }
    // A shared image is not changed through the canvas of a copy.
    QImage original(10, 10, QImage::Format_RGB32);
    original.fill(Qt::black);
    QImage copy = original;
    QImageCanvas canvas(copy);
    canvas.setPenColor(0xFFFFFF);
    const PixelPoint line[2] = {{0, 0}, {9, 9}};
    canvas.polyline(line, 2);
    QCOMPARE(countColour(copy, copy.rect(), 0xFFFFFF), 10);
    QCOMPARE(countColour(original, original.rect(), 0xFFFFFF), 0);
  }
};

TRANZEL_UI_TEST_MAIN(TestGraphWindow)

#include "tst_graph_window.moc"
