// The known answers come from the openssl command.
#include <fmt/core.h>

#include <numeric>
#include <random>

#include "operations/ciphers.h"
#include "operations/hex_literal.h"
#include "operations/scripted_printer.h"
#include "platform/handle.h"

namespace tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using Reply = ScriptedPrinter::Reply;
using Request = ScriptedPrinter::Request;

constexpr char kRegistryKey[] = R"(SOFTWARE\Pelko Technologies\QLT Series Card Printer SDK)";
constexpr std::string_view kSuffix = "QRSTUVWX";
constexpr std::string_view kActionKey = "maintenance-key!";
constexpr std::string_view kPassKeyDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<passkey>9CC2AE8A1BA7A93DA39B46FC1019C481</passkey>\n";

Key sessionKey() { return keyFromHex("00a1b2c3d4e5f6075152535455565758"); }
Key hostKey() { return keyFromHex("101112131415161718191a1b1c1d1e1f"); }
Key dataKey() { return keyFromHex("202122232425262728292a2b2c2d2e2f"); }
Key lockKey() { return keyFromHex("303132333435363738393a3b3c3d3e3f"); }

void setValue(const char* name, std::string_view bytes, DWORD type = REG_BINARY) {
  ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, kRegistryKey, name, type, bytes.data(),
                            static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
}

void deleteValue(const char* name) { RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kRegistryKey, name); }

std::string decrypt(std::string_view message, const Key& key) {
  return std::string(asText(decryptData(asBytes(message), key)));
}

Reply interimKeyReply(std::string_view digits) {
  return {fmt::format(
      "<diffie_hellman><printer_interim_key>0x{}</printer_interim_key></diffie_hellman>", digits)};
}

Reply keysReply(std::string_view elements, const Key& key = sessionKey()) {
  const std::string document = fmt::format("<keys>{}</keys>", elements);
  return {std::string(asText(encryptData(asBytes(document), key, systemRandom())))};
}

Reply identityReply(std::string_view model) {
  return {
      fmt::format("<printer_id><printer_model>{}</printer_model>"
                  "<printer_serial>140788279</printer_serial></printer_id>",
                  model)};
}

class SecureChannel : public HelpersTest {
 protected:
  SecureChannel() {
    setValue("SessionKeySuffix", kSuffix);
    setValue("ActionKey", kActionKey);
    job.passPhrase = "correct horse battery staple";

    // The first exchange makes the group, always the same one: the search for a prime needs numbers
    // that change. From then on the exponent is 1, so that the shared number is the printer's
    // interim key, and each initialisation vector is 0 to 15.
    random = [engine = std::mt19937(1)](std::span<std::uint8_t> bytes) mutable {
      std::ranges::generate(bytes, [&] { return static_cast<std::uint8_t>(engine()); });
    };
    helpers.initSecurityKeys(error);
    EXPECT_EQ(takeError(), 65007);
    random = [](std::span<std::uint8_t> bytes) {
      std::ranges::fill(bytes, 0);
      if (bytes.size() == 16) std::iota(bytes.begin(), bytes.end(), 0);
    };
    script.requests.clear();
    script.on(kKeyExchange, interimKeyReply("a1b2c3d4e5f607"));
    script.on(kGetNonce, Reply{"<nonce>0x89abcdef</nonce>"});
    script.on(kGetPrinterId, identityReply("QLT Series 8"));
  }

  ~SecureChannel() override {
    deleteValue("SessionKeySuffix");
    deleteValue("ActionKey");
  }

  void act(SecureActionType type, std::optional<std::int32_t> timeout = {}) {
    script.requests.clear();
    helpers.specialPermissionSecAction(type, timeout, response, error);
  }
};

