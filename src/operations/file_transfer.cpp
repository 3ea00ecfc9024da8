// Moving listings and files, which are too long for one command.
#include <algorithm>

#include "operations/failures.h"
#include "operations/helpers.h"
#include "platform/scope_exit.h"

namespace tavrin {
namespace {

// No request tells the printer this size. It chooses how much a reply carries.
constexpr std::uint32_t kChunkBufferSize = 262'144;

// The most that the printer takes in one write: the name, its NUL and a piece of the data.
constexpr std::size_t kWritePayloadSize = 32'768;

// The most that one listing or read gathers. No printer's file system comes near it, and below it
// the 32-bit offset can't wrap round to the start of the file.
constexpr std::size_t kLargestTransfer = 256 << 20;

// Appends a reply's data, and says whether the printer has more.
template <class Data>
bool fileSystemData(const Data& chunk, Data& collected, const Error& error) {
  const bool more = error.getID() == ErrorId::ResponseTooLarge;
  if (!more) throwIfSet(error);
  // Asking again at the same offset would never end.
  if (more && chunk.empty()) throw Error(kHelpersComponent, ErrorId::InsufficientData);
  // A printer that always has more would otherwise fill the caller's memory.
  if (chunk.size() > kLargestTransfer - collected.size()) {
    throw Error(kHelpersComponent, ErrorId::BufferOverflow);
  }
  collected.insert(collected.end(), chunk.begin(), chunk.end());
  return more;
}

// All that request(offset) brings, over one connection. Throws if any of it fails.
template <class Request>
auto collect(TVQPrn& printer, const Error& error, Request request) {
  const ScopeExit disconnect([&] { printer.closeIfENET(); });
  decltype(request(0)) collected;
  while (fileSystemData(request(static_cast<std::uint32_t>(collected.size())), collected, error)) {
  }
  return collected;
}

}  // namespace

Helpers::Lines Helpers::getVolumeList(TQXResponse& response, Error& error) {
  return attempt(error, [&] {
    const std::string listing = collect(printer(), error, [&](std::uint32_t offset) {
      return printer().getVolumeList(offset, kChunkBufferSize, response, error, CloseComm::No);
    });
    return XMLParser::parseVolumeList(listing, error);
  });
}

DirectoryListing Helpers::getDirectoryList(std::string_view path, TQXResponse& response,
                                           Error& error) {
  return attempt(error, [&] {
    const std::string listing = collect(printer(), error, [&](std::uint32_t offset) {
      return printer().getDirectoryList(path, offset, kChunkBufferSize, response, error,
                                        CloseComm::No);
    });
    return DirectoryListing{XMLParser::parseDirectoryList(listing, error),
                            XMLParser::parseFileList(listing, error)};
  });
}

TVQPrn::Bytes Helpers::getFile(std::string_view path, TQXResponse& response, Error& error) {
  return attempt(error, [&] {
    return collect(printer(), error, [&](std::uint32_t offset) {
      return printer().readFile(path, offset, kChunkBufferSize, response, error, CloseComm::No);
    });
  });
}

void Helpers::putFile(TVQPrn::ByteView data, std::string_view path, FileMode mode,
                      TQXResponse& response, Error& error) {
  const std::size_t pieceSize = kWritePayloadSize - (path.size() + 1);
  // Several pieces share a connection, and leave it for the next command to close.
  const CloseComm closeComm = data.size() <= pieceSize ? CloseComm::Yes : CloseComm::No;
  attempt(error, [&] {
    do {
      const TVQPrn::ByteView piece = data.first(std::min(data.size(), pieceSize));
      printer().writeFile(path, piece, static_cast<std::uint8_t>(mode), response, error, closeComm);
      data = data.subspan(piece.size());
      mode = FileMode::Append;
    } while (!data.empty() && error.isOk());
  });
}

}  // namespace tavrin
