// The binary header of a response.
#include "core/text.h"
#include "link/protocol/headers.h"
#include "target.h"

void tavrin::fuzz(std::string_view input) {
  if (input.size() < kRespHdrSize) return;
  const TQXRespHdr header = TQXRespHdr::decode(asBytes(input).first<kRespHdrSize>());
  Error error;
  const TQXResponse response = verifyResponseData({CommandCode::GetStatus, 1}, header, error);

  // Nothing passes but a faultless answer to that very command.
  const bool isAnswer = input.starts_with(std::string_view("TQX1\xA8\x01\0\0", 8));
  require(error.isOk() == (isAnswer && response.errorCode == 0));
}
