// The cards themselves: where each is, what it carries, and what a job has read from it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "simulator/protocol.h"

namespace simulator {

struct Job;

using Tracks = std::array<std::string, 3>;

struct Card {
  Tracks tracks;
  std::string barcode;  // empty for a card without one
  int symbology = 3;    // Code 128
};

enum class Exit { Hopper, RearSlot, RejectBin, Feeder };

enum class Reader { None, Stripe, Barcode };

// What a job's document asks to be done with each of its cards.
struct CardOrder {
  bool usesHeldCard = false;
  Tracks tracks;  // an empty one is left as it is
  Reader reader = Reader::None;
  std::optional<Exit> exit = Exit::Hopper;  // none to hold the card
};

struct Reading {
  std::uint32_t actionId = 0;
  Reader reader{};
  Card card;
};

struct Cards {
  Card stock;                // every card that is fed is like this one
  std::optional<Card> held;  // the one in the transport
  std::vector<Exit> exits;   // where the others went; without a record, only the last
  std::optional<Reading> reading;
};

// Brings the job's next card into the transport, and ejects one that is in its way. Returns the
// error that the job fails with, or 0.
int loadCard(State& state, const Job& job);

// Encodes and reads the card that was loaded, and sends it on. Returns likewise.
int processCard(State& state, const Job& job);

// Does nothing if the transport is empty.
void releaseCard(State& state, Exit exit);

void reportReading(Exchange& exchange);

}  // namespace simulator
