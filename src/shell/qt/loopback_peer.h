#pragma once
// Who is on the other end of a loopback TCP connection: the kernel knows the
// user owning each socket (NETLINK_SOCK_DIAG), which a loopback server can
// use to refuse other users' connections before reading a byte. Linux only.
#include <QHostAddress>
#include <optional>
#include <sys/types.h>

namespace kavio::shell {

// The owner of the IPv4 loopback socket at `peer`:`peerPort` connected to our
// port `localPort`; none when the kernel cannot say.
std::optional<uid_t> loopbackPeerUid(const QHostAddress& peer, quint16 peerPort, const QHostAddress& local,
                                     quint16 localPort);

}  // namespace kavio::shell
