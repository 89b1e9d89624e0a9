/*
 * Lists monitor rectangles and resolves their names. With RandR 1.5 the areas come from
 * GetMonitors; otherwise one area covers the whole root window and carries the root's id.
 */
#include "capture/x11/x11_monitors.h"

#include <xcb/randr.h>

#include "capture/x11/xcb_handles.h"

namespace kavio::capture::x11 {

Result<std::vector<MonitorArea>> listMonitorAreas(xcb_connection_t* connection, const xcb_screen_t& screen,
                                                  bool randrMonitors) {
  if (!randrMonitors)
    return std::vector<MonitorArea>{{screen.root, 0, 0, screen.width_in_pixels, screen.height_in_pixels}};
  // The final 1 asks for active monitors only.
  auto reply = waitReply(connection, xcb_randr_get_monitors_reply, xcb_randr_get_monitors(connection, screen.root, 1));
  if (!reply) return fail("cannot list the monitors: the X server did not answer");
  std::vector<MonitorArea> monitors;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
    const xcb_randr_monitor_info_t& info = *it.data;
    // The monitor's name atom becomes its id, which monitorAreaName later turns back into text.
    monitors.push_back({info.name, info.x, info.y, info.width, info.height});
  }
  return monitors;
}

Result<std::string> monitorAreaName(xcb_connection_t* connection, std::uint32_t id, bool randrMonitors) {
  // The whole-screen fallback never reaches the atom lookup, since its id is a window and not an
  // atom.
  if (!randrMonitors) return fail("the X server names no monitors (no RandR 1.5)");
  auto reply = waitReply(connection, xcb_get_atom_name_reply, xcb_get_atom_name(connection, id));
  if (!reply || xcb_get_atom_name_name_length(reply.get()) == 0) return fail("the monitor has no name");
  return std::string(xcb_get_atom_name_name(reply.get()),
                     static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

}  // namespace kavio::capture::x11
