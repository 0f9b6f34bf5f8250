// Form4, the graph window: the pixels of the painted graph (black or white field, axes, grid,
// curve colours, labels, curves clipped to the plot area), the light theme of its menu, the keys,
// the zoom drag with its exclusive-or outline, the status-bar read-out, the size of the paint
// area, the Medidas window and the files it saves.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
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
  area &= image.rect();
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) == rgb(color);
  return count;
}

// Text may be antialiased: any pixel that is not black.
int countLit(const QImage& image, QRect area) {
  area &= image.rect();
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

// The plot area of the last paint, its edges included, and its inside.
QRect plotArea(const Program& program) {
  const PixelBox& b = program.graph.plotBox;
  return QRect(QPoint(b.left, b.top), QPoint(b.right - 1, b.bottom - 1));
}

QRect insideOf(const Program& program) {
  return plotArea(program).adjusted(1, 1, -1, -1);
}

// The pixel of a value of the shared scale.
QPoint pixelAt(const Program& program, double x, double y) {
  const PixelTransform& t = program.graph.transforms[1];
  return QPoint(toPixelX(t, x), toPixelY(t, y));
}

QRect legendLine(const Program& program, int k) {
  const PixelBox& b = program.graph.legendBoxes[k];
  return QRect(QPoint(b.left, b.top), QPoint(b.right - 1, b.bottom - 1));
}

// Columns of the plot area's inside that hold grid grey.
QList<int> greyColumns(const QImage& image, const Program& program) {
  const QRect inside = insideOf(program);
  QList<int> columns;
  for (int x = inside.left(); x <= inside.right(); ++x)
    if (countColour(image, QRect(x, inside.top(), 1, inside.height()), 0x808080) > 50) columns << x;
  return columns;
}

// Rows of the plot area's inside that hold grid grey.
int greyRows(const QImage& image, const Program& program) {
  const QRect inside = insideOf(program);
  int rows = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    rows += countColour(image, QRect(inside.left(), y, inside.width(), 1), 0x808080) > 50;
  return rows;
}

// The status bar's read-out of pixel (x, y), as the navigation words it.
QString readOut(const Program& program, int x, int y) {
  const PixelTransform& t = program.graph.transforms[1];
  char text[80];
  snprintf(text, sizeof text, "X=%g Y=%g", (x - t.xOffset) / t.xScale, (y - t.yOffset) / t.yScale);
  return text;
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
    const QRect a = plotArea(*program);
    // The two axes, and no frame on the top and right edges.
    QCOMPARE(countColour(image, QRect(a.left(), a.bottom(), a.width(), 1), 0xFFFFFF), a.width());
    QCOMPARE(countColour(image, QRect(a.left(), a.top(), 1, a.height()), 0xFFFFFF), a.height());
    QCOMPARE(image.pixel(a.center().x() + 7, a.top()), rgb(0x000000));
    QCOMPARE(image.pixel(a.right(), a.center().y() + 7), rgb(0x000000));
    // The diagonal is a one-pixel line of pure white; the field around it is black.
    const QPoint middle = pixelAt(*program, 0.55, 0.55);
    QCOMPARE(countColour(image, QRect(middle.x(), middle.y() - 10, 1, 20), 0xFFFFFF), 1);
    QCOMPARE(image.pixel(a.right() - 20, a.bottom() - 10), rgb(0x000000));
    // Labels below and left of the area, the legend to its right.
    QVERIFY(countLit(image, QRect(a.left() - 10, a.bottom() + 2, 20, 14)) > 0);  // "0"
    QVERIFY(countLit(image, QRect(0, a.top() - 8, a.left() - 2, 16)) > 0);       // "1"
    QVERIFY(a.right() < legendLine(*program, 1).left());
    QVERIFY(countLit(image, legendLine(*program, 1)) > 20);
  }

  // A grid line at each label inside the area, at 1-2-5 steps.
  void gridColumns_data() {
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("0..35: every 5") << 0.0 << 35.0 << QList<double>{5, 10, 15, 20, 25, 30};
    QTest::newRow("0..1: every 0.2") << 0.0 << 1.0 << QList<double>{0.2, 0.4, 0.6, 0.8};
    QTest::newRow("reversed") << 1.0 << 0.0 << QList<double>{0.8, 0.6, 0.4, 0.2};
    QTest::newRow("0..5m: every 1m") << 0.0 << 5e-3 << QList<double>{1e-3, 2e-3, 3e-3, 4e-3};
  }

  void gridColumns() {
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(QList<double>, values);
    auto program = diagonals(1, {xMin, xMax, 0, 1});
    program->plot.curves[1].pointCount = 0;  // the grid alone
    const QImage image = render(*program);
    QList<int> columns;
    for (double v : values) columns << pixelAt(*program, v, 0).x();
    QCOMPARE(greyColumns(image, *program), columns);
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

  // Each curve on its own scales: no Y labels nor Y grid (the legend gives the ranges); the X
  // axis keeps its labels and grid while the curves share their X range.
  void ownScalesLeaveOutTheYLabelsAndGrid() {
    auto program = diagonals(1, {0, 35, -1, 1});
    QImage shared = render(*program);
    QRect a = plotArea(*program);
    QVERIFY(countLit(shared, QRect(0, a.top(), a.left() - 2, a.height())) > 0);  // Y labels
    QVERIFY(greyRows(shared, *program) > 0);

    QImage own = render(*program, true);
    a = plotArea(*program);
    QCOMPARE(countColour(own, QRect(0, a.top(), a.left() - 2, a.height() - 8), 0x000000),
             (a.left() - 2) * (a.height() - 8));
    QCOMPARE(greyRows(own, *program), 0);
    QVERIFY(!greyColumns(own, *program).isEmpty());
    QVERIFY(countLit(own, QRect(a.left(), a.bottom() + 2, 20, 14)) > 0);  // the X label "0"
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
    // The menu bar above the paint area: Opções, with Fundo claro unchecked.
    auto* menu = form.findChild<QMenuBar*>("MainMenu1");
    QVERIFY(menu && menu->isVisible());
    QCOMPARE(paintBox->y(), menu->height());
    QCOMPARE(form.findChild<QMenu*>("Opes1")->title(), QString::fromUtf8("Opções"));
    QAction* light = form.findChild<QAction*>("Fundoclaro1");
    QCOMPARE(light->text(), QString("Fundo claro"));
    QVERIFY(light->isCheckable() && !light->isChecked());

    form.resize(900, 519 + menu->height());
    QTRY_COMPARE(paintBox->size(), QSize(900, 500));
    const QImage& image = form.graphImage();
    QCOMPARE(image.size(), QSize(900, 500));
    const QRect a = plotArea(*program);
    QCOMPARE(a.bottom(), 500 - 9 - 2 * QFontMetrics(QImageCanvas::graphFont()).height());
    QCOMPARE(countColour(image, QRect(a.left(), a.bottom(), a.width(), 1), 0xFFFFFF), a.width());
  }

  // Fundo claro: the graph on white, in the light theme's colours, and said to whoever keeps it.
  void lightThemeFromTheMenu() {
    auto program = diagonals(2, {0, 1, 0, 1});
    TForm4 form(program->plot, program->graph, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy changed(&form, &TForm4::themeChanged);
    form.findChild<QAction*>("Fundoclaro1")->trigger();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(form.theme(), GraphTheme::light);
    const QImage& image = form.graphImage();
    const QRect a = plotArea(*program);
    QCOMPARE(image.pixel(a.right() - 20, a.bottom() - 10), rgb(0xFFFFFF));
    // The axis, but where the curves start on it.
    QVERIFY(countColour(image, QRect(a.left(), a.bottom(), a.width(), 1), 0x000000) >=
            a.width() - 1);
    const GraphPalette& light = graphPalette(GraphTheme::light);
    QVERIFY(countColour(image, insideOf(*program), light.curves[2]) > 300);
    QCOMPARE(countColour(image, image.rect(), 0xFFFF00), 0);  // no dark-theme yellow
    form.setLightTheme(false);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(form.graphImage().pixel(a.right() - 20, a.bottom() - 10), rgb(0x000000));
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

    // A click that slips 3 pixels right and down is a click: no zoom into an empty view.
    QTest::mousePress(paintBox, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(paintBox, QPoint(303, 203));
    QTest::mouseRelease(paintBox, Qt::LeftButton, {}, QPoint(303, 203));
    QCOMPARE(program->plot.plotWindow.xMax, 1.0);
    QCOMPARE(form.graphImage(), before);
  }

  // Zoomed in, the curves stop at the plot area's edges: nothing over the labels, the legend
  // and the margins.
  void zoomKeepsTheCurvesInsideThePlotArea() {
    auto program = diagonals(2, {0, 1, 0, 1});
    program->plot.curves[1].pointCount = 0;  // only curve 2, in yellow
    TForm4 form(program->plot, program->graph, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* paintBox = form.findChild<QWidget*>("PaintBox1");
    form.graphImage();

    // The middle fifth of both ranges: the diagonal now runs to the area's corners.
    QTest::mousePress(paintBox, Qt::LeftButton, {}, pixelAt(*program, 0.2, 0.6));
    QTest::mouseMove(paintBox, pixelAt(*program, 0.6, 0.2));
    QTest::mouseRelease(paintBox, Qt::LeftButton, {}, pixelAt(*program, 0.6, 0.2));
    const PlotWindow& w = program->plot.plotWindow;
    QVERIFY(w.xMin > 0.19 && w.xMax < 0.61 && w.yMin > 0.19 && w.yMax < 0.61);
    const QImage& image = form.graphImage();
    const int inside = countColour(image, plotArea(*program), 0xFFFF00);
    QVERIFY(inside > 300);
    const int legend = countColour(image, legendLine(*program, 2), 0xFFFF00);
    QCOMPARE(countColour(image, image.rect(), 0xFFFF00) - inside - legend, 0);
    QVERIFY(countLit(image, legendLine(*program, 2)) > 20);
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
    const QString shown = readOut(*program, 377, 210);
    QCOMPARE(status->currentMessage(), shown);

    // CBauto, read at the next paint: no Y labels; no zoom and no read-out.
    const QRect a = plotArea(*program);
    const QRect yLabels(0, a.top(), 8, a.height() - 8);
    QVERIFY(countLit(form.graphImage(), yLabels) > 0);
    selection.findChild<QCheckBox*>("CBauto")->setChecked(true);
    QCOMPARE(countLit(form.graphImage(), yLabels), 0);
    const QImage before = form.graphImage().copy();
    QTest::mouseMove(paintBox, QPoint(100, 100));
    QTest::mousePress(paintBox, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseMove(paintBox, QPoint(400, 300));
    QCOMPARE(form.graphImage(), before);
    QTest::mouseRelease(paintBox, Qt::LeftButton, {}, QPoint(400, 300));
    QCOMPARE(program->plot.plotWindow.xMax, 1.0);
    QCOMPARE(status->currentMessage(), shown);
  }

  void logXFollowsAFrequencyResponseAndTheKeys() {
    auto program = makeProgram();
    TForm3 selection(program->plot, program->log);
    TForm4 form(program->plot, program->graph, &selection);
    selection.setGraphWindow(&form);
    QTemporaryDir folder;
    QFile table(folder.filePath("rc_ac.tab"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(
        "f out_dB out_fase \n10 -0.0004 -0.57\n100 -0.04 -5.7\n1000 -3.01 -45\n"
        "10000 -20.04 -84.3\n");
    table.close();
    selection.setTableFolder(folder.path());
    QCheckBox* logX = selection.findChild<QCheckBox*>("CBlogx");
    QCheckBox* logY = selection.findChild<QCheckBox*>("CBlogy");
    QVERIFY(logX && logY);
    QVERIFY(!logX->isChecked());
    selection.plotInstead({"rc_ac.tab 1 2"});
    QVERIFY(selection.waitForPlotar());
    // The frequency's axis is logarithmic by itself, and the box says so.
    QCOMPARE(program->plot.xMapping, AxisMapping::logarithmic);
    QVERIFY(logX->isChecked());
    QCOMPARE(selection.findChild<QLineEdit*>("Exmin")->text(), QString("10"));
    // The key x: linear, and the box follows; Plotar keeps that choice for the same list.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.graphImage();
    QTest::keyClick(&form, 'x');
    QCOMPARE(program->plot.xMapping, AxisMapping::linear);
    QVERIFY(!logX->isChecked());
    selection.findChild<QPushButton*>("Button2")->click();
    QVERIFY(selection.waitForPlotar());
    QCOMPARE(program->plot.xMapping, AxisMapping::linear);
    // A click on Log X applies at once.
    logX->click();
    QCOMPARE(program->plot.xMapping, AxisMapping::logarithmic);
    // Log Y of a magnitude in dB, all below 0: the graph keeps its axis, and so does the box.
    logY->click();
    QCOMPARE(program->plot.yMapping, AxisMapping::linear);
    QVERIFY(!logY->isChecked());
    QVERIFY(form.findChild<QStatusBar*>("StatusBar1")
                ->currentMessage()
                .startsWith(QString::fromUtf8("Eixo Y sem valores positivos")));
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
    const QRect a = plotArea(*program);
    const int lineHeight = QFontMetrics(QImageCanvas::graphFont()).height();
    // Whole lines from the top of the plot area to its bottom, over the curve, with their labels
    // beside them at the top.
    auto column = [&](int x) { return QRect(x, a.top(), 1, a.height()); };
    QCOMPARE(countColour(image, column(200), 0xFF8000), a.height());
    QCOMPARE(countColour(image, column(500), 0x80C0FF), a.height());
    const double x =
        (200 - program->graph.transforms[1].xOffset) / program->graph.transforms[1].xScale;
    QCOMPARE(image.pixel(pixelAt(*program, x, x)), rgb(0xFF8000));  // over the diagonal
    QVERIFY(countLit(image, QRect(203, a.top() + 1, 60, 12)) > 20);
    QVERIFY(countLit(image, QRect(503, a.top() + 1 + lineHeight, 60, 12)) > 20);
    QCOMPARE(countColour(image, insideOf(*program), 0xFF8000), a.height() - 2);

    // Dragged with the left button, then removed with 0.
    QTest::mousePress(paintBox, Qt::LeftButton, {}, QPoint(202, 100));
    QTest::mouseMove(paintBox, QPoint(300, 100));
    QTest::mouseRelease(paintBox, Qt::LeftButton, {}, QPoint(300, 100));
    QCOMPARE(countColour(form.graphImage(), column(300), 0xFF8000), a.height());
    QCOMPARE(countColour(form.graphImage(), column(200), 0xFF8000), 0);
    QCOMPARE(program->plot.plotWindow.xMax, 1.0);
    QTest::keyClick(&form, '0');
    QCOMPARE(countColour(form.graphImage(), insideOf(*program), 0xFF8000), 0);
    QCOMPARE(countColour(form.graphImage(), insideOf(*program), 0x80C0FF), 0);
  }

  void aClickOnTheLegendHidesTheCurve() {
    auto program = diagonals(2, {0, 1, 0, 1});
    TForm4 form(program->plot, program->graph, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* paintBox = form.findChild<QWidget*>("PaintBox1");
    form.graphImage();
    const QRect field = insideOf(*program), legend2 = legendLine(*program, 2);
    QVERIFY(countColour(form.graphImage(), field, 0xFFFF00) > 300);
    QVERIFY(brightest(form.graphImage(), legend2) > 0xC0);
    QTest::mouseClick(paintBox, Qt::LeftButton, {}, legend2.center());
    QVERIFY(program->graph.hidden[2]);
    const QImage& hidden = form.graphImage();
    QCOMPARE(countColour(hidden, field, 0xFFFF00), 0);
    QVERIFY(brightest(hidden, legend2) <= 0x7F);  // dimmed, not gone
    QVERIFY(countLit(hidden, legend2) > 20);
    QVERIFY(countColour(hidden, field, 0xFFFFFF) > 300);  // curve 1 stays
    QTest::mouseClick(paintBox, Qt::LeftButton, {}, legend2.center());
    QVERIFY(countColour(form.graphImage(), field, 0xFFFF00) > 300);
  }

  void equalLegendsShowTheirTables() {
    auto program = diagonals(2, {0, 1, 0, 1});
    strcpy(program->plot.curves[1].fileName, "sim/rc_h1.tab");
    strcpy(program->plot.curves[2].fileName, "sim/rc_h2.tab");
    QCOMPARE(legendText(program->plot, 2), std::string("2: t x v (rc_h2.tab)"));
    // Beyond "2: t x v", where the file name goes.
    auto beyondTheNames = [&](const QImage& image) {
      const QRect line = legendLine(*program, 2);
      const int names = QFontMetrics(QImageCanvas::graphFont()).horizontalAdvance("2: t x v");
      return countLit(image, QRect(line.left() + names + 4, line.top(), 29, line.height()));
    };
    QVERIFY(beyondTheNames(render(*program)) > 20);
    strcpy(program->plot.curves[2].yName, "w");
    QCOMPARE(legendText(program->plot, 2), std::string("2: t x w"));
    QCOMPARE(beyondTheNames(render(*program)), 0);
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

    // A swatch of each curve's colour beside its name.
    for (int row = 0; row < 2; ++row) {
      const QImage swatch = table->item(row, 0)->icon().pixmap(12, 12).toImage();
      QCOMPARE(swatch.pixel(6, 6), rgb(row == 0 ? 0xFFFFFF : 0xFFFF00));
    }

    // Cursors at x = 0.125 and 0.625.
    QTest::mouseMove(paintBox, pixelAt(*program, 0.125, 0.5));
    QTest::keyClick(&form, '1');
    QTest::mouseMove(paintBox, pixelAt(*program, 0.625, 0.5));
    QTest::keyClick(&form, '2');
    QVERIFY(heading->text().startsWith("Entre A e B"));
    const double a = program->graph.cursorX[cursorA], b = program->graph.cursorX[cursorB];
    QVERIFY(std::fabs(a - 0.125) < 0.003 && std::fabs(b - 0.625) < 0.003);
    QCOMPARE(table->item(0, 1)->text(), QString::number(a, 'g', 6));
    QCOMPARE(table->item(0, 3)->text(), QString::number(b - a, 'g', 6));  // ΔX
    // Dragging B moves its column of values with it.
    QTest::mousePress(paintBox, Qt::LeftButton, {}, pixelAt(*program, b, 0.8));
    QTest::mouseMove(paintBox, pixelAt(*program, 1, 0.8));
    QTest::mouseRelease(paintBox, Qt::LeftButton, {}, pixelAt(*program, 1, 0.8));
    QCOMPARE(table->item(0, 2)->text(), QString("1"));

    // A hidden curve leaves the table, and the window its row.
    const int twoRows = medidas.height();
    QTest::mouseClick(paintBox, Qt::LeftButton, {}, legendLine(*program, 2).center());
    QCOMPARE(table->rowCount(), 1);
    QVERIFY(medidas.height() <= twoRows);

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

  // Sized to its curves: twenty rows without scrolling on a screen of 1000 pixels, and a window
  // that grows when Plotar brings more curves.
  void medidasShowsEveryCurveWithoutScrolling() {
    auto program = diagonals(3, {0, 1, 0, 1});
    TForm4 form(program->plot, program->graph, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, 'm');
    MeasurementsWindow& medidas = form.measurementsWindow();
    auto* table = medidas.findChild<QTableWidget*>("Tabela");
    QCOMPARE(table->rowCount(), 3);
    const int threeRows = medidas.height();
    auto twenty = diagonals(20, {0, 1, 0, 1});
    program->plot = twenty->plot;
    form.showGraph();
    QTRY_COMPARE(table->rowCount(), 20);
    QVERIFY(medidas.height() > threeRows);
    QVERIFY(medidas.frameGeometry().height() <= 1000);
    QApplication::processEvents();
    QCOMPARE(table->verticalScrollBar()->maximum(), 0);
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
    const QRect area = plotArea(*program);
    QVERIFY(svgText.contains(QString("points=\"%1,%2 %3,%4 \"")
                                 .arg(area.left())
                                 .arg(area.bottom())
                                 .arg(area.right())
                                 .arg(area.top())));

    // Twice the window's size, in the light theme: the same graph, its texts twice as large.
    form.setLightTheme(true);
    const int twice = 1;  // the second size of the dialog's list
    bool sized = false;
    whenModalShown([&](QWidget* modal) {
      auto* sizes = modal->findChild<QComboBox*>("TamanhoImagem");
      QVERIFY(sizes);
      QCOMPARE(sizes->count(), 2);
      QCOMPARE(sizes->itemText(0), QString::fromUtf8("688 × 427 (a janela)"));
      sizes->setCurrentIndex(twice);
      sized = true;
    });
    save("BotaoSalvarImagem", folder.filePath("grande.png"), 0);
    QVERIFY(sized);
    QImage big(folder.filePath("grande.png"));
    QCOMPARE(big.size(), QSize(1376, 854));
    QVERIFY(countColour(big.convertToFormat(QImage::Format_RGB32), QRect(963, 598, 20, 20),
                        0xFFFFFF) > 300);
    form.setLightTheme(false);

    // CSV in both dialects, the second with semicolons and decimal commas.
    save("BotaoExportarDados", folder.filePath("a.csv"), 0);
    save("BotaoExportarDados", folder.filePath("b.csv"), 1);
    QFile a(folder.filePath("a.csv")), b(folder.filePath("b.csv"));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), QByteArray("1: t,1: v,2: t,2: w\r\n0,0,0,0\r\n1,1,1,0.5\r\n"));
    QCOMPARE(b.readAll(), QByteArray("1: t;1: v;2: t;2: w\r\n0;0;0;0\r\n1;1;1;0,5\r\n"));

    // A file that cannot be written: the status bar names it and why, and nothing is left.
    writeFile(folder.filePath("arquivo"), "não é uma pasta\n");
    const std::pair<const char*, const char*> refused[] = {{"BotaoSalvarImagem", "arquivo/x.png"},
                                                           {"BotaoExportarDados", "arquivo/x.csv"}};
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
    auto uniform = [&](int lo, int hi) {
      return std::uniform_int_distribution<int>(lo, hi)(random);
    };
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
