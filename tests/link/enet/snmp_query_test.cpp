/*
 * Runs SNMP queries against a scripted agent on the local host, whose lambda decides the datagrams
 * that answer each request. The tests cover repeating a request, matching answers to it, giving
 * up, and sharing one named mutex with discovery. The last one follows the device index, which a
 * stream fetches on some connections and puts into the OIDs that it sends.
 */
#include "link/enet/snmp_query.h"

#include <future>

#include "core/mutex.h"
#include "link/enet/scripted_agent.h"
#include "link/stream/enet_stream.h"

namespace tavrin {
namespace {

using Request = ScriptedAgent::Request;
using Datagrams = ScriptedAgent::Datagrams;

TEST(SnmpQuery, AsksAgainAndTakesOnlyTheAnswerToItsOwnRequest) {
  const ScriptedAgent agent([](const Request& request) -> Datagrams {
    Datagrams replies = {"junk", ber::response(request.id + 1, {{"1.3.6", ber::text("stray")}})};
    // The first request gets only junk and a stray id, so the query has to discard both, time out
    // and ask again before the right answer exists.
    if (request.ordinal == 2)
      replies.push_back(ber::response(request.id, {{"1.3.6", ber::text("mine")}}));
    return replies;
  });
  OidTable table = {{"1.3.6"}};
  EXPECT_TRUE(sendRecvSnmp("127.0.0.1", 161, table));
  EXPECT_EQ(table[0].value, "mine");
}

TEST(SnmpQuery, GivesUpAfterTwoAttemptsOfASecondEach) {
  const ScriptedAgent agent([](const Request&) { return Datagrams(); });
  OidTable table = {{"1.3.6", "kept"}};
  // Taken before the query starts, so an end before two full seconds leaves it unexpired and fails
  // the test.
  const Deadline earliestEnd = after(std::chrono::seconds(2));
  EXPECT_FALSE(sendRecvSnmp("127.0.0.1", 161, table));
  EXPECT_TRUE(hasPassed(earliestEnd));
  EXPECT_EQ(agent.requests(), 2);
  EXPECT_EQ(table[0].value, "kept");
}

TEST(SnmpQuery, TakesNoValueFromAnAnswerOfAnotherLength) {
  const ScriptedAgent agent([](const Request& request) -> Datagrams {
    return {ber::response(request.id, {{"1.3.6", ber::text("half")}})};
  });
  OidTable table = {{"1.3.6"}, {"1.3.7"}};
  // The query still reports success: one binding for two OIDs assigns no value, since it can't be
  // told which are meant. A true result alone does not mean that the table was filled.
  EXPECT_TRUE(sendRecvSnmp("127.0.0.1", 161, table));
  EXPECT_EQ(table[0].value, "");
}

TEST(SnmpQuery, WaitsForTheSnmpMutexAsDiscoveryDoes) {
  const Winsock winsock;
  // An OID that can't be encoded makes the query fail without an agent, but only after it has the
  // mutex, as the wait below shows.
  OidTable table = {{"not an OID"}};
  // Both futures are declared outside the locked block. A future from std::async waits for its
  // thread when destroyed, which would deadlock while the mutex is still held.
  std::future<bool> query;
  std::future<bool> discovery;
  {
    const MutexLock lock("Global\\QLT-AtomicOperation-SNMP_PP");
    query = std::async(std::launch::async, [&] { return sendRecvSnmp("127.0.0.1", 161, table); });
    discovery = std::async(std::launch::async, [] { return enumPrinters({.retries = 0}).empty(); });
    EXPECT_EQ(query.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_EQ(discovery.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  }
  EXPECT_FALSE(query.get());
  EXPECT_TRUE(discovery.get());
}

TEST(SnmpQuery, FetchesTheDeviceIndexWithEveryOtherConnectionWhileSwitchedOn) {
  const ScriptedAgent agent([](const Request& request) -> Datagrams {
    const std::string index = "1.3.6.1.4.1.2699.1.2.1.2.1.1.6.1";
    return {ber::response(request.id, {{request.asksFor(index) ? index : "1.3", ber::number(7)}})};
  });
  TVQWinENETStream stream;
  // The query rewrites the OID in the table, hence a new table each time. The "dev" gives way to
  // the index 7, making "1.3.17", or is dropped when no index was fetched.
  const auto oidAfterConnecting = [](TVQWinENETStream& on) {
    on.open({"127.0.0.1"});
    OidTable table = {{"1.3.1dev"}};
    EXPECT_TRUE(on.sendRecvSnmp("127.0.0.1", 161, table));
    return table[0].oid;
  };
  EXPECT_EQ(oidAfterConnecting(stream), "1.3.1");
  TVQWinENETStream::setSnmpEnabled(true);
  EXPECT_EQ(oidAfterConnecting(stream), "1.3.17");
  EXPECT_EQ(oidAfterConnecting(stream), "1.3.1");
  EXPECT_EQ(oidAfterConnecting(stream), "1.3.17");

  // The switch is static and still on, but the alternation belongs to the stream: a new one begins
  // with a connection that fetches nothing.
  TVQWinENETStream next;
  EXPECT_EQ(oidAfterConnecting(next), "1.3.1");
}

}  // namespace
}  // namespace tavrin
