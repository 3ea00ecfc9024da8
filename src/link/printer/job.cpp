// Sending a job: one action, with the job's data between its start and its end.
#include <limits>
#include <new>
#include <utility>

#include "core/trace.h"
#include "link/printer/tvq_prn.h"
#include "state/configuration_variables.h"
#include "state/job_variables.h"

namespace tavrin {
namespace {

// Twice a colour image of a whole card.
constexpr std::size_t kMaxSpareImageSize = 4 << 20;

// What the job's write-data commands carry in all, which the printer is told first.
std::uint32_t jobSize(std::span<const std::uint8_t> unframed, std::span<const JobData> pieces) {
  std::uint64_t size = unframed.size();
  for (const JobData& piece : pieces) size += piece.size();
  if (size > std::numeric_limits<std::uint32_t>::max()) {
    throw Error("Job", ErrorId::Unexpected, Severity::Fatal, "Error building job data.");
  }
  return static_cast<std::uint32_t>(size);
}

Command writeDataCommand(std::span<const std::uint8_t> header, std::span<const std::uint8_t> data,
                         ResponseMode mode) {
  return {.id = {CommandCode::WriteData, 0, static_cast<std::uint8_t>(mode)},
          .prefix = header,
          .payload = data,
          .closeComm = CloseComm::No,
          .continuesAction = true};
}

}  // namespace

// The next card is usually like the last, and having the system supply fresh pages for its image
// takes far longer than copying it. So the largest buffer stays.
void TVQPrn::cleanUpGraphicsDataStruct() {
  for (GraphicsLayerData& layer : mGraphicsLayers) {
    const std::size_t size = layer.imageData.capacity();
    if (size > mSpareImage.capacity() && size <= kMaxSpareImageSize) {
      mSpareImage = std::move(layer.imageData);
    }
  }
  mSpareImage.clear();
  mGraphicsLayers.clear();
}

// A small image leaves the spare to a larger one that may follow.
std::vector<std::uint8_t> TVQPrn::takeImageBuffer(std::size_t size) {
  if (size < mSpareImage.capacity() / 2) return {};
  return std::exchange(mSpareImage, {});
}

std::uint32_t TVQPrn::sendJob(JobType type, ByteView data, SendLayers layers, TQXResponse& response,
                              Error& error, CloseComm closeComm) {
  error.reset();
  std::uint32_t actionId = 0;
  bool endActionPending = false;
  try {
    // A firmware image goes as it is, without any job-command header.
    const bool isFirmware = type == JobType::Firmware;
    const auto pieces = isFirmware ? std::vector<JobData>() : layOutJob(type, data, layers);
    const auto mode = mJobVars.readResponse ? ResponseMode::EveryPacket : ResponseMode::None;

    startAction(jobSize(isFirmware ? data : ByteView(), pieces), response, error);
    actionId = response.actionId;
    endActionPending = error.isOk();

    if (isFirmware && error.isOk()) writeData(data, mode, response, error);
    for (const JobData& piece : pieces) {
      if (error.isOk()) sendJobData(piece, mode, response, error);
    }
    if (error.isOk()) {
      endActionPending = false;
      endAction(response, error, closeComm);
    }
  } catch (const Error& thrown) {
    error = thrown;
  } catch (const std::bad_alloc&) {
    error.set("TVQPrn", ErrorId::OutOfMemory);
  } catch (...) {
    error.set("TVQPrn", ErrorId::Unexpected);
  }

  if (endActionPending) abandonAction();
  // A printer that refused the job should be free for other hosts.
  if (error.isError()) closeIfENET();
  mJobVars.Reset();
  return actionId;
}

std::vector<JobData> TVQPrn::layOutJob(JobType type, ByteView document, SendLayers layers) const {
  const auto encryption = [this](bool isWanted) {
    return mConfigVars.encryptionEnabled && isWanted ? mJobVars.encryptionType
                                                     : EncryptionType::NoEncryption;
  };

  std::vector<JobData> pieces;
  // Nothing encrypts a calibration table, so it must not be labelled as if something had.
  const bool isEncrypted = type == JobType::Card && mJobVars.encryptJobControl;
  pieces.push_back(JobData::beginJob(type, encryption(isEncrypted), document));
  for (const GraphicsLayerData& layer : mGraphicsLayers) {
    if (layers == SendLayers::Yes && layer.graphicType != GraphicType::NA) {
      pieces.push_back(JobData::graphics(layer.ref, encryption(mJobVars.encryptGraphics),
                                         layer.graphicType, layer.imageData));
    }
  }
  pieces.push_back(JobData::endJob());
  return pieces;
}

// The action is ended, at once and not cancelled. The caller hears only of the first failure.
void TVQPrn::abandonAction() {
  TQXResponse response;
  Error error;
  send({.id = {CommandCode::EndAction}, .closeComm = CloseComm::No}, response, error);
  DebugTrace("TVQPrn::sendJob - endAction returned error: %ld\n", error.getID());
}

void TVQPrn::startAction(std::uint32_t jobSize, TQXResponse& response, Error& error) {
  if (!requireOpen(error)) return;

  const auto size = toLittleEndian(jobSize);
  Command command{.id = {CommandCode::StartAction}, .prefix = size, .closeComm = CloseComm::No};
  HostAuthentication authentication;
  if (mConfigVars.authEnabled) {
    if (mJobVars.passPhrase.empty()) {
      error.set("TVQPrn", ErrorId::KeyRequired);
      return;
    }
    authentication = mServices.authenticateHost(*this);
    command.parameter = authentication.nonce;
    command.payload = authentication.signature;
  }
  send(command, response, error);
}

void TVQPrn::writeData(ByteView data, ResponseMode mode, TQXResponse& response, Error& error) {
  send(writeDataCommand({}, data, mode), response, error);
}

void TVQPrn::sendJobData(const JobData& data, ResponseMode mode, TQXResponse& response,
                         Error& error) {
  send(writeDataCommand(data.header().encode(), data.payload, mode), response, error);
}

void TVQPrn::endAction(TQXResponse& response, Error& error, CloseComm closeComm) {
  send({.id = {CommandCode::EndAction}, .closeComm = CloseComm::No, .continuesAction = true},
       response, error);
  if (closeComm == CloseComm::Yes) closeIfENET();
}

}  // namespace tavrin
