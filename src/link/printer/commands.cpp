// What goes where in each of the printer's commands.
#include "core/text.h"
#include "link/printer/tvq_prn.h"

namespace tavrin {
namespace {

using enum CommandCode;

template <class Value>
std::uint8_t low(Value value) {
  return static_cast<std::uint8_t>(value);
}

// A command that tells the printer how much reply data the host takes.
Command reading(CommandId id, std::uint32_t bufferSize, CloseComm closeComm = CloseComm::Yes,
                std::span<const std::uint8_t> payload = {}) {
  return {.id = id,
          .parameter = bufferSize,
          .payload = payload,
          .bufferSize = bufferSize,
          .closeComm = closeComm};
}

// The file system's parameter word is where in the listing or the file the reply starts.
Command readingAt(std::uint32_t offset, Command command) {
  command.parameter = offset;
  return command;
}

std::string terminated(std::string_view path) { return std::string(path) + '\0'; }

}  // namespace

bool TVQPrn::requireOpen(Error& error) {
  if (isOpen()) return true;
  error.set("TVQPrn", ErrorId::DeviceNotOpen);
  return false;
}

TVQPrn::Bytes TVQPrn::send(const Command& command, TQXResponse& response, Error& error) {
  if (!requireOpen(error)) return {};
  return mPrinterTQX.sendCmdAndReadBuffer(command, response, error);
}

// A document is empty when its builder failed, and a printer might take that for a success.
void TVQPrn::sendDocument(CommandCode code, std::string_view document, TQXResponse& response,
                          Error& error) {
  if (!requireOpen(error)) return;
  if (document.empty()) {
    error.set("TVQPrn", ErrorId::Unexpected);
    return;
  }
  send({.id = {code}, .payload = asBytes(document)}, response, error);
}

std::string TVQPrn::query(const Command& command, TQXResponse& response, Error& error) {
  return std::string(asText(send(command, response, error)));
}

void TVQPrn::cancelAction(std::uint32_t actionId, CancelType type, TQXResponse& response,
                          Error& error) {
  send({{CancelAction, low(type)}, type == CancelType::ById ? actionId : 0}, response, error);
}

void TVQPrn::jobCntrl(JobAction action, TQXResponse& response, Error& error) {
  send({{JobControl, low(action)}}, response, error);
}

void TVQPrn::reprint(std::uint8_t copies, TQXResponse& response, Error& error) {
  send({{ReprintLast, 0, copies}}, response, error);
}

void TVQPrn::testPrint(std::uint8_t image, std::uint16_t copies, TestPrintSides sides,
                       TQXResponse& response, Error& error) {
  send({{TestPrint, image, low(copies >> 8), low(copies)}, sides == TestPrintSides::Dual ? 1U : 0U},
       response, error);
}

void TVQPrn::clearError(TQXResponse& response, Error& error) {
  send({{ClearError}}, response, error);
}

void TVQPrn::reset(std::uint8_t level, TQXResponse& response, Error& error) {
  send({{ResetPrinter, level}}, response, error);
}

void TVQPrn::deviceReservation(std::uint32_t token, ReservationType type, TQXResponse& response,
                               Error& error) {
  send({{ReserveDevice, low(type)}, token}, response, error);
}

std::string TVQPrn::getStatus(std::int32_t actionId, StatusType type, std::uint32_t bufferSize,
                              TQXResponse& response, Error& error, CloseComm closeComm) {
  const auto id = toLittleEndian(static_cast<std::uint32_t>(actionId));
  Command command = reading({GetStatus, low(type)}, bufferSize, closeComm);
  if (actionId > 0) {
    command.actionId = actionId;
    command.payload = id;
  }
  return query(command, response, error);
}

std::string TVQPrn::getPrinterID(std::uint32_t bufferSize, TQXResponse& response, Error& error,
                                 CheckOpen checkOpen) {
  if ((checkOpen == CheckOpen::Yes && !requireOpen(error)) || error.isError()) return {};
  const Command command = reading({GetPrinterId}, bufferSize);
  return std::string(asText(mPrinterTQX.sendCmdAndReadBuffer(command, response, error)));
}

std::string TVQPrn::getCapabilities(ReportType type, std::uint32_t bufferSize,
                                    TQXResponse& response, Error& error, CloseComm closeComm) {
  return query(reading({GetCapabilities, low(type)}, bufferSize, closeComm), response, error);
}

std::string TVQPrn::getConfiguration(std::uint32_t bufferSize, TQXResponse& response,
                                     Error& error) {
  return query(reading({GetConfiguration}, bufferSize), response, error);
}

std::string TVQPrn::getData(std::uint8_t source, std::uint32_t bufferSize, TQXResponse& response,
                            Error& error, CloseComm closeComm) {
  return query(reading({GetData, 0, source}, bufferSize, closeComm), response, error);
}

std::string TVQPrn::getLog(std::uint8_t log, ClearLog clear, std::uint32_t bufferSize,
                           TQXResponse& response, Error& error) {
  return query(reading({GetLog, log, low(clear == ClearLog::Yes)}, bufferSize), response, error);
}

std::string TVQPrn::getDisplayedMessage(std::uint32_t bufferSize, TQXResponse& response,
                                        Error& error) {
  return query(reading({GetDisplayedMessage}, bufferSize), response, error);
}

std::string TVQPrn::getLamNdcResponse(std::uint32_t bufferSize, TQXResponse& response,
                                      Error& error) {
  return query(reading({GetLamNdcResponse}, bufferSize), response, error);
}

std::string TVQPrn::getCalLUTData(std::uint8_t lutType, std::uint32_t bufferSize,
                                  TQXResponse& response, Error& error, CloseComm closeComm) {
  return query(reading({GetCalLutData, lutType}, bufferSize, closeComm), response, error);
}

TVQPrn::Bytes TVQPrn::getInputBufferSize(TQXResponse& response, Error& error) {
  return send(reading({GetStatus, low(StatusType::Header)}, sizeof(std::uint32_t)), response,
              error);
}

void TVQPrn::setConfiguration(std::string_view document, TQXResponse& response, Error& error) {
  sendDocument(SetConfiguration, document, response, error);
}

void TVQPrn::setCapabilities(std::string_view document, TQXResponse& response, Error& error) {
  sendDocument(SetCapabilities, document, response, error);
}

void TVQPrn::setPrinterID(std::string_view document, TQXResponse& response, Error& error) {
  sendDocument(SetPrinterId, document, response, error);
}

void TVQPrn::setServiceCode(std::string_view document, TQXResponse& response, Error& error) {
  sendDocument(SetServiceCode, document, response, error);
}

void TVQPrn::deviceControl(std::string_view document, TQXResponse& response, Error& error) {
  sendDocument(DeviceControl, document, response, error);
}

void TVQPrn::displayMessage(std::string_view document, TQXResponse& response, Error& error) {
  sendDocument(DisplayMessage, document, response, error);
}

TVQPrn::Bytes TVQPrn::nvmBackup(BackupType type, std::uint32_t bufferSize, TQXResponse& response,
                                Error& error) {
  return send(reading({NvmBackup, low(type)}, type == BackupType::Read ? bufferSize : 0), response,
              error);
}

TVQPrn::Bytes TVQPrn::getNVMEMData(std::uint32_t bufferSize, TQXResponse& response, Error& error) {
  return send(reading({GetNvmemData}, bufferSize), response, error);
}

void TVQPrn::setNVMEMData(ByteView data, TQXResponse& response, Error& error) {
  send({.id = {SetNvmemData}, .payload = data}, response, error);
}

std::string TVQPrn::getNONCE(NonceKind kind, std::uint32_t bufferSize, TQXResponse& response,
                             Error& error) {
  return query(reading({GetNonce, low(kind)}, bufferSize), response, error);
}

std::string TVQPrn::keyExchange(std::string_view document, std::uint32_t bufferSize,
                                TQXResponse& response, Error& error, CloseComm closeComm) {
  return query(reading({KeyExchange}, bufferSize, closeComm, asBytes(document)), response, error);
}

void TVQPrn::secureAction(SecureActionKind kind, ByteView request, TQXResponse& response,
                          Error& error) {
  send({.id = {SecureAction, low(kind)}, .payload = request}, response, error);
}

TVQPrn::Bytes TVQPrn::getSecureAction(ByteView request, TQXResponse& response, Error& error,
                                      CloseComm closeComm) {
  return send(reading({GetSecureAction}, kDefaultBufferSize, closeComm, request), response, error);
}

std::string TVQPrn::getVolumeList(std::uint32_t offset, std::uint32_t bufferSize,
                                  TQXResponse& response, Error& error, CloseComm closeComm) {
  const CommandId id{FileSystem, low(FileOperation::ListVolumes)};
  return query(readingAt(offset, reading(id, bufferSize, closeComm)), response, error);
}

std::string TVQPrn::getDirectoryList(std::string_view path, std::uint32_t offset,
                                     std::uint32_t bufferSize, TQXResponse& response, Error& error,
                                     CloseComm closeComm) {
  const std::string name = terminated(path);
  const CommandId id{FileSystem, low(FileOperation::ListDirectory), low(name.size())};
  return query(readingAt(offset, reading(id, bufferSize, closeComm, asBytes(name))), response,
               error);
}

// This path alone goes without its NUL and its length.
TVQPrn::Bytes TVQPrn::readFile(std::string_view path, std::uint32_t offset,
                               std::uint32_t bufferSize, TQXResponse& response, Error& error,
                               CloseComm closeComm) {
  const CommandId id{FileSystem, low(FileOperation::Read)};
  return send(readingAt(offset, reading(id, bufferSize, closeComm, asBytes(path))), response,
              error);
}

void TVQPrn::writeFile(std::string_view path, ByteView data, std::uint8_t writeMode,
                       TQXResponse& response, Error& error, CloseComm closeComm) {
  const std::string name = terminated(path);
  send({.id = {FileSystem, low(FileOperation::Write), low(name.size()), writeMode},
        .prefix = asBytes(name),
        .payload = data,
        .closeComm = closeComm},
       response, error);
}

void TVQPrn::deleteFile(std::string_view path, TQXResponse& response, Error& error) {
  const std::string name = terminated(path);
  send({.id = {FileSystem, low(FileOperation::Delete), low(name.size())}, .payload = asBytes(name)},
       response, error);
}

}  // namespace tavrin
