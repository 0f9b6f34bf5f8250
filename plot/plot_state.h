// The plotter's program-wide state: the curve store, the plot window and the pixel transforms.
#pragma once

struct PlotState {
  bool graphReady;
};
