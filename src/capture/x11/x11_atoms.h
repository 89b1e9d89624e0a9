#pragma once
// The atoms the backend reads, interned once per connection in one batch.
#include <xcb/xcb.h>

namespace kavio::capture::x11 {

struct Atoms {
  xcb_atom_t netClientList = XCB_NONE;
  xcb_atom_t netClientListStacking = XCB_NONE;
  xcb_atom_t netSupportingWmCheck = XCB_NONE;
  xcb_atom_t netWmName = XCB_NONE;
  xcb_atom_t netWmPid = XCB_NONE;
  xcb_atom_t netWmState = XCB_NONE;
  xcb_atom_t netWmStateHidden = XCB_NONE;
  xcb_atom_t netWmWindowType = XCB_NONE;
  xcb_atom_t netWmWindowTypeDock = XCB_NONE;
  xcb_atom_t netWmWindowTypeDesktop = XCB_NONE;
  xcb_atom_t utf8String = XCB_NONE;
  xcb_atom_t wmState = XCB_NONE;
  xcb_atom_t compoundText = XCB_NONE;
};

// Atoms that cannot be interned stay XCB_NONE; reads of them then find nothing.
Atoms internAtoms(xcb_connection_t* connection);

}  // namespace kavio::capture::x11