TEST_F(SecureChannel, FetchesTheKeysWithTheKnownBytesAndReplacesAllThree) {
  script.on(kGetKeys,
            Reply{fromHex("f0e0d0c0b0a090807060504030201000"
                          "ad3cb7a28aa284cdd852576174de91de0cf14692ea1bac661f01f7f0bfac7282"
                          "a9ed86b4ba35ebce6c44fa26c3ba20e30a523a062c3183c369ca2dae9912a61b"
                          "ff2393210d1bca778b313d8deb46ce287fe5b93d2851608c40c28f4921723de6")});
  printer.keys().printerLock = lockKey();

  helpers.initSecurityKeys(error);

  ASSERT_EQ(takeError(), 0);
  ASSERT_THAT(script.codes(), ElementsAre(kKeyExchange, kGetKeys));
  EXPECT_EQ(script.requests[1].payload,
            fromHex("000102030405060708090a0b0c0d0e0f"
                    "5d86459c273daaa832a0884d7c494df0a76ce62a3fb5b9e7f666fa08b43e5ae8"
                    "035b18b51f9bb7152ce5c96fb3615ad00719ca8562d46fab7f97c44f7d38f8b9"
                    "524388a147c1f7dd88972375a6e8c16e93b35ce6c7ce0f8232d6264d8d2b99ce"));
  EXPECT_EQ(printer.keys().dataEncryption, dataKey());
  EXPECT_TRUE(printer.keys().printerLock.isZero());
}

TEST_F(SecureChannel, APrinterThatKnowsOnlyTheRequestAgreesOnAFreshKeyEachTime) {
  random = systemRandom();
  std::vector<std::uint64_t> moduli;
  std::vector<Key> agreed;
  script.on(kKeyExchange, [&](const Request& request) {
    const auto number = [&](const std::string& tag) {
      return std::stoull(request.payload.substr(request.payload.find(tag) + tag.size()), {}, 16);
    };
    constexpr std::uint64_t kSecret = 0x1d2c3b4a59687767;
    const std::uint64_t modulus = moduli.emplace_back(number("<modulus>"));
    const auto shared = CDiffieHellman::powerMod(number("<host_interim_key>"), kSecret, modulus);
    agreed.push_back(keyFromHex(fmt::format("{:016x}5152535455565758", shared)));
    return interimKeyReply(
        fmt::format("{:x}", CDiffieHellman::powerMod(number("<base>"), kSecret, modulus)));
  });
  script.on(kGetKeys, [&](const Request& request) {
    EXPECT_EQ(decrypt(request.payload, agreed.back()), kPassKeyDocument);
    return keysReply("", agreed.back());
  });

  for (int i = 0; i < 2; ++i) {
    helpers.initSecurityKeys(error);
    ASSERT_EQ(takeError(), 0);
  }
  EXPECT_EQ(moduli[0], moduli[1]);
  EXPECT_NE(agreed[0], agreed[1]);
}

TEST_F(SecureChannel, ABadKeyReplyLeavesTheKeysThatAreHeld) {
  const std::pair<Reply, std::int32_t> cases[] = {
      {{""}, 65014},
      {{std::string(15, 'x')}, 65014},
      {{std::string(16, 'x')}, 65014},
      {{std::string(33, 'x')}, 65014},
      {{std::string(32, 'x')}, 65014},  // decrypts to wrong padding
      {keysReply(fmt::format("<printer_lock_key>{:A<33}</printer_lock_key>", "")), 65014},
      {{.error = 16001}, 16001},
  };
  printer.keys().hostAuthentication = hostKey();
  for (const auto& [reply, id] : cases) {
    script.on(kGetKeys, reply);
    helpers.initSecurityKeys(error);
    EXPECT_EQ(takeError(), id) << reply.data.size();
    EXPECT_EQ(printer.keys().hostAuthentication, hostKey());
  }
}

TEST_F(SecureChannel, AFailingRandomSourceSendsNoPassKeyAndLeavesTheKeys) {
  printer.keys().hostAuthentication = hostKey();
  for (const std::size_t failingSize : {8, 16}) {  // the exponent, then the vector
    random = [=](std::span<std::uint8_t> bytes) {
      if (bytes.size() == failingSize) throw std::runtime_error("no entropy");
      std::ranges::fill(bytes, 0);
    };
    helpers.initSecurityKeys(error);
    EXPECT_EQ(takeError(), 65014);
  }
  EXPECT_THAT(script.codes(), ElementsAre(kKeyExchange));
  EXPECT_EQ(printer.keys().hostAuthentication, hostKey());
}

