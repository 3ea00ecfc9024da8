// The numbers here come from python3's pow and the openssl command. The host's exponent is
// 0x0123456789abcdef.
#include <gmock/gmock.h>

#include "simulator/host.h"

namespace simulator {
namespace {

using namespace std::literals;
using testing::HasSubstr;

// Needs an even number of hex digits, as they are taken in pairs: 0F becomes one byte of 15.
std::string fromHex(const std::string& text) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size(); at += 2) {
    bytes += static_cast<char>(std::stoi(text.substr(at, 2), nullptr, 16));
  }
  return bytes;
}

constexpr std::uint32_t kNonce = 0x89ABCDEF;
// What both sides arrive at from the fixed numbers in agree(), so neither can change without the
// other.
const Key kSessionKey = toKey("61020F1022F41CF15100E73C9A42D86F").value_or(Key{});
const std::string kVector = fromHex("000102030405060708090a0b0c0d0e0f");
const std::string kPassKey = "9CC2AE8A1BA7A93DA39B46FC1019C481";
// 80 bytes: the vector and four blocks of 16, so a cut at 64 below takes off the last block.
const std::string kKeyRequest =
    kVector + fromHex(
                  "01b74cfe1919454d003d84a5baf96af024c8970940dfc226d3c64969248d8d6b"
                  "c4b0dd334d756fd436c7a3d69c7726a18f53e14bbcc24d0bb282032f69f08257");
// Signs kNonce for the default printer identity; with the Kv identity the same nonce needs another
// value, as a test below shows.
const std::string kHostHmac = fromHex("553BDB8849EE83D2BB87F425E05F4A40B23FDDC5");
const std::string kLock =
    "<action>lock_printer\n"
    R"(<printer model="QLT Series 8" serial="140788279" nonce="89abcdef"/>)"
    "<hmac>D77A5C4E1A1554362FC316487AC9E6842AA8AC55</hmac></action>";

// Changes the first match only. The text sought has to occur, since replace throws when find gives
// npos.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

class SimulatorSecurity : public testing::Test {
 protected:
  SimulatorSecurity() {
    printer.change([](State& state) { protect(state, "correct horse battery staple"); });
  }

  // Agrees on kSessionKey. The modulus is even.
  std::string agree() {
    // The exponent goes back to its default on each call, since the fixed interim keys and
    // kSessionKey hold for that one alone.
    printer.change([](State& state) { state.security.exponent = Security().exponent; });
    return ask(host, packet("\xBC", 1024,
                            "<diffie_hellman><modulus>0xc3a5f1e2d4b69788</modulus><base>3</base>"
                            "<host_interim_key>0x8d463fc1bd46cc73</host_interim_key>"
                            "</diffie_hellman>"));
  }

  // Has the printer hand out kNonce.
  std::string getNonce(const std::string& kind) {
    printer.change([](State& state) { state.security.nextNonce = kNonce; });
    return ask(host, packet("\xBD" + kind, 4096));
  }

  int sendSealed(const std::string& command, const std::string& document, std::uint32_t word = 0) {
    // A session key serves one message, so a new agreement has to come first.
    agree();
    const Bytes message = encrypt(kSessionKey, {}, asBytes(document));
    return errorOf(ask(host, packet(command, word, std::string(asText(message)))));
  }

  int act(const std::string& document) { return sendSealed("\xB0\x01", document); }

  // The word of the packet carries the nonce, and the HMAC follows the 4 bytes of the size.
  int start(std::size_t size, std::uint32_t nonce, const std::string& hmac) {
    return errorOf(ask(host, packet("\xA0", nonce, littleEndian(size, 4) + hmac)));
  }

  // Sends a job in small packets, and returns what EndAction says.
  int print(const std::string& image, char encryption = 1) {
    // The begin section's length, 0x20, is the 16-byte vector and one cipher block, which holds
    // the 10-byte document and its padding.
    const std::string job = "PLK1BGJB\x01\0\x01\0\x20\0\0\0"s + kVector +
                            fromHex("b77089f6e9f8252269263d406af5efce") + "PLK1BTMP" + encryption +
                            "\0\x01\0"s + littleEndian(image.size(), 4) + image +
                            "PLK1ENJB\0\0\0\0\0\0\0\0"s;
    getNonce("");
    EXPECT_EQ(start(job.size(), kNonce, kHostHmac), 0);
    // Pieces of 7 bytes do not line up with the 16-byte cipher blocks, so a block reaches the
    // printer in several packets.
    for (std::size_t at = 0; at < job.size(); at += 7) {
      ask(host, packet("\xA1", 0, job.substr(at, 7)));
    }
    return errorOf(ask(host, packet("\xA2")));
  }

  bool locked() const {
    return printer.inspect([](const State& state) { return state.status.locked; });
  }

  Printer printer;
  Connection host{printer, Transport::Usb};
};

TEST_F(SimulatorSecurity, GivesItsKeysOnceForTheRightPassKey) {
  EXPECT_THAT(agree(), HasSubstr("<printer_interim_key>0x1bde938fcaa80da9<"));
  const std::string reply = ask(host, packet("\xB1", 4096, kKeyRequest));
  const Bytes keys = decrypt(kSessionKey, {reply.begin() + 32, reply.end()}).value_or(Bytes{});
  EXPECT_THAT(asText(keys), HasSubstr("<data_encryption_key>0FD1E2C3B400968778695A4B3C2D1EF0<"));

  // The same bytes fail the second time because the agreed key is used up.
  EXPECT_EQ(errorOf(ask(host, packet("\xB1", 4096, kKeyRequest))), 16002);
  agree();
  EXPECT_EQ(errorOf(ask(host, packet("\xB1", 4096, kKeyRequest.substr(0, 64)))), 16002);
  EXPECT_EQ(sendSealed("\xB1", "<passkey>" + std::string(32, '0') + "</passkey>", 4096), 16001);
}

