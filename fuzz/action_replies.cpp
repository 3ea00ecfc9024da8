// The replies to what a caller asks for: jobs and their data, file listings, nonces and keys.
#include "state/xml_parser.h"
#include "target.h"

// Gives the same input to every parser in turn, whichever reply it is meant for.
void tavrin::fuzz(std::string_view input) {
  using namespace XMLParser;
  JobVariables job;
  parse(parseJobStatus, input, job);
  parseJobPrintState(input);
  parse(parseJobList, input);

  using enum DataRequest::Kind;
  // The second value is a bit mask: one magnetic request sets three bits, the other just the
  // middle one.
  for (const DataRequest& request : {DataRequest{Magnetic, 0b111, 7, ErrorId::JobStatus},
                                     DataRequest{Magnetic, 0b010, 0, ErrorId::JobStatus},
                                     DataRequest{Barcode, 0, 7, ErrorId::JobStatus}}) {
    parse(parseGetData, input, request);
  }

  for (const auto parser : {parseVolumeList, parseDirectoryList, parseFileList}) {
    parse(parser, input);
  }

  parse(parseNonce, input);
  for (const auto parser :
       {parseHostAuthenticationKey, parseDataEncryptionKey, parsePrinterLockKey}) {
    parse(parser, input);
  }
  Error error;
  const std::uint64_t interimKey = parsePrinterInterimKey(input, error);
  // Called without parse(), whose Error is out of reach here: success must come with a key above
  // 1, and failure with an id other than that of a stray exception.
  require(error.isOk() ? interimKey > 1 : error.getID() != ErrorId::Unexpected);
}
