/*
 * Opens, lists and closes simulated network printers to check which one a name reaches, what a
 * failed call leaves behind and which locks keep processes apart. Each NetworkPrinter answers at
 * its own address and port and records commands and jobs, so a test can tell where a call went. A
 * Client holds a job and its control; a Rig is a Client with a printer that is already open. The
 * mutexes have Global names, shared by all sessions of the machine, so a test that blocks one
 * frees it before a call that is to succeed.
 */
#include "support/eventually.h"
#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using simulator::NetworkPrinter;
using testing::ElementsAre;
using testing::HasSubstr;

// Built from the address and the port, here the default one. It must match the library's own
// spelling to the letter, or blocking it would hold up nothing.
constexpr char kPrinterMutex[] = R"(Global\<<<QLT-Mutex-127.0.0.1_9100>>>)";

std::string notAvailable() { return failure("Open", 65003, "SDK: Device not available.\r\n"); }

Texts networkPrinters(Client& client) {
  _variant_t list;
  EXPECT_TRUE(ok(client.job->SetBroadcastConfiguration(1, 1.0F, 260)));
  EXPECT_TRUE(ok(client.job->GetPrinters(Ethernet, &list)));
  return textsOf(list);
}

TEST(Connection, OpensEveryFormOfANetworkName) {
  // All the printers run throughout, so a name that went astray would reach another one and the
  // count of commands would show it.
  const NetworkPrinter usual;
  const NetworkPrinter otherPort({.address = "127.0.0.2", .rawPort = 9200});
  const NetworkPrinter ipv6({.address = "::1"});
  const NetworkPrinter ipv6OtherPort({.address = "2001:db8::1", .rawPort = 9200});
  const struct {
    std::string name;
    const NetworkPrinter& printer;
    // A run of colons, which a Windows file name cannot hold, becomes one underscore: ::1 with
    // port 9100 gives _1_9100.txt.
    std::string markerFile;
  } cases[] = {
      {"127.0.0.2:9200", otherPort, "127.0.0.2_9200.txt"},
      {"127.0.0.1", usual, "127.0.0.1_9100.txt"},  // the port before must not linger
      {"Lobby, 127.0.0.1:9100", usual, "127.0.0.1_9100.txt"},
      {"::1", ipv6, "_1_9100.txt"},
      {"[2001:db8::1]:9200", ipv6OtherPort, "2001_db8_1_9200.txt"},
      {"Lobby, [::1]", ipv6, "_1_9100.txt"},
  };

  // One client opens all the names in turn, so anything that lingers from one name would spoil the
  // next.
  Client client;
  for (const auto& [name, printer, markerFile] : cases) {
    SCOPED_TRACE(name);
    // The marker lies beside the settings file. It is there while the printer is open and gone
    // after Close.
    const auto marker = settingsPath().replace_filename(markerFile);
    // Some printers serve several rows, so only a growing count proves that this Open reached the
    // right one.
    const size_t commands = printer.commands().size();
    ASSERT_TRUE(ok(client.open(name)));
    EXPECT_TRUE(client.isOpen());
    EXPECT_EQ(client.alarm, 0);
    EXPECT_GT(printer.commands().size(), commands);
    EXPECT_TRUE(exists(marker));

    EXPECT_TRUE(ok(client.job->Close()));
    EXPECT_FALSE(client.isOpen());
    EXPECT_FALSE(exists(marker));
  }
}

// Such a name is known by the default port, wherever the file sends it.
TEST(Connection, ANameWithoutAPortGoesToThePortOfTheFile) {
  // The settings are written before the client is made, so that its job finds them.
  writeSettings("CommDelay: 0\r\nTCPPort: 9200\r\n");
  const NetworkPrinter configured({.rawPort = 9200});
  const NetworkPrinter other({.address = "127.0.0.2", .rawPort = 9300});
  Client client;
  ASSERT_TRUE(ok(client.open("127.0.0.1")));
  // The marker still says 9100 although the connection goes to 9200.
  EXPECT_TRUE(exists(settingsPath().replace_filename("127.0.0.1_9100.txt")));
  ASSERT_TRUE(ok(client.addLayer(Front, Color, bitmap(24))));
  EXPECT_TRUE(ok(client.print()));
  EXPECT_EQ(configured.jobs().size(), 1U);

  // A name's own port holds for its Open only.
  for (const char* name : {"127.0.0.2:9300", "127.0.0.1"}) {
    SCOPED_TRACE(name);
    // The second round is the real check: had the port 9300 stayed, the name without one would
    // find nobody there.
    ASSERT_TRUE(ok(client.job->Close()));
    EXPECT_TRUE(ok(client.open(name)));
  }
}