// The modulus is seldom prime, and then an interim key that is none of 0, 1 and -1 can still fix
// the shared number. That of the fixed random numbers is 7 times a prime Q. The first key is 5
// modulo 7 and -1 modulo Q, so its third power is -1 modulo both; the second is its opposite, whose
// third power is 1.
TEST_F(SecureChannel, RefusesAnInterimKeyThatFixesTheSharedNumber) {
  constexpr std::uint64_t kModulus = 0x538b75fa6b930ac7;
  random = [](std::span<std::uint8_t> bytes) {
    std::ranges::fill(bytes, 0);
    if (bytes.size() == 8) bytes.back() = 2;  // the exponent is one more
  };
  const auto cube = [](std::uint64_t key) {
    const unsigned __int128 square = static_cast<unsigned __int128>(key) * key % kModulus;
    return static_cast<std::uint64_t>(square * key % kModulus);
  };

  for (const auto& [digits, shared] :
       {std::pair{"479c1bfb37a29b85", kModulus - 1}, {"0bef59ff33f06f42", 1}}) {
    ASSERT_EQ(cube(std::stoull(digits, nullptr, 16)), shared);
    script.requests.clear();
    script.on(kKeyExchange, interimKeyReply(digits));
    helpers.initSecurityKeys(error);
    EXPECT_EQ(takeError(), 65014) << digits;
    ASSERT_THAT(script.codes(), ElementsAre(kKeyExchange));
    const std::string& request = script.requests[0].payload;
    ASSERT_THAT(request, HasSubstr("<modulus>0x538b75fa6b930ac7</modulus>"));
    ASSERT_THAT(request, HasSubstr("<base>3</base>"));
    ASSERT_THAT(request, HasSubstr("<host_interim_key>0x000000000000001b</host_interim_key>"));
  }
}

TEST_F(SecureChannel, ASharedValueThatIsMissingOrMalformedIsNamedBeforeItIsNeeded) {
  const auto expectNamed = [&](const char* name) {
    act(SecureActionType::UnlockEeprom);
    EXPECT_THAT(error.getDescription(), HasSubstr(name));
    EXPECT_EQ(takeError(), 65014);
    EXPECT_THAT(script.codes(), testing::IsSubsetOf({kGetPrinterId, kGetNonce}));
  };
  for (const auto& [name, good] :
       {std::pair{"SessionKeySuffix", kSuffix}, std::pair{"ActionKey", kActionKey}}) {
    deleteValue(name);
    expectNamed(name);
    setValue(name, good.substr(1));
    expectNamed(name);
    setValue(name, std::string(good) + "x");
    expectNamed(name);
    setValue(name, good, REG_NONE);
    expectNamed(name);
    setValue(name, good);
  }
}

TEST_F(SecureChannel, SendsANewKeyEncrypted) {
  helpers.setPrinterKeys(SecurityKeyType::PrinterLock, "correct horse battery staple", lockKey(),
                         hostKey(), response, error);
  ASSERT_THAT(script.codes(), ElementsAre(kKeyExchange, kSecureAction));
  EXPECT_EQ(script.requests[1].variant, 0);
  EXPECT_THAT(
      decrypt(script.requests[1].payload, sessionKey()),
      HasSubstr(
          "<current_passkey>9CC2AE8A1BA7A93DA39B46FC1019C481</current_passkey>\n\t\t"
          "<current_printer_lock_key>303132333435363738393A3B3C3D3E3F</current_printer_lock_key>"
          "\n\t\t<new_printer_lock_key>101112131415161718191A1B1C1D1E1F</new_printer_lock_key>"));
}

TEST_F(SecureChannel, SignsTheStartOfAnAction) {
  config.authEnabled = true;
  printer.keys().hostAuthentication = hostKey();
  const std::pair<const char*, const char*> cases[] = {
      {"QLT Series 8", "12eba21308786aaa61bad8507c319fd0b9e3c01e"},
      {"KV100", "168c20a78ee9405a7bd5f36dcc6b739d0ee04740"},
  };
  for (const auto& [model, signature] : cases) {
    script.requests.clear();
    script.on(kGetPrinterId, identityReply(model));
    printer.startAction(1000, response, error);
    ASSERT_THAT(script.codes(), ElementsAre(kGetNonce, kGetPrinterId, kStartAction));
    EXPECT_EQ(script.requests[0].variant, 0);
    EXPECT_EQ(script.requests[2].parameter, 0x89abcdefu);
    EXPECT_EQ(script.requests[2].payload, fromHex("e8030000") + fromHex(signature));
  }
}

