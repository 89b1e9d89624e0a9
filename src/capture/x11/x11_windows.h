#pragma once
// Application windows and their properties, read the way pagers and task
// bars do: from the window manager's EWMH client list when one runs, else
// from the top-level windows themselves.
#include <xcb/xcb.h>

#include <string>
#include <vector>

#include "capture/x11/x11_atoms.h"
#include "lib/core/result.h"

namespace kavio::capture::x11 {

class WindowReader {
 public:
  WindowReader(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms)
      : connection_(connection), root_(root), atoms_(atoms) {}

  // Topmost first. With an EWMH window manager its stacking list; without
  // one, the root's children that carry WM_STATE (or contain a child that
  // does, under a reparenting manager), or are simply mapped. Panels, docks,
  // trays and desktop backgrounds are left out: they are the desktop's, not
  // an application's.
  Result<std::vector<std::uint32_t>> clients() const;

  // Hidden per _NET_WM_STATE or iconic per WM_STATE.
  Result<bool> minimised(xcb_window_t window) const;
  // _NET_WM_NAME, else WM_NAME; UTF-8.
  Result<std::string> title(xcb_window_t window) const;
  // The class part of WM_CLASS, else the command name of _NET_WM_PID's process.
  Result<std::string> applicationName(xcb_window_t window) const;

  // The child of the root that holds `window` (itself when top-level).
  Result<xcb_window_t> topLevelOf(xcb_window_t window) const;

 private:
  bool windowManagerRuns() const;
  Result<std::vector<std::uint32_t>> stackedClients() const;
  bool isDesktopFurniture(const std::vector<std::uint32_t>& windowTypes) const;
  Result<std::vector<std::uint32_t>> windowManagerClients() const;
  Result<std::vector<std::uint32_t>> topLevelClients() const;

  xcb_connection_t* connection_;
  xcb_window_t root_;
  const Atoms& atoms_;
};

}  // namespace kavio::capture::x11