// The Job that sets it keeps its port. Those made later take the new one.
TEST(Connection, TheHostPortServesTheJobsMadeAfterIt) {
  const NetworkPrinter usual;
  const NetworkPrinter moved({.address = "127.0.0.2", .rawPort = 9300});
  Client client;
  ASSERT_TRUE(ok(client.open("127.0.0.1")));
  ASSERT_TRUE(ok(client.job->put_HostTCPPort(9300)));

  // This client has to be made after the port is set, for a job takes its port when it is made.
  Client later;
  EXPECT_TRUE(ok(later.open("127.0.0.2")));
  ASSERT_TRUE(ok(client.job->Close()));
  // Nothing listens on port 9300 at this address, so the Open can succeed only if the first job
  // kept its old port.
  EXPECT_TRUE(ok(client.open("127.0.0.1")));
}

TEST(Connection, AFailedOpenLeavesTheJobClosedAndUsable) {
  NetworkPrinter printer;
  const HeldMutex quiet(R"(Global\QLT-AtomicOperation-127.0.0.1)");
  Client client;
  LoggedOutcome logged;
  const std::string noName = invalidArgument("Open", "Argument 'deviceName' is Empty or NULL.");

  EXPECT_EQ(logged(client.job->Open(nullptr, &client.alarm)), noName);
  EXPECT_EQ(logged(client.open("")), noName);
  // The part after the comma is what gets opened. Here it is empty, which counts as no name at
  // all.
  EXPECT_EQ(logged(client.open("Lobby,")), noName);
  EXPECT_EQ(logged(client.job->Open(_bstr_t(L"127.0.0.1"), nullptr)),
            invalidArgument("Open", "Arguments cannot be NULL."));
  EXPECT_EQ(logged(client.open("Q8A010100001")), notAvailable());
  EXPECT_EQ(logged(client.open("127.0.0.9")), notAvailable());
  // Open asks for the status as it connects, so a failure injected there strikes in the middle of
  // it. The three that follow are an error from the printer, an answer that is too short and a
  // connection cut off.
  printer.inject({.kind = FaultKind::PrinterError, .command = Code::GetStatus, .code = 3001});
  EXPECT_EQ(logged(client.open("127.0.0.1")), failure("Open", 3001, "TQX: Printer offline.\r\n"));
  printer.inject({.kind = FaultKind::Canned, .command = Code::GetStatus});
  EXPECT_EQ(logged(client.open("127.0.0.1")),
            failure("Open", 65007, "SDK: Insufficient data received from device.\r\n"));
  printer.inject({.kind = FaultKind::Cut, .command = Code::GetStatus, .subCommand = 0});
  EXPECT_EQ(logged(client.open("127.0.0.1")),
            failure("Open", 65004, "SDK: Device not responding.\r\n"));
  // A failed Open must also let go of its connection, or the printer would stay occupied. The
  // simulator learns of it a little later, hence the wait.
  EXPECT_TRUE(printer.waitUntilDisconnected());
  EXPECT_FALSE(client.isOpen());
  EXPECT_EQ(client.alarm, -1);

  ASSERT_TRUE(ok(client.open("127.0.0.1")));
  EXPECT_EQ(
      logged(client.open("127.0.0.1")),
      failure("Open", 65002,
              "Previous connection still active, close active connection before proceeding."));
  // The second Open fails because the first still holds, and afterwards the job counts as closed.
  // Close still succeeds, and then the printer can be opened again.
  EXPECT_FALSE(client.isOpen());
  EXPECT_TRUE(ok(client.job->Close()));
  EXPECT_TRUE(ok(client.open("127.0.0.1")));
}

