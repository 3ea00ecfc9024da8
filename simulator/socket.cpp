/*
 * Wraps Winsock handles and addresses so that sockets close themselves and their calls return at
 * once. The constructor that takes a handle makes it non-blocking, and listenOn, bindUdp and
 * accept all go through it. A failure to bind or listen is thrown by check, while receive and send
 * report a lost peer as no value and a need to wait as nothing transferred. A Winsock object must
 * exist before the first socket and outlive the last.
 */
#include "simulator/socket.h"

#include <mswsock.h>

#include <algorithm>
#include <system_error>

namespace simulator {
namespace {

void check(bool succeeded, const char* what) {
  // Reads the calling thread's last error, so no other Winsock call may come between the failure
  // and this.
  if (!succeeded) throw std::system_error(WSAGetLastError(), std::system_category(), what);
}

template <class T>
ByteView bytesOf(const T& value) {
  return {reinterpret_cast<const std::uint8_t*>(&value), sizeof value};
}

bool wouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }

// WSARecvMsg is an extension whose address has to be asked for through a socket.
LPFN_WSARECVMSG findReceiveMessage(SOCKET socket) {
  GUID id = WSAID_WSARECVMSG;
  LPFN_WSARECVMSG function = nullptr;
  DWORD size = 0;
  check(WSAIoctl(socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id,
                 static_cast<void*>(&function), sizeof function, &size, nullptr, nullptr) == 0,
        "WSARecvMsg");
  return function;
}

}  // namespace

Winsock::Winsock() {
  WSADATA data;
  check(WSAStartup(MAKEWORD(2, 2), &data) == 0, "WSAStartup");
}

Winsock::~Winsock() { WSACleanup(); }

Endpoint Endpoint::parse(const std::string& address, std::uint16_t port) {
  Endpoint endpoint;
  std::string text = address;
  int size = sizeof endpoint.storage;
  const int family = address.find(':') == std::string::npos ? AF_INET : AF_INET6;
  check(WSAStringToAddressA(text.data(), family, nullptr, endpoint.get(), &size) == 0,
        "not an IP address");
  endpoint.storage.Ipv4.sin_port = htons(port);  // in the same place for both families
  return endpoint;
}

Endpoint Endpoint::asIpv6() const {
  if (isIpv6()) return *this;
  Endpoint mapped = parse("::ffff:0:0", ntohs(storage.Ipv4.sin_port));
  // A mapped address holds the four IPv4 bytes at offsets 12 to 15, after ten zero bytes and two
  // of FF.
  std::ranges::copy(address(), mapped.storage.Ipv6.sin6_addr.s6_addr + 12);
  return mapped;
}

ByteView Endpoint::address() const {
  return isIpv6() ? bytesOf(storage.Ipv6.sin6_addr) : bytesOf(storage.Ipv4.sin_addr);
}

Socket::Socket(SOCKET handle) : mHandle(handle) {
  // accept passes an invalid handle when no connection is waiting, which makes an empty Socket.
  if (handle == INVALID_SOCKET) return;
  u_long on = 1;
  ioctlsocket(handle, FIONBIO, &on);
  // A test's child process would keep the port taken.
  SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
}

// After the swap the old handle belongs to other and is closed when that is destroyed.
Socket& Socket::operator=(Socket&& other) noexcept {
  std::swap(mHandle, other.mHandle);
  return *this;
}

Socket::~Socket() {
  if (*this) closesocket(mHandle);
}

Socket Socket::listenOn(const Endpoint& endpoint) {
  // If no socket can be made, bind fails on the invalid handle and check throws. A later failure
  // closes the open socket on the way out.
  Socket listener(socket(endpoint.storage.si_family, SOCK_STREAM, IPPROTO_TCP));
  check(bind(listener.get(), endpoint.get(), endpoint.size()) == 0, "binding a TCP port");
  check(listen(listener.get(), SOMAXCONN) == 0, "listening");
  return listener;
}

