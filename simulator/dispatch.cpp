/*
 * Finds the table row for a request, checks the request against it and runs its handler. The
 * handler works on an Exchange, which ties together the printer's state, the host's session, the
 * request and the reply. A refusal is thrown from wherever it arises, and dispatch() turns it into
 * a reply with an error code. Documents can span several requests, so their text waits in the
 * session until it parses. The size of a reply is checked only after the handler has run, whose
 * effects on the state then remain.
 */
#include "simulator/dispatch.h"

#include <algorithm>
#include <utility>

#include "simulator/topics/job_control.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

// None refuses any payload, Binary leaves it to the handler to judge, and Document is gathered and
// parsed as XML before the handler is called.
enum class Payload { None, Binary, Document };

// What the header's parameter word is.
enum class Word { Zero, ReplyLimit, Value };

// What a request must look like to reach the handler. A Word::Value is passed on unchecked, for
// the handler to interpret.
struct Row {
  Code code;
  std::optional<std::uint8_t> subCommand;
  Payload payload;
  Word word;
  Handler handler;
};

// Becomes an empty optional in a row, which findRow() lets match each sub-command. The first match
// wins, so such a row would hide later ones with the same code.
constexpr std::nullopt_t kAny = std::nullopt;

// By code, then by sub-command.
constexpr Row kCommands[] = {
    {Code::StartAction, 0, Payload::Binary, Word::Value, startAction},
    {Code::WriteData, 0, Payload::Binary, Word::Zero, writeData},
    {Code::EndAction, 0, Payload::None, Word::Zero, endAction},
    {Code::CancelAction, 1, Payload::None, Word::Value, cancelOneJob},
    {Code::CancelAction, 2, Payload::None, Word::Zero, cancelAllJobs},
    {Code::DeviceControl, 0, Payload::Document, Word::Zero, controlDevice},
    {Code::GetCapabilities, 0, Payload::None, Word::ReplyLimit, reportCapabilities},
    {Code::GetCapabilities, 1, Payload::None, Word::ReplyLimit, reportCardTypes},
    {Code::GetConfiguration, 0, Payload::None, Word::ReplyLimit, reportConfiguration},
    {Code::SetConfiguration, 0, Payload::Document, Word::Zero, changeConfiguration},
    {Code::GetStatus, kHeaderOnly, Payload::None, Word::ReplyLimit, [](Exchange&) {}},
    {Code::GetStatus, kJobStatus, Payload::Binary, Word::ReplyLimit, reportJobStatus},
    {Code::GetStatus, kJobList, Payload::None, Word::ReplyLimit, reportJobList},
    {Code::GetStatus, kFreeRam, Payload::None, Word::ReplyLimit, reportFreeRam},
    {Code::GetStatus, kFreeFlash, Payload::None, Word::ReplyLimit, reportFreeFlash},
    {Code::GetStatus, kMediaStatus, Payload::None, Word::ReplyLimit, reportMedia},
    {Code::GetStatus, kSensors, Payload::None, Word::ReplyLimit, reportSensors},
    {Code::GetStatus, kCardCounts, Payload::None, Word::ReplyLimit, reportCardCounts},
    {Code::GetStatus, kGeneralStatus, Payload::None, Word::ReplyLimit, reportGeneralStatus},
    {Code::GetStatus, kLaminatorUpTimes, Payload::None, Word::ReplyLimit, reportLaminatorUpTimes},
    {Code::GetStatus, kWirelessStatus, Payload::None, Word::ReplyLimit, reportWirelessStatus},
    {Code::GetStatus, kRadioStatus, Payload::None, Word::ReplyLimit, reportRadioStatus},
    {Code::GetStatus, kAccessPoints, Payload::None, Word::ReplyLimit, reportAccessPoints},
    {Code::GetStatus, kI2cErrors, Payload::None, Word::ReplyLimit, reportI2cErrors},
    {Code::GetLog, kAny, Payload::None, Word::ReplyLimit, reportLog},
    {Code::GetPrinterId, 0, Payload::None, Word::ReplyLimit, reportIdentity},
    {Code::Reset, kAny, Payload::None, Word::Zero, resetPrinter},
    {Code::FileSystem, 0, Payload::Binary, Word::Value, listDirectory},
    {Code::FileSystem, 1, Payload::Binary, Word::Value, readFile},
    {Code::FileSystem, 2, Payload::Binary, Word::Zero, writeFile},
    {Code::FileSystem, 3, Payload::Binary, Word::Zero, removeFile},
    {Code::FileSystem, 4, Payload::None, Word::Value, listVolumes},
    {Code::NvmBackup, 1, Payload::None, Word::Zero, backUpMemory},
    {Code::ReserveDevice, kAny, Payload::None, Word::Value, reserve},
    {Code::SecureAction, 0, Payload::Binary, Word::Zero, changeKeys},
    {Code::SecureAction, 1, Payload::Binary, Word::Zero, performSignedAction},
    {Code::GetSecureAction, 0, Payload::Binary, Word::ReplyLimit, reportKeys},
    {Code::JobControl, kAny, Payload::None, Word::Zero, controlJob},
    {Code::GetData, 0, Payload::None, Word::ReplyLimit, reportReading},
    {Code::TestPrint, kAny, Payload::None, Word::Value, printTestCard},
    {Code::ClearError, 0, Payload::None, Word::Zero, clearError},
    {Code::ReprintLast, 0, Payload::None, Word::Zero, reprintLastJob},
    {Code::DisplayMessage, 0, Payload::Document, Word::Zero, operatePanel},
    {Code::KeyExchange, 0, Payload::Document, Word::ReplyLimit, exchangeKeys},
    {Code::GetNonce, kHostNonce, Payload::None, Word::ReplyLimit, issueNonce},
    {Code::GetNonce, kActionNonce, Payload::None, Word::ReplyLimit, issueNonce},
    {Code::GetDisplayedMessage, 0, Payload::None, Word::ReplyLimit, reportPanel},
    {Code::GetCalibrationTable, kAny, Payload::None, Word::ReplyLimit, reportColorTables},
    {Code::GetSecureMemory, 0, Payload::None, Word::ReplyLimit, reportSecureMemory},
    {Code::SetSecureMemory, 0, Payload::Binary, Word::Zero, writeSecureMemory},
};

