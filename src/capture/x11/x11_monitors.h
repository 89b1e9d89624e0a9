#pragma once
// Monitors as RandR 1.5 reports them, or the whole screen as one monitor on
// servers without it.
#include <xcb/xcb.h>

#include <string>
#include <vector>

#include "lib/core/result.h"

namespace kavio::capture::x11 {

struct MonitorArea {
  // The monitor's name atom: unique among monitors and fixed while the
  // monitor exists (RandR requires distinct names). The whole-screen
  // fallback uses the root window's id.
  std::uint32_t id = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};

Result<std::vector<MonitorArea>> listMonitorAreas(xcb_connection_t* connection, const xcb_screen_t& screen,
                                                  bool randrMonitors);

// The name of a RandR monitor ("DP-1", "HDMI-A-0", "screen" on Xvfb).
Result<std::string> monitorAreaName(xcb_connection_t* connection, std::uint32_t id, bool randrMonitors);

}  // namespace kavio::capture::x11