TEST(Connection, ACallThatCannotHaveTheLocksLeavesTheJobOpenOrClosedAsItWas) {
  Rig rig;
  LoggedOutcome logged;
  const auto lockedOut = [](const char* member) {
    return failure(member, 65017, "SDK: Unable to obtain exclusive access to device.\r\n");
  };
  _variant_t list;
  // The layer is added while the mutex is free, so that the print below fails for the lock and not
  // for want of a layer.
  ASSERT_TRUE(ok(rig.addLayer(Back, MonoK, bitmap(1))));
  Handle blocker = blockMutex(kPrinterMutex);
  EXPECT_EQ(logged(rig.job->ClearGraphicsLayers()), lockedOut("ClearGraphicsLayers"));
  EXPECT_EQ(logged(rig.print()), lockedOut("PrintGraphicsLayers"));
  EXPECT_EQ(logged(rig.job->GetPrinters(Ethernet, &list)), lockedOut("GetPrinters"));
  EXPECT_EQ(logged(rig.job->Close()), lockedOut("Close"));
  blocker.reset();
  // With the mutex free the job prints again without a new Open, so none of the refused calls,
  // Close among them, closed it.
  EXPECT_EQ(rig.printCard().images.size(), 1U);

  ASSERT_TRUE(ok(rig.job->Close()));
  // The same from the other side: an Open that is locked out leaves the job closed, and the next
  // one succeeds.
  blocker = blockMutex(kPrinterMutex);
  EXPECT_EQ(logged(rig.open("127.0.0.1")), lockedOut("Open"));
  blocker.reset();
  EXPECT_TRUE(ok(rig.open("127.0.0.1")));
}

// Two processes that name one printer in the two forms must exclude each other.
TEST(Connection, ABracketedAddressTakesTheLocksOfTheBareOne) {
  const NetworkPrinter printer({.address = "2001:db8::1"});
  Client client;
  LoggedOutcome logged;
  const auto lockedOut = [](const char* member) {
    return failure(member, 65017, "SDK: Unable to obtain exclusive access to device.\r\n");
  };
  // The first lock carries the port and the second only the address, and both use the address
  // without brackets. Blocking them one at a time shows that a call needs both.
  for (const char* lock : {R"(Global\<<<QLT-Mutex-2001:db8::1_9100>>>)",
                           R"(Global\QLT-AtomicOperation-2001:db8::1)"}) {
    for (const char* name : {"2001:db8::1", "[2001:db8::1]:9100"}) {
      SCOPED_TRACE(std::string(lock) + " " + name);
      Handle blocker = blockMutex(lock);
      EXPECT_EQ(logged(client.open(name)), lockedOut("Open"));
      blocker.reset();
      ASSERT_TRUE(ok(client.open(name)));
      // Blocked again once the printer is open, because a print has to take the locks as well as
      // Open.
      blocker = blockMutex(lock);
      EXPECT_EQ(logged(client.print()), lockedOut("PrintGraphicsLayers"));
      blocker.reset();
      EXPECT_TRUE(ok(client.job->Close()));
    }
  }
  // Brackets around anything else are the name's own, as a serial number's.
  const Handle blocker = blockMutex(R"(Global\QLT-AtomicOperation-[INVALID])");
  // The failure is the lock's and not that of a missing device, so the lock is taken before the
  // device is looked for, and under the name with its brackets.
  EXPECT_EQ(logged(client.open("[INVALID]")), lockedOut("Open"));
}

