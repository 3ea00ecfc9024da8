#include "operations/scripted_printer.h"

#include <cstring>

#include "core/text.h"

namespace tavrin {
namespace {

constexpr std::size_t kRequestHeaderSize = 16;

std::uint32_t wordAt(const std::string& bytes, std::size_t offset) {
  std::uint32_t word = 0;
  std::memcpy(&word, &bytes[offset], sizeof word);
  return word;
}

template <class Number>
void put(std::string& bytes, std::size_t offset, Number number) {
  std::memcpy(&bytes[offset], &number, sizeof number);
}

}  // namespace

std::vector<int> ScriptedPrinter::codes() const {
  std::vector<int> result(requests.size());
  std::ranges::transform(requests, result.begin(), &Request::code);
  return result;
}

Transfer ScriptedPrinter::write(std::span<const std::uint8_t> bytes) {
  mReceived += asText(bytes);
  if (mReceived.size() < kRequestHeaderSize + wordAt(mReceived, 12)) return {bytes.size()};

  const Request& request = requests.emplace_back(Request{
      asBytes(mReceived)[4], asBytes(mReceived)[5], wordAt(mReceived, 8), mReceived.substr(16)});
  const Answer& answer = mAnswers[request.code];
  const Reply reply = answer ? answer(request) : Reply();

  mToSend = std::exchange(mReceived, {}).substr(0, 8);  // the signature and the echo
  mToSend.resize(32);
  put(mToSend, 13, reply.error);
  put(mToSend, 16, reply.token);
  put(mToSend, 20, reply.moreFlags);
  put(mToSend, 22, reply.alarm);
  put(mToSend, 28, static_cast<std::uint32_t>(reply.data.size()));
  mToSend += reply.data;
  return {bytes.size()};
}

Transfer ScriptedPrinter::read(std::span<std::uint8_t> buffer) {
  const std::size_t count = mToSend.copy(reinterpret_cast<char*>(buffer.data()), buffer.size());
  mToSend.erase(0, count);
  return {count};
}

HelpersTest::HelpersTest()
    : jobControl([] { return "00000000-0000-0000-0000-000000000000"; }),
      helpers(job, config, capabilities, jobControl, xmlConfig,
              {.wait =
                   [this](std::chrono::milliseconds pause) {
                     pauses.push_back(static_cast<int>(pause.count()));
                     return duringPause();
                   },
               .random = [this](std::span<std::uint8_t> bytes) { random(bytes); }}),
      printer(script, config, job, helpers) {
  printer.open("Q8A123400567");
  helpers.setTVQPrn(printer);
}

}  // namespace tavrin
