#include "platform/uuid.h"

#include <windows.h>

#include <rpc.h>

#include <stdexcept>

#include "platform/handle.h"

namespace tavrin {
namespace {

void freeText(RPC_CSTR text) { RpcStringFreeA(&text); }

}  // namespace

std::string newUuid() {
  UUID uuid{};
  Unique<RPC_CSTR, &freeText> text;
  const RPC_STATUS created = UuidCreate(&uuid);
  if ((created != RPC_S_OK && created != RPC_S_UUID_LOCAL_ONLY) ||
      UuidToStringA(&uuid, text.put()) != RPC_S_OK) {
    throw std::runtime_error("no UUID");
  }
  return reinterpret_cast<const char*>(text.get());
}

}  // namespace tavrin