TEST_F(SimulatorSecurity, ChangesAKeyForWhoKnowsItAndThePassKey) {
  const std::string change =
      "<keys><set><current_passkey>" + kPassKey +
      "</current_passkey>"
      "<current_printer_lock_key>C47A19E8553B00D2916FAE0348BD27F6</current_printer_lock_key>"
      "<new_printer_lock_key>11111111111111111111111111111111</new_printer_lock_key></set></keys>";
  EXPECT_EQ(sendSealed("\xB0", replaced(change, "9CC2", "0000")), 16001);
  EXPECT_EQ(sendSealed("\xB0", replaced(change, "C47A", "0000")), 16002);
  EXPECT_EQ(sendSealed("\xB0", change), 0);
  // kLock is signed with the former lock key, so the printer must now reject its HMAC.
  getNonce("\x01");
  EXPECT_EQ(act(kLock), 16005);
}

TEST_F(SimulatorSecurity, StartsAnActionOnlyWithAFreshSignedNonce) {
  EXPECT_EQ(start(100, 0, ""), 3023);
  getNonce("\x01");
  EXPECT_EQ(start(100, kNonce, kHostHmac), 16003);  // a nonce of the other kind
  EXPECT_THAT(getNonce(""), HasSubstr("<nonce>0x89abcdef</nonce>"));
  // The same nonce with its bytes in the other order.
  EXPECT_EQ(start(100, 0xEFCDAB89, kHostHmac), 16003);
  getNonce("");
  EXPECT_EQ(start(100, kNonce, std::string(20, 'x')), 16005);

  getNonce("");
  EXPECT_EQ(start(100, kNonce, kHostHmac), 0);
  // Ends the action just opened, as a start on top of an open one gives 3018 and could hide the
  // answer for the spent nonce.
  ask(host, packet("\xA2"));
  EXPECT_EQ(start(100, kNonce, kHostHmac), 16003);

  printer.change([](State& state) { state.identity = identityOf(Family::Kv); });
  getNonce("");
  EXPECT_EQ(start(100, kNonce, fromHex("4F23948ECCDD6DC9D4DB433D0E95EA0C6224F046")), 0);
}

TEST_F(SimulatorSecurity, DecryptsAJobAndRefusesABrokenImageWithOrWithoutARecord) {
  // The 16 bytes of pixels fill a block, so padding adds a whole further one: 16 of vector and 32
  // of ciphertext make 48.
  const std::string image =
      kVector + fromHex("8390c63f64c0859b36dd84861eb0c8c075e1da03d2e0580e46641b1ab2e7bff4");
  ASSERT_EQ(print(image), 0);
  EXPECT_EQ(printer.jobs().at(0).document, "<tqw_job/>");
  EXPECT_EQ(asText(printer.jobs().at(0).images.at(0).data), "sixteen pixels..");

  // Padding and length must be checked even when no record is kept: 32 bytes lack the padding
  // block, 49 are not a vector plus whole blocks, and the vector alone has no ciphertext.
  for (const bool recording : {true, false}) {
    printer.change([&](State& state) { state.record.enabled = recording; });
    EXPECT_EQ(print(image), 0);
    EXPECT_EQ(print(image, 7), 1012);
    EXPECT_EQ(print(image.substr(0, 32)), 1012);
    EXPECT_EQ(print("x" + image), 1012);
    EXPECT_EQ(print(kVector), 1012);
    EXPECT_EQ(print(kVector + fromHex("557b4d2c069e58f65e86b89f352521a9")), 1012);  // 02 03 03
  }
}

TEST_F(SimulatorSecurity, LocksOnlyForAFreshAndWellSignedAction) {
  const std::pair<std::string, int> cases[] = {
      {replaced(kLock, "D77A", "D77B"), 16005},
      {replaced(kLock, "lock_printer", "unlock_printer"), 16005},
      {replaced(kLock, "89abcdef", "89abcdee"), 16003},
      {replaced(kLock, "Series 8", "Series 9"), 16004},
      {replaced(kLock, "140788279", "Q8A123400567"), 16004},
      {replaced(kLock, "lock_printer", "\n\tlock_printer"), 16006},
  };
  for (const auto& [document, code] : cases) {
    // A fresh nonce for each case keeps a spent or missing one from being the reason for the
    // refusal.
    getNonce("\x01");
    EXPECT_EQ(act(document), code) << document;
  }
  EXPECT_FALSE(locked());

  getNonce("\x01");
  EXPECT_EQ(act(kLock), 0);
  EXPECT_TRUE(locked());
  // The nonce was spent by the action before, so the same signed document does not work twice.
  EXPECT_EQ(act(kLock), 16003);
}

TEST_F(SimulatorSecurity, OpensItsMemoryForOneWrite) {
  const auto write = [&](const char* text) { return errorOf(ask(host, packet("\xC2", 0, text))); };
  EXPECT_EQ(write("<early/>"), 16003);
  getNonce("\x01");
  EXPECT_EQ(act("<action>unlock_eeprom\n"
                R"(<printer model="QLT Series 8" serial="140788279" nonce="89abcdef"/>)"
                "<hmac>F7327C881A83E2A9E87683E56C17E20A624E97AC</hmac></action>"),
            0);
  EXPECT_EQ(write("<kept/>"), 0);
  // The unlock covered a single write, which the one before used up, so this one is refused and
  // the read below must show the earlier text.
  EXPECT_EQ(write("<late/>"), 16003);
  EXPECT_EQ(ask(host, packet("\xC1", 100)).substr(32), "<kept/>");
}

}  // namespace
}  // namespace simulator
