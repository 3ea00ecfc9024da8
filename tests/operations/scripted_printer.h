// A USB printer that answers from a script, and Helpers wired to it as a Job would be.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "operations/helpers.h"

namespace tavrin {

class ScriptedPrinter final : public DeviceIOStream {
 public:
  struct Request {
    int code = 0;
    int variant = 0;  // the first parameter byte
    std::uint32_t parameter = 0;
    std::string payload;
  };

  struct Reply {
    std::string data;
    std::uint16_t error = 0;
    std::uint16_t alarm = 0;
    std::uint32_t token = 0;
    std::uint8_t moreFlags = 0;
  };

  using Answer = std::function<Reply(const Request&)>;

  // Holds for every later command of that code. One without an answer gets an empty reply.
  void on(int code, Answer answer) { mAnswers[code] = std::move(answer); }
  void on(int code, const Reply& reply) {
    on(code, [reply](const Request&) { return reply; });
  }

  std::vector<int> codes() const;

  InterfaceType getInterfaceType() const override { return InterfaceType::Usb; }
  std::vector<DeviceAddress> enumerateDevices() override { return {{R"(\\?\usb#scripted)"}}; }
  DeviceIdentity getIdentity() override {
    return {"Pelko Technologies", "QLT Series 8", "Q8A123400567"};
  }
  bool open(const DeviceAddress& /*address*/) override { return mIsOpen = true; }
  bool isOpen() const override { return mIsOpen; }
  void close() override { mIsOpen = false; }
  void cancelIo() override {}
  Transfer write(std::span<const std::uint8_t> bytes) override;
  Transfer read(std::span<std::uint8_t> buffer) override;

  std::vector<Request> requests;

 private:
  std::map<int, Answer> mAnswers;
  std::string mReceived;
  std::string mToSend;
  bool mIsOpen = false;
};

// The printer's command codes.
enum : int {
  kStartAction = 160,
  kWriteData = 161,
  kGetCapabilities = 165,
  kGetConfiguration = 166,
  kSetConfiguration = 167,
  kGetStatus = 168,
  kGetPrinterId = 171,
  kSecureAction = 176,
  kGetKeys = 177,
  kKeyExchange = 188,
  kGetNonce = 189,
};

class HelpersTest : public testing::Test {
 protected:
  HelpersTest();

  // The id of the failure that the last operation left, which is then forgotten.
  std::int32_t takeError() { return std::exchange(error, {}).getID(); }

  ScriptedPrinter script;
  std::vector<int> pauses;  // in milliseconds; none of them is waited out
  std::function<bool()> duringPause = [] { return true; };
  RandomSource random = systemRandom();

  JobVariables job;
  ConfigurationVariables config;
  CapabilitiesVariables capabilities;
  XMLJobControl jobControl;
  XMLConfig xmlConfig;
  Helpers helpers;
  TVQPrn printer;
  TQXResponse response;
  Error error;
};

}  // namespace tavrin
