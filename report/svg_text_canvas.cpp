// SVG elements written as the painter draws.
#include "report/svg_text_canvas.h"

#include <cstdio>

#include "report/html_text.h"

namespace {

// The mask drops bits above the low 24, so the text is exactly "#" and six digits, which with the
// NUL fill the eight bytes.
std::string colorText(unsigned color) {
  char text[8];
  snprintf(text, sizeof text, "#%06X", color & 0xFFFFFF);
  return text;
}

// A pixel's centre: lines one pixel wide cover exactly the pixels of their coordinates.
void appendCentre(std::string& out, int x, int y) {
  char text[32];
  snprintf(text, sizeof text, "%d.5 %d.5", x, y);
  out += text;
}

}  // namespace

SvgTextCanvas::SvgTextCanvas(int width, int height, const std::string& title)
    : pictureWidth(width), pictureHeight(height) {
  char head[256];
  snprintf(head, sizeof head,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 "
           "%d %d\" role=\"img\" font-family=\"monospace\" font-size=\"11px\">",
           width, height, width, height);
  svg = head;
  // The title is appended outside the fixed buffer, so its length is not bounded by head.
  svg += "<title>" + htmlText(title) + "</title>";
}

void SvgTextCanvas::setPenColor(unsigned color) {
  // The lines waiting in path were drawn with the old pen, and strokeAttributes reads the current
  // one, so they are written out before the colour changes. Setting the same colour again keeps
  // the path growing.
  if (color != penColor) endPath();
  penColor = color;
}

void SvgTextCanvas::setPenStyle(PenStyle style) {
  if (style != penStyle) endPath();
  penStyle = style;
}

std::string SvgTextCanvas::strokeAttributes() const {
  std::string attributes = " fill=\"none\" stroke=\"" + colorText(penColor) + "\"";
  if (penStyle == PenStyle::dotted) attributes += " stroke-dasharray=\"1 2\"";
  return attributes;
}

// Called before another element is appended, because SVG paints in document order: a later
// rectangle must cover the lines drawn before it.
void SvgTextCanvas::endPath() {
  if (path.empty()) return;
  svg += "<path d=\"" + path + "\"" + strokeAttributes() + "/>";
  path.clear();
}

void SvgTextCanvas::fillRect(int left, int top, int right, int bottom) {
  // right and bottom are exclusive: left 10 and right 13 cover pixels 10 to 12. An empty or
  // inverted rectangle writes nothing.
  if (right <= left || bottom <= top) return;
  endPath();
  char text[160];
  snprintf(text, sizeof text, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>",
           left, top, right - left, bottom - top, colorText(fillColor).c_str());
  svg += text;
}

void SvgTextCanvas::moveTo(int x, int y) {
  penX = x;
  penY = y;
}

void SvgTextCanvas::lineTo(int x, int y) {
  // Each segment starts with its own M, so moveTo only has to store the position. From (1,2),
  // lines to (5,2) and (5,8) give "M1.5 2.5 L5.5 2.5 M5.5 2.5 L5.5 8.5".
  path += path.empty() ? "M" : " M";
  appendCentre(path, penX, penY);
  path += " L";
  appendCentre(path, x, y);
  penX = x;
  penY = y;
}

void SvgTextCanvas::polyline(const PixelPoint* points, int count) {
  if (count < 2) return;
  endPath();
  std::string list;
  bool any = false;
  PixelPoint last{};
  // The four points kept of a run often coincide; one equal to the point just written is skipped.
  const auto keep = [&](const PixelPoint& p) {
    if (any && p.x == last.x && p.y == last.y) return;
    if (any) list += ' ';
    char text[32];
    snprintf(text, sizeof text, "%d.5,%d.5", p.x, p.y);
    list += text;
    last = p;
    any = true;
  };
  for (int i = 0; i < count;) {
    int end = i, lowest = i, highest = i;
    while (end + 1 < count && points[end + 1].x == points[i].x) {
      ++end;
      if (points[end].y < points[lowest].y) lowest = end;
      if (points[end].y > points[highest].y) highest = end;
    }
    keep(points[i]);
    // The extremes go out in the order the curve reaches them: y values 5, 9, 2, 6 in one column
    // stay 5, 9, 2, 6.
    keep(points[lowest < highest ? lowest : highest]);
    keep(points[lowest < highest ? highest : lowest]);
    keep(points[end]);
    i = end + 1;
  }
  // A polyline of one point draws nothing: a curve that stays in one pixel is that pixel.
  if (list.find(' ') == std::string::npos) list += ' ' + list;
  svg += "<polyline points=\"" + list + "\"" + strokeAttributes() + "/>";
}

void SvgTextCanvas::textOut(int x, int y, const char* text) {
  endPath();
  const int width = textWidth(text);
  char element[200];
  snprintf(element, sizeof element,
           "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"13\" fill=\"%s\"/>", x, y, width,
           colorText(fillColor).c_str());
  svg += element;
  if (width == 0) return;
  // The baseline is 10 pixels below the top of the 13-pixel box. textLength holds the text to the
  // box's width, and xml:space keeps the repeated spaces that width counts.
  snprintf(element, sizeof element,
           "<text x=\"%d\" y=\"%d\" fill=\"%s\" textLength=\"%d\" xml:space=\"preserve\">", x,
           y + 10, colorText(fontColor).c_str(), width);
  svg += element;
  svg += htmlText(text);
  svg += "</text>";
}

int SvgTextCanvas::textWidth(const char* text) {
  return characterWidth * static_cast<int>(shownCharacters(text));
}

std::string SvgTextCanvas::finish() {
  // Lines still waiting in path would otherwise be missing from the picture.
  endPath();
  return svg + "</svg>";
}
