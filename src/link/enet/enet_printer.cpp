#include "link/enet/enet_printer.h"

#include <algorithm>
#include <array>

#include "core/text.h"
#include "link/enet/snmp_query.h"

namespace tavrin {
namespace {

constexpr std::chrono::seconds kCloseTimeout{5};
constexpr std::chrono::milliseconds kCancelCheckInterval{50};
constexpr std::string_view kEndOfHead = "\r\n\r\n";

int lengthOf(std::span<const std::uint8_t> bytes) {
  return static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
}

// How a read ends when no more bytes come. A printer that hangs up has only failed to respond if
// it sent nothing at all.
Transfer endEarly(std::size_t count, const Transfer& last) {
  return {count, count == 0 ? ErrorId::DeviceNotResponding : last.error};
}

}  // namespace

ENETPrinter::ENETPrinter() { resetDeviceIndex(); }

ENETPrinter::~ENETPrinter() { close(); }

AddressList ENETPrinter::getAddressInfo(const std::string& host, const char* service) {
  return resolve(host, service, {.ai_socktype = SOCK_STREAM, .ai_protocol = IPPROTO_TCP});
}

bool ENETPrinter::open(const std::string& host, std::uint16_t port, Timeout timeout) {
  close();
  mCancelled = false;
  const AddressList found = getAddressInfo(host, std::to_string(port).c_str());
  if (!found) return false;

  mIsOpen = connect(*found.get(), timeout);
  if (!mIsOpen) mSocket.reset();
  updateDeviceIndex(host);
  return mIsOpen;
}

bool ENETPrinter::connect(const addrinfo& address, Timeout timeout) {
  mSocket = makeSocket(address.ai_family, SOCK_STREAM);
  // A packet is two writes, and the second must not wait for the first to be acknowledged.
  if (!mSocket || !setOption(mSocket, IPPROTO_TCP, TCP_NODELAY, TRUE)) return false;
  if (::connect(mSocket.get(), address.ai_addr, static_cast<int>(address.ai_addrlen)) == 0)
    return true;
  return wouldBlock() && await(awaitWritable, mSocket, after(timeout));
}

void ENETPrinter::close() {
  if (!mSocket) return;
  mCancelled = false;
  // With bytes left unread, closing would reset the connection and could lose what we sent last.
  if (shutdown(mSocket.get(), SD_SEND) == 0) {
    const Deadline deadline = after(kCloseTimeout);
    std::array<std::uint8_t, 4096> discarded;
    while (receiveSome(discarded, deadline).count > 0 && !hasPassed(deadline)) {
    }
  }
  mSocket.reset();
  mUnread.clear();
  mIsOpen = false;
}

Transfer ENETPrinter::write(std::span<const std::uint8_t> bytes, Timeout timeout) {
  if (!mSocket) return {0, ErrorId::DeviceNotResponding};
  mCancelled = false;
  Deadline deadline = after(timeout);
  std::size_t count = 0;
  while (count < bytes.size()) {
    const auto rest = bytes.subspan(count);
    const int sent =
        send(mSocket.get(), reinterpret_cast<const char*>(rest.data()), lengthOf(rest), 0);
    if (sent != SOCKET_ERROR) {
      if (count == 0) deadline = after(timeout);
      count += sent;
    } else if (!wouldBlock()) {
      return {count, WSAGetLastError()};
    } else if (!await(awaitWritable, mSocket, deadline)) {
      return {count, ErrorId::DeviceNotResponding};
    }
  }
  return {count};
}

Transfer ENETPrinter::read(std::span<std::uint8_t> buffer, Timeout timeout) {
  mCancelled = false;
  std::size_t count = 0;
  while (count < buffer.size()) {
    const Transfer part = receiveSome(buffer.subspan(count), after(timeout));
    if (part.count == 0) return endEarly(count, part);
    count += part.count;
  }
  return {count};
}

Transfer ENETPrinter::readHttp(std::span<std::uint8_t> buffer, Timeout timeout) {
  mCancelled = false;
  std::size_t count = 0;
  while (count < buffer.size()) {
    const Transfer part = receiveSome(buffer.subspan(count), after(timeout));
    if (part.count == 0) return endEarly(count, part);
    count += part.count;

    const auto received = buffer.first(count);
    if (const std::size_t end = asText(received).find(kEndOfHead); end != std::string_view::npos) {
      const auto body = received.subspan(end + kEndOfHead.size());
      mUnread.insert(mUnread.begin(), body.begin(), body.end());
      return {count - body.size()};
    }
  }
  return {count, ErrorId::DeviceNotResponding};
}

// At least one byte, unless the connection has ended or, with an error, the wait has.
Transfer ENETPrinter::receiveSome(std::span<std::uint8_t> buffer, Deadline deadline) {
  if (!mSocket) return {};
  if (!mUnread.empty()) {
    const std::size_t count = std::min(buffer.size(), mUnread.size());
    std::copy_n(mUnread.begin(), count, buffer.begin());
    mUnread.erase(mUnread.begin(), mUnread.begin() + count);
    return {count};
  }

  // A reply is seldom there yet. Overlapped, that costs one wait, and no select and second try.
  WSABUF target{static_cast<ULONG>(lengthOf(buffer)), reinterpret_cast<char*>(buffer.data())};
  WSAOVERLAPPED overlapped{.hEvent = mReceived.get()};
  DWORD count = 0;
  DWORD flags = 0;
  if (WSARecv(mSocket.get(), &target, 1, &count, &flags, &overlapped, nullptr) == 0) return {count};
  if (WSAGetLastError() != WSA_IO_PENDING) return {};

  const bool isOver = await(awaitEvent, mReceived, deadline);
  if (!isOver) CancelIoEx(reinterpret_cast<HANDLE>(mSocket.get()), &overlapped);
  // A receive that completes while it is being cancelled has still taken its bytes.
  if (WSAGetOverlappedResult(mSocket.get(), &overlapped, &count, TRUE, &flags)) return {count};
  return isOver ? Transfer{} : Transfer{0, ErrorId::DeviceNotResponding};
}

// Waits in slices, as nothing can wake a select without spoiling the connection.
template <class Object>
bool ENETPrinter::await(Readiness (*awaitReady)(const Object&, Deadline), const Object& object,
                        Deadline deadline) const {
  while (true) {
    const Readiness found = awaitReady(object, std::min(deadline, after(kCancelCheckInterval)));
    if (found != Readiness::TimedOut) return found == Readiness::Ready;
    if (mCancelled || hasPassed(deadline)) return false;
  }
}

}  // namespace tavrin