TEST_F(SecureChannel, StartsNoActionThatItCannotSign) {
  config.authEnabled = true;
  const auto failureOfAJob = [&] {
    printer.sendJob(JobType::Card, asBytes("job"), SendLayers::No, response, error);
    return takeError();
  };
  EXPECT_EQ(failureOfAJob(), 65014);  // no key
  printer.keys().hostAuthentication = hostKey();
  script.on(kGetPrinterId, identityReply("QLT Series 8X"));
  EXPECT_EQ(failureOfAJob(), 65014);
  script.on(kGetNonce, Reply{.error = 3002});
  EXPECT_EQ(failureOfAJob(), 3002);
  EXPECT_THAT(script.codes(), testing::Not(testing::Contains(kStartAction)));
}

TEST_F(SecureChannel, UnlocksWithTheLockKeyWhichItFetchesFirst) {
  script.on(kGetKeys,
            keysReply("<printer_lock_key>303132333435363738393A3B3C3D3E3F</printer_lock_key>"));
  act(SecureActionType::UnlockPrinter, 30);

  ASSERT_EQ(takeError(), 0);
  ASSERT_THAT(script.codes(), ElementsAre(kGetPrinterId, kKeyExchange, kGetKeys, kGetNonce,
                                          kKeyExchange, kSecureAction));
  EXPECT_EQ(script.requests[3].variant, 1);
  EXPECT_EQ(script.requests[5].variant, 1);
  EXPECT_EQ(decrypt(script.requests[5].payload, sessionKey()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<action>unlock_printer\n"
            "\t<printer model=\"QLT Series 8\" serial=\"140788279\" nonce=\"89abcdef\"/>\n"
            "\t<hmac>F47906C1F759746BB633C755798B747C57296587</hmac>\n"
            "\t<timeout>30</timeout>\n"
            "</action>\n");
}

TEST_F(SecureChannel, SignsAMaintenanceActionWithTheActionKeyAndRereadsThePrinter) {
  script.on(kGetConfiguration, Reply{"<configuration/>"});
  script.on(kGetCapabilities, Reply{"<capabilities/>"});
  act(SecureActionType::UnlockEeprom);

  EXPECT_EQ(takeError(), 0);
  ASSERT_THAT(script.codes(), ElementsAre(kGetPrinterId, kGetNonce, kKeyExchange, kSecureAction,
                                          kGetConfiguration, kGetCapabilities, kGetStatus));
  EXPECT_THAT(decrypt(script.requests[3].payload, sessionKey()),
              HasSubstr("<hmac>8AC841A34FBC18BA7E1AFAEA80D3C7222087B941</hmac>"));
  EXPECT_THAT(pauses, ElementsAre(50, 50, 50));
}

TEST_F(SecureChannel, AnActionStopsAtItsFirstFailure) {
  act(SecureActionType{3});
  EXPECT_EQ(error.getDescription(), "Invalid/Unknown SecureActionTypeEnum.");
  EXPECT_EQ(takeError(), 65008);
  EXPECT_THAT(script.codes(), ElementsAre(kGetPrinterId));

  script.on(kGetKeys, keysReply(""));
  act(SecureActionType::LockPrinter);
  EXPECT_EQ(takeError(), 65014);
  EXPECT_THAT(script.codes(), ElementsAre(kGetPrinterId, kKeyExchange, kGetKeys));

  job.passPhrase.clear();
  act(SecureActionType::LockPrinter);
  EXPECT_EQ(takeError(), 65020);

  script.on(kGetNonce, Reply{.error = 3002});
  act(SecureActionType::UnlockEeprom);
  EXPECT_EQ(takeError(), 3002);
  EXPECT_THAT(script.codes(), ElementsAre(kGetPrinterId, kGetNonce));
}

class EncryptedJob : public SecureChannel {
 protected:
  EncryptedJob() {
    config.encryptionEnabled = true;
    printer.keys().dataEncryption = dataKey();
  }

  std::string build(SendLayers layers = SendLayers::Yes) {
    jobControl.setJobSettings({});
    printer.graphicsLayers() = {{.graphicType = GraphicType::NA},
                                {.imageData = {kImage.begin(), kImage.end()}}};
    return helpers.encryptJobData(layers, error);
  }

  std::string_view image() { return asText(printer.graphicsLayers()[1].imageData); }

  static constexpr std::string_view kImage = "sixteen letters!";
};

TEST_F(EncryptedJob, EachSwitchEncryptsItsOwnPartAndNoOther) {
  for (const bool document : {false, true}) {
    for (const bool graphics : {false, true}) {
      job.encryptJobControl = document;
      job.encryptGraphics = graphics;
      const std::string sent = build();
      EXPECT_EQ(takeError(), 0);
      EXPECT_THAT(document ? decrypt(sent, dataKey()) : sent, StartsWith("<?xml"));
      EXPECT_EQ(graphics ? decrypt(image(), dataKey()) : image(), kImage);
      EXPECT_THAT(printer.graphicsLayers()[0].imageData, IsEmpty());
    }
  }
  EXPECT_THAT(script.codes(), IsEmpty());
}

TEST_F(EncryptedJob, TheWholeMessageOfALayerIsSentAndCounted) {
  job.encryptJobControl = false;
  const std::string document = build();
  printer.sendJob(JobType::Card, asBytes(document), SendLayers::Yes, response, error);

  ASSERT_EQ(script.requests.size(), 5u);
  std::uint32_t jobSize = 0;
  script.requests[0].payload.copy(reinterpret_cast<char*>(&jobSize), sizeof jobSize);
  EXPECT_EQ(jobSize, document.size() + 48 + 3 * 16);
  EXPECT_EQ(script.requests[2].payload.substr(16),
            fromHex("000102030405060708090a0b0c0d0e0f"
                    "70d69cad315f2577d2a7367b94a015ef9def3279f9b5900cd39173d0ed3e8060"));
}

TEST_F(EncryptedJob, LayersThatAreNotSentStayAsTheyAre) {
  EXPECT_THAT(decrypt(build(SendLayers::No), dataKey()), StartsWith("<?xml"));
  EXPECT_EQ(image(), kImage);
}

TEST_F(EncryptedJob, GoesInTheClearOnlyIfTheCallerOrThePrinterSaysSo) {
  job.encryptionType = EncryptionType::NoEncryption;
  EXPECT_THAT(build(), StartsWith("<?xml"));
  EXPECT_EQ(image(), kImage);

  job.encryptionType = EncryptionType{7};
  job.encryptJobControl = false;
  EXPECT_EQ(build(), "");
  EXPECT_EQ(image(), kImage);

  config.encryptionEnabled = false;
  EXPECT_THAT(build(), StartsWith("<?xml"));
  EXPECT_EQ(image(), kImage);
}

TEST_F(EncryptedJob, FetchesAMissingKeyAndFailsIfThePrinterHasNone) {
  printer.keys() = {};
  script.on(kGetKeys, keysReply(""));
  EXPECT_EQ(build(), "");
  EXPECT_EQ(takeError(), 65014);

  config.encryptionEnabled = false;
  config.authEnabled = true;
  job.passPhrase.clear();
  build();
  EXPECT_EQ(takeError(), 65020);
}

TEST_F(SecureChannel, AnswersTheUhfChallengeAndAwaitsTheConnection) {
  EXPECT_EQ(Helpers::uhfChallengeAnswer(0x12345678, 140788279, 0x0badf00d), 0xa6dd3968u);
  EXPECT_EQ(Helpers::rotateLeft(0x80000001, 33), 3u);

  duringPause = [&] {
    script.on(kGetStatus, Reply{.moreFlags = 4});
    return true;
  };
  helpers.waitForUhfConnect(response, error);
  EXPECT_EQ(takeError(), 0);
  EXPECT_THAT(pauses, ElementsAre(100));
}

}  // namespace
}  // namespace tavrin