TEST(Connection, ListsAPrinterUnderANameThatOpensIt) {
  writeSettings("CommDelay: 0\r\nIPVersion: 3\r\n");
  const NetworkPrinter v4({.address = "192.0.2.1", .serial = "Q8A261200042"});
  const NetworkPrinter v6({.address = "2001:db8::1", .serial = "Q8A261200043", .rawPort = 9200});
  Client client;
  LoggedOutcome logged;
  EXPECT_EQ(logged(client.job->GetPrinters(All, nullptr)),
            invalidArgument("GetPrinters", "Arguments cannot be NULL."));

  const Texts names = networkPrinters(client);
  // A listed name is the serial number, a comma, and the address with its port. The IPv6 address
  // needs the brackets, since otherwise its port would read as one more group. The loop below
  // indexes both names, so the test stops here if one is missing.
  ASSERT_THAT(names,
              ElementsAre("Q8A261200042, 192.0.2.1:9100", "Q8A261200043, [2001:db8::1]:9200"));
  for (const auto& [name, printer] : {std::pair{names[0], &v4}, std::pair{names[1], &v6}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(ok(client.open(name)));
    ASSERT_TRUE(ok(client.addLayer(Front, Color, bitmap(24))));
    EXPECT_TRUE(ok(client.print()));
    // Exactly one job at each printer shows that its listed name led there and not to the other.
    EXPECT_EQ(printer->jobs().size(), 1U);
    EXPECT_TRUE(ok(client.job->Close()));
  }
}

TEST(Connection, AListingLeavesTheOpenPrinterAsItWas) {
  // The listed printer is of another family than the open one, so traits taken over from it would
  // change what the open one accepts.
  const NetworkPrinter other({.address = "192.0.2.1", .family = Family::Series7});
  Rig rig;
  // Makes sure that the other printer was really found; without that, the checks below would prove
  // nothing.
  ASSERT_THAT(networkPrinters(rig), testing::Contains(HasSubstr("192.0.2.1")));
  _variant_t list;
  EXPECT_TRUE(ok(rig.job->GetPrinters(USB, &list)));
  EXPECT_NE(outcome(rig.job->GetPrinters(Ethernet, nullptr)), "S_OK");

  // The printer that was listed would take this, and the open one doesn't.
  EXPECT_THAT(outcome(rig.control->put_MagEncodeSide(Front)), HasSubstr("Invalid 'side'"));

  // The printer mutex exists only while a call holds it.
  bool locked = false;
  // The callback looks for the mutex while the printer accepts the job, in the middle of the
  // library's call. Opening by name succeeds only if the mutex exists, and the temporary Handle
  // closes it at once, so the test does not keep it alive itself.
  rig.printer.change([&](State& state) {
    state.jobs.onAccepted = [&](const simulator::Job&) {
      locked = !!Handle(OpenMutexA(SYNCHRONIZE, FALSE, kPrinterMutex));
    };
  });
  rig.printCard();
  EXPECT_TRUE(locked);
  EXPECT_TRUE(other.jobs().empty());
}

TEST(Connection, NothingOfOnePrinterJudgesTheNext) {
  // The first printer has an encoder, a laminator and a laminate, all of which the second lacks.
  // Printing once makes sure that they have been taken into account before the change.
  Rig first({.prepare = [](State& state) {
    state.capabilities.contactEncoder = true;
    state.capabilities.laminator = simulator::LaminatorType::SingleSided;
    state.media.topLaminate = {.type = 1, .description = "Clear"};
  }});
  EXPECT_THAT(first.printCard().document, HasSubstr(R"(destination="lam_top")"));
  ASSERT_TRUE(ok(first.job->Close()));

  NetworkPrinter second({.address = "127.0.0.2"});
  second.change([](State& state) { state.capabilities.cardTypes = {{9, "Own stock"}}; });
  ASSERT_TRUE(ok(first.open("127.0.0.2")));
  LoggedOutcome logged;
  EXPECT_EQ(logged(first.job->SmartCardDataOnly(1, &first.actionId, &first.alarm)),
            failure("SmartCardDataOnly", 65013, "SDK: SmartCard Encoder is not available.\r\n"));
  ASSERT_TRUE(ok(first.addLayer(Front, Color, bitmap(24))));
  // The second printer lists only type 9, so the default type is unknown there. It would pass if
  // the first printer's list were still in use.
  EXPECT_EQ(logged(first.print()),
            invalidArgument("PrintGraphicsLayers", "Invalid/Unknown card type."));

  // A KV printer reports no laminates that would replace those of the one before.
  const NetworkPrinter third({.address = "127.0.0.3", .family = Family::Kv});
  // Going through the first printer again brings its laminate back in before the KV printer is
  // opened.
  for (const char* address : {"127.0.0.1", "127.0.0.3"}) {
    ASSERT_TRUE(ok(first.job->Close()));
    ASSERT_TRUE(ok(first.open(address)));
  }
  ASSERT_TRUE(ok(first.addLayer(Front, Color, bitmap(24))));
  EXPECT_EQ(logged(first.print()), "S_OK");
}

TEST(Connection, RecordsFailuresInTheEventLogUnlessToldNotTo) {
  Rig rig;
  // GetModuleHandleW finds only a module that is already loaded, so the rig, which brings the
  // library in, has to come first.
  EventCapture events(GetModuleHandleW(L"TavrinPrinter.dll"));
  EXPECT_NE(outcome(rig.print()), "S_OK");
  ASSERT_TRUE(ok(rig.job->put_EventLogLevel(NoEvents)));
  EXPECT_NE(outcome(rig.print()), "S_OK");

  // Two prints failed but there is one record, as the second came after NoEvents. The low half of
  // the event ID is the error code: FDF3 is 65011, the number in the text.
  EXPECT_THAT(events.records(),
              ElementsAre(EventRecord{
                  .source = "Pelko QLT Series Card Printer",
                  .type = EVENTLOG_ERROR_TYPE,
                  .id = 0xC000FDF3,
                  .inserts = {"Device: 127.0.0.1_9100\r\nPrintGraphicsLayers Failed (65011) - "}}));
}

}  // namespace
}  // namespace tavrin::test