// Tells two failures apart: a code that has no row at all, and a known code with an unlisted
// sub-command. DeviceControl with sub-command 1 is of the second kind, as its only row is for 0.
// The result refers to the table itself and stays valid.
const Row& findRow(const Request& request) {
  const auto sameCode = [&](const Row& row) { return row.code == request.code; };
  const auto* found = std::ranges::find_if(kCommands, [&](const Row& row) {
    return sameCode(row) && (!row.subCommand || row.subCommand == request.subCommand);
  });
  require(std::ranges::any_of(kCommands, sameCode), Refusal::InvalidCommand);
  require(found != std::end(kCommands), Refusal::InvalidSubCommand);
  return *found;
}

void handleDocument(Exchange& exchange, Handler handler) {
  // Takes the earlier parts out of the session, so that neither a finished document nor a refused
  // one leaves anything for the next request.
  Bytes text = std::exchange(exchange.session.unfinishedDocument, {});
  append(text, exchange.request.payload);
  pugi::xml_document document;
  if (parseXml(asText(text), document)) {
    // The element only points into `document`, which has to live until the handler returns.
    exchange.document = document.document_element();
    handler(exchange);
    return;
  }
  // Only a full packet may have a continuation. With packets of 1000 bytes, a document of 2500
  // comes as 1000, 1000 and 500: the first two may fail to parse and are kept, but the short third
  // must complete it. A kept part is answered with an empty reply and no error.
  require(exchange.request.payload.size() == exchange.state.packetSize, Refusal::XmlParseError);
  exchange.session.unfinishedDocument = std::move(text);
}

void handle(Exchange& exchange) {
  const Request& request = exchange.request;
  const Row& row = findRow(request);
  require(row.payload != Payload::None || request.payload.empty(), Refusal::InvalidPayloadLength);
  // Where the word has no use, it must be zero.
  require(row.word != Word::Zero || request.word == 0, Refusal::InvalidParameter3);
  if (row.payload == Payload::Document) {
    handleDocument(exchange, row.handler);
  } else {
    row.handler(exchange);
  }
  // For these commands the word is the most data that the host will accept. A reply of exactly
  // that size still passes, and an empty one fits even a limit of 0.
  require(row.word != Word::ReplyLimit || exchange.reply.data.size() <= request.word,
          Refusal::ResponseTooLarge);
}

}  // namespace

Reply dispatch(State& state, Session& session, const Request& request) {
  Reply reply;
  try {
    Exchange exchange{state, session, request, reply};
    handle(exchange);
  } catch (const Refusal& refusal) {
    // A new reply, so nothing that the handler had already filled in goes out with the error.
    // Exceptions of other types pass through to the caller.
    return {.error = static_cast<std::uint16_t>(refusal)};
  }
  return reply;
}

}  // namespace simulator
