/*
 * Asks the kernel's socket-diagnostics netlink interface for the TCP socket at the other end of a
 * loopback connection and returns the uid that owns it. The query names that socket by its own
 * source, the peer, and its destination, our port, across all TCP states. The uid comes from the
 * first reply message. IPv6-only addresses, a netlink socket that cannot be opened, a send or
 * receive error, and an empty or unexpected reply all give nullopt.
 */
#include "shell/qt/loopback_peer.h"

#include <array>
#include <cstring>

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include "lib/store/posix_file.h"

namespace kavio::shell {

std::optional<uid_t> loopbackPeerUid(const QHostAddress& peer, quint16 peerPort, const QHostAddress& local,
                                     quint16 localPort) {
  bool peerIsIpv4 = false;
  bool localIsIpv4 = false;
  const quint32 peerAddress = peer.toIPv4Address(&peerIsIpv4);
  const quint32 localAddress = local.toIPv4Address(&localIsIpv4);
  // Addresses that toIPv4Address cannot convert are never queried.
  if (!peerIsIpv4 || !localIsIpv4) return std::nullopt;

  store::FileDescriptor netlink(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (!netlink.isOpen()) return std::nullopt;
  // The kernel answers at once; the timeout only guards against the unexpected.
  const timeval patience{1, 0};
  ::setsockopt(netlink.get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);

  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } query{};
  query.header.nlmsg_len = sizeof query;
  query.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  query.header.nlmsg_flags = NLM_F_REQUEST;
  query.request.sdiag_family = AF_INET;
  query.request.sdiag_protocol = IPPROTO_TCP;
  // Every bit is set, so the socket matches whatever TCP state it is in.
  query.request.idiag_states = ~0u;
  // Seen from the other end: its port is the source, ours the destination.
  query.request.id.idiag_sport = htons(peerPort);
  query.request.id.idiag_dport = htons(localPort);
  // toIPv4Address returns host byte order, while the kernel compares in network order, which is
  // why the address goes through htonl here and the ports through htons.
  query.request.id.idiag_src[0] = htonl(peerAddress);
  query.request.id.idiag_dst[0] = htonl(localAddress);
  // With no cookie given, the socket is matched by addresses and ports alone.
  query.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  query.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(netlink.get(), &query, sizeof query, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0) {
    return std::nullopt;
  }

  alignas(nlmsghdr) std::array<char, 8192> answer{};
  const ssize_t received = ::recv(netlink.get(), answer.data(), answer.size(), 0);
  if (received < 0) return std::nullopt;
  auto length = static_cast<unsigned>(received);
  for (auto* message = reinterpret_cast<nlmsghdr*>(answer.data()); NLMSG_OK(message, length);
       message = NLMSG_NEXT(message, length)) {
    // Any other message type, such as an error or done message, means no answer, so only a
    // diagnostics reply yields a uid.
    if (message->nlmsg_type != SOCK_DIAG_BY_FAMILY) return std::nullopt;
    // A message too short to hold an inet_diag_msg is never read.
    if (message->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) return std::nullopt;
    const auto* socketInfo = static_cast<const inet_diag_msg*>(NLMSG_DATA(message));
    return static_cast<uid_t>(socketInfo->idiag_uid);
  }
  return std::nullopt;
}

}  // namespace kavio::shell
