// The windows are laid out for a frame of 4-pixel borders and a 26-pixel caption: their sizes are
// given as outer sizes, while Qt sizes the client area and lets the window system add the frame.
#pragma once

#include <QSize>

constexpr int frameBorders = 8;   // left and right border together
constexpr int frameCaption = 34;  // caption with top border, and the bottom border

// The client area of a window whose outer size is outerWidth x outerHeight.
constexpr QSize clientSizeFor(int outerWidth, int outerHeight) {
  return QSize(outerWidth - frameBorders, outerHeight - frameCaption);
}