Socket Socket::bindUdp(const Endpoint& endpoint) {
  Socket udp(socket(endpoint.storage.si_family, SOCK_DGRAM, IPPROTO_UDP));
  udp.setOption(SOL_SOCKET, SO_REUSEADDR, BOOL{endpoint.storage.Ipv4.sin_port != 0});
  if (endpoint.isIpv6()) {
    // A mapped address needs a socket that takes both families, and this must be settled before
    // bind. The packet information gives receiveFrom the destination address.
    const bool mapped = IN6_IS_ADDR_V4MAPPED(&endpoint.storage.Ipv6.sin6_addr);
    udp.setOption(IPPROTO_IPV6, IPV6_V6ONLY, BOOL{!mapped});
    udp.setOption(IPPROTO_IPV6, IPV6_PKTINFO, TRUE);
  } else {
    udp.setOption(IPPROTO_IP, IP_PKTINFO, TRUE);
  }
  check(bind(udp.get(), endpoint.get(), endpoint.size()) == 0, "binding a UDP port");
  return udp;
}

Endpoint Socket::localEndpoint() const {
  Endpoint endpoint;
  int size = sizeof endpoint.storage;
  check(getsockname(mHandle, endpoint.get(), &size) == 0, "getsockname");
  return endpoint;
}

Socket Socket::accept() const {
  Socket peer(::accept(mHandle, nullptr, nullptr));
  if (peer) peer.setOption(IPPROTO_TCP, TCP_NODELAY, TRUE);
  return peer;
}

std::optional<ByteView> Socket::receive(std::span<std::uint8_t> buffer) const {
  const int count =
      recv(mHandle, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
  if (count > 0) return buffer.first(count);
  if (count < 0 && wouldBlock()) return ByteView{};
  // A count of zero means that the peer has ended its sending, which is reported like a lost
  // connection.
  return {};
}

std::optional<std::size_t> Socket::send(ByteView bytes) const {
  const int count = ::send(mHandle, reinterpret_cast<const char*>(bytes.data()),
                           static_cast<int>(bytes.size()), 0);
  if (count >= 0) return count;
  if (wouldBlock()) return 0;
  return {};
}

void Socket::endSending() const { shutdown(mHandle, SD_SEND); }

// A linger time of zero makes closing drop unsent data and reset the connection.
void Socket::resetOnClose() const { setOption(SOL_SOCKET, SO_LINGER, linger{1, 0}); }

std::optional<Datagram> Socket::receiveFrom(std::span<std::uint8_t> buffer) const {
  // Looked up on the first call and shared by all sockets from then on.
  static const LPFN_WSARECVMSG receiveMessage = findReceiveMessage(mHandle);

  Datagram datagram;
  // The one control message that was asked for. Its data begin with the destination's address.
  struct {
    WSACMSGHDR header;
    std::uint8_t data[48];
  } control{};
  WSABUF data{static_cast<ULONG>(buffer.size()), reinterpret_cast<char*>(buffer.data())};
  WSAMSG message{.name = datagram.sender.get(),
                 .namelen = sizeof datagram.sender.storage,
                 .lpBuffers = &data,
                 .dwBufferCount = 1,
                 .Control = {sizeof control, reinterpret_cast<char*>(&control)}};
  DWORD count = 0;
  if (receiveMessage(mHandle, &message, &count, nullptr, nullptr) != 0) return {};
  // A view into the caller's buffer, valid until that is used again.
  datagram.bytes = buffer.first(count);
  const std::uint8_t first = control.data[0];
  // IPv6 multicast addresses begin with FF and IPv4 ones with 224 to 239: 239 is EF, which shifts
  // to E. Without a control message the byte is zero, which is neither.
  datagram.multicast = datagram.sender.isIpv6() ? first == 0xFF : first >> 4 == 0xE;
  return datagram;
}

void Socket::sendTo(const Endpoint& endpoint, ByteView bytes) const {
  sendto(mHandle, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
         endpoint.get(), endpoint.size());
}

}  // namespace simulator
